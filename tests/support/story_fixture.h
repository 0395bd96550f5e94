// A story in a temporary game folder, written by the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/story.h"
#include "tests/support/recording_host.h"

namespace zantera {

// The tests' way into the story's state, for states no short scenario
// reaches: a host never writes it.
struct StoryTestAccess {
    static StoryState& State(Story& story) { return story; }
};

}  // namespace zantera

namespace zantera::testing {

// Joins lines with CR LF, as a Windows editor writes them.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

class StoryFixture : public ::testing::Test {
public:
    StoryFixture() : oldCwd_(std::filesystem::current_path()) { std::filesystem::current_path(dir_); }
    ~StoryFixture() override {
        std::filesystem::current_path(oldCwd_);
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Writes Sinario00.txt and begins the game as Start does.
    void Start(const std::string& bytes) {
        Write("Sinario00.txt", bytes);
        story.BeginGame("Sinario00.txt");
    }
    // Runs pump steps as the window's ticks do, until the story waits,
    // sticks or stops, at most n. A step that fails throws its error.
    int Steps(int n) {
        int done = 0;
        for (; done < n && story.NextStep() == StepKind::RanLine; ++done) Tick(story, host);
        return done;
    }
    void Click() { story.MouseDown(MouseButton::Left); }

    static std::filesystem::path MakeDir() {
        auto d = std::filesystem::temp_directory_path() /
                 ("zantera-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(d);
        return d;
    }

    static inline int counter_ = 0;
    std::filesystem::path dir_ = MakeDir();
    std::filesystem::path oldCwd_;
    RecordingHost host;
    Story story{host, dir_.string()};
};

}  // namespace zantera::testing
