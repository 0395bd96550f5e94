# The Debian package: the game laid out as a distribution installs a game.
#
#   cmake --build <build dir> && (cd <build dir> && cpack -G DEB)
#
# makes <build dir>/zantera_<version>_<arch>.deb. Its files belong to the
# install component "system", which only CPack installs: a plain
# `cmake --install` still makes the portable game folder of
# packaging/folder.cmake.
if(NOT ZANTERA_GUI)
  return()
endif()

# Where the package puts the game. The desktop entry and the manual pages
# name these folders, so the package is made for this prefix only.
set(ZANTERA_SYSTEM_PREFIX /usr)
set(ZANTERA_DEMO_DIR ${ZANTERA_SYSTEM_PREFIX}/share/games/zantera/demo)
set(ZANTERA_ICON_SIZES 16 24 32 48 64 128 256)

# The identity software centres know the game by: AppStream wants a reverse
# domain name. The project has no domain of its own yet, so this is a
# placeholder under the reserved "example" name, to be replaced (with the
# screenshots' address) once the project has a home.
set(ZANTERA_APPSTREAM_ID "example.zantera.Zantera" CACHE STRING "AppStream component id of the package")
set(ZANTERA_SCREENSHOT_URL "https://zantera.example/screenshots" CACHE STRING
    "Web address where the AppStream screenshots (packaging/screenshots) are published")
set(ZANTERA_MAINTAINER "Zantera developers <maintainers@users.noreply.c-seed-6ab6c469.example>" CACHE STRING
    "Maintainer of the Debian package")

# Dates in the changelog, the copyright and the AppStream release: those of
# the sources (SOURCE_DATE_EPOCH, else the last commit), so the same sources
# give the same package; today's only outside a git checkout.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE _zantera_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE _zantera_git)
    if(_zantera_git EQUAL 0 AND _zantera_epoch MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${_zantera_epoch})
    endif()
  endif()
endif()
string(TIMESTAMP ZANTERA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP ZANTERA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP ZANTERA_COPYRIGHT_YEAR "%Y" UTC)

set(_pkg ${PROJECT_BINARY_DIR}/packaging)
set(_system COMPONENT system EXCLUDE_FROM_ALL)

# ---- Files made at build time: manual pages, icons, metadata, changelog.
find_program(ZANTERA_GZIP gzip REQUIRED)
set(_generated)
function(zantera_gzip source target)
  # -n leaves the name and time out of the header, so the same page gives
  # the same bytes; -9 is what Debian asks of manual pages and changelogs.
  add_custom_command(OUTPUT ${target}
    COMMAND ${ZANTERA_GZIP} -9n -c ${source} > ${target}
    DEPENDS ${source} VERBATIM)
endfunction()

foreach(page zantera.6 zantera-run.1 zantera-lint.1 zantera-lsp.1 zantera-build.1 zantera-web-export.1)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${page}.in ${_pkg}/man/${page} @ONLY)
  zantera_gzip(${_pkg}/man/${page} ${_pkg}/man/${page}.gz)
  list(APPEND _generated ${_pkg}/man/${page}.gz)
  string(REGEX REPLACE ".*\\." "" _section ${page})
  install(FILES ${_pkg}/man/${page}.gz DESTINATION share/man/man${_section} ${_system})
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${_pkg}/changelog @ONLY)
zantera_gzip(${_pkg}/changelog ${_pkg}/changelog.gz)
list(APPEND _generated ${_pkg}/changelog.gz)
# The documents a player and a story author read: the README and the two
# manuals. The developers' notes and the measurements stay in the sources.
set(_docs)
foreach(doc README.md docs/playing.md docs/writing-stories.md)
  get_filename_component(_name ${doc} NAME)
  zantera_gzip(${PROJECT_SOURCE_DIR}/${doc} ${_pkg}/doc/${_name}.gz)
  list(APPEND _docs ${_pkg}/doc/${_name}.gz)
endforeach()
list(APPEND _generated ${_docs})
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${_pkg}/copyright @ONLY)
install(FILES ${_pkg}/changelog.gz ${_docs} ${_pkg}/copyright
        DESTINATION share/doc/zantera ${_system})

find_package(Qt6 REQUIRED COMPONENTS Gui)
add_executable(zantera-icon-sizes ${CMAKE_CURRENT_LIST_DIR}/icon_sizes.cpp)
target_link_libraries(zantera-icon-sizes PRIVATE Qt6::Gui zantera_warnings)
set(_icons)
foreach(size ${ZANTERA_ICON_SIZES})
  list(APPEND _icons ${_pkg}/icons/${size}x${size}/zantera.png)
  install(FILES ${_pkg}/icons/${size}x${size}/zantera.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps ${_system})
endforeach()
add_custom_command(OUTPUT ${_icons}
  COMMAND zantera-icon-sizes ${PROJECT_SOURCE_DIR}/resources/icon.png ${_pkg}/icons ${ZANTERA_ICON_SIZES}
  DEPENDS zantera-icon-sizes ${PROJECT_SOURCE_DIR}/resources/icon.png VERBATIM)
list(APPEND _generated ${_icons})

