/*
 * Keeps the single QApplication the layout checks share: NeedLayout starts it at most once on Qt's
 * offscreen platform with the command line StartLayout noted, and the LayoutApplication main holds
 * resets it.
 */
#include "programs/lint/layout_application.h"

#include <cstdio>

namespace zantera::lint {

namespace {

const char* programName = "zantera-lint";
// The command line QApplication is given; it must outlive the application.
int noArguments = 1;
char defaultName[] = "zantera-lint";
char* defaultArguments[] = {defaultName, nullptr};
int* argumentCount = &noArguments;
char** arguments = defaultArguments;

std::unique_ptr<QApplication>& Started() {
    static std::unique_ptr<QApplication> application;
    return application;
}

}  // namespace

LayoutApplication::~LayoutApplication() { Started().reset(); }

std::unique_ptr<LayoutApplication> StartLayout(int& argc, char** argv, const char* program) {
    // argc and argv are held by pointer: QApplication keeps a reference to argc, so main's must
    // outlive it.
    programName = program;
    argumentCount = &argc;
    arguments = argv;
    return std::make_unique<LayoutApplication>();
}

void NeedLayout() {
    if (QCoreApplication::instance()) return;
    // Set before the application is built, which is when Qt picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s: %s\n", programName, qPrintable(message));
    });
    Started() = std::make_unique<QApplication>(*argumentCount, arguments);
}

}  // namespace zantera::lint
