# The headless runner on small stories, every reported event compared.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME runner_cases
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/runner/runner_cases.py $<TARGET_FILE:zantera-run>)
# Where a story's progress file lives, and the game's command line.
if(ZANTERA_GUI)
  add_test(NAME story_folders
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/story_folders.py $<TARGET_FILE:zantera-run>
            $<TARGET_FILE:zantera>)
endif()
