# Pictures for the authors' documentation, made by the build from the
# program's own assets: docs/portraits.png is the committed copy of
# <build>/docs/portraits.png, and the assets tests keep the two the same.
add_executable(zantera-contact-sheet ${CMAKE_CURRENT_LIST_DIR}/make_contact_sheet.cpp)
target_link_libraries(zantera-contact-sheet PRIVATE zantera_contact_sheet zantera_assets zantera_media
  zantera_warnings)

set(ZANTERA_CONTACT_SHEET ${PROJECT_BINARY_DIR}/docs/portraits.png)
add_custom_command(OUTPUT ${ZANTERA_CONTACT_SHEET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/docs
  COMMAND zantera-contact-sheet ${ZANTERA_CONTACT_SHEET}
  DEPENDS zantera-contact-sheet
  COMMENT "Drawing the portraits' contact sheet")
add_custom_target(zantera-docs ALL DEPENDS ${ZANTERA_CONTACT_SHEET})
