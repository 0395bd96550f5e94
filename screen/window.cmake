# The game window (Form1), the item dialog (Form2) and the zantera executable.
# Everything but main(), so the tests drive the very window the game shows.
# The media layer is linked by each user of the window: the game loads the
# sound libraries when it first makes a sound, the tests link them as usual.
add_library(zantera_window STATIC
  access_key_label.cpp
  author_mode.cpp
  author_state_panel.cpp
  editor_command.cpp
  client_area.cpp
  command_line.cpp
  error_box.cpp
  form1.cpp
  form1_comforts.cpp
  form1_host.cpp
  form1_slots.cpp
  form1_waits.cpp
  game_keys.cpp
  modal_waits.cpp
  picture_view.cpp
  player_language.cpp
  player_settings.cpp
  row_number_keys.cpp
  notice_overlay.cpp
  history_view.cpp
  game_menu.cpp
  screenshot.cpp
  auto_advance.cpp
  mode_indicator.cpp
  window_placement.cpp
  scaled_view.cpp
  slot_screen.cpp
  settings_dialog.cpp
  text_reveal.cpp
  game_slots.cpp
  shown_text.cpp
  window_icon.cpp
  item_dialog.cpp)
# The media layer is linked by each user of the window: the game loads the
# sound libraries when it first makes a sound, the tests link them as usual.
target_link_libraries(zantera_window
  PUBLIC Qt6::Widgets zantera_layout zantera_core zantera_archive zantera_assets
  PRIVATE zantera_lint
  PRIVATE zantera_warnings)
# The Qt headers nearly every file of the window reads, parsed once.
target_precompile_headers(zantera_window PRIVATE <QApplication> <QWidget> <QImage> <QPainter> <QString> <string>
  <vector>)

# The player's language: the Japanese forms of the program's own texts,
# compiled from the .ts source and carried inside the window's library.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
qt_add_translations(zantera_window
  TS_FILES ${CMAKE_CURRENT_SOURCE_DIR}/translations/zantera_ja.ts
  RESOURCE_PREFIX /i18n
  LUPDATE_OPTIONS -no-obsolete)

add_executable(zantera main.cpp)
target_link_libraries(zantera PRIVATE zantera_window zantera_media_on_demand zantera_warnings)
target_compile_definitions(zantera PRIVATE ZANTERA_VERSION="${PROJECT_VERSION}")
