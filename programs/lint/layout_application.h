// The application object the window's layout needs, for the programs that
// lint (zantera-lint, zantera-lsp, zantera-build): Qt's offscreen platform,
// so no display is needed and the answer does not depend on which one the
// author has. Started only when a check first lays text out: a story with
// nothing to lay out is checked without Qt's start-up and its memory.
#pragma once

#include <memory>

#if ZANTERA_LINT_LAYOUT
#include <QApplication>
#endif

namespace zantera::lint {

#if ZANTERA_LINT_LAYOUT
// Ends the application, if one was started, when it goes: kept by main, so
// the application outlives every layout made while it ran.
class LayoutApplication {
public:
    LayoutApplication() = default;
    LayoutApplication(const LayoutApplication&) = delete;
    LayoutApplication& operator=(const LayoutApplication&) = delete;
    ~LayoutApplication();
};

// Notes the command line and the program's name for the application that
// NeedLayout starts. Qt's own chatter (a missing runtime folder and the
// like) is not the author's business; its errors still go to standard
// error, under `program`.
std::unique_ptr<LayoutApplication> StartLayout(int& argc, char** argv, const char* program);
// Starts the application unless one is running; before any layout is made.
void NeedLayout();
#endif

}  // namespace zantera::lint
