// How long from a music line (open and play) or an effect line to the first
// sample the mixer hands to the sound device, measured on SDL's disk driver.
//
//   zantera-audio-latency [runs]
//
// Each run starts a fresh output writing to a capture file and notes, from
// inside the mixer, when each buffer was produced. The first sound in the
// capture lies in one of those buffers: its time is that buffer's hand-over
// plus the sample's place in it (the device plays a buffer out at the
// sample rate). The figure leaves out the device's own queue, which the disk
// driver does not have.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "media/media_player.h"
#include "probe/audio_probe.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct BufferLog {
    static constexpr std::size_t kMax = 4096;
    std::array<Clock::time_point, kMax> handedOver{};
    std::array<int, kMax> frames{};
    std::atomic<std::size_t> count{0};
};
BufferLog g_log;

void SDLCALL NoteBuffer(void* /*udata*/, Uint8* /*stream*/, int length) {
    const std::size_t i = g_log.count.load(std::memory_order_relaxed);
    if (i >= BufferLog::kMax) return;
    g_log.handedOver[i] = Clock::now();
    g_log.frames[i] = length / 4;  // 16-bit stereo
    g_log.count.store(i + 1, std::memory_order_release);
}

struct Measure {
    double latencyMs = -1;  // request to first sample
    double callMs = 0;      // how long the request held the caller
};

enum class What { Music, Effect };

Measure RunOnce(What what, const std::string& file, const std::string& capturePath, std::chrono::milliseconds settle) {
    g_log.count = 0;
    Clock::time_point requested;
    Measure measure;
    {
        zantera::AudioOutput output(zantera::AudioOutput::Kind::Speakers);
        zantera::MediaPlayer music(output);
        zantera::EffectPlayer effects(output);
        Mix_SetPostMix(NoteBuffer, nullptr);
        std::this_thread::sleep_for(settle);

        requested = Clock::now();
        if (what == What::Music) {
            music.Open(file);
            music.Play();
        } else {
            effects.Play(file);
        }
        measure.callMs = std::chrono::duration<double, std::milli>(Clock::now() - requested).count();
        std::this_thread::sleep_for(600ms);
    }
    const zantera::probe::Capture capture = zantera::probe::ReadCapture(capturePath);
    const auto first = capture.FirstSound(0.001);
    if (!first) return measure;

    // Buffers noted from inside the mixer cover the end of the capture; the
    // frames before the first of them were written before the note-taking began.
    const std::size_t noted = g_log.count.load(std::memory_order_acquire);
    std::size_t notedFrames = 0;
    for (std::size_t i = 0; i < noted; ++i) notedFrames += static_cast<std::size_t>(g_log.frames[i]);
    const std::size_t total = capture.samples.size();
    if (notedFrames > total) {
        std::fprintf(stderr, "capture shorter than the mixer's buffers: %zu < %zu\n", total, notedFrames);
        return measure;
    }
    const auto firstFrame = static_cast<std::size_t>(std::llround(*first * zantera::probe::kRate));
    std::size_t frame = total - notedFrames;
    for (std::size_t i = 0; i < noted; ++i) {
        const auto size = static_cast<std::size_t>(g_log.frames[i]);
        if (firstFrame < frame + size) {
            const double intoBuffer = static_cast<double>(firstFrame - frame) / zantera::probe::kRate;
            measure.latencyMs = std::chrono::duration<double, std::milli>(g_log.handedOver[i] - requested).count() +
                                intoBuffer * 1000.0;
            break;
        }
        frame += size;
    }
    return measure;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string dir = zantera::probe::MakeTempDir("zantera-latency");
    const std::string capture = dir + "/capture.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);

    // The line comes a while after start-up, as after the title screen and a
    // click on Start; the last case shows a line at once after start-up,
    // which waits for the sound font still loading.
    struct Case {
        const char* label;
        What what;
        std::string file;
        std::chrono::milliseconds settle;
    };
    const std::string midi = dir + "/piece.mid";
    const std::string wav = dir + "/piece.wav";
    const std::string effect = dir + "/effect.wav";
    zantera::probe::WriteFile(midi, zantera::probe::OneNoteMidi(0, 60, 1.0, 1.5));
    zantera::probe::WriteFile(wav, zantera::probe::SineWav(440, 2.0));
    zantera::probe::WriteFile(effect, zantera::probe::SineWav(1000, 0.5));
    const std::vector<Case> cases = {
        {"@BGM MIDI (open + play)             ", What::Music, midi, 1500ms},
        {"@BGM WAV  (open + play)             ", What::Music, wav, 1500ms},
        {"@SEM WAV  (effect)                  ", What::Effect, effect, 1500ms},
        {"@BGM MIDI, 100 ms after start-up    ", What::Music, midi, 100ms},
    };

    std::printf("%d runs each; figures in ms: median (min - max)\n", runs);
    for (const Case& c : cases) {
        std::vector<double> latencies;
        std::vector<double> calls;
        for (int i = 0; i < runs; ++i) {
            const Measure m = RunOnce(c.what, c.file, capture, c.settle);
            if (m.latencyMs < 0) {
                std::fprintf(stderr, "%s: run %d heard nothing\n", c.label, i + 1);
                continue;
            }
            latencies.push_back(m.latencyMs);
            calls.push_back(m.callMs);
        }
        if (latencies.empty()) continue;
        std::printf("%s  first sample %6.1f (%5.1f - %5.1f)   call returns after %6.1f (%5.1f - %5.1f)\n", c.label,
                    Median(latencies), *std::min_element(latencies.begin(), latencies.end()),
                    *std::max_element(latencies.begin(), latencies.end()), Median(calls),
                    *std::min_element(calls.begin(), calls.end()), *std::max_element(calls.begin(), calls.end()));
    }
    std::filesystem::remove_all(dir);
    return 0;
}
