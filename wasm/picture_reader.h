// Who reads the story's pictures in a program of the browser build, for the
// error that a picture it cannot decode stops the story with: each program
// defines it once (the runner under node, the page's engine).
#pragma once

namespace zantera {

struct PictureReader {
    const char* name;        // this program: "cannot be decoded by <name>"
    const char* nativeName;  // the program that decodes every kind
};

extern const PictureReader kPictureReader;

}  // namespace zantera
