// zantera-build's work: a story written in UTF-8 made into the files the
// engine reads. Scenario files become code page 932 with CR LF line ends
// (programs/lint/source_text.h), pictures and sounds are copied as they are,
// and nothing else goes along: no progress file, no snapshot slots, no
// editor's backups or hidden files.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zantera::build {

// What the build makes of one file of the source folder.
enum class Part { Scenario, Media, Left };

struct BuildProblem {
    std::string file;        // relative to the source folder
    std::size_t line = 0;    // from 1; 0 for the file as a whole
    std::size_t column = 0;  // in characters, from 1
    std::string message;
};

struct StoryBuild {
    // Relative name ('/' between folders) -> the bytes to write.
    std::map<std::string, std::string> files;
    std::vector<std::string> left;  // files not taken, and why
    std::vector<BuildProblem> problems;
};

// Which part a file is, by its name (relative, '/' between folders).
Part PartOf(const std::string& relative);

// Reads the source folder whole. Files are read with the game's size
// limits for their kinds.
StoryBuild BuildStory(const std::string& sourceDir);

}  // namespace zantera::build
