# The scenario linter, run as a program on small stories written by the tests.
add_executable(lint_tests lint_test.cpp)
target_include_directories(lint_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(lint_tests PRIVATE zantera_core GTest::gtest_main zantera_warnings)
target_compile_definitions(lint_tests PRIVATE
  ZANTERA_LINT_EXE="$<TARGET_FILE:zantera-lint>"
  ZANTERA_DEMO_DIR="${PROJECT_SOURCE_DIR}/examples/demo")
add_dependencies(lint_tests zantera-lint)
gtest_discover_tests(lint_tests DISCOVERY_TIMEOUT 60)

# The machine formats read back as their readers read them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME lint_formats COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/lint_formats.py
  $<TARGET_FILE:zantera-lint>)

# A story linted inside its archive gives the folder's findings.
add_test(NAME lint_archive COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/lint_archive.py
  $<TARGET_FILE:zantera-lint>)

# The language server spoken to as an editor speaks to it.
add_test(NAME lsp_protocol COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/lsp_protocol.py
  $<TARGET_FILE:zantera-lsp>)

# The language server in a real editor: Debian's Neovim, headless.
add_test(NAME lsp_neovim COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/lsp_neovim.py
  $<TARGET_FILE:zantera-lsp>)

# zantera-build on stories written in UTF-8.
add_test(NAME build_story COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/build_story.py
  $<TARGET_FILE:zantera-build> $<TARGET_FILE:zantera-lint>)
