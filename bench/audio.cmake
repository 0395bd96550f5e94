# Latency from a music or effect request to its first sample, measured on
# SDL's disk driver: run zantera-audio-latency [runs].
if(ZANTERA_MEDIA)
  add_executable(zantera-audio-latency audio_latency.cpp)
  target_link_libraries(zantera-audio-latency PRIVATE zantera_media zantera_audio_probe zantera_warnings
    PkgConfig::SDL2_MIXER PkgConfig::SDL2)
endif()
