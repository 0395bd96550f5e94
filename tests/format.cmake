# Every C++ file laid out as .clang-format says (tools/check-format). On once
# the tree has been formatted: -DZANTERA_FORMAT_CHECK=ON.
find_program(ZANTERA_CLANG_FORMAT clang-format)
if(NOT ZANTERA_CLANG_FORMAT)
  message(FATAL_ERROR "ZANTERA_FORMAT_CHECK needs clang-format (tools/install-deps installs it)")
endif()
add_test(NAME format COMMAND ${PROJECT_SOURCE_DIR}/tools/check-format)
set_tests_properties(format PROPERTIES LABELS format ENVIRONMENT "CLANG_FORMAT=${ZANTERA_CLANG_FORMAT}")
