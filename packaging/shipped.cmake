# What every install layout holds: the programs and the demo story. Each
# target lays them out its own way, in one file each:
#   packaging/folder.cmake   `cmake --install`: the portable game folder
#   packaging/package.cmake  `cpack -G DEB`: the Debian package
# Both write the one desktop entry, packaging/zantera.desktop.in, through
# packaging/desktop_entry.cmake.

# The shipped programs, in the build that makes them (the runner needs the
# media library, the game the window): a layout installs those that exist.
set(ZANTERA_PROGRAMS zantera zantera-run zantera-lint zantera-lsp zantera-build)
set(ZANTERA_BUILT_PROGRAMS)
foreach(program ${ZANTERA_PROGRAMS})
  if(TARGET ${program})
    list(APPEND ZANTERA_BUILT_PROGRAMS ${program})
  endif()
endforeach()

# The demo story's scenario files and media; not the sources they are built
# from.
set(ZANTERA_DEMO_DIR_IN_SOURCES ${PROJECT_SOURCE_DIR}/examples/demo)
set(ZANTERA_DEMO_FILES
    PATTERN "Sinario*.txt" PATTERN "*.bmp" PATTERN "*.mid" PATTERN "*.ogg" PATTERN "*.wav"
    PATTERN "src" EXCLUDE PATTERN "tools" EXCLUDE)
