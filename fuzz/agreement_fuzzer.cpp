// The linter and the core must agree: a story the linter passes without an
// error plays without stopping on an error of its own making.
//
// Each input becomes a story folder on a memory file system, its media all
// there (every file that a @BGS, @BL1, @BGM or @SEM line names is made, with
// bytes the host takes as good), so that an error can only come from the
// story's text. The folder is linted with the linter's library; when no error
// is reported, the story is played as zantera-run plays it, with the player's
// actions taken from the input, and any error box is a disagreement.
//
// Input: a mode byte, the body, the player's actions, and a last byte that
// tells how many actions there are.
//   mode bit 0: 0 the body is the story's bytes ("\n#FILE NAME\n" begins
//               another scenario file), 1 the body drives a generator of
//               well-formed lines, which reaches past the linter more often;
//   mode bit 1: after Start, the game is also continued (Continue) in the
//               same folder, with the actions that are left.
#include <unistd.h>

#if ZANTERA_LINT_LAYOUT
#include <QApplication>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "base/scenario_error.h"
#include "base/story_files.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "engine/null_host.h"
#include "engine/opcodes.h"
#include "engine/scenario_lines.h"
#include "engine/story.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/player_actions.h"
#include "fuzz/work_folder.h"
#include "programs/lint/lint.h"

namespace zantera {
namespace {

namespace fs = std::filesystem;

constexpr long long kMaxSteps = 5000;
constexpr std::size_t kMaxFiles = 4;

// The player's actions, and the generator's bytes, are read the same way.
using Bytes = fuzz::Actions;
using fuzz::OutOfActions;

// The story's error box: what the runner shows and exits 1 for.
struct ErrorBox {
    std::string text;
};

// zantera-run's host, less the output: media are opened as the window opens
// them (found as the game finds names) and their bytes are taken as good;
// modal waits take the player's actions as the runner's input script does.
class AgreementHost final : public NullHost {
public:
    explicit AgreementHost(Bytes& actions) : actions_(actions) {}
    Story* story = nullptr;
    std::vector<std::string> rows;

