# Tests of the media layer. The audio ones play through SDL's disk driver
# (set inside each test) and measure the captured samples (tests/probe/).
add_executable(media_tests
  midi_length_test.cpp
  midi_synth_test.cpp
  sound_header_test.cpp
  effect_length_test.cpp
  media_player_test.cpp)
target_link_libraries(media_tests PRIVATE zantera_media zantera_audio_probe PkgConfig::SDL2_MIXER PkgConfig::SDL2
  GTest::gtest_main zantera_warnings)
gtest_discover_tests(media_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)

