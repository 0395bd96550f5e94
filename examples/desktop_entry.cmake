# Run when the game folder is installed: writes zantera.desktop into it. A
# desktop entry needs absolute paths, so it names the folder it was
# installed into; zantera-play itself works wherever the folder is moved.
set(dir "${CMAKE_INSTALL_PREFIX}")

# Exec takes its argument in double quotes, with \ " $ and ` escaped by a
# backslash; then the file's own string escapes double every backslash once
# more, and a literal % is written %%.
set(exec "${dir}/zantera-play")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(DESKTOP_EXEC "\"${exec}\"")

string(REPLACE "\\" "\\\\" plain "${dir}")
set(DESKTOP_PATH "${plain}")
set(DESKTOP_ICON "${plain}/zantera.png")

set(entry "$ENV{DESTDIR}${dir}/zantera.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/zantera.desktop.in" "${entry}" @ONLY)
# File managers start a desktop entry found in a folder only when it may be run.
file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
