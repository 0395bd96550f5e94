# The demo story played whole by the headless runner with its committed input:
# the events must be the committed ones, every command must show its effect,
# and Continue must resume each chapter.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME demo_playthrough
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/demo_playthrough.py
          $<TARGET_FILE:zantera-run> ${PROJECT_SOURCE_DIR}/examples/demo)
set_tests_properties(demo_playthrough PROPERTIES TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The installed game folder: complete, with a desktop entry naming it, and
# still working after it is moved. It installs this build, so it runs after
# everything is built.
add_test(NAME install_folder
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/install_folder.py
          ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/examples/demo)
set_tests_properties(install_folder PROPERTIES TIMEOUT 600)
