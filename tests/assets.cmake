# The built-in assets as the program carries them: bitmap headers, the 24
# portraits, the title picture, the pointer "OSE01" and the icon.
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_executable(assets_tests assets_test.cpp contact_sheet_test.cpp)
target_link_libraries(assets_tests PRIVATE zantera_assets zantera_contact_sheet zantera_media Qt6::Gui GTest::gtest
  zantera_warnings)
target_compile_definitions(assets_tests PRIVATE
  ZANTERA_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs" ZANTERA_BUILT_DOCS_DIR="${PROJECT_BINARY_DIR}/docs")
add_dependencies(assets_tests zantera-docs)
gtest_discover_tests(assets_tests
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS assets)