    void SetCommandRows(const std::vector<std::string>& r) override { rows = r; }
    void LoadBackground(const std::string& f) override { Open(f, kPictureRole); }
    void LoadSheet(const std::string& f) override { Open(f, kPictureRole); }
    bool MusicIsPlaying() override { return playing_; }
    void StopMusic() override { playing_ = false; }
    void OpenMusic(const std::string& f) override { Open(f, kMusicFileRole); }
    void PlayMusic() override { playing_ = true; }
    // A missing effect plays as silence, as on the window.
    void PlaySoundEffect(const std::string&) override {}
    // The page or dialog a line holds the story at, answered as the runner
    // answers it.
    // The end-of-game box stays until OK (an odd answer); presses go on
    // inside it.
    StepResult Answer(StoryWait wait) {
        return fuzz::AnswerLineWait(
            *story, wait, [this] { return Modal(); }, [](std::uint8_t a) { return a % 2 != 0; });
    }

private:
    static constexpr const FileRole& kPictureRole = kPictureFileRole;
    static void Open(const std::string& name, const FileRole& role) { OpenStoryFile(name, role); }
    // The next action that is not a press; presses act as on the window.
    std::uint8_t Modal() {
        for (;;) {
            if (actions_.Empty()) throw OutOfActions{};
            const std::uint8_t a = actions_.Next();
            if (a % 4 != 0) return static_cast<std::uint8_t>(a >> 2);
            story->MouseDown(a & 4 ? MouseButton::Left : MouseButton::Right);
        }
    }
    Bytes& actions_;
    bool playing_ = false;
};

// The runner's pump: steps while the story runs, actions while it waits.
void Play(Bytes& actions, bool continueGame) {
    AgreementHost host(actions);
    Story story(host, fs::current_path().string());
    host.story = &story;
    auto box = [](const std::exception& e) { return ErrorBox{e.what()}; };
    try {
        try {
            if (continueGame) story.ContinueGame();
            else story.BeginGame(std::string(kFirstScenario));
        } catch (const std::exception& e) {
            throw box(e);
        }
        for (long long steps = 0; steps < kMaxSteps;) {
            if (story.State().ClickReceived == 0 || story.State().ChoiceMade == 0) {
                if (actions.Empty()) return;
                const std::uint8_t a = actions.Next();
                if (a % 4 == 0 && story.State().ChoiceMade == 0 && !host.rows.empty()) {
                    try {
                        story.ListBox1Click(static_cast<int>((a >> 2) % host.rows.size()));
                    } catch (const std::exception& e) {
                        throw box(e);
                    }
                } else {
                    story.MouseDown(a & 2 ? MouseButton::Right : MouseButton::Left);
                }
                continue;
            }
            if (story.IsStuck()) return;
            ++steps;
            StepResult result = story.Step();
            while (result.kind == StepKind::Waits && HeldByLine(result.wait)) result = host.Answer(result.wait);
            if (result.kind == StepKind::Stopped) throw ErrorBox{*result.error};
        }
    } catch (const OutOfActions&) {}
}

// ---- the story folder

void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scenario file name the fuzzer may make: one entry of the folder.
bool PlainName(std::string_view name) {
    return !name.empty() && name.size() <= 40 && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The body as files: the first is "Sinario00.txt", each "\n#FILE NAME\n"
// begins another.
std::vector<std::pair<std::string, std::string>> SplitFiles(std::string_view body) {
    static constexpr std::string_view kMark = "\n#FILE ";
    std::vector<std::pair<std::string, std::string>> files;
    std::string name(kFirstScenario);
    for (;;) {
        const std::size_t mark = body.find(kMark);
        const std::string_view text = body.substr(0, mark);
        if (PlainName(name)) files.emplace_back(name, std::string(text));
        if (mark == std::string_view::npos || files.size() >= kMaxFiles) break;
        body.remove_prefix(mark + kMark.size());
        const std::size_t eol = body.find('\n');
        name = std::string(body.substr(0, eol));
        if (!name.empty() && name.back() == '\r') name.pop_back();
        body.remove_prefix(eol == std::string_view::npos ? body.size() : eol + 1);
    }
    return files;
}

// Makes every media file that a line names and that is not there yet, where
// the name can be made at all (a name that cannot stays missing, and the
// linter says so).
void MakeMedia(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, text] : files) {
        const ScenarioLines lines = ScenarioLines::FromBytes(text);
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            const std::string_view line = lines.LineAt(i);
            const OpcodeInfo* op = FindOpcode(line);
            if (!op) continue;
            switch (op->argument) {
            case ArgumentKind::MusicFile:
            case ArgumentKind::EffectFile:
            case ArgumentKind::PictureFile:
            case ArgumentKind::SheetFile: {
                const std::string media(FileNameColumn(line));
                if (PlainName(media) && ResolveName(media).match == NameMatch::Missing) {
                    WriteFile(media, "media");
                    ForgetFolderListings();
                }
                break;
            }
            default: break;
            }
        }
    }
}

// ---- generated stories: well-formed lines from a few names

constexpr std::array<const char*, 3> kLabels = {"a", "b", "c"};
constexpr std::array<const char*, 3> kScenarioNames = {"Sinario00.txt", "s1.txt", "s2.txt"};
constexpr std::array<const char*, 4> kMediaNames = {"p.bmp", "m.mid", "e.wav", "s.bmp"};
constexpr std::array<const char*, 2> kItems = {"k", "l"};

