# The documents: links between them, and the manual pages against the
# programs they describe.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME docs_links
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/docs/check_links.py ${PROJECT_SOURCE_DIR})
set_tests_properties(docs_links PROPERTIES LABELS docs)
