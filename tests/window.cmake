# Tests of the game window (Form1) and the item dialog (Form2) on Qt's
# offscreen platform, and of the real executable in a real X server.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(zantera_window_test_support STATIC window_support.cpp qt_test_main.cpp)
target_include_directories(zantera_window_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zantera_window_test_support
  PUBLIC zantera_window zantera_media Qt6::Test GTest::gtest
  PRIVATE zantera_warnings)

set(_zantera_window_env "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")

add_executable(window_tests window_test.cpp item_dialog_test.cpp closing_test.cpp keys_test.cpp clip_window_test.cpp
  author_window_test.cpp
  comforts_window_test.cpp keyboard_window_test.cpp notices_window_test.cpp menu_window_test.cpp
  modes_window_test.cpp settings_window_test.cpp controls_window_test.cpp saves_file_window_test.cpp)
# SDL itself: the gamepad tests attach SDL's virtual game controller.
target_link_libraries(window_tests PRIVATE zantera_window_test_support zantera_audio_probe PkgConfig::SDL2
  zantera_warnings)
# The clipping test lints a story and plays it in the window.
target_compile_definitions(window_tests PRIVATE ZANTERA_LINT_EXE="$<TARGET_FILE:zantera-lint>"
  ZANTERA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(window_tests zantera-lint)
gtest_discover_tests(window_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${_zantera_window_env}" TIMEOUT 120)

# The page wait in a real event loop: its length, the events it lets through
# and the processor time it takes.
add_executable(page_wait_tests page_wait_test.cpp)
target_link_libraries(page_wait_tests PRIVATE zantera_window_test_support zantera_warnings)
gtest_discover_tests(page_wait_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${_zantera_window_env}" TIMEOUT 120 RUN_SERIAL TRUE)

# The real zantera in Xvfb, driven by xdotool, checked by a screenshot.
find_package(Python3 COMPONENTS Interpreter)
find_program(ZANTERA_XVFB Xvfb)
find_program(ZANTERA_XDOTOOL xdotool)
if(Python3_Interpreter_FOUND AND ZANTERA_XVFB AND ZANTERA_XDOTOOL)
  add_test(NAME window_e2e_xvfb
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_e2e.py $<TARGET_FILE:zantera>
            ${PROJECT_SOURCE_DIR}/resources/portraits.bmp)
  set_tests_properties(window_e2e_xvfb PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE
    ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # The close request a window manager sends needs Debian's python3-xlib,
  # which only the system's own interpreter has.
  find_program(ZANTERA_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_test(NAME comforts_e2e_xvfb
    COMMAND ${ZANTERA_SYSTEM_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/comforts_e2e.py $<TARGET_FILE:zantera>)
  set_tests_properties(comforts_e2e_xvfb PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
  # Playing from the keyboard alone, the right click, and the window kept
  # on the screen.
  add_test(NAME keyboard_e2e_xvfb
    COMMAND ${ZANTERA_SYSTEM_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/keyboard_e2e.py $<TARGET_FILE:zantera>)
  set_tests_properties(keyboard_e2e_xvfb PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # The save and load screen from the keyboard alone.
  add_test(NAME slots_e2e_xvfb
    COMMAND ${ZANTERA_SYSTEM_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/slots_e2e.py $<TARGET_FILE:zantera>)
  set_tests_properties(slots_e2e_xvfb PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # Files that used to hang the window: it stays usable and closes on a
  # real close request.
  add_test(NAME hostile_inputs_xvfb
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/hostile_e2e.py $<TARGET_FILE:zantera>)
  set_tests_properties(hostile_inputs_xvfb PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE
    ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # The game starts without the sound libraries and loads them for the
  # first sound: an effect and a MIDI piece heard through SDL's disk driver.
  add_test(NAME sound_e2e_xvfb
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sound_e2e.py $<TARGET_FILE:zantera>)
  set_tests_properties(sound_e2e_xvfb PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
  # The author's loop: --author, --start-at and Ctrl+R on the real game.
  add_test(NAME author_e2e_xvfb
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/author_e2e.py $<TARGET_FILE:zantera>)
  set_tests_properties(author_e2e_xvfb PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
else()
  message(WARNING "Xvfb, xdotool or python3 missing: the end-to-end window tests are not registered")
endif()
# The Qt and GoogleTest headers every one of these files reads, parsed once.
target_precompile_headers(window_tests PRIVATE <QApplication> <QWidget> <QMessageBox> <QMenuBar> <QImage> <QTest>
  <gtest/gtest.h> <filesystem> <functional> <string> <vector>)

# The message area's line breaking without the toolkit, against the window's.
add_executable(message_lines_tests message_lines_test.cpp qt_test_main.cpp)
target_link_libraries(message_lines_tests PRIVATE zantera_layout zantera_core GTest::gtest zantera_warnings)
target_compile_definitions(message_lines_tests PRIVATE ZANTERA_DEMO_DIR="${PROJECT_SOURCE_DIR}/examples/demo")
gtest_discover_tests(message_lines_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
