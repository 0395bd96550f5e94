// Opening the player's comforts that list many things: the message history
// with its 200 messages and their portraits, and the save and load screen
// with ten filled slots (each read whole and checked, as the window reads
// it, and drawn with its picture).
//
//   cmake --preset dev -DZANTERA_BENCHMARKS=ON
//   cmake --build --preset dev --target comforts_bench && QT_QPA_PLATFORM=offscreen build/dev/bench/comforts_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "media/built_in_portraits.h"
#include "media/picture_area.h"
#include "progress/snapshot_file.h"
#include "screen/history_view.h"
#include "screen/slot_screen.h"

namespace zantera {
namespace {

// "少年は古い鍵を握りしめた。" in code page 932, twice on two lines.
const std::string kLine =
    "\x8f\xad\x94\x4e\x82\xcd\x8c\xc3\x82\xa2\x8c\xae\x82\xf0\x88\xac\x82\xe8\x82\xb5\x82\xdf\x82\xbd\x81\x42";

std::deque<HistoryEntry> FullHistory() {
    std::deque<HistoryEntry> history;
    for (std::size_t i = 0; i < kHistoryCapacity; ++i) {
        history.push_back({"\n" + kLine + "\n" + kLine + kLine + "\n", static_cast<std::int32_t>(i % 24)});
    }
    return history;
}

void OpenHistory(benchmark::State& state) {
    PictureArea pictures(BuiltInPortraits());
    QWidget client;
    client.resize(632, 426);
    client.show();
    HistoryView view(&client, [&](int n) { return pictures.PortraitPicture(n); });
    const std::deque<HistoryEntry> history = FullHistory();
    for (auto _ : state) {
        view.Open(history);
        view.repaint();  // laid out and drawn, as the player sees it
        view.Close();
    }
    state.counters["messages"] = static_cast<double>(view.RowCount());
}
BENCHMARK(OpenHistory)->Unit(benchmark::kMillisecond);

void OpenSlotScreen(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zantera-comforts-bench-" + std::to_string(::getpid()));
    Snapshot snapshot;
    snapshot.storyId = "bench";
    snapshot.savedAt = 1'800'000'000;
    snapshot.shown.message = "\n" + kLine + "\n";
    snapshot.shown.history = FullHistory();
    snapshot.scene = ScenePixels{440, 280, std::vector<std::uint8_t>(440 * 280 * 3, 0x5a)};
    for (int slot = 1; slot <= kSlotCount; ++slot) WriteSlot(folder.string(), slot, snapshot);
    QWidget owner;
    for (auto _ : state) {
        std::vector<SlotSummary> summaries;
        for (int slot = 1; slot <= kSlotCount; ++slot) summaries.push_back(PeekSlot(folder.string(), slot, "bench"));
        SlotScreen list(&owner, SlotScreen::Purpose::Load, summaries);
        list.show();
        list.repaint();
        list.hide();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(OpenSlotScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zantera

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
