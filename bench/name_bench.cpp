// What finding a story's files costs: 10,000 names resolved in a folder of
// 5,000 entries, written exactly and in another letter case.
//   cmake --build build/bench --target name_bench && build/bench/bench/name_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/name_resolver.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 5000;
constexpr int kResolutions = 10000;

// A folder of kEntries files named "Picture0001.BMP" and so on.
const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path dir = fs::temp_directory_path() / ("zantera-name-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (int i = 0; i < kEntries; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Picture%04d.BMP", i);
            std::ofstream(dir / name) << "x";
        }
        return dir;
    }();
    return folder;
}

std::vector<std::string> Names(bool exact) {
    std::vector<std::string> names;
    for (int i = 0; i < kResolutions; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, exact ? "Picture%04d.BMP" : "picture%04d.bmp", (i * 7919) % kEntries);
        names.emplace_back(name);
    }
    return names;
}

void Resolve(benchmark::State& state, bool exact, bool cold) {
    const std::string base = Folder().string();
    const std::vector<std::string> names = Names(exact);
    for (auto _ : state) {
        if (cold) zantera::ForgetFolderListings();
        for (const std::string& name : names) benchmark::DoNotOptimize(zantera::ResolveName(name, base));
    }
    state.counters["per name"] = benchmark::Counter(static_cast<double>(state.iterations()) * kResolutions,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ExactNames(benchmark::State& state) { Resolve(state, true, false); }
void FoldedNamesCached(benchmark::State& state) { Resolve(state, false, false); }
// The first resolution lists the folder; the other 9,999 use the listing.
void FoldedNamesFirstListing(benchmark::State& state) { Resolve(state, false, true); }

BENCHMARK(ExactNames)->Unit(benchmark::kMillisecond);
BENCHMARK(FoldedNamesCached)->Unit(benchmark::kMillisecond);
BENCHMARK(FoldedNamesFirstListing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}
