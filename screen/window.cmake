# The game window (Form1), the item dialog (Form2) and the zantera executable.
# Everything but main(), so the tests drive the very window the game shows.
add_library(zantera_window STATIC
  access_key_label.cpp
  client_area.cpp
  error_box.cpp
  form1.cpp
  modal_waits.cpp
  picture_view.cpp
  ${PROJECT_SOURCE_DIR}/inventory/item_dialog.cpp)
target_link_libraries(zantera_window
  PUBLIC Qt6::Widgets zantera_layout zantera_core zantera_pictures zantera_media zantera_assets
  PRIVATE zantera_warnings)

add_executable(zantera main.cpp)
target_link_libraries(zantera PRIVATE zantera_window zantera_warnings)
# The installed folder is the game folder: the executable, its progress
# file, and the story beside it.
install(TARGETS zantera RUNTIME DESTINATION .)
