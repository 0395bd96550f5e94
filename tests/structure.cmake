# The folders' boundaries: what the core and the runner include, what the
# core and the runner link, and the libraries the built runner needs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# What each of the project's targets links, one line each, for the check to
# follow: written when the build is generated, so it is this build's own.
function(zantera_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    zantera_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
zantera_collect_targets(${PROJECT_SOURCE_DIR} _zantera_targets)
set(_zantera_links "")
foreach(target ${_zantera_targets})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(property INTERFACE_LINK_LIBRARIES)
  elseif(type MATCHES "LIBRARY$|EXECUTABLE")
    set(property LINK_LIBRARIES)
  else()
    continue()
  endif()
  string(APPEND _zantera_links "${target}\t$<TARGET_PROPERTY:${target},${property}>\n")
endforeach()
set(ZANTERA_LINKS_FILE ${CMAKE_CURRENT_BINARY_DIR}/structure_links.txt)
file(GENERATE OUTPUT ${ZANTERA_LINKS_FILE} CONTENT "${_zantera_links}")

set(_zantera_structure_args ${PROJECT_SOURCE_DIR} --links ${ZANTERA_LINKS_FILE})
if(TARGET zantera-run)
  list(APPEND _zantera_structure_args --runner $<TARGET_FILE:zantera-run>)
endif()
add_test(NAME structure
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/structure/check_structure.py ${_zantera_structure_args})
# The check itself, on a copy of the sources with faults put in.
add_test(NAME structure_check_finds_faults
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/structure/check_structure_test.py ${PROJECT_SOURCE_DIR})
set_tests_properties(structure structure_check_finds_faults PROPERTIES LABELS structure)
