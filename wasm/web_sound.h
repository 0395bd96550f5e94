// The story's music and effects heard in the page: after the runner's media
// have checked a file with the desktop's rules (and thrown the desktop's
// error for one it refuses), it is handed to the page's sound
// (web/sound.js, Module.zanteraSound), which decodes and plays it. MIDI
// goes over as the piece the game times (MidiForSynthesiser), other sound
// as the file's place in the engine's files.
#pragma once

#include <string>

namespace zantera::web {

// The piece fileName, checked and opened by the runner's media, to the page;
// throws the desktop's error for sampled music the page decoded beforehand
// and the browser could not decode.
void SoundOpenMusic(const std::string& fileName);
// Where the page finds the piece fileName to decode it before it is opened:
// its path in the engine's files, or "" for MIDI (which the engine checks
// whole itself) and for a file that cannot be opened.
std::string MusicToDecode(const std::string& fileName);
// The open piece from its start (or on, when it still plays).
void SoundPlayMusic();
void SoundStopMusic();
// Whether sampled music is still sounding, or its sound still on its way
// (MIDI is timed by the engine: the page answers true for it).
bool SoundMusicPlaying();
// An effect line: it cuts off the effect sounding; fileName plays when
// playable (the runner's media found it so), MIDI on a synthesiser of its
// own beside the music's.
void SoundPlayEffect(const std::string& fileName, bool playable);

}  // namespace zantera::web
