#include "screen/window_icon.h"

#include <QBuffer>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "resources/assets.h"

namespace zantera {

namespace {

QIcon BuiltInIcon() {
    QByteArray bytes = assets::IconPng();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // The format named and nothing guessed: otherwise the reader first asks
    // every image plugin installed whether it knows the bytes.
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

// Watches the window's first exposure. The window is drawn and its pixels
// sent to the display while the exposure is handled; the icon is made in the
// next pass of the event loop, after that.
class FirstExposure : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
            window->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp, [] { SetIconNow(); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void SetIconNow() { QGuiApplication::setWindowIcon(BuiltInIcon()); }

void SetIconAfterFirstPaint(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->isExposed()) {
        SetIconNow();
        return;
    }
    handle->installEventFilter(new FirstExposure(handle));
}

}  // namespace zantera
