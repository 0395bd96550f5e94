# zantera-lint: the scenario linter. It reads stories with the core's own
# line, column and block rules; with the window's libraries it also lays
# their text out as the window does, on Qt's offscreen platform.
# The story as the linter follows it, on its own: the window and the runner
# begin a game at a label by it (--start-at) and read the flags' names.
add_library(zantera_story_model STATIC
  lint/flag_names.cpp
  lint/source_text.cpp
  lint/start_replay.cpp
  lint/story_model.cpp
  lint/story_source.cpp)
target_include_directories(zantera_story_model PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zantera_story_model PUBLIC zantera_core PRIVATE zantera_warnings)

add_library(zantera_lint STATIC
  lint/block_checks.cpp
  lint/continue_checks.cpp
  lint/diagnostics.cpp
  lint/encoding_checks.cpp
  lint/file_checks.cpp
  lint/flag_width_checks.cpp
  lint/flow_checks.cpp
  lint/label_checks.cpp
  lint/line_checks.cpp
  lint/missing_end_checks.cpp
  lint/near_names.cpp
  lint/nul_checks.cpp
  lint/lint.cpp
  lint/opening_checks.cpp
  lint/output_formats.cpp
  lint/silencing.cpp
  lint/sound_format_checks.cpp
  lint/story_graph.cpp
  lint/stuck_line.cpp)
target_include_directories(zantera_lint PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zantera_lint PUBLIC zantera_story_model zantera_core PRIVATE zantera_warnings)
# The game's own header checks for pictures and music, where the media
# library is built: they need no Qt.
if(TARGET zantera_file_headers)
  target_sources(zantera_lint PRIVATE lint/file_content_checks.cpp)
  target_compile_definitions(zantera_lint PUBLIC ZANTERA_LINT_FILE_HEADERS=1)
  target_link_libraries(zantera_lint PUBLIC zantera_file_headers)
endif()
if(ZANTERA_GUI)
  target_sources(zantera_lint PRIVATE lint/clip_checks.cpp lint/layout_application.cpp)
  target_compile_definitions(zantera_lint PUBLIC ZANTERA_LINT_LAYOUT=1)
  target_link_libraries(zantera_lint PUBLIC zantera_layout)
endif()

add_executable(zantera-lint lint/main.cpp)
target_link_libraries(zantera-lint PRIVATE zantera_lint zantera_warnings)
# A story's archive is linted inside it where the archive library is built.
if(TARGET zantera_archive)
  target_sources(zantera-lint PRIVATE lint/archive_source.cpp)
  target_link_libraries(zantera-lint PRIVATE zantera_archive)
else()
  target_sources(zantera-lint PRIVATE lint/no_archive_source.cpp)
endif()

# The editors' and the authors' programs are the native build's: the
# browser build has neither their JSON library nor zlib.
if(EMSCRIPTEN)
  return()
endif()

# zantera-lsp: the language server, on the linter's rules.
find_package(nlohmann_json 3 REQUIRED)
add_executable(zantera-lsp
  lsp/main.cpp
  lsp/editor_text.cpp
  lsp/protocol.cpp
  lsp/server.cpp)
target_link_libraries(zantera-lsp PRIVATE zantera_lint nlohmann_json::nlohmann_json zantera_warnings)

# zantera-build: a story written in UTF-8 made into the files the game reads.
find_package(ZLIB REQUIRED)
add_executable(zantera-build
  build/main.cpp
  build/story_build.cpp
  build/zip_writer.cpp)
target_link_libraries(zantera-build PRIVATE zantera_lint ZLIB::ZLIB zantera_warnings)
