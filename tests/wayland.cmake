# The real zantera as a native Wayland client of a headless Weston, driven
# through Qt's own input by a probe plugin, checked by the compositor's
# screenshots; and its fall-back to X11 where there is no Wayland.
find_package(Python3 COMPONENTS Interpreter)
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
find_program(ZANTERA_WESTON weston)
find_program(ZANTERA_SCREENSHOOTER weston-screenshooter)
# Qt's platform plugins lie beside its libraries (Debian: <libdir>/qt6/plugins).
get_target_property(_zantera_qt_gui Qt6::Gui LOCATION)
get_filename_component(_zantera_qt_libdir "${_zantera_qt_gui}" DIRECTORY)
find_file(ZANTERA_QT_WAYLAND libqwayland-generic.so
  PATHS ${_zantera_qt_libdir}/qt6/plugins/platforms ${_zantera_qt_libdir}/../plugins/platforms NO_DEFAULT_PATH)

if(Python3_Interpreter_FOUND AND ZANTERA_WESTON AND ZANTERA_SCREENSHOOTER AND ZANTERA_QT_WAYLAND
   AND ZANTERA_XVFB)
  # Qt finds generic plugins in a "generic" folder of its plugin path.
  add_library(zantera_input_probe MODULE wayland/input_probe.cpp)
  set_target_properties(zantera_input_probe PROPERTIES AUTOMOC ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qt-plugins/generic)
  target_link_libraries(zantera_input_probe PRIVATE Qt6::Widgets Qt6::Test zantera_warnings)

  add_test(NAME window_e2e_wayland
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wayland/window_e2e_wayland.py
            $<TARGET_FILE:zantera> ${CMAKE_CURRENT_BINARY_DIR}/qt-plugins ${PROJECT_SOURCE_DIR}/examples/demo
            ${PROJECT_SOURCE_DIR}/resources ${PROJECT_SOURCE_DIR}/packaging/zantera.desktop.in)
  set_tests_properties(window_e2e_wayland PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
else()
  message(WARNING "weston, weston-screenshooter, Qt's Wayland platform (qt6-wayland), Xvfb or python3 "
                  "missing: the Wayland window test is not registered")
endif()
