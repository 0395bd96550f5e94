# Tests of the scenario core: no window, no sound, no Qt.
add_executable(core_tests
  line_rules_test.cpp
  execution_test.cpp
  flow_commands_test.cpp
  message_commands_test.cpp
  screen_commands_test.cpp
  staff_roll_test.cpp
  item_commands_test.cpp
  progress_file_test.cpp
  name_resolver_test.cpp
  snapshot_test.cpp
  saves_file_test.cpp
  read_messages_test.cpp
  author_start_test.cpp
  cp932_table_test.cpp)
target_include_directories(core_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(core_tests PRIVATE zantera_core GTest::gtest_main zantera_warnings)
# GoogleTest's header and the standard ones every test reads, parsed once.
target_precompile_headers(core_tests PRIVATE <gtest/gtest.h> <filesystem> <functional> <string> <vector>)
gtest_discover_tests(core_tests DISCOVERY_TIMEOUT 60)
