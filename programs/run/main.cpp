// zantera-run: plays a story without a window, in virtual time, and reports
// every effect as a JSON line. Scenario authors use it to regression-test a
// story; the project's own end-to-end tests drive the core through it.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archived_story.h"
#include "base/cp932.h"
#include "base/scenario_error.h"
#include "base/story_files.h"
#include "engine/opcodes.h"
#include "engine/story.h"
#include "programs/lint/start_replay.h"
#include "programs/run/headless_host.h"
#include "programs/run/input_script.h"
#include "programs/run/json_lines.h"
#include "programs/run/runner_media.h"
#include "progress/progress_place.h"

namespace zantera::run {
namespace {

constexpr const char* kUsage =
    "usage: zantera-run [--continue] [--progress-dir DIR] [--input FILE] [--max-steps N] [--strict] [--trace]\n"
    "                   [--start-at FILE[:LABEL] [--flag N[=V]]... [--item NAME]...]\n"
    "                   [GAME_DIR | STORY.zip[:FOLDER]]\n";

// Exit statuses: 0 the story ran without an error box, 1 one was shown,
// 2 a usage error or an input action the story could not take, 3 (with
// --strict) the story stuck on a line that is no command or ran out of steps.
constexpr int kStatusRefused = 2;
constexpr int kStatusStrictEnding = 3;

struct Options {
    bool continueGame = false;
    std::string progressDir;
    std::string inputFile;
    long long maxSteps = 10'000'000;
    bool strict = false;
    bool trace = false;
    std::string gameDir = ".";
    // --start-at FILE[:LABEL] with its --flag and --item arguments, as a
    // scenario writes them (code page 932 bytes).
    std::optional<std::string> startFile;
    std::string startLabel;
    std::vector<std::string> startFlags;
    std::vector<std::string> startItems;
};

// An argument typed in UTF-8 as a scenario writes it (code page 932); bytes
// that are no UTF-8 are taken as they are.
std::string ScenarioBytes(const std::string& argument) {
    std::string bytes;
    return Utf8ToCp932(argument, bytes) ? bytes : argument;
}

// The usage line, then the actions an --input file may hold, from the
// table the input's parser reads.
void PrintHelp() {
    std::string text = std::string(kUsage) + "\nActions:\n";
    std::size_t width = 0;
    for (const ActionWord& action : ActionWords()) {
        width = std::max(width, action.word.size() + 1 + action.argument.size());
    }
    for (const ActionWord& action : ActionWords()) {
        std::string left = std::string(action.word);
        if (!action.argument.empty()) left += " " + std::string(action.argument);
        text += "  " + left + std::string(width + 2 - left.size(), ' ') + std::string(action.what) + "\n";
    }
    text +=
        "\nStarting at a label (the author's check of one scene):\n"
        "  --start-at FILE[:LABEL]  begin in FILE at its @TAG label LABEL (or its first line), with\n"
        "                           the scene, portrait, music and item table the lines before it leave\n"
        "  --flag N[=V]             with --start-at: flag N (a number, or a name a line \"@REM flag N:\n"
        "                           NAME\" gives) set to V, 0 or 1 (1 when left out); repeat it\n"
        "  --item NAME              with --start-at: begin holding the item NAME; repeat it\n";
    std::fputs(text.c_str(), stdout);
}

long long ParseMaxSteps(const std::string& v) {
    const bool digitsOnly = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly) throw UsageError("--max-steps needs a whole number of steps, not '" + v + "'");
    char* end = nullptr;
    errno = 0;
    const long long steps = std::strtoll(v.c_str(), &end, 10);
    if (errno == ERANGE) {
        throw UsageError("--max-steps " + v + " is too large: at most " + std::to_string(LLONG_MAX) + " steps");
    }
    return steps;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    bool haveGameDir = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--continue") {
            o.continueGame = true;
        } else if (arg == "--strict") {
            o.strict = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--progress-dir") {
            o.progressDir = value();
        } else if (arg == "--input") {
            o.inputFile = value();
        } else if (arg == "--max-steps") {
            o.maxSteps = ParseMaxSteps(value());
        } else if (arg == "--start-at") {
            const std::string place = ScenarioBytes(value());
            const std::size_t colon = place.find(':');
            o.startFile = place.substr(0, colon);
            if (colon != std::string::npos) o.startLabel = place.substr(colon + 1);
            if (o.startFile->empty() || (colon != std::string::npos && o.startLabel.empty())) {
                throw UsageError("--start-at needs FILE or FILE:LABEL, such as Sinario01.txt:label");
            }
        } else if (arg == "--flag") {
            o.startFlags.push_back(ScenarioBytes(value()));
        } else if (arg == "--item") {
            o.startItems.push_back(ScenarioBytes(value()));
        } else if (arg == "-h" || arg == "--help") {
            PrintHelp();
            std::exit(0);
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            throw UsageError("unknown option " + arg);
        } else if (!haveGameDir) {
            o.gameDir = arg;
            haveGameDir = true;
        } else {
            throw UsageError("more than one GAME_DIR");
        }
    }
    if (!o.startFile && (!o.startFlags.empty() || !o.startItems.empty())) {
        throw UsageError("--flag and --item set the start of --start-at: give --start-at FILE:LABEL too");
    }
    if (o.startFile && o.continueGame) throw UsageError("--start-at and --continue each begin the game: give one");
    return o;
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) throw UsageError("cannot read the current directory");
    return std::string(cwd) + "/" + path;
}

