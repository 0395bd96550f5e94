/*
 * Builds a Graphviz DOT map of the story from the loaded files and the lint diagnostics. A
 * FileGraph per file keeps the file's label lines in order and its @TAG and @SUB name tables, so
 * any line maps to the node of the nearest label above it, or to the file's begin node.
 * StoryGraphDot turns each step's jump, call, flag or item branch, menu entry, @NXT and @SAV into
 * an edge, adds gray edges where a walk runs on past a label, and marks label nodes as dead ends
 * or unreachable. WriteStoryGraph writes that text as it is for ".dot", or pipes it into
 * Graphviz's dot program for ".svg".
 */
#include "programs/lint/story_graph.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "base/cp932.h"
#include "base/json_string.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

namespace {

// A DOT identifier or label: the JSON string form is also DOT's.
std::string Id(const std::string& utf8) { return JsonString(utf8); }

std::string NodeId(const ScenarioFile& file, std::size_t labelLine) {
    return Id(Cp932ToUtf8(file.name) + ":" + std::to_string(labelLine + 1));
}

struct Edge {
    std::string from;
    std::string to;
    std::string label;
    std::string style;
};

class FileGraph {
public:
    explicit FileGraph(const ScenarioFile& file) : file_(file) {
        // i only grows, so labels_ is sorted, which the upper_bound in NodeOf needs.
        for (std::size_t i = 0; i < file.lines.Count(); ++i) {
            const OpcodeInfo* op = FindOpcode(file.lines.LineAt(i));
            if (op && (op->op == Op::Tag || op->op == Op::Sub)) labels_.push_back(i);
        }
        const LabelIndex index = IndexLabels(file.lines);
        tags_ = index.tags;
        subs_ = index.subs;
    }

    // The node a line belongs to: the nearest label above it, else the
    // file's beginning (written as line 0).
    std::string NodeOf(std::size_t line) const {
        auto it = std::upper_bound(labels_.begin(), labels_.end(), line);
        if (it == labels_.begin()) return Entry();
        return NodeId(file_, *std::prev(it));
    }
    std::string Entry() const { return Id(Cp932ToUtf8(file_.name) + ":start"); }
    std::string Label(LabelKind kind, std::string_view name) const {
        const auto& table = kind == LabelKind::Tag ? tags_ : subs_;
        const auto found = table.find(name);
        // An undefined name gives an empty id, and the add lambda then drops the edge instead of
        // pointing it at a missing node.
        return found == table.end() ? std::string() : NodeId(file_, found->second);
    }
    const std::vector<std::size_t>& Labels() const { return labels_; }

private:
    const ScenarioFile& file_;
    std::vector<std::size_t> labels_;
    std::map<std::string, std::size_t, std::less<>> tags_;
    std::map<std::string, std::size_t, std::less<>> subs_;
};

std::string FlagText(std::string_view line) { return "flag " + std::string(Trim(Bytes(line, 6, 7))); }

}  // namespace

