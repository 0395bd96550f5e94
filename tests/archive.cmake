# Stories in archives, and hostile archives, made on the spot with
# libarchive's own writer (and an LZH file written by hand: nothing here
# writes LZH).
add_executable(archive_tests archive_test.cpp)
target_link_libraries(archive_tests PRIVATE zantera_archive PkgConfig::LIBARCHIVE GTest::gtest_main zantera_warnings)
gtest_discover_tests(archive_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# The demo played from a ZIP by the runner, event for event as from its folder.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME archive_story
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/archive_story.py
          $<TARGET_FILE:zantera-run> ${PROJECT_SOURCE_DIR}/examples/demo)
set_tests_properties(archive_story PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
