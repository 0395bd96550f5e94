# The picture layer: picture files, the scene picture, the sheet and the
# portraits. Shared by the window and the headless runner.
add_library(zantera_pictures STATIC
  bitmap_header.cpp
  picture_area.cpp
  picture_files.cpp)
target_link_libraries(zantera_pictures
  PUBLIC Qt6::Gui zantera_core
  PRIVATE zantera_warnings)