std::string StoryGraphDot(const StoryModel& story, const LintResult& result) {
    // Lines where play stops for good or runs off the file: dead ends.
    std::set<std::pair<std::string, std::size_t>> deadLines;
    for (const Diagnostic& d : result.diagnostics) {
        if (d.line > 0 && (d.rule == Rule::StuckLine || d.rule == Rule::RunPastEnd || d.rule == Rule::RunIntoSub)) {
            deadLines.emplace(d.file, d.line - 1);
        }
    }
    std::string out =
        "digraph story {\n  rankdir=LR;\n  node [fontname=\"IPAGothic\", fontsize=10];\n"
        "  edge [fontname=\"IPAGothic\", fontsize=9];\n";
    std::vector<Edge> edges;
    std::set<std::string> reached;
    std::set<std::string> dead;
    std::map<const ScenarioFile*, FileGraph> graphs;
    // Every FileGraph is built first so that an @NXT or @SAV edge can name the Entry of a file not
    // yet visited. The map keys stay valid because story.files is not changed here.
    for (const ScenarioFile& file : story.files) graphs.emplace(&file, FileGraph(file));
    for (const ScenarioFile& file : story.files) {
        const FileGraph& g = graphs.at(&file);
        const auto add = [&](std::size_t line, const std::string& to, const std::string& label,
                             const std::string& style) {
            if (to.empty()) return;
            const std::string from = g.NodeOf(line);
            edges.push_back({from, to, label, style});
            if (from != to) reached.insert(to);  // a label's jump to itself reaches nothing new
        };
        for (const Step* step : file.Steps()) {
            const std::string_view line = file.lines.LineAt(step->line);
            // One dead line marks its whole node dead, which may be the file's begin node.
            if (deadLines.count({file.name, step->line}) > 0) dead.insert(g.NodeOf(step->line));
            if (!step->op) continue;
            switch (step->op->op) {
            case Op::Jmp: add(step->line, g.Label(LabelKind::Tag, NameColumn(line)), "", "solid"); break;
            case Op::Gsb: add(step->line, g.Label(LabelKind::Sub, NameColumn(line)), "call", "dashed"); break;
            case Op::Fjp:
                add(step->line, g.Label(LabelKind::Tag, FlagLabelColumn(line)), FlagText(line), "solid");
                break;
            case Op::Fsb:
                add(step->line, g.Label(LabelKind::Sub, FlagLabelColumn(line)), FlagText(line) + ", call", "dashed");
                break;
            case Op::Isj:
                add(step->line, g.Label(LabelKind::Sub, SplitAtComma(NameColumn(line)).after),
                    "item " + Cp932ToUtf8(SplitAtComma(NameColumn(line)).before), "dashed");
                break;
            case Op::Cmd:
                if (const auto end = step->BlockEnd()) {
                    // Each menu line up to the block's end, and at most kChoiceCapacity of them,
                    // is split at its comma into the text shown and the @SUB it calls.
                    for (std::size_t at = step->line + 1; at < *end && at <= step->line + kChoiceCapacity; ++at) {
                        const CommaSplit entry = SplitAtComma(file.lines.LineAt(at));
                        add(step->line, g.Label(LabelKind::Sub, entry.after), "menu: " + Cp932ToUtf8(entry.before),
                            "dashed");
                    }
                }
                break;
            case Op::Nxt:
            case Op::Sav:
                // A file the story never loaded has no node, so no edge is drawn to it.
                if (const ScenarioFile* next = story.Find(std::string(FileNameColumn(line)))) {
                    add(step->line, graphs.at(next).Entry(), step->op->op == Op::Nxt ? "@NXT" : "@SAV (Continue)",
                        step->op->op == Op::Nxt ? "bold" : "dotted");
                }
                break;
            default: break;
            }
        }
        // Play that runs on from one label's lines into the next label's.
        for (const Walk& walk : file.walks) {
            const Step* last = nullptr;
            for (const Step& step : walk.steps) {
                // Only a step whose command moves on to the next line links to the following step,
                // and only when the two fall under different labels.
                if (last && last->op && last->op->after == FlowAfter::Next) {
                    const std::string from = g.NodeOf(last->line);
                    const std::string to = g.NodeOf(step.line);
                    if (from != to) {
                        edges.push_back({from, to, "", "solid, color=gray"});
                        reached.insert(to);
                    }
                }
                last = &step;
            }
        }
    }
    // LoadStory puts the first scenario file first, so the "Start" arrow points at its begin node.
    const ScenarioFile* first = story.files.empty() ? nullptr : &story.files.front();
    for (const ScenarioFile& file : story.files) {
        const FileGraph& g = graphs.at(&file);
        out += "  subgraph " + Id("cluster " + Cp932ToUtf8(file.name)) + " {\n    label=" + Id(Cp932ToUtf8(file.name)) +
               ";\n";
        out += "    " + g.Entry() + " [shape=point, xlabel=\"begin\"];\n";
        for (const std::size_t at : g.Labels()) {
            const std::string_view line = file.lines.LineAt(at);
            const std::string id = NodeId(file, at);
            std::string attributes = std::string("shape=") + (Opcode(line) == "@SUB" ? "ellipse" : "box") +
                                     ", label=" + Id(Cp932ToUtf8(line) + "\nline " + std::to_string(at + 1));
            // A dead end is shown as such even when nothing reaches it.
            if (dead.count(id) > 0) {
                attributes += ", color=red, fontcolor=red, xlabel=\"dead end\"";
            } else if (reached.count(id) == 0) {
                attributes += ", style=filled, fillcolor=lightgray, xlabel=\"unreachable\"";
            }
            out += "    " + id + " [" + attributes + "];\n";
        }
        if (dead.count(g.Entry()) > 0) out += "    " + g.Entry() + " [color=red, xlabel=\"begin: dead end\"];\n";
        out += "  }\n";
    }
    if (first) out += "  \"Start\" [shape=plaintext];\n  \"Start\" -> " + graphs.at(first).Entry() + ";\n";
    // Identical edge lines, such as two jumps from one label to the same target, are written only
    // once.
    std::set<std::string> written;
    for (const Edge& e : edges) {
        // Stripping the quotes from the quoted style lets the run-on style "solid, color=gray"
        // give its color as a second attribute.
        std::string text = "  " + e.from + " -> " + e.to + " [style=" + Id(e.style).substr(1, Id(e.style).size() - 2);
        if (!e.label.empty()) text += ", label=" + Id(e.label);
        text += "];\n";
        if (written.insert(text).second) out += text;
    }
    return out + "}\n";
}

std::string WriteStoryGraph(std::shared_ptr<const StorySource> source, const LintResult& result,
                            const std::string& path) {
    // The name must be longer than the suffix, so ".svg" alone is refused.
    const bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
    const bool dot = path.size() > 4 && path.compare(path.size() - 4, 4, ".dot") == 0;
    if (!svg && !dot) return "--graph writes a file whose name ends in .svg or .dot, not '" + path + "'";
    const std::string text = StoryGraphDot(LoadStory(std::move(source)), result);
    if (dot) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        out.close();
        return out ? std::string() : "cannot write '" + path + "'";
    }
    // Drawn by Graphviz: the DOT text on its standard input.
    std::string quoted = "'";
    // Shell single-quoting: each quote becomes '\'' so the path reaches dot as one argument; a'b
    // is written 'a'\''b'.
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE* pipe = ::popen(("dot -Tsvg -o " + quoted).c_str(), "w");
    if (!pipe) return "cannot start Graphviz's dot program";
    std::fwrite(text.data(), 1, text.size(), pipe);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // Status 127 is what the shell returns when it cannot find the command.
        return WIFEXITED(status) && WEXITSTATUS(status) == 127
                   ? "Graphviz's dot program is not installed (Debian package graphviz); --graph OUT.dot needs none"
                   : "Graphviz's dot program could not draw '" + path + "'";
    }
    return {};
}

}  // namespace zantera::lint
