# The browser build's toolchain: Debian's emscripten, used as it is installed,
# with everything it needs from the environment written into the build folder
# so that `cmake --preset wasm && cmake --build --preset wasm` needs nothing
# set by hand.
#
# - Debian freezes emscripten's cache of system libraries; a library that is
#   not prebuilt (a variant the link asks for) must then fail. The build keeps
#   its own cache: links to the packaged files, and room for what is built.
# - emcc runs JavaScript tools that need acorn, which Debian installs outside
#   the Node.js that may be first on PATH.
# - The compilers are small scripts that set both, so that ninja, try_compile
#   and ctest all see the same emscripten.
set(ZANTERA_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Debian's emscripten")
if(NOT DEFINED ZANTERA_WASM_TOOLS)
  set(ZANTERA_WASM_TOOLS "${CMAKE_BINARY_DIR}/emscripten")
endif()
# try_compile projects read this file again in a folder of their own: they
# use the tools made for the main build.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZANTERA_WASM_TOOLS ZANTERA_EMSCRIPTEN_ROOT)

if(NOT EXISTS "${ZANTERA_EMSCRIPTEN_ROOT}/emcc.py")
  message(FATAL_ERROR "emscripten is not installed in ${ZANTERA_EMSCRIPTEN_ROOT}: run tools/install-deps")
endif()
find_program(ZANTERA_NODE NAMES node nodejs REQUIRED)

set(_tools "${ZANTERA_WASM_TOOLS}")
if(NOT EXISTS "${_tools}/emcc")
  file(MAKE_DIRECTORY "${_tools}")
  # The cache: a tree of links to the packaged one, so the first build costs
  # no copy of its 750 MB; what emscripten builds lands beside the links.
  set(_cache "${_tools}/cache")
  if(NOT EXISTS "${_cache}")
    execute_process(COMMAND cp -rs "${ZANTERA_EMSCRIPTEN_ROOT}/cache" "${_cache}" RESULT_VARIABLE _copied)
    if(NOT _copied EQUAL 0)
      message(FATAL_ERROR "cannot make emscripten's cache in ${_cache}")
    endif()
    file(REMOVE "${_cache}/cache.lock")
  endif()
  file(READ "${ZANTERA_EMSCRIPTEN_ROOT}/.emscripten" _config)
  string(REGEX REPLACE "\nFROZEN_CACHE *= *True" "\nFROZEN_CACHE = False" _config "${_config}")
  string(APPEND _config "\nCACHE = '${_cache}'\nNODE_JS = '${ZANTERA_NODE}'\n")
  file(WRITE "${_tools}/config" "${_config}")
  foreach(_tool emcc em++ emar emranlib)
    file(WRITE "${_tools}/${_tool}.tmp"
      "#!/bin/sh\n"
      "EM_CONFIG='${_tools}/config' NODE_PATH='/usr/share/nodejs' exec python3 '${ZANTERA_EMSCRIPTEN_ROOT}/${_tool}.py' \"$@\"\n")
    file(CHMOD "${_tools}/${_tool}.tmp" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
    file(RENAME "${_tools}/${_tool}.tmp" "${_tools}/${_tool}")
  endforeach()
endif()

set(CMAKE_C_COMPILER "${_tools}/emcc")
set(CMAKE_CXX_COMPILER "${_tools}/em++")
set(CMAKE_AR "${_tools}/emar" CACHE FILEPATH "emscripten's ar")
set(CMAKE_RANLIB "${_tools}/emranlib" CACHE FILEPATH "emscripten's ranlib")
# Node runs what the build makes (ctest, the launcher). Node 20 rejects the
# thread flag emscripten's own file would add, and its fetch would make the
# glue look for the .wasm file on the network instead of the disk.
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZANTERA_NODE};--no-experimental-fetch" CACHE STRING "node, for the wasm programs" FORCE)
include("${ZANTERA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
