# The desktop's window and speakers, each built when its Debian libraries are found and left out
# otherwise (the 64-bit ARM cross build has no SDL2): the engine then runs headless and silent as
# before, and everything else builds the same.
#   loom_window: an SDL2 window with an OpenGL ES 2 context on EGL (platform/window/), needs the
#                GLES renderer too (libsdl2-dev)
#   loom_sound:  SDL2 audio fed by the engine's mixer, MP3 decoded by libmpg123 (platform/sound/)
#                (libsdl2-dev, libmpg123-dev)
# Both are object libraries taken into the game library, as the renderer is.
option(GK_WINDOW "Build the desktop window when SDL2 is found" ON)
option(GK_SOUND "Build real sound when SDL2 and mpg123 are found" ON)
set(GK_HAVE_WINDOW OFF CACHE INTERNAL "")
set(GK_HAVE_SOUND OFF CACHE INTERNAL "")
if(GK_WINDOW OR GK_SOUND)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GK_SDL2 IMPORTED_TARGET sdl2)
  if(NOT GK_SDL2_FOUND)
    message(STATUS "SDL2 not found: the engine is built without its window and its sound")
  endif()
endif()

if(GK_WINDOW AND GK_SDL2_FOUND AND GK_HAVE_GLES)
  set(GK_HAVE_WINDOW ON CACHE INTERNAL "")
  add_library(loom_window OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/platform/window/SdlWindow.cpp)
  target_link_libraries(loom_window PUBLIC loom_gles PkgConfig::GK_SDL2)
  target_compile_definitions(loom_window PUBLIC LOOM_HAVE_WINDOW=1)
endif()

if(GK_SOUND AND GK_SDL2_FOUND)
  pkg_check_modules(GK_MPG123 IMPORTED_TARGET libmpg123)
  if(GK_MPG123_FOUND)
    set(GK_HAVE_SOUND ON CACHE INTERNAL "")
    add_library(loom_sound OBJECT
      ${CMAKE_CURRENT_SOURCE_DIR}/platform/sound/SdlAudio.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/platform/sound/Mp3Decoder.cpp)
    target_link_libraries(loom_sound PUBLIC engine PkgConfig::GK_SDL2 PkgConfig::GK_MPG123)
    target_compile_definitions(loom_sound PUBLIC LOOM_HAVE_SOUND=1)
  else()
    message(STATUS "mpg123 not found: the engine is built without its sound")
  endif()
endif()