std::vector<int> SetFlags(const Story& story) {
    std::vector<int> flags;
    for (std::size_t i = 0; i < story.State().Flags.size(); ++i) {
        if (story.State().Flags[i] == 1) flags.push_back(static_cast<int>(i));
    }
    return flags;
}

// Where the story is, as an editor counts lines: "FILE:LINE".
std::string At(const Story& story) {
    return story.State().ScenarioName + ":" + std::to_string(std::int64_t{story.State().CurrentLine} + 1);
}

void EmitEnd(const HeadlessHost& host, const Story& story, const char* why) {
    std::vector<std::vector<std::string>> items;
    for (const ItemEntry& item : story.State().Items) {
        if (item.Name.empty()) break;
        items.push_back({item.Name, item.Possession, item.Usage, item.Description});
    }
    const ItemEntry& s = story.State().SelectedItem;
    JsonObject end("end");
    end.Utf8("why", why).Number("line", story.State().CurrentLine);
    if (story.State().Scenario) end.Text("at", At(story));  // none when no file was ever loaded
    end.Numbers("flags", SetFlags(story))
        .Number("depth", story.State().Calls.ReturnDepth())
        .TextRows("items", items)
        .Texts("selected", {s.Name, s.Possession, s.Usage, s.Description});
    host.Emit(end);
}

// Steps the story until it stops, sticks, waits with no input left or
// reaches the step bound. Returns why it ended.
const char* Pump(HeadlessHost& host, Story& story, long long maxSteps) {
    long long steps = 0;
    for (;;) {
        // The bound counts the lines run: a wait, a stuck line or a stop
        // that comes first is what the run ends on.
        if (steps >= maxSteps && story.NextStep() == StepKind::RanLine) return "steps";
        StepResult step = story.Step();
        // A page or a dialog is part of the line that showed it: answered
        // at once, and the line counts once it has run.
        while (step.kind == StepKind::Waits && HeldByLine(step.wait)) step = host.AnswerLineWait(step.wait);
        switch (step.kind) {
        case StepKind::RanLine:
            ++steps;
            if (story.Waits() == StoryWait::Pick) host.ReportMenu();  // the line began a choice wait
            break;
        case StepKind::Waits:
            if (!host.TakeWaitAction(step.wait)) return "input";
            break;
        case StepKind::Stuck: return "stuck";
        case StepKind::Stopped: host.ShowError(*step.error); return "stopped";
        case StepKind::Idle: return "stopped";  // no game began: Start reported why
        }
    }
}

// Actions the story never waited for: the input and the story have parted
// ways, which a regression script should hear of even when the run passes.
void ReportUnusedInput(const InputScript& input, const std::string& inputFile) {
    const Action* next = input.Upcoming();
    if (!next) return;
    const std::size_t n = input.Left();
    std::fprintf(stderr, "zantera-run: %zu input action%s left unused, from %s:%d: %s\n", n, n == 1 ? " was" : "s were",
                 inputFile.c_str(), next->number, ShownInputLine(next->line).c_str());
}

