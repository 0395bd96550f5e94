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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace zantera
