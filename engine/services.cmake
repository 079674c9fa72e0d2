# Engine services and scene elements (files, settings, textures, labels, audio, HTTP, ...).
file(GLOB ENGINE_SERVICE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/services/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/nodes/*.cpp)
target_sources(engine PRIVATE ${ENGINE_SERVICE_SOURCES})
find_package(RapidJSON QUIET)
