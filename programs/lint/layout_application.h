// The application object the window's layout needs, for the programs that
// lint (zantera-lint, zantera-lsp): Qt's offscreen platform, so no display is
// needed and the answer does not depend on which one the author has.
#pragma once

#include <memory>

#if ZANTERA_LINT_LAYOUT
#include <QApplication>
#endif

namespace zantera::lint {

#if ZANTERA_LINT_LAYOUT
// Qt's own chatter (a missing runtime folder and the like) is not the
// author's business; its errors still go to standard error, under `program`.
std::unique_ptr<QApplication> StartLayout(int& argc, char** argv, const char* program);
#endif

}  // namespace zantera::lint
