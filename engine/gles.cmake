# The OpenGL ES 2 renderer (render/gles/) and the off-screen EGL context (platform/), built when
# EGL and GLESv2 are found (Debian: libegl-dev, libgles-dev; Mesa's llvmpipe draws without a GPU).
# Without them, or with GK_GLES=OFF, the engine stays headless and everything else builds as before.
option(GK_GLES "Build the OpenGL ES 2 renderer when EGL and GLESv2 are found" ON)
set(GK_HAVE_GLES OFF CACHE INTERNAL "")
if(GK_GLES)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GK_EGL IMPORTED_TARGET egl)
  pkg_check_modules(GK_GLESV2 IMPORTED_TARGET glesv2)
  if(GK_EGL_FOUND AND GK_GLESV2_FOUND)
    set(GK_HAVE_GLES ON CACHE INTERNAL "")
  else()
    message(STATUS "EGL or GLESv2 not found: the engine is built without its OpenGL ES renderer")
  endif()
endif()

if(GK_HAVE_GLES)
  file(GLOB LOOM_GLES_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/render/gles/*.cpp)
  list(APPEND LOOM_GLES_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/OffscreenGlContext.cpp)
  # An object library: the game library takes its objects in (as the engine's renderer lives in
  # the app's own library on the phone), so the host, the tests and the benchmarks reach one copy
  # of it through libglimmerknot.
  add_library(loom_gles OBJECT ${LOOM_GLES_SOURCES})
  target_link_libraries(loom_gles PUBLIC engine PkgConfig::GK_EGL PkgConfig::GK_GLESV2)
  target_compile_definitions(loom_gles PUBLIC LOOM_HAVE_GLES=1)
endif()
