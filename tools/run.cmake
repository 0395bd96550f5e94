if(ZANTERA_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui)
  add_executable(zantera-run
    run/main.cpp
    run/headless_host.cpp
    run/input_script.cpp
    run/json_lines.cpp)
  target_link_libraries(zantera-run PRIVATE zantera_core zantera_pictures zantera_media zantera_assets
    Qt6::Core zantera_warnings)
  install(TARGETS zantera-run RUNTIME DESTINATION .)
endif()
