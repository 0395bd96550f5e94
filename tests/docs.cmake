# The documents: links between them, and the manual pages against the
# programs they describe.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME docs_links
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/docs/check_links.py ${PROJECT_SOURCE_DIR})
set_tests_properties(docs_links PROPERTIES LABELS docs)

# Every program a player or an author runs, with its manual page in
# packaging/man: a new program goes into this list (and gets its page).
set(_zantera_documented_programs)
# A program written as a script names its path in the global property
# ZANTERA_SCRIPTED_PROGRAMS (NAME=PATH).
get_property(_zantera_scripted GLOBAL PROPERTY ZANTERA_SCRIPTED_PROGRAMS)
foreach(program zantera zantera-run zantera-lint zantera-lsp zantera-build zantera-web-export)
  set(_script ${_zantera_scripted})
  list(FILTER _script INCLUDE REGEX "^${program}=")
  if(_script)
    list(APPEND _zantera_documented_programs ${_script})
  elseif(TARGET ${program})
    get_target_property(_type ${program} TYPE)
    if(NOT _type STREQUAL "EXECUTABLE")
      message(FATAL_ERROR "tests/docs.cmake: ${program} is no executable; give the manual-page check its path")
    endif()
    list(APPEND _zantera_documented_programs ${program}=$<TARGET_FILE:${program}>)
  endif()
endforeach()
if(_zantera_documented_programs)
  add_test(NAME docs_manual_pages
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/docs/check_manual_pages.py ${PROJECT_SOURCE_DIR}
            ${_zantera_documented_programs})
  # The check on copies of the pages with faults put in.
  add_test(NAME docs_manual_pages_check_finds_faults
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/docs/check_manual_pages_test.py ${PROJECT_SOURCE_DIR}
            ${_zantera_documented_programs})
  set_tests_properties(docs_manual_pages docs_manual_pages_check_finds_faults PROPERTIES LABELS docs)
endif()
