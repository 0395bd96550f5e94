# The game folder that `cmake --install` makes: a complete game folder, the
# programs with the demo story beside them, a launcher that starts the game
# in its own folder, the icon and a desktop entry.
#
#   cmake --install <build dir> --prefix <folder>
#
# The demo's progress file lies in the folder beside it when the player can
# write there, else in the player's data folder.
install(TARGETS ${ZANTERA_BUILT_PROGRAMS} RUNTIME DESTINATION .)
install(DIRECTORY ${ZANTERA_DEMO_DIR_IN_SOURCES}/ DESTINATION . FILES_MATCHING ${ZANTERA_DEMO_FILES})
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/zantera-play DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.png DESTINATION . RENAME zantera.png)

# The desktop entry names the folder it is installed into, so it is written
# when the folder is installed.
install(CODE "include(\"${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake\")
zantera_folder_desktop_entry(\"\${CMAKE_INSTALL_PREFIX}\")")
