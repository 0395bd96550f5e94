// Load and index a large scenario file; execute lines headless.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANTERA_BENCHMARKS=ON
//   cmake --build build/bench --target core_bench && build/bench/bench/core_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/null_host.h"
#include "engine/story.h"

namespace zantera {
namespace {

// About 30 MB in 1,000,000 lines: mostly Japanese message text in blocks,
// commands between them, and labels up to the tables' sizes.
const std::string& BigScenario() {
    static const std::string path = [] {
        const std::string p = "/tmp/zantera-bench-" + std::to_string(::getpid()) + ".txt";
        std::ofstream out(p, std::ios::binary);
        // "少年は古い鍵を握りしめた。" in code page 932
        const std::string text =
            "\x8f\xad\x94\x4e\x82\xcd\x8c\xc3\x82\xa2\x8c\xae\x82\xf0\x88\xac\x82\xe8\x82\xb5"
            "\x82\xdf\x82\xbd\x81\x42";
        int tags = 0;
        int subs = 0;
        for (int i = 0; i < 1'000'000; i += 10) {
            out << "@TXT 0000003\r\n" << text << "\r\n" << text << text << "\r\n" << text << "\r\n@END\r\n";
            out << (tags < 600 && i % 1000 == 0 ? "@TAG label" + std::to_string(tags++) : std::string("@FON 05"))
                << "\r\n";
            out << (subs < 500 && i % 2000 == 0
                        ? "@SUB sub" + std::to_string(subs++)
                        : std::string("@REM a remark line that an author left for a later reader"))
                << "\r\n";
            out << "@BGM music/theme_of_the_old_harbour_town.mid\r\n@FJP 05 label0\r\n    an indented line, kept from "
                   "running\r\n";
        }
        return p;
    }();
    return path;
}

// 30 MB of nothing but line feeds: 30,000,000 empty lines, the file that
// costs the most for its size.
const std::string& LineBreaks() {
    static const std::string path = [] {
        const std::string p = "/tmp/zantera-bench-breaks-" + std::to_string(::getpid()) + ".txt";
        std::ofstream(p, std::ios::binary) << std::string(30'000'000, '\n');
        return p;
    }();
    return path;
}

void Load(benchmark::State& state, const std::string& path) {
    NullHost host;
    Story story(host, "/tmp");
    for (auto _ : state) {
        story.LoadScenario(path);
        benchmark::DoNotOptimize(story.State().TagTable[0].Line);
    }
    state.counters["lines"] = static_cast<double>(story.State().Scenario->Count());
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    const double bytes = static_cast<double>(std::ftell(f));
    std::fclose(f);
    state.counters["MB"] = bytes / 1e6;
    // What the loaded lines hold for each byte of the file.
    state.counters["held/file"] = static_cast<double>(story.State().Scenario->HeldBytes()) / bytes;
}

void LoadAndIndex(benchmark::State& state) { Load(state, BigScenario()); }
BENCHMARK(LoadAndIndex)->Unit(benchmark::kMillisecond);

void LoadLineBreaks(benchmark::State& state) { Load(state, LineBreaks()); }
BENCHMARK(LoadLineBreaks)->Unit(benchmark::kMillisecond);

// A loop of commands that never wait: flags, a flag jump, a call and its
// return, a remark, an indented line and a plain jump. Stepped as the runner
// and the tests step a story, or ticked as the window's Timer2 does.
template <bool kTick>
void RunLines(benchmark::State& state) {
    const std::string path = "/tmp/zantera-bench-loop-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path, std::ios::binary) << "@TAG top\r\n@FON 05\r\n@FOF 05\r\n@FJP 05 top\r\n@GSB sub\r\n"
                                             "@REM remark\r\n    indented\r\n\r\n@JMP top\r\n@SUB sub\r\n@ESB\r\n";
    NullHost host;
    Story story(host, "/tmp");
    story.BeginGame(path);
    std::int64_t lines = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            if constexpr (kTick) {
                // The window's tick adds only its timer and pointer calls.
                benchmark::DoNotOptimize(story.NextStep());
                benchmark::DoNotOptimize(story.Step());
                benchmark::DoNotOptimize(story.Waits());
            } else {
                benchmark::DoNotOptimize(story.Step());
            }
        }
        lines += 1000;
    }
    if (story.NextStep() != StepKind::RanLine) state.SkipWithError("the loop stopped running lines");
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}

void ExecuteLines(benchmark::State& state) { RunLines<false>(state); }
BENCHMARK(ExecuteLines);

void TickLines(benchmark::State& state) { RunLines<true>(state); }
BENCHMARK(TickLines);

}  // namespace
}  // namespace zantera

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(zantera::BigScenario().c_str());
    std::remove(zantera::LineBreaks().c_str());
    return 0;
}
