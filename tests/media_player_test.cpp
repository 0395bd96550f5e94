// The media layer heard through SDL's disk audio driver: what the mixer
// produced is read back from the capture file and measured.
#include "media/media_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <SDL_mixer.h>

#include "base/scenario_error.h"
#include "media/sound_formats.h"
#include "probe/audio_probe.h"

namespace zantera {
namespace {

using namespace std::chrono_literals;
using probe::Capture;
using Clock = std::chrono::steady_clock;

void Sleep(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

// The mixer writes exact zeros while nothing plays.
constexpr double kSilence = 1e-4;

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = probe::MakeTempDir("zantera-media");
        capture_ = dir_ + "/capture.raw";
        // The output reads these when it starts, so each test gets a fresh capture.
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", capture_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove_all(dir_);
    }

    std::string Put(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ + "/" + name;
        probe::WriteFile(path, bytes);
        return path;
    }
    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

    // Runs `script` on a speaker output (the disk driver) and returns what it heard.
    Capture Record(const std::function<void(MediaPlayer&, EffectPlayer&)>& script, int level = 128) {
        {
            AudioOutput output(AudioOutput::Kind::Speakers);
            output.SetLevel(level);
            EXPECT_TRUE(output.HasDevice()) << "the disk driver did not open";
            MediaPlayer music(output);
            EffectPlayer effects(output);
            script(music, effects);
        }
        return probe::ReadCapture(capture_);
    }

