# Stories in archives, and hostile archives, made on the spot with
# libarchive's own writer (and an LZH file written by hand: nothing here
# writes LZH).
add_executable(archive_tests archive_test.cpp)
target_link_libraries(archive_tests PRIVATE zantera_archive PkgConfig::LIBARCHIVE GTest::gtest_main zantera_warnings)
gtest_discover_tests(archive_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
