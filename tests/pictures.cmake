# Tests of the picture layer, against pictures made in the tests and against
# the public BMP Suite kept beside the repository.
set(ZANTERA_BMPSUITE_DIR "${PROJECT_SOURCE_DIR}/../shared/testdata/bmpsuite"
    CACHE PATH "The BMP Suite's files (folders g, q and b)")

add_executable(pictures_digest pictures_digest.cpp)
target_include_directories(pictures_digest PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(pictures_digest PRIVATE zantera_media zantera_warnings)

add_executable(pictures_tests
  bitmap_pixels_test.cpp
  ${PROJECT_SOURCE_DIR}/wasm/bitmap_pixels.cpp
  pictures_fixtures.cpp
  pictures_area_test.cpp
  pictures_bmpsuite_test.cpp
  pictures_files_test.cpp)
target_include_directories(pictures_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(pictures_tests PRIVATE
  ZANTERA_BMPSUITE_DIR="${ZANTERA_BMPSUITE_DIR}"
  ZANTERA_PICTURE_DIGEST="$<TARGET_FILE:pictures_digest>")
target_link_libraries(pictures_tests PRIVATE zantera_media GTest::gmock GTest::gtest_main zantera_warnings)
add_dependencies(pictures_tests pictures_digest)
# The suite lies beside the repository, not in it (its pictures are not this
# project's). Where a checkout has no suite beside it, its tests are left out
# with a warning rather than failing.
set(_without_suite "")
if(NOT EXISTS "${ZANTERA_BMPSUITE_DIR}/g/rgb24.bmp")
  message(WARNING "No BMP Suite at ${ZANTERA_BMPSUITE_DIR}: the tests over its files are left out "
                  "(set ZANTERA_BMPSUITE_DIR to its folder)")
  set(_without_suite TEST_FILTER "-BmpSuite.*:Suite/GoodBitmaps.*:*CutAndAltered*:BrowserBitmaps.*")
endif()
gtest_discover_tests(pictures_tests
  ${_without_suite}
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS pictures)
