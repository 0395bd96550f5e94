# The media layer: music and effects on SDL2_mixer, MIDI on FluidSynth through
# the mixer's music hook; beside Qt but without it. The SDL targets are
# global so the audio benchmark can reach the mixer too.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET GLOBAL fluidsynth)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET GLOBAL alsa)

# Compiled once, linked two ways below.
add_library(zantera_media_objects OBJECT
  audio_notice.cpp
  media_player.cpp
  midi_length.cpp
  midi_synth.cpp
  quiet_alsa.cpp)
target_include_directories(zantera_media_objects PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zantera_media_objects
  PUBLIC zantera_core
  PRIVATE PkgConfig::SDL2_MIXER PkgConfig::SDL2 PkgConfig::FLUIDSYNTH PkgConfig::ALSA zantera_warnings)

# With the sound libraries linked as usual: the tests, the runner, the
# benchmarks and the fuzzers.
add_library(zantera_media STATIC $<TARGET_OBJECTS:zantera_media_objects>)
target_include_directories(zantera_media PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zantera_media
  PUBLIC zantera_core
  PRIVATE PkgConfig::SDL2_MIXER PkgConfig::SDL2 PkgConfig::FLUIDSYNTH PkgConfig::ALSA)

# The game: the same layer, with the sound libraries loaded when the first
# sound is made (see sound_libraries.cpp), so the title screen comes up
# without them.
add_library(zantera_media_on_demand STATIC $<TARGET_OBJECTS:zantera_media_objects> sound_libraries.cpp)
target_include_directories(zantera_media_on_demand PUBLIC ${PROJECT_SOURCE_DIR}
  PRIVATE ${SDL2_INCLUDE_DIRS} ${SDL2_MIXER_INCLUDE_DIRS} ${FLUIDSYNTH_INCLUDE_DIRS} ${ALSA_INCLUDE_DIRS})
target_link_libraries(zantera_media_on_demand
  PUBLIC zantera_core
  PRIVATE ${CMAKE_DL_LIBS} zantera_warnings)
