// zantera-icon-sizes: writes the application icon at the sizes a desktop's
// icon theme looks for, scaled down from the 256 x 256 drawing.
//
//   zantera-icon-sizes ICON_PNG OUT_DIR SIZE...
//
// writes OUT_DIR/SIZExSIZE/zantera.png for each SIZE.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fputs("usage: zantera-icon-sizes ICON_PNG OUT_DIR SIZE...\n", stderr);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "zantera-icon-sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0 || size > icon.width()) {
            std::fprintf(stderr, "zantera-icon-sizes: bad size %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QImage scaled =
            size == icon.width() ? icon : icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!QDir().mkpath(dir) || !scaled.save(dir + QStringLiteral("/zantera.png"), "PNG")) {
            std::fprintf(stderr, "zantera-icon-sizes: cannot write the %dx%d icon in %s\n", size, size, argv[2]);
            return 1;
        }
    }
    return 0;
}
