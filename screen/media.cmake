# The media layer: music and effects on SDL2_mixer, MIDI on FluidSynth through
# the mixer's music hook; beside Qt but without it. The SDL targets are
# global so the audio benchmark can reach the mixer too.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET GLOBAL fluidsynth)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET GLOBAL alsa)

add_library(zantera_media STATIC
  audio_notice.cpp
  media_player.cpp
  midi_length.cpp
  midi_synth.cpp
  quiet_alsa.cpp)
target_include_directories(zantera_media PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zantera_media
  PUBLIC zantera_core
  PRIVATE PkgConfig::SDL2_MIXER PkgConfig::SDL2 PkgConfig::FLUIDSYNTH PkgConfig::ALSA zantera_warnings)