int Run(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    InputScript input;
    if (!options.inputFile.empty()) input = InputScript::FromFile(options.inputFile);
    // Without --progress-dir the progress file is where the game keeps it:
    // in the story's folder, or in the player's data folder when the story's
    // folder cannot be written.
    // A story's archive (STORY.zip, or STORY.zip:FOLDER among several) is
    // played from the archive: its progress and slots in the data folder.
    std::optional<ArchivedStory> archived;
    std::string archivePath, archiveFolder;
    if (IsArchiveArgument(options.gameDir, archivePath, archiveFolder)) {
        try {
            archived = OpenArchivedStory(Absolute(archivePath), archiveFolder);
        } catch (const ScenarioError& e) {
            throw UsageError(e.what());
        }
        UseStoryFiles(std::make_unique<ArchiveStoryFiles>(archived->archive));
    }
    const std::string storyDir = Absolute(options.gameDir);
    const ProgressPlace progress = !options.progressDir.empty() ? FixedProgressPlace(Absolute(options.progressDir))
                                   : archived                   ? archived->progress
                                                                : ProgressPlaceForStory(storyDir);
    if (!archived && ::chdir(options.gameDir.c_str()) != 0) {
        throw UsageError("cannot enter the game folder '" + options.gameDir + "': " + std::strerror(errno));
    }

    const std::unique_ptr<RunnerMedia> media = MakeRunnerMedia();
    HeadlessHost host(stdout, input, *media);
    Story story(host, progress);
    host.Attach(story);
    // Snapshots live where the game keeps them: the story's data folder.
    if (archived) host.SetSlots(archived->dataDirectory, archived->id);
    else host.SetSlots(StoryDataDirectory(storyDir), StoryId(storyDir));
    if (options.trace) {
        // Each command as it begins, before what it does.
        story.SetLineObserver([&](std::int32_t line, const OpcodeInfo& command) {
            host.Emit(JsonObject("line")
                          .Text("file", story.State().ScenarioName)
                          .Number("line", std::int64_t{line} + 1)
                          .Utf8("op", command.handlerName));
        });
    }

    const char* why = nullptr;
    try {
        try {
            if (options.startFile) {
                // The story's folder is the current directory, or an
                // archive's files stand in for it.
                const lint::StoryModel model = lint::LoadStory(lint::PlayedStorySource());
                story.StartAt(*options.startFile, options.startLabel,
                              lint::StartSettingFor(model, *options.startFile, options.startLabel, options.startFlags,
                                                    options.startItems));
            } else if (options.continueGame) {
                story.ContinueGame();
            } else {
                story.BeginGame(std::string(kFirstScenario));
            }
        } catch (const std::exception& e) {
            host.ShowError(e.what());
            why = "stopped";
        }
        if (!why) why = Pump(host, story, options.maxSteps);
    } catch (const InputExhausted&) {
        why = "input";  // inside a modal wait: the dialog or the box stays open
    } catch (const ActionRefused& refused) {
        // The recorded input no longer fits the story: said once, where it
        // parted ways, and the run still ends with its end event.
        EmitEnd(host, story, "refused");
        std::fflush(stdout);
        std::fprintf(stderr, "zantera-run: %s:%d: '%s' cannot be taken here: %s\n", options.inputFile.c_str(),
                     refused.action.number, ShownInputLine(refused.action.line).c_str(), refused.why.c_str());
        return kStatusRefused;
    }
    EmitEnd(host, story, why);
    ReportUnusedInput(input, options.inputFile);
    if (host.ErrorShown()) return 1;
    const std::string_view ending = why;
    if (options.strict && (ending == "stuck" || ending == "steps")) return kStatusStrictEnding;
    return 0;
}

}  // namespace
}  // namespace zantera::run

int main(int argc, char** argv) {
    const std::unique_ptr<zantera::run::RunnerProcess> process = zantera::run::StartRunnerProcess(argc, argv);
    try {
        return zantera::run::Run(argc, argv);
    } catch (const zantera::run::UsageError& e) {
        std::fprintf(stderr, "zantera-run: %s\n%s", e.message.c_str(), e.aboutCommandLine ? zantera::run::kUsage : "");
        return 2;
    } catch (const std::bad_alloc&) {
        std::fputs("zantera-run: there is not enough memory for the run\n", stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zantera-run: %s\n", e.what());
        return 2;
    }
}