    std::string dir_;
    std::string capture_;
};

struct Piece {
    const char* name;
    std::string bytes;
};

TEST_F(MediaTest, MidiAndWavMusicAreHeard) {
    const std::vector<Piece> pieces = {
        {"tone.wav", probe::SineWav(440, 2.0)},
        // Square lead holding A4 for two seconds.
        {"piece.mid", probe::OneNoteMidi(80, 69, 2.0, 2.0)},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const std::string path = Put(piece.name, piece.bytes);
        const Capture heard = Record([&](MediaPlayer& music, EffectPlayer&) {
            music.Open(path);
            music.Play();
            EXPECT_TRUE(music.IsPlaying());
            Sleep(800ms);
            EXPECT_TRUE(music.IsPlaying());
        });
        const auto start = heard.FirstSound();
        ASSERT_TRUE(start.has_value()) << "nothing but silence";
        EXPECT_GT(heard.Rms(*start + 0.1, 0.5), 0.02);
        // The note is A4 in both pieces.
        EXPECT_GT(heard.Tone(440, *start + 0.1, 0.5), 10 * heard.Tone(660, *start + 0.1, 0.5));
    }
}

// The loop poll of the game: every 1000 ms, a play request when the music
// is not playing. A one-second piece must start again at a tick within about
// a second of its end, not after the synthesiser's release tail.
// FluidSynth's own reader spins for ever on this file, on the audio thread,
// and the next music command would then wait for that thread for ever: the
// game gives it the piece rewritten (a hang here ends in the test's time-out).
TEST_F(MediaTest, MidiTheSynthesiserWouldSpinOnIsHeard) {
    const std::string path = Put("spin.mid", probe::NegativeChunkMidi());
    const Capture heard = Record([&](MediaPlayer& music, EffectPlayer&) {
        music.Open(path);
        music.Play();
        Sleep(500ms);
        music.Stop();
    });
    const auto start = heard.FirstSound();
    ASSERT_TRUE(start.has_value()) << "nothing but silence";
    EXPECT_GT(heard.Tone(440, *start + 0.1, 0.3), 10 * heard.Tone(660, *start + 0.1, 0.3));
}

// Thousands of notes struck together, again and again: the synthesiser's event
// queue overflows, and it said so on standard error for every event lost
// (megabytes a second, for as long as the piece looped), holding the audio
// thread and so the window's close. Its messages go through the game, once
// each, and the piece plays on.
TEST_F(MediaTest, ADenseMidiPieceDoesNotFloodStandardError) {
    probe::MidiFile dense(96, 0);
    dense.Track();
    for (int i = 0; i < 20000; ++i) {
        dense.Event(0, {static_cast<unsigned char>(0x90 | (i % 16)), static_cast<unsigned char>(10 + i % 100), 100});
    }
    const std::string path = Put("dense.mid", dense.EndOfTrack(48).Bytes());
    testing::internal::CaptureStderr();
    Clock::time_point asked;
    const Capture heard = Record([&](MediaPlayer& music, EffectPlayer&) {
        music.Open(path);
        music.Play();
        Sleep(3000ms);
        asked = Clock::now();
    });
    const auto closed = Clock::now() - asked;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LT(err.size(), 2000u) << err.substr(0, 2000);
    EXPECT_LT(closed, 2s) << "the output took this long to close";
    const auto start = heard.FirstSound();
    ASSERT_TRUE(start.has_value()) << "nothing but silence";
    EXPECT_GT(heard.Rms(*start, 1.0), 0.01);
}

TEST_F(MediaTest, EndedPieceIsHeardAgainAtTheNextLoopTick) {
    const std::vector<Piece> pieces = {
        {"loop.mid", probe::OneNoteMidi(80, 69, 0.25, 1.0)},
        {"loop.wav", probe::SineWav(440, 0.25, 0.75)},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const std::string path = Put(piece.name, piece.bytes);
        const Capture heard = Record([&](MediaPlayer& music, EffectPlayer&) {
            music.Open(path);
            music.Play();
            for (int tick = 0; tick < 3; ++tick) {
                Sleep(1000ms);
                if (!music.IsPlaying()) music.Play();
            }
            Sleep(300ms);
        });
        const std::vector<double> onsets = heard.Onsets();
        ASSERT_GE(onsets.size(), 2u);
        const double gap = onsets[1] - onsets[0];
        // Restarts come only at ticks, so the gap is one or two ticks; the
        // bounds leave room for the capture's time line running off the wall
        // clock on a busy machine. The synthesiser's tail would make it 4 s.
        EXPECT_GE(gap, 0.5);
        EXPECT_LE(gap, 2.3);
    }
}

// The player's sound level: music and effects at half level are half as
// loud; muted they are silent, and a piece still ends (and so loops) on time.
TEST_F(MediaTest, TheLevelScalesMusicAndEffectsAndMuteKeepsTime) {
    const std::vector<Piece> pieces = {
        {"tone.wav", probe::SineWav(440, 1.0)},
        {"piece.mid", probe::OneNoteMidi(80, 69, 1.0, 1.0)},
    };
    const std::string effect = Put("fx.wav", probe::SineWav(1000, 0.3));
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const std::string path = Put(piece.name, piece.bytes);
        auto play = [&](MediaPlayer& music, EffectPlayer& effects) {
            music.Open(path);
            music.Play();
            Sleep(500ms);
            EXPECT_TRUE(music.IsPlaying());
            effects.Play(effect);
            // The sound device's thread keeps the time: on a loaded machine
            // it falls behind the clock, so the end is waited for, within a
            // bound far short of a piece that never ends.
            Sleep(800ms);
            for (int i = 0; i < 40 && music.IsPlaying(); ++i) Sleep(50ms);
            EXPECT_FALSE(music.IsPlaying()) << "the piece ended";
        };
        const Capture full = Record(play, 128);
        const Capture half = Record(play, 64);
        const Capture muted = Record(play, 0);
        // Each capture from its own first sound: on a busy machine the two
        // time lines need not start alike. The window ends before the effect.
        const auto fullStart = full.FirstSound();
        const auto halfStart = half.FirstSound();
        ASSERT_TRUE(fullStart.has_value());
        ASSERT_TRUE(halfStart.has_value());
        const double ratio = half.Rms(*halfStart + 0.05, 0.25) / full.Rms(*fullStart + 0.05, 0.25);
        EXPECT_GT(ratio, 0.35);
        EXPECT_LT(ratio, 0.65);
        EXPECT_FALSE(muted.FirstSound(kSilence).has_value()) << "muted music and effects are silent";
    }
}

