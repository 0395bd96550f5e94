// A picture element of the game screen (Image1, Image2, Image3).
//
// The picture is drawn unscaled with its top-left corner at the element's
// top-left and cut off at the element's edges. Where it ends, or while the
// element holds no picture, nothing is drawn and what lies below (in the end
// the window's black) shows through.
#pragma once

#include <QImage>
#include <QWidget>

namespace zantera {

class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent = nullptr);

    // A null image empties the element.
    void SetImage(const QImage& image);
    const QImage& Image() const { return image_; }
    // Drawn larger than its size (full screen, --scale, a high-density
    // screen), the picture is smoothed, or each of its pixels is drawn as
    // a sharp block (the default). At its own size it is the same either way.
    void SetSmooth(bool on);
    bool Smooth() const { return smooth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    bool smooth_ = false;
};

}  // namespace zantera
