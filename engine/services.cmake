# Engine services and scene elements (files, settings, textures, labels, audio, HTTP, ...).
file(GLOB ENGINE_SERVICE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/services/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/nodes/*.cpp)
target_sources(engine PRIVATE ${ENGINE_SERVICE_SOURCES})

# Outside libraries, all from Debian (scripts/packages.txt).
find_package(CURL REQUIRED)
find_package(Freetype REQUIRED)
find_package(tinyxml2 CONFIG REQUIRED)
find_package(PNG REQUIRED)
find_package(PkgConfig REQUIRED)
# Pictures are read by libpng and libjpeg-turbo. The tests and tools write theirs with stb, which
# Debian builds into a library (libstb-dev), so no translation unit defines the implementation.
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# RapidJSON is header-only; its headers sit in the default include path.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

target_include_directories(engine PRIVATE ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(engine PUBLIC CURL::libcurl Freetype::Freetype tinyxml2::tinyxml2 PNG::PNG
                      PkgConfig::TURBOJPEG PkgConfig::STB)
