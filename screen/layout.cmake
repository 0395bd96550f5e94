# The game screen's layout: where the elements lie, their fonts, how their
# text is broken into lines, and whether a text fits. The window is built on
# it, and the linter measures stories with it on Qt's offscreen platform.
find_package(Fontconfig REQUIRED)

add_library(zantera_layout STATIC
  game_fonts.cpp
  game_layout.cpp
  list_box.cpp
  text_fit.cpp
  text_layout.cpp)
target_include_directories(zantera_layout PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zantera_layout
  PUBLIC Qt6::Widgets zantera_core_headers
  PRIVATE Fontconfig::Fontconfig zantera_warnings)

# Writes core/base/message_glyphs.inc, the message face's table for laying
# out messages without the toolkit (run by hand: see the source).
add_executable(make_message_glyphs make_message_glyphs.cpp)
target_link_libraries(make_message_glyphs PRIVATE zantera_layout zantera_core zantera_warnings)