std::string Generate(Bytes& in) {
    const std::array<OpcodeInfo, kOpcodeCount>& ops = Opcodes();
    std::string text;
    auto line = [&](const std::string& l) { text += l + "\r\n"; };
    auto pick = [&](const auto& names) { return std::string(names[in.Next() % names.size()]); };
    auto number = [&](int most) { return std::to_string(in.Next() % (most + 1)); };
    auto flag = [&] {
        const std::string n = std::to_string(in.Next() % 101);
        return n.size() == 1 ? "0" + n : n;
    };
    const std::size_t count = 1 + in.Next() % 24;
    for (std::size_t n = 0; n < count && !in.Empty(); ++n) {
        const std::uint8_t choice = in.Next();
        if (choice >= 240) {
            const char* others[] = {"", "    indented", "text", "@END", " @END", "@TXT", "@JMP"};
            line(others[choice % 7]);
            continue;
        }
        const OpcodeInfo& op = ops[choice % ops.size()];
        std::string l(op.text);
        switch (op.argument) {
        case ArgumentKind::None: break;
        case ArgumentKind::Title: l += " title"; break;
        case ArgumentKind::TagName:
        case ArgumentKind::SubName:
        case ArgumentKind::LabelName: l += " " + pick(kLabels); break;
        case ArgumentKind::FlagNumber: l += " " + flag(); break;
        case ArgumentKind::FlagTag:
        case ArgumentKind::FlagSub: l += " " + flag() + " " + pick(kLabels); break;
        case ArgumentKind::Portrait: l += " " + number(24); break;
        case ArgumentKind::Cell: l += " " + number(9); break;
        case ArgumentKind::MusicFile:
        case ArgumentKind::EffectFile:
        case ArgumentKind::PictureFile:
        case ArgumentKind::SheetFile: l += " " + pick(kMediaNames); break;
        case ArgumentKind::NextFile:
        case ArgumentKind::SaveFile: l += " " + pick(kScenarioNames); break;
        case ArgumentKind::ItemName: l += " " + pick(kItems); break;
        case ArgumentKind::ItemAndSub: l += " " + pick(kItems) + "," + pick(kLabels); break;
        }
        line(l);
        const std::size_t inner = in.Next() % 4;
        switch (op.block) {
        case BlockKind::None: break;
        case BlockKind::MessageText:
            for (std::size_t i = 0; i < inner; ++i) line("message");
            line("@END");
            break;
        case BlockKind::CommandEntries:
            for (std::size_t i = 0; i < inner; ++i) line("row" + std::to_string(i) + "," + pick(kLabels));
            line("@END");
            break;
        case BlockKind::ItemDefinitions:
            for (std::size_t i = 0; i < inner; ++i) {
                const char* states[] = {"Get", "None", "Used"};
                line(pick(kItems) + "," + states[in.Next() % 3] + "," + states[in.Next() % 3] + ",about it");
            }
            line("@END");
            break;
        case BlockKind::StaffRoll:
            for (std::size_t page = 0; page <= inner % 2; ++page) {
                line("page");
                if (in.Next() % 2) line("@BGM " + pick(kMediaNames));
                line("@END");
            }
            line(in.Next() % 2 ? "@STE" : "@LST");
            break;
        }
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> GenerateFiles(Bytes& in) {
    std::vector<std::pair<std::string, std::string>> files;
    const std::size_t count = 1 + in.Next() % kScenarioNames.size();
    for (std::size_t i = 0; i < count; ++i) files.emplace_back(kScenarioNames[i], Generate(in));
    return files;
}

// Stops that depend on the path play took, not on any one line's text: the
// linter reads lines, not paths, so it cannot know them and does not claim
// to. Whether a call is pending at a return, how many are pending at a
// call, and which items an @IIZ has put in the table by the time a line
// names one, all depend on the flags and the player's picks.
bool PathDependent(std::string_view error) {
    for (const std::string_view kind :
         {std::string_view("with no sub call pending"), std::string_view(" calls are pending"),
          std::string_view(" in the item table")}) {
        if (error.find(kind) != std::string_view::npos) return true;
    }
    return false;
}

// Running past a file's last line depends on the path too, but the linter
// does see the lines after which execution falls off the end; a story that
// does so must have been warned about, in that file.
bool WarnedOfFallingOff(std::string_view error, const lint::LintResult& lint) {
    if (error.find(" is past the end of the file (") == std::string_view::npos) return false;
    const std::string_view file = error.substr(0, error.find(", line "));
    return std::any_of(lint.diagnostics.begin(), lint.diagnostics.end(), [&](const lint::Diagnostic& d) {
        return d.file == file && d.message.find("runs past the last line of the file") != std::string::npos;
    });
}

// Where the story stopped: "FILE, line N: ..." (N from 1).
struct StopPlace {
    std::string file;
    std::size_t line = 0;
};
std::optional<StopPlace> PlaceOf(std::string_view error) {
    const std::size_t comma = error.find(", line ");
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<std::int32_t> line = ParseInteger(error.substr(comma + 7, error.find(':', comma) - comma - 7));
    if (!line || *line < 1) return std::nullopt;
    return StopPlace{std::string(error.substr(0, comma)), static_cast<std::size_t>(*line)};
}

// A jump or a call into a block runs the block's lines after the label as
// commands. The linter warns of that jump and leaves those lines unchecked:
// what they do is the author's surprise, not play the linter vouches for.
bool WarnedOfRunningABlock(std::string_view error, const lint::LintResult& lint) {
    static constexpr std::string_view kWarning = " block of line ";
    const std::optional<StopPlace> stop = PlaceOf(error);
    if (!stop) return false;
    return std::any_of(lint.diagnostics.begin(), lint.diagnostics.end(), [&](const lint::Diagnostic& d) {
        const std::size_t at = d.message.find(kWarning);
        if (d.file != stop->file || at == std::string::npos ||
            d.message.find("the block's lines after it would run as commands") == std::string::npos) {
            return false;
        }
        const std::optional<std::int32_t> opener = ParseInteger(
            std::string_view(d.message).substr(at + kWarning.size(), d.message.find(':', at) - at - kWarning.size()));
        return opener && static_cast<std::size_t>(*opener) < stop->line;
    });
}

void ClearFolder() {
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
        fs::remove_all(entry.path());
    }
    ForgetFolderListings();
}

void Run(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const std::uint8_t mode = data[0];
    const std::size_t actionCount = std::min<std::size_t>(data[size - 1], size - 2);
    const std::size_t bodySize = size - 2 - actionCount;
    const std::uint8_t* body = data + 1;

    ClearFolder();
    std::vector<std::pair<std::string, std::string>> files;
    if (mode & 1) {
        Bytes generator(body, bodySize);
        files = GenerateFiles(generator);
    } else {
        files = SplitFiles(std::string_view(reinterpret_cast<const char*>(body), bodySize));
    }
    for (const auto& [name, text] : files) WriteFile(name, text);
    ForgetFolderListings();
    MakeMedia(files);

    const lint::LintResult lint = lint::LintStory(".");
    if (lint.HasErrors()) return;

    Bytes actions(body + bodySize, actionCount);
    try {
        Play(actions, false);
        if (mode & 2) Play(actions, true);
    } catch (const ErrorBox& e) {
        if (PathDependent(e.text) || WarnedOfFallingOff(e.text, lint) || WarnedOfRunningABlock(e.text, lint)) return;
        std::fprintf(stderr, "the linter reports no error, but the story stops with: %s\n", e.text.c_str());
        for (const lint::Diagnostic& d : lint.diagnostics)
            std::fprintf(stderr, "  lint: %s\n", lint::FormatDiagnostic(d, "").c_str());
        ZANTERA_FUZZ_CHECK(false, "a story the linter passes plays without an error box");
    }
}

}  // namespace
}  // namespace zantera

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool entered = [] {
        zantera::fuzz::EnterWorkFolder("agreement");
#if ZANTERA_LINT_LAYOUT
        // The linter lays message text out as the window does, which needs
        // an application object; offscreen, as zantera-lint runs it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "agreement_fuzzer";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
#endif
        return true;
    }();
    (void)entered;
    zantera::Run(data, size);
    return 0;
}
