# zantera-web-export: a story made into a static web page. The exporter is
# Python (web-export/web_export.py, with the page's web/pack_story.py and
# web/make_fonts.py); it puts the browser build's page around the story,
# lints with zantera-lint and reads archives with zantera-unpack-story, the
# game's own archive reader. A launcher made from web-export/launcher.in
# tells it where these lie: in the browser build's folder
# (build/wasm/zantera-web-export, the native build's linter and reader), in
# the native build's (its own, the browser build's page) and in the package
# (packaging/package.cmake).
set(ZANTERA_WEB_EXPORT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/web-export)

# Writes a launcher at `output`: the exporter's Python modules in `modules`
# (a list of folders), the page in `page`, the page's own characters in
# `characters`, the linter's command in `lint` (a list), the archive
# reader at `unpack`. Generator expressions are allowed.
function(zantera_web_export_launcher output kind modules page characters lint unpack)
  set(ZANTERA_WEB_EXPORT_KIND "${kind}")
  # Debian's General MIDI sound font, for a story with MIDI music.
  set(ZANTERA_SOUND_FONT /usr/share/sounds/sf2/TimGM6mb.sf2)
  set(ZANTERA_SOUND_FONT_LICENCE /usr/share/doc/timgm6mb-soundfont/copyright)
  list(TRANSFORM modules PREPEND "\"")
  list(TRANSFORM modules APPEND "\"")
  list(JOIN modules ", " ZANTERA_WEB_EXPORT_MODULES)
  list(TRANSFORM lint PREPEND "\"")
  list(TRANSFORM lint APPEND "\"")
  list(JOIN lint ", " ZANTERA_WEB_EXPORT_LINT)
  set(ZANTERA_WEB_EXPORT_PAGE "${page}")
  set(ZANTERA_WEB_EXPORT_CHARACTERS "${characters}")
  set(ZANTERA_WEB_EXPORT_UNPACK "${unpack}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web-export/launcher.in ${output}.in @ONLY)
  file(GENERATE OUTPUT ${output} INPUT ${output}.in
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# The archive reader, where the game's archive library is built.
if(TARGET zantera_archive)
  add_executable(zantera-unpack-story ${ZANTERA_WEB_EXPORT_SOURCES}/unpack_story.cpp)
  target_link_libraries(zantera-unpack-story PRIVATE zantera_archive zantera_warnings)

  # The native build's exporter, on the browser build's page.
  set(ZANTERA_WEB_BUILD "${PROJECT_SOURCE_DIR}/build/wasm" CACHE PATH
      "The browser build whose page zantera-web-export and the package take")
  set(ZANTERA_WEB_EXPORT ${CMAKE_CURRENT_BINARY_DIR}/zantera-web-export)
  zantera_web_export_launcher(${ZANTERA_WEB_EXPORT} "of the native build"
    "${ZANTERA_WEB_EXPORT_SOURCES};${PROJECT_SOURCE_DIR}/web" ${ZANTERA_WEB_BUILD}/web
    ${ZANTERA_WEB_BUILD}/web-export/page-characters.txt $<TARGET_FILE:zantera-lint>
    $<TARGET_FILE:zantera-unpack-story>)
  set_property(GLOBAL APPEND PROPERTY ZANTERA_SCRIPTED_PROGRAMS zantera-web-export=${ZANTERA_WEB_EXPORT})
endif()
