# The browser page's layout is generated from the window's layout files
# (web/make_layout.py): held against the compiled layout.
add_executable(web_layout_dump web/layout_dump.cpp)
target_link_libraries(web_layout_dump PRIVATE zantera_layout zantera_window zantera_media zantera_warnings)
add_test(NAME web_layout_agrees
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/layout_agrees.py $<TARGET_FILE:web_layout_dump>
          ${PROJECT_SOURCE_DIR})
set_tests_properties(web_layout_agrees PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
