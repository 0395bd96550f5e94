# Latency from a music or effect request to its first sample, measured on
# SDL's disk driver: run zantera-audio-latency [runs].
if(ZANTERA_GUI)
  if(NOT TARGET zantera_audio_probe)
    add_library(zantera_audio_probe STATIC ${PROJECT_SOURCE_DIR}/tests/audio_probe.cpp)
    target_include_directories(zantera_audio_probe PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(zantera_audio_probe PRIVATE zantera_warnings)
  endif()
  add_executable(zantera-audio-latency audio_latency.cpp)
  target_link_libraries(zantera-audio-latency PRIVATE zantera_media zantera_audio_probe zantera_warnings
    PkgConfig::SDL2_MIXER PkgConfig::SDL2)
endif()
