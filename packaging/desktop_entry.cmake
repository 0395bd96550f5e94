# The one desktop entry, packaging/zantera.desktop.in, written for a layout:
# the package's menu entry names the program on the PATH and the installed
# demo; the game folder's names that folder's launcher.
set(ZANTERA_DESKTOP_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/zantera.desktop.in")

# zantera_desktop_entry(FILE EXEC exec PATH dir ICON icon COMMENT text COMMENT_JA text)
# EXEC is written as it stands (quoted and escaped by the caller); PATH and
# ICON have their backslashes doubled, as the file's strings want.
function(zantera_desktop_entry file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXEC;PATH;ICON;COMMENT;COMMENT_JA" "")
  set(DESKTOP_EXEC "${arg_EXEC}")
  string(REPLACE "\\" "\\\\" DESKTOP_PATH "${arg_PATH}")
  string(REPLACE "\\" "\\\\" DESKTOP_ICON "${arg_ICON}")
  set(DESKTOP_COMMENT "${arg_COMMENT}")
  set(DESKTOP_COMMENT_JA "${arg_COMMENT_JA}")
  configure_file("${ZANTERA_DESKTOP_TEMPLATE}" "${file}" @ONLY)
endfunction()

# Run when the game folder is installed: writes zantera.desktop into it. A
# desktop entry needs absolute paths, so it names the folder it was
# installed into; zantera-play itself works wherever the folder is moved.
function(zantera_folder_desktop_entry dir)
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

  set(entry "$ENV{DESTDIR}${dir}/zantera.desktop")
  message(STATUS "Installing: ${entry}")
  zantera_desktop_entry("${entry}" EXEC "\"${exec}\"" PATH "${dir}" ICON "${dir}/zantera.png"
    COMMENT "Plays the story in the game folder" COMMENT_JA "ゲームフォルダーの物語を遊ぶ")
  # File managers start a desktop entry found in a folder only when it may be run.
  file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endfunction()