// Music and effects each at a level of their own (the settings' two
// volumes): either is silent while the other is heard.
TEST_F(MediaTest, MusicAndEffectsHaveLevelsOfTheirOwn) {
    const std::string piece = Put("tone.wav", probe::SineWav(440, 1.0));
    const std::string effect = Put("fx.wav", probe::SineWav(1000, 0.6));
    auto heard = [&](int music, int effects) {
        {
            AudioOutput output(AudioOutput::Kind::Speakers);
            output.SetLevels(music, effects);
            EXPECT_EQ(output.Level(), music);
            EXPECT_EQ(output.EffectLevel(), effects);
            MediaPlayer player(output);
            EffectPlayer effectPlayer(output);
            player.Open(piece);
            player.Play();
            effectPlayer.Play(effect);
            Sleep(500ms);
        }
        return probe::ReadCapture(capture_);
    };
    const Capture musicOnly = heard(128, 0);
    const Capture effectsOnly = heard(0, 128);
    const auto musicStart = musicOnly.FirstSound();
    const auto effectStart = effectsOnly.FirstSound();
    ASSERT_TRUE(musicStart.has_value());
    ASSERT_TRUE(effectStart.has_value());
    EXPECT_GT(musicOnly.Tone(440, *musicStart + 0.05, 0.3), 0.01);
    EXPECT_LT(musicOnly.Tone(1000, *musicStart + 0.05, 0.3), 1e-4) << "the effect at level 0 is silent";
    EXPECT_GT(effectsOnly.Tone(1000, *effectStart + 0.05, 0.3), 0.01);
    EXPECT_LT(effectsOnly.Tone(440, *effectStart + 0.05, 0.3), 1e-4) << "the music at level 0 is silent";
}

TEST_F(MediaTest, SecondEffectCutsTheFirst) {
    const std::string first = Put("first.wav", probe::SineWav(1000, 1.5));
    const std::string second = Put("second.wav", probe::SineWav(1500, 1.5));
    const Capture heard = Record([&](MediaPlayer&, EffectPlayer& effects) {
        EXPECT_TRUE(effects.Play(first));
        Sleep(400ms);
        EXPECT_TRUE(effects.Play(second));
        Sleep(600ms);
    });
    const auto firstStart = heard.FirstTone(1000);
    const auto secondStart = heard.FirstTone(1500);
    ASSERT_TRUE(firstStart.has_value());
    ASSERT_TRUE(secondStart.has_value());
    ASSERT_GT(*secondStart, *firstStart + 0.2);
    EXPECT_LT(heard.Tone(1500, *firstStart + 0.03, 0.1), 1e-4);
    // Once the second has begun, the first is gone.
    const double after = *secondStart + 0.04;
    EXPECT_GT(heard.Tone(1500, after, 0.15), 0.01);
    EXPECT_LT(heard.Tone(1000, after, 0.15), 1e-4);
}

// Where a sound that would last `seconds` was cut off, silence follows it to
// the end of the capture. Measured on the capture's own time line, which a
// busy machine can squeeze against the clock on the wall.
void ExpectCutShort(const Capture& heard, double seconds) {
    const auto first = heard.FirstSound();
    const auto last = heard.LastSound();
    ASSERT_TRUE(first.has_value()) << "nothing was heard";
    EXPECT_LT(*last - *first, seconds / 2);
    EXPECT_GT(heard.Seconds() - *last, 0.1) << "still sounding at the end";
}

TEST_F(MediaTest, UnplayableEffectIsSilenceAndReturnsFalse) {
    const std::string sounding = Put("sounding.wav", probe::SineWav(1000, 3.0));
    Put("garbage.wav", "this is no sound at all");
    ASSERT_EQ(::mkfifo(PathOf("pipe.wav").c_str(), 0600), 0);
    const std::vector<std::string> names = {"", PathOf("missing.wav"), PathOf("garbage.wav"), PathOf("pipe.wav")};
    for (const std::string& name : names) {
        SCOPED_TRACE("effect '" + name + "'");
        const Capture alone = Record([&](MediaPlayer&, EffectPlayer& effects) {
            EXPECT_FALSE(effects.Play(name));
            Sleep(300ms);
        });
        EXPECT_FALSE(alone.FirstSound(kSilence).has_value());

        // The line still takes the effect's place: what sounded stops.
        const Capture cut = Record([&](MediaPlayer&, EffectPlayer& effects) {
            EXPECT_TRUE(effects.Play(sounding));
            Sleep(300ms);
            EXPECT_FALSE(effects.Play(name));
            Sleep(500ms);
        });
        ExpectCutShort(cut, 3.0);
    }
}

