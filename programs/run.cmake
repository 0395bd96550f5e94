# zantera-run: the headless runner. It shows pictures and plays sound through
# the media library, with no window: no Qt Widgets on its link line.
if(ZANTERA_MEDIA)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  add_executable(zantera-run
    run/main.cpp
    run/headless_host.cpp
    run/input_script.cpp
    run/json_lines.cpp
    run/native_media.cpp)
  target_include_directories(zantera-run PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(zantera-run PRIVATE zantera_story_model zantera_core zantera_media zantera_archive Qt6::Core
    zantera_warnings)
endif()
