# The Java activity bridge: JNI headers for the exported callbacks, and the helper the wrappers
# call the activity through.
target_include_directories(glimmerknot PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(glimmerknot PRIVATE bridge)
# The local store: SQLite 3 from the system.
find_package(SQLite3 REQUIRED)
target_link_libraries(glimmerknot PUBLIC SQLite::SQLite3)
# The fixed tables and rules the game shares with the local game server.
target_link_libraries(glimmerknot PUBLIC gk_game_rules)