TEST_F(MediaTest, MusicAndEffectSoundTogether) {
    const std::string tune = Put("tune.wav", probe::SineWav(440, 3.0));
    const std::string bell = Put("bell.wav", probe::SineWav(1500, 2.0));
    const Capture heard = Record([&](MediaPlayer& music, EffectPlayer& effects) {
        music.Open(tune);
        music.Play();
        Sleep(300ms);
        EXPECT_TRUE(effects.Play(bell));
        Sleep(600ms);
        EXPECT_TRUE(music.IsPlaying());
    });
    const auto bellStart = heard.FirstTone(1500);
    ASSERT_TRUE(bellStart.has_value());
    EXPECT_LT(heard.FirstTone(440).value_or(99), *bellStart);
    EXPECT_GT(heard.Tone(440, *bellStart + 0.04, 0.15), 0.01);
    EXPECT_GT(heard.Tone(1500, *bellStart + 0.04, 0.15), 0.01);
}

TEST_F(MediaTest, FailedOpenLeavesTheGameSilent) {
    const std::string tune = Put("tune.wav", probe::SineWav(440, 3.0));
    const std::string missing = PathOf("gone.ogg");
    const Capture heard = Record([&](MediaPlayer& music, EffectPlayer&) {
        music.Open(tune);
        music.Play();
        Sleep(300ms);
        // The game stops nothing itself here: the open closes the old piece.
        EXPECT_THROW(music.Open(missing), ScenarioError);
        EXPECT_FALSE(music.IsPlaying());
        music.Play();  // a loop tick with nothing open
        Sleep(500ms);
        EXPECT_FALSE(music.IsPlaying());
    });
    ExpectCutShort(heard, 3.0);
}

// One piece replaces another across the two ways music is made (the
// synthesiser for MIDI, the mixer for the rest), and a piece named again
// while it plays starts again: each time only the new piece is heard.
TEST_F(MediaTest, EachNewPieceSilencesTheOneBefore) {
    // A5 (880 Hz) for a fifth of a second, then E6 held: a fresh start of
    // the piece brings A5 back.
    const std::string midi = Put("a5e6.mid", probe::MidiFile(480, 0)
                                                 .Track()
                                                 .Event(0, {0xC0, 80})
                                                 .Event(0, {0x90, 81, 110})
                                                 .Event(192, {0x80, 81, 0})
                                                 .Event(0, {0x90, 88, 110})
                                                 .Event(2688, {0x80, 88, 0})
                                                 .EndOfTrack(0)
                                                 .Bytes());
    const std::string wav = Put("a4.wav", probe::SineWav(440, 3.0));
    const Capture heard = Record([&](MediaPlayer& music, EffectPlayer&) {
        // What a music line does: stop what plays, open, play.
        for (const std::string* piece : {&midi, &wav, &midi, &midi}) {
            if (music.IsPlaying()) music.Stop();
            music.Open(*piece);
            music.Play();
            Sleep(400ms);
        }
    });
    constexpr double kHeard = 0.002;
    const auto firstMidi = heard.FirstTone(880, kHeard);
    ASSERT_TRUE(firstMidi.has_value());
    const auto wavStart = heard.FirstTone(440, kHeard, *firstMidi);
    ASSERT_TRUE(wavStart.has_value());
    const auto midiAgain = heard.FirstTone(880, kHeard, *wavStart + 0.1);
    ASSERT_TRUE(midiAgain.has_value());
    EXPECT_LT(heard.Tone(880, *wavStart + 0.05, 0.15), 1e-5);
    EXPECT_LT(heard.Tone(440, *midiAgain + 0.05, 0.15), 1e-5);
    EXPECT_GT(heard.Tone(880, *midiAgain + 0.05, 0.15), kHeard);
    // The same piece named again starts over: A5 gives way to E6, then
    // comes back.
    EXPECT_LT(heard.Tone(880, *midiAgain + 0.25, 0.1), kHeard / 4);
    EXPECT_TRUE(heard.FirstTone(880, kHeard, *midiAgain + 0.3).has_value())
        << "no fresh start of the piece named again";
}

