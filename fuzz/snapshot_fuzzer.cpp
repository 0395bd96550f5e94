// Arbitrary bytes as a snapshot slot file, decoded for a story, then put in
// place of a running game. A file the decoder takes must encode and decode
// again to the same bytes; a snapshot the story refuses must leave the game
// exactly as it was (never half-loaded); one it takes must be what the story
// then holds.
//
// Input: the file's bytes, then one byte. Its lowest bit set: the trailing
// digest is made right before decoding, so the fuzzer reaches the fields
// behind it instead of stopping at the digest check every time.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/digest.h"
#include "base/scenario_error.h"
#include "engine/null_host.h"
#include "engine/story.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/work_folder.h"
#include "progress/snapshot_file.h"

namespace zantera {
namespace {

constexpr std::string_view kStoryId = "fuzz-0123456789ab";

// A scenario file the snapshots can name: a sub call, a choice and a few
// messages, so restored lines and calls point somewhere real.
constexpr std::string_view kScenario =
    "@STE\r\n@TAG top\r\n@TXT 0\r\nfirst\r\n@END\r\n@GSB sub\r\n@CMD pick\r\nA,one\r\nB,two\r\n@END\r\n"
    "@JMP top\r\n@SUB one\r\n@TXT 1\r\nsecond\r\n@END\r\n@ESB\r\n@SUB two\r\n@ESB\r\n"
    "@SUB sub\r\n@TXT 2\r\nthird\r\n@END\r\n@RTN\r\n";

void WriteScenario() {
    std::FILE* f = std::fopen("Sinario00.txt", "wb");
    if (f == nullptr) std::abort();
    std::fwrite(kScenario.data(), 1, kScenario.size(), f);
    std::fclose(f);
}

// A game at its first wait, as the player would have it when loading.
void StartGame(Story& story) {
    story.BeginGame("Sinario00.txt");
    for (int step = 0; step < 100; ++step) {
        if (story.Step().kind != StepKind::RanLine) break;
    }
    ZANTERA_FUZZ_CHECK(story.AtPlayerWait(), "the fixed story never waits");
}

std::string Encoded(Story& story) {
    Snapshot s = story.CaptureSnapshot();
    s.storyId = std::string(kStoryId);
    return EncodeSnapshot(s);
}

void Run(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    std::string bytes(reinterpret_cast<const char*>(data), size - 1);
    if ((data[size - 1] & 1) != 0 && bytes.size() >= 16) {
        const std::uint64_t digest = DigestOf(std::string_view(bytes).substr(0, bytes.size() - 8));
        for (int i = 0; i < 8; ++i)
            bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<char>(digest >> (8 * i));
    }

    Snapshot decoded;
    try {
        decoded = DecodeSnapshot(bytes, kStoryId);
    } catch (const ScenarioError&) {
        return;  // refused whole, as it should be
    }
    // What the decoder takes, the encoder writes back in one form.
    const std::string once = EncodeSnapshot(decoded);
    const std::string twice = EncodeSnapshot(DecodeSnapshot(once, kStoryId));
    ZANTERA_FUZZ_CHECK(once == twice, "a decoded snapshot does not encode to one form");

    // Only names inside the work folder are opened: the file may name any path.
    if (decoded.scenarioName.find_first_of("/\\") != std::string::npos) return;
    NullHost host;
    Story story(host, ".");
    StartGame(story);
    const std::string before = Encoded(story);
    try {
        story.RestoreSnapshot(decoded);
    } catch (const ScenarioError&) {
        ZANTERA_FUZZ_CHECK(Encoded(story) == before, "a refused snapshot changed the game");
        return;
    }
    ZANTERA_FUZZ_CHECK(story.State().CurrentLine == decoded.CurrentLine, "the line was not put back");
    ZANTERA_FUZZ_CHECK(
        story.State().ClickReceived == decoded.ClickReceived && story.State().ChoiceMade == decoded.ChoiceMade,
        "the wait was not put back");
    ZANTERA_FUZZ_CHECK(story.State().Flags == decoded.Flags, "the flags were not put back");
    ZANTERA_FUZZ_CHECK(
        story.State().Items.Entries() == decoded.Items && story.State().SelectedItem == decoded.SelectedItem,
        "the items were not put back");
    // The story goes on from there without faults: a few presses and picks.
    for (int step = 0; step < 200; ++step) {
        const StepResult result = story.Step();
        if (result.kind == StepKind::Waits && result.wait == StoryWait::Click) {
            story.MouseDown(MouseButton::Left);
        } else if (result.kind == StepKind::Waits && result.wait == StoryWait::Pick) {
            try {
                story.ListBox1Click(step % 3);
            } catch (const ScenarioError&) {
                break;  // a pick the story refused with an error
            }
        } else if (result.kind != StepKind::RanLine) {
            break;  // stuck, or stopped on an error as the window would show
        }
    }
}

}  // namespace
}  // namespace zantera

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool entered = [] {
        zantera::fuzz::EnterWorkFolder("snapshot");
        zantera::WriteScenario();
        return true;
    }();
    (void)entered;
    zantera::Run(data, size);
    return 0;
}
