// A map of the story for its author: each scenario file a box, its labels
// the nodes, and the ways play goes between them (jumps, calls, flag
// branches, menu picks, item branches, running on into the next label,
// @NXT and @SAV) the edges. Labels nothing reaches and labels where play
// stops for good are marked. Written as Graphviz's DOT, or drawn as SVG by
// Graphviz's dot program.
#pragma once

#include <string>

#include "programs/lint/lint.h"
#include "programs/lint/story_model.h"

namespace zantera::lint {

std::string StoryGraphDot(const StoryModel& story, const LintResult& result);

// Writes the graph to path: DOT when the name ends in ".dot", SVG drawn by
// dot when it ends in ".svg". Returns an error message, empty on success.
std::string WriteStoryGraph(std::shared_ptr<const StorySource> source, const LintResult& result,
                            const std::string& path);

}  // namespace zantera::lint