// A sound font that cannot be loaded leaves MIDI music silent but timed,
// and says so once.
TEST_F(MediaTest, BrokenSoundFontIsSilentMidiAndOneLine) {
    const std::string font = Put("broken.sf2", "not a sound font at all");
    const std::string piece = Put("piece.mid", probe::OneNoteMidi(80, 69, 1.0, 1.0));
    testing::internal::CaptureStderr();
    const Capture heard =
        [&] {
            AudioOutput output(AudioOutput::Kind::Speakers, {font});
            MediaPlayer music(output);
            for (int i = 0; i < 2; ++i) {
                music.Open(piece);
                music.Play();
                EXPECT_TRUE(music.IsPlaying());
                Sleep(200ms);
            }
            return output.HasDevice();
        }()
            ? probe::ReadCapture(capture_)
            : Capture{};
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(heard.FirstSound(kSilence).has_value());
    const std::string line = "zantera: cannot load the sound font " + font + "; MIDI music plays silently\n";
    const auto at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << err;
}

// A MIDI piece plays for the game until its last event; the synthesiser's
// tail after it does not count. The same with no synthesiser at all: on the
// silent output (the headless runner's) and without a sound font.
TEST_F(MediaTest, MidiPlaysUntilItsLastEventThenRewinds) {
    const std::string piece = Put("short.mid", probe::OneNoteMidi(80, 69, 0.3, 0.6));
    struct Case {
        const char* name;
        AudioOutput::Kind kind;
        std::vector<std::string> fonts;
    };
    const std::vector<Case> cases = {
        {"synthesised", AudioOutput::Kind::Speakers, AudioOutput::DefaultSoundFonts()},
        {"silent output", AudioOutput::Kind::Silent, AudioOutput::DefaultSoundFonts()},
        {"no sound font", AudioOutput::Kind::Speakers, {PathOf("none.sf2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioOutput output(c.kind, c.fonts);
        MediaPlayer music(output);
        music.Open(piece);
        EXPECT_FALSE(music.IsPlaying());
        const auto requested = std::chrono::steady_clock::now();
        music.Play();
        // Watched against the clock rather than after fixed sleeps, so a
        // busy machine that oversleeps cannot turn the answer around.
        for (;;) {
            const bool playing = music.IsPlaying();
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - requested;
            if (elapsed.count() < 0.57) {
                ASSERT_TRUE(playing) << "ended early, at " << elapsed.count() << " s";
            } else if (elapsed.count() > 0.65) {
                ASSERT_FALSE(playing) << "still playing at " << elapsed.count() << " s";
                break;
            }
            Sleep(5ms);
        }
        music.Play();
        EXPECT_TRUE(music.IsPlaying());
        music.Stop();
        EXPECT_FALSE(music.IsPlaying());
    }
}

// Every kind of music file opens and is heard, and opens on the runner's
// silent output too.
TEST_F(MediaTest, OpensAndPlaysMusicOfEachKind) {
    const std::string midi = probe::OneNoteMidi(0, 60, 1.0, 2.0);
    std::string rmid = "RMIDdata";
    for (std::uint32_t n = static_cast<std::uint32_t>(midi.size()), i = 0; i < 4; ++i) {
        rmid.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    }
    rmid += midi;
    std::string riffSize;
    for (std::uint32_t n = static_cast<std::uint32_t>(rmid.size()), i = 0; i < 4; ++i) {
        riffSize.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    }
    const std::vector<std::string> names = {
        Put("tone.wav", probe::SineWav(440, 2.0)),
        Put("piece.MID", midi),
        // Scenario names are code page 932 bytes, handed over as they are.
        Put("\x83\x65\x81\x5B\x83\x7D.mid", midi),
        Put("wrapped.rmi", "RIFF" + riffSize + rmid),
        // The content, not the name, makes a file MIDI.
        Put("disguised.dat", midi),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Capture heard = Record([&](MediaPlayer& music, EffectPlayer&) {
            music.Open(name);
            music.Play();
            EXPECT_TRUE(music.IsPlaying());
            Sleep(300ms);
        });
        const auto start = heard.FirstSound();
        ASSERT_TRUE(start.has_value()) << "nothing but silence";
        EXPECT_GT(heard.Rms(*start, 0.2), 0.01);

        AudioOutput silent(AudioOutput::Kind::Silent);
        MediaPlayer music(silent);
        EXPECT_NO_THROW(music.Open(name));
        music.Play();
        EXPECT_TRUE(music.IsPlaying());
    }
}

// Every kind of file the linter lets pass plays, as music and as an effect
// where it is listed so. Kinds the build machine can write (sox makes most of
// them) are heard; for the rest the mixer must at least carry the decoder.
TEST_F(MediaTest, EveryListedKindOfSoundFilePlays) {
    const std::string tone = Put("tone.wav", probe::SineWav(440, 2.0));
    const std::string midi = probe::OneNoteMidi(80, 69, 2.0, 2.0);
    // The mixer's decoders for the kinds no tool here writes.
    const std::map<std::string, std::pair<std::vector<const char*>, const char*>> decoders = {
        {"mp3", {{"MP3", "MPG123"}, "MP3"}},
    };
    for (const SoundFormat& format : kSoundFormats) {
        const std::string extension(format.extension);
        SCOPED_TRACE(extension);
        std::string path = PathOf("sound." + extension);
        if (extension == "mid" || extension == "midi" || extension == "rmi") {
            // An RMI file is a MIDI file wrapped in RIFF; the player reads either by content.
            Put("sound." + extension, midi);
        } else if (decoders.count(extension) == 0) {
            const std::string command = "sox -q '" + tone + "' '" + path + "' 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        } else {
            const Capture unused = Record([&](MediaPlayer&, EffectPlayer&) {
                const auto& [music, effect] = decoders.at(extension);
                if (format.music) {
                    EXPECT_TRUE(std::any_of(music.begin(), music.end(),
                                            [](const char* name) { return Mix_HasMusicDecoder(name) == SDL_TRUE; }));
                }
                if (format.effect) {
                    EXPECT_EQ(Mix_HasChunkDecoder(effect), SDL_TRUE);
                }
            });
            continue;
        }
        for (const bool asMusic : {true, false}) {
            if (!(asMusic ? format.music : format.effect)) continue;
            SCOPED_TRACE(asMusic ? "as music" : "as an effect");
            const Capture heard = Record([&](MediaPlayer& music, EffectPlayer& effects) {
                if (asMusic) {
                    music.Open(path);
                    music.Play();
                } else {
                    EXPECT_TRUE(effects.Play(path));
                }
                Sleep(500ms);
            });
            const auto start = heard.FirstSound();
            ASSERT_TRUE(start.has_value()) << "nothing but silence";
            EXPECT_GT(heard.Tone(440, *start + 0.1, 0.3), 10 * heard.Tone(660, *start + 0.1, 0.3));
        }
    }
}

// ---- Without a capture: opening, timing and the silent outputs.

class MediaFiles : public ::testing::Test {
protected:
    void SetUp() override { dir_ = probe::MakeTempDir("zantera-media-files"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Put(const std::string& name, const std::string& bytes) {
        probe::WriteFile(dir_ + "/" + name, bytes);
        return dir_ + "/" + name;
    }
    std::string dir_;
};

// A WAV whose header says it has no channels: the mixer divided by that.
std::string NoChannelsWav() {
    std::string wav = probe::SineWav(440, 0.1);
    wav[22] = 0;  // the channel count, after "RIFF", the size, "WAVE", "fmt ", its size and the format
    wav[23] = 0;
    return wav;
}

TEST_F(MediaFiles, OpenFailuresNameTheFile) {
    Put("tone.wav", probe::SineWav(440, 0.2));
    Put("fake.mid", "this is not a MIDI file");
    Put("noise.wav", "RIFF and then nothing a mixer could play");
    Put("song.rmi", std::string("RIFF\x10\0\0\0RMIDdata\x04\0\0\0junk", 24));
    // The mixer divides by the channels a header claims.
    Put("no channels.wav", NoChannelsWav());
    std::filesystem::create_directory(dir_ + "/folder.mid");
    ASSERT_EQ(::mkfifo((dir_ + "/pipe.ogg").c_str(), 0600), 0);
    // Sizes past the limits, without the bytes (the files are sparse): a
    // MIDI file is read whole, other music is played from the file.
    std::filesystem::resize_file(Put("huge.mid", "MThd"), (16u << 20) + 1);
    std::filesystem::resize_file(Put("huge.ogg", "OggS"), (256u << 20) + 1);
    struct Case {
        std::string name;
        std::string reason;  // part of the message after the name
    };
    const std::vector<Case> cases = {
        {dir_ + "/missing.mid", "No such file or directory"},
        {dir_ + "/fake.mid", "not a standard MIDI file"},
        {dir_ + "/song.rmi", "not a standard MIDI file"},
        {dir_ + "/noise.wav", ""},
        {dir_ + "/folder.mid", "it is a folder"},
        // Opening a pipe with no writer would wait for ever.
        {dir_ + "/pipe.ogg", "it is not a plain file"},
        {dir_ + "/huge.mid", "it holds 16777217 bytes, more than a MIDI file may hold (16 MiB)"},
        {dir_ + "/no channels.wav", "its header says it has 0 channels (a sound has 1 to 8)"},
        {dir_ + "/huge.ogg", "it holds 268435457 bytes, more than a music file may hold (256 MiB)"},
        // The name is used byte for byte: trailing spaces are part of it.
        {dir_ + "/tone.wav  ", "No such file or directory"},
        {"", "No such file or directory"},
    };
    AudioOutput output(AudioOutput::Kind::Silent);
    MediaPlayer music(output);
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.name + "'");
        try {
            music.Open(c.name);
            ADD_FAILURE() << "opened";
        } catch (const ScenarioError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("'" + c.name + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // Always some text from the layer after the name.
            EXPECT_GT(message.size(), message.find("'" + c.name + "'") + c.name.size() + 4) << message;
        }
        EXPECT_FALSE(music.IsPlaying());
    }
}

// A silent 8-bit mono WAV at 8000 Hz: long to play, small on disk.
std::string SilentWav(double seconds) {
    const auto samples = static_cast<std::uint32_t>(seconds * 8000);
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return out;
    };
    return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
           le(1, 2) + le(8, 2) + "data" + le(samples, 4) + std::string(samples, '\x80');
}

// An effect is decoded whole before it plays: one too large for that is an
// error naming it, though a missing or broken effect is silence.
TEST_F(MediaFiles, AnEffectTooLargeToDecodeIsAnErrorNamingIt) {
    std::filesystem::resize_file(Put("huge.wav", "RIFF"), (32u << 20) + 1);
    const std::string longest = Put("three minutes.wav", SilentWav(179));
    struct Case {
        std::string name;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {dir_ + "/huge.wav", "it holds 33554433 bytes, more than an effect file may hold (32 MiB)"},
        // 1.5 MB on disk, but 32 MB of 16-bit stereo at the output's rate.
        {Put("too long.wav", SilentWav(181)), "it plays for 181 seconds, longer than an effect may (180 seconds)"},
        // The mixer knows no MIDI file's length before it has decoded it
        // whole: the file's own length is held to the limit first.
        {Put("four minutes.mid", probe::OneNoteMidi(0, 60, 1.0, 240)),
         "it plays for 240 seconds, longer than an effect may (180 seconds)"},
        // 37 bytes: a note, then a rest of 0x0FFFFFFF ticks. Decoded, it grew
        // by 30 MB a second until the memory ran out.
        {Put("endless.mid", probe::MidiFile(96, 0)
                                .Track()
                                .Event(0, {0x90, 60, 64})
                                .Event(0x0FFFFFFF, {0x80, 60, 64})
                                .EndOfTrack(0)
                                .Bytes()),
         "it plays for 1398101 seconds, longer than an effect may (180 seconds)"},
    };
    AudioOutput output(AudioOutput::Kind::Silent);
    EffectPlayer effects(output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            effects.Play(c.name);
            ADD_FAILURE() << "played";
        } catch (const ScenarioError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("'" + c.name + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
    EXPECT_TRUE(effects.Play(longest)) << "an effect just within the limit plays";
    EXPECT_TRUE(effects.Play(Put("short.mid", probe::OneNoteMidi(0, 60, 0.5, 1.0)))) << "a MIDI effect within it";
    // A header the mixer would divide by is never shown to it: silence, as
    // for any effect that cannot be played.
    EXPECT_FALSE(effects.Play(Put("no channels.wav", NoChannelsWav())));
}

TEST(AudioOutputStart, SilentOutputNeverOpensADevice) {
    const std::string dir = probe::MakeTempDir("zantera-silent");
    const std::string capture = dir + "/capture.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    testing::internal::CaptureStderr();
    {
        AudioOutput output(AudioOutput::Kind::Silent);
        EXPECT_FALSE(output.HasDevice());
        EXPECT_FALSE(output.SoundFont().empty());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(capture));
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove_all(dir);
}

// Without a sound device the game runs silent after one line, whichever
// way the device is missing: no such audio driver at all, or ALSA with no
// card (whose library would otherwise print its own screenful).
TEST(AudioOutputStart, NoDeviceMeansSilenceAndOneLine) {
    const std::string dir = probe::MakeTempDir("zantera-nodevice");
    probe::WriteFile(dir + "/tone.wav", probe::SineWav(440, 2.0));
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        testing::internal::CaptureStderr();
        bool hasDevice = false;
        {
            AudioOutput output(AudioOutput::Kind::Speakers);
            hasDevice = output.HasDevice();
            MediaPlayer music(output);
            EffectPlayer effects(output);
            EXPECT_THROW(music.Open(dir + "/missing.mid"), ScenarioError);
            music.Open(dir + "/tone.wav");
            music.Play();
            EXPECT_TRUE(music.IsPlaying());
            EXPECT_TRUE(effects.Play(dir + "/tone.wav"));
        }
        const std::string err = testing::internal::GetCapturedStderr();
        ::unsetenv("SDL_AUDIODRIVER");
        if (hasDevice) {
            EXPECT_STREQ(driver, "alsa") << "a driver that does not exist opened";
            continue;  // this machine has a sound card: nothing to check
        }
        EXPECT_EQ(err.find("zantera: no sound device ("), 0u) << err;
        EXPECT_NE(err.find("); playing silently\n"), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
    }
    std::filesystem::remove_all(dir);
}

TEST(AudioOutputStart, MissingSoundFontIsSaidOnce) {
    const std::string dir = probe::MakeTempDir("zantera-nofont");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (dir + "/capture.raw").c_str(), 1);
    testing::internal::CaptureStderr();
    {
        AudioOutput output(AudioOutput::Kind::Speakers, {dir + "/none.sf2"});
        EXPECT_TRUE(output.SoundFont().empty());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove_all(dir);
    const std::string line = "zantera: no General MIDI sound font found; MIDI music plays silently\n";
    const auto at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << err;
}

TEST(AudioOutputStart, OneOutputAtATime) {
    AudioOutput output(AudioOutput::Kind::Silent);
    EXPECT_THROW(AudioOutput second(AudioOutput::Kind::Silent), std::logic_error);
}

}  // namespace
}  // namespace zantera
