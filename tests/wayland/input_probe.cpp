// A Qt plugin that the Wayland test loads into the real zantera
// (QT_PLUGIN_PATH=<its folder>, QT_QPA_GENERIC_PLUGINS=zanteraprobe:DIR).
//
// A headless compositor has no mouse and no keyboard, so the test plays
// through Qt's own input instead: it writes one command a line into the
// FIFO DIR/commands, and the probe turns it into mouse and key events that
// enter Qt where the platform's input would (QTest's window functions go
// through QWindowSystemInterface), then appends one answer a line to
// DIR/replies:
//
//   platform            -> "platform NAME"   (wayland, xcb, ...)
//   window              -> "window W H"      (the main window's size)
//   click X Y           -> left click at X,Y of the main window
//   menu TEXT           -> click on the menu bar's entry TEXT
//   item TEXT           -> click on the entry TEXT of the open menu
//   key KEYS            -> a key press, e.g. "Return", to the window in front
//   grab FILE           -> the main window as Qt draws it, saved as PNG
//                          (for platforms without a screen to read back)
//
// Every command is answered "ok ..." or "error ...". An input is answered
// when it is queued, and given to Qt from the event loop right after: a
// click may open a modal dialog whose own event loop must then take the
// next command.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGenericPlugin>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSocketNotifier>
#include <QTest>
#include <QWindow>

namespace {

QMainWindow* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
    }
    return nullptr;
}

QAction* ActionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions) {
        if (a->text() == text && a->isVisible()) return a;
    }
    return nullptr;
}

class InputProbe : public QObject {
public:
    explicit InputProbe(const QString& dir) : replies_(dir + QStringLiteral("/replies")) {
        replies_.open(QIODevice::Append | QIODevice::Unbuffered);
        // Read and write, so the FIFO never reports an end while the test
        // has it closed between commands.
        fd_ = ::open(QFile::encodeName(dir + QStringLiteral("/commands")).constData(), O_RDWR | O_NONBLOCK);
        if (fd_ < 0) {
            Reply("error cannot open the command FIFO");
            return;
        }
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &InputProbe::ReadCommands);
    }

    ~InputProbe() override {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    void ReadCommands() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            pending_.append(buffer, static_cast<qsizetype>(n));
        }
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
            pending_.remove(0, end + 1);
            if (!line.isEmpty()) Reply(Handle(line));
        }
    }

    // Runs an input from the event loop, unless its window has gone by then.
    template <typename Input>
    void Later(QWindow* window, Input input) {
        QMetaObject::invokeMethod(
            this,
            [target = QPointer<QWindow>(window), input] {
                if (target) input(target.data());
            },
            Qt::QueuedConnection);
    }

    void Reply(const QString& text) { replies_.write((text + QLatin1Char('\n')).toUtf8()); }

    QString Handle(const QString& line) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString command = line.left(space);
        const QString argument = space < 0 ? QString() : line.mid(space + 1);
        if (command == QLatin1String("platform")) return QStringLiteral("platform ") + QGuiApplication::platformName();

        QMainWindow* main = MainWindow();
        if (!main || !main->windowHandle()) return QStringLiteral("error no main window");
        QWindow* window = main->windowHandle();
        if (command == QLatin1String("window")) {
            return QStringLiteral("window %1 %2").arg(window->width()).arg(window->height());
        }
        if (command == QLatin1String("grab")) {
            if (!main->grab().save(argument, "PNG")) return QStringLiteral("error cannot write ") + argument;
            return QStringLiteral("ok ") + line;
        }
        if (command == QLatin1String("click")) {
            const QStringList xy = argument.split(QLatin1Char(' '));
            if (xy.size() != 2) return QStringLiteral("error click needs X Y");
            const QPoint at(xy[0].toInt(), xy[1].toInt());
            Later(window, [at](QWindow* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); });
            return QStringLiteral("ok ") + line;
        }
        if (command == QLatin1String("menu")) {
            QAction* action = ActionNamed(main->menuBar()->actions(), argument);
            if (!action) return QStringLiteral("error no menu ") + argument;
            const QPoint at = main->menuBar()->mapTo(main, main->menuBar()->actionGeometry(action).center());
            Later(window, [at](QWindow* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); });
            return QStringLiteral("ok ") + line;
        }
        if (command == QLatin1String("item")) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->windowHandle()) return QStringLiteral("error no open menu");
            QAction* action = ActionNamed(menu->actions(), argument);
            if (!action) return QStringLiteral("error no menu entry ") + argument;
            const QPoint at = menu->actionGeometry(action).center();
            Later(menu->windowHandle(), [at](QWindow* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); });
            return QStringLiteral("ok ") + line;
        }
        if (command == QLatin1String("key")) {
            const QKeySequence keys(argument);
            if (keys.isEmpty()) return QStringLiteral("error no key ") + argument;
            QWidget* front = QApplication::activePopupWidget();
            if (!front) front = QApplication::activeModalWidget();
            // The game's own boxes block the window's input themselves and
            // are not modal to the toolkit: the box that is open is in front.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!front && top != main && top->isVisible() && qobject_cast<QDialog*>(top)) front = top;
            }
            if (!front) front = main;
            if (!front->windowHandle()) return QStringLiteral("error the window in front has no handle");
            const QKeyCombination key = keys[0];
            Later(front->windowHandle(), [key](QWindow* w) { QTest::keyClick(w, key.key(), key.keyboardModifiers()); });
            return QStringLiteral("ok ") + line;
        }
        return QStringLiteral("error unknown command ") + command;
    }

    QFile replies_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray pending_;
};

}  // namespace

class InputProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "input_probe.json")

public:
    QObject* create(const QString& key, const QString& parameters) override {
        if (key.compare(QLatin1String("zanteraprobe"), Qt::CaseInsensitive) != 0) return nullptr;
        return new InputProbe(parameters);
    }
};

#include "input_probe.moc"
