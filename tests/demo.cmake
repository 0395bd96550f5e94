# The demo story played whole by the headless runner with its committed input:
# the events must be the committed ones, every command must show its effect,
# and Continue must resume each chapter.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME demo_playthrough
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/demo_playthrough.py
          $<TARGET_FILE:zantera-run> ${PROJECT_SOURCE_DIR}/examples/demo)
set_tests_properties(demo_playthrough PROPERTIES TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
