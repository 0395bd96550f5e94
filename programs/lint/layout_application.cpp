#include "programs/lint/layout_application.h"

#include <cstdio>

namespace zantera::lint {

namespace {
const char* programName = "zantera-lint";
}  // namespace

std::unique_ptr<QApplication> StartLayout(int& argc, char** argv, const char* program) {
    programName = program;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s: %s\n", programName, qPrintable(message));
    });
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace zantera::lint
