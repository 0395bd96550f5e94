# The installed folder is a complete game folder: the programs (each
# installs itself), the demo story beside them, a launcher that starts the
# game in its own folder, the icon and a desktop entry.
#
#   cmake --install <build dir> --prefix <folder>
#
# The demo's progress file lies in the folder beside it when the player can
# write there, else in the player's data folder.

# The story's scenario files and media; not the sources they are built from.
# The Debian package (packaging/package.cmake) installs the same files.
set(ZANTERA_DEMO_FILES
    PATTERN "Sinario*.txt" PATTERN "*.bmp" PATTERN "*.mid" PATTERN "*.ogg" PATTERN "*.wav"
    PATTERN "src" EXCLUDE PATTERN "tools" EXCLUDE)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/demo/ DESTINATION . FILES_MATCHING ${ZANTERA_DEMO_FILES})
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/zantera-play DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.png DESTINATION . RENAME zantera.png)

# The desktop entry names the folder it is installed into.
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake)
