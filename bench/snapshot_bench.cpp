// Saving a snapshot into a slot and loading it back, in a 100,000-line
// story, with a full scene picture and a full message history.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANTERA_BENCHMARKS=ON
//   cmake --build build/bench --target snapshot_bench && build/bench/bench/snapshot_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/null_host.h"
#include "engine/story.h"
#include "progress/snapshot_file.h"

namespace zantera {
namespace {

// Keeps a scene picture of the whole area, as the window does.
class PictureHost : public NullHost {
public:
    std::optional<ScenePixels> CaptureScene() override { return scene; }
    void RestoreScene(const std::optional<ScenePixels>& s) override { scene = s; }
    std::optional<ScenePixels> scene = ScenePixels{440, 280, std::vector<std::uint8_t>(440 * 280 * 3, 0x5a)};
};

struct Game {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zantera-snapshot-bench-" + std::to_string(::getpid()));
    PictureHost host;
    std::optional<Story> story;

    Game() {
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / "Sinario00.txt", std::ios::binary);
        // "少年は古い鍵を握りしめた。" in code page 932
        const std::string text =
            "\x8f\xad\x94\x4e\x82\xcd\x8c\xc3\x82\xa2\x8c\xae\x82\xf0\x88\xac\x82\xe8\x82\xb5"
            "\x82\xdf\x82\xbd\x81\x42";
        // 100,000 lines: messages, flags, items, labels and subs.
        out << "@STE\r\n@IIZ\r\n";
        for (int i = 0; i < 100; ++i) out << "item" << i << ",Get,None," << text << "\r\n";
        out << "@END\r\n";
        int lines = 104;
        for (int i = 0; lines < 100'000; ++i, lines += 10) {
            out << "@TXT 0000003\r\n" << text << "\r\n" << text << text << "\r\n@END\r\n";
            out << (i < 500 ? "@SUB s" + std::to_string(i) : std::string("@FON 05")) << "\r\n";
            out << (i < 600 ? "@TAG t" + std::to_string(i) : std::string("@REM a remark")) << "\r\n";
            out << "@BGM theme.mid\r\n@FJP 07 t0\r\n    indented\r\n@REM\r\n";
        }
        out.close();
        std::filesystem::current_path(folder);
        story.emplace(host, folder.string());
        story->BeginGame("Sinario00.txt");
        // Run up to a click wait late in the file, with a full history.
        for (int waits = 0; waits < 2000;) {
            if (story->Step().wait == StoryWait::Click) {
                story->MouseDown(MouseButton::Left);
                ++waits;
            }
        }
        while (story->Step().kind == StepKind::RanLine) {}
    }
    ~Game() { std::filesystem::remove_all(folder); }
};

Game& TheGame() {
    static Game game;
    return game;
}

void SaveSnapshot(benchmark::State& state) {
    Game& game = TheGame();
    const std::string data = (game.folder / "data").string();
    for (auto _ : state) {
        Snapshot s = game.story->CaptureSnapshot();
        s.storyId = "bench";
        WriteSlot(data, 1, s);
    }
    state.counters["lines"] = static_cast<double>(game.story->State().Scenario->Count());
    state.counters["history"] = static_cast<double>(game.story->Shown().history.size());
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(SlotPath(data, 1)));
}
BENCHMARK(SaveSnapshot)->Unit(benchmark::kMillisecond);

void LoadSnapshot(benchmark::State& state) {
    Game& game = TheGame();
    const std::string data = (game.folder / "data").string();
    Snapshot s = game.story->CaptureSnapshot();
    s.storyId = "bench";
    WriteSlot(data, 2, s);
    for (auto _ : state) {
        const Snapshot read = ReadSlot(data, 2, "bench");
        benchmark::DoNotOptimize(game.story->RestoreSnapshot(read));
    }
    state.counters["line"] = static_cast<double>(game.story->State().CurrentLine);
}
BENCHMARK(LoadSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zantera

BENCHMARK_MAIN();