add_custom_target(zantera_package_files ALL DEPENDS ${_generated})

include(${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake)
zantera_desktop_entry(${_pkg}/zantera.desktop EXEC "zantera %f" PATH ${ZANTERA_DEMO_DIR} ICON zantera
  COMMENT "Play the demo story, or a story folder given to it"
  COMMENT_JA "デモの物語、または渡されたフォルダーの物語を遊ぶ")
install(FILES ${_pkg}/zantera.desktop DESTINATION share/applications ${_system})
configure_file(${CMAKE_CURRENT_LIST_DIR}/zantera.metainfo.xml.in
               ${_pkg}/${ZANTERA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${_pkg}/${ZANTERA_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo ${_system})

# ---- The programs and the demo story.
install(TARGETS ${ZANTERA_PROGRAMS} RUNTIME DESTINATION games ${_system})
install(DIRECTORY ${ZANTERA_DEMO_DIR_IN_SOURCES}/ DESTINATION share/games/zantera/demo ${_system}
  FILES_MATCHING ${ZANTERA_DEMO_FILES})

# ---- zantera-web-export (programs/web-export.cmake): the exporter's Python
# modules, the archive reader it calls, and the browser build's page, so that
# an author needs no compiler. The page comes from the browser build
# (ZANTERA_WEB_BUILD, built before the package: tools/test-all builds it
# first); a package made without it would lack the exporter's page, so cpack
# stops with a message instead.
# The launcher in games/ finds the rest from its own folder.
zantera_web_export_launcher(${_pkg}/zantera-web-export "as the package installs it" ../share/zantera/web-export
  ../share/zantera/web ../share/zantera/web-export/page-characters.txt zantera-lint
  ../lib/zantera/zantera-unpack-story)
install(PROGRAMS ${_pkg}/zantera-web-export DESTINATION games ${_system})
install(TARGETS zantera-unpack-story RUNTIME DESTINATION lib/zantera ${_system})
install(CODE "
  if(NOT EXISTS \"${ZANTERA_WEB_BUILD}/web/zantera-engine.wasm\" OR
     NOT EXISTS \"${ZANTERA_WEB_BUILD}/web-export/page-characters.txt\")
    message(FATAL_ERROR \"The package installs zantera-web-export with the browser build's page, and \"
      \"${ZANTERA_WEB_BUILD} holds none: build it first (cmake --preset wasm && cmake --build --preset wasm), \"
      \"or name another with -DZANTERA_WEB_BUILD=\")
  endif()" ${_system})
install(FILES ${PROJECT_SOURCE_DIR}/programs/web-export/web_export.py ${PROJECT_SOURCE_DIR}/web/pack_story.py
  ${PROJECT_SOURCE_DIR}/web/make_fonts.py ${ZANTERA_WEB_BUILD}/web-export/page-characters.txt
  DESTINATION share/zantera/web-export ${_system})
# The page without the demo's story and fonts, and without a sound font:
# each export adds its story's, and the system's sound font when it has MIDI.
install(DIRECTORY ${ZANTERA_WEB_BUILD}/web/ DESTINATION share/zantera/web ${_system}
  PATTERN story EXCLUDE PATTERN fonts EXCLUDE PATTERN soundfont* EXCLUDE)

# ---- The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zantera)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zantera developers")
set(CPACK_PACKAGE_CONTACT "${ZANTERA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for script-driven Japanese adventure games")
set(CPACK_PACKAGING_INSTALL_PREFIX ${ZANTERA_SYSTEM_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
# Only the system layout goes into the package, as one package.
set(CPACK_COMPONENTS_ALL system)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME zantera)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZANTERA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; the sound
# libraries the game opens by name at its first sound are among them, as
# zantera-run links them. What the programs open by name otherwise is added
# by hand: a Japanese gothic font (the message
# text) and a General MIDI sound font (the music); each alternative puts the
# file where the game looks for it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Graphviz draws zantera-lint's map of a story (--graph OUT.svg).
# zantera-web-export is Python; it cuts the IPA faces themselves down with
# fontTools (WOFF2 needs brotli) and gives a story with MIDI TimGM6mb.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic | fonts-japanese-gothic, timgm6mb-soundfont | sf2-soundfont-gm, graphviz, python3, \
python3-fonttools, python3-brotli, fonts-ipafont-gothic, timgm6mb-soundfont")
# Qt's Wayland platform: without it the window opens through XWayland. Qt's
# own translations: without them the boxes' standard buttons stay English.
# Self-voicing speaks through speech-dispatcher, whose library the game opens
# by name when the player turns it on: without them the game is silent there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, libspeechd2, speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zantera plays script-driven Japanese adventure games. A story is a folder of
Shift_JIS scenario files with their pictures, music and sound effects; the
game shows it in one small window with a scene picture, a character
portrait, a message area and a list of choices, and keeps the player's
progress.
.
The package holds the game (zantera), a runner that plays a story without a
window for regression tests (zantera-run), a linter for story authors
(zantera-lint), a language server for their editors (zantera-lsp), a
builder that makes stories written in UTF-8 into the game's files
(zantera-build) and a short demo story in three chapters, which the menu
entry starts.")

include(CPack)
