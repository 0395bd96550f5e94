// The parts a portrait is composed of, shared by the files that draw them.
// Coordinates are portrait pixels (160 x 170), x to the right, y down.
#pragma once

#include "portrait_art.h"
#include "rng.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <numbers>

namespace zantera::art::parts {

constexpr double kPi = std::numbers::pi;

// Where the parts of one face lie, in portrait pixels.
struct Face {
    double cx = kPortraitWidth / 2.0;
    double W = 38;     // half the width of the head
    double topY = 32;  // top of the skull
    double eyeY = 84;  // the eye line
    double chinY = 124;
    double eyeDX = 17;  // eye centre to the face's centre line
    double eyeW = 9.5;  // half the width of one eye
    double eyeH = 7;    // half its height
    double browY = 70;
    double noseY = 98;
    double mouthY = 110;
    double neckW = 13;
    double shoulderY = 146;
    double shoulderW = 66;
    double volume = 6;  // how far the hair stands off the skull

    double WidestY() const { return eyeY - 4; }
};

Face Measure(const Character& who);

// ---- drawing helpers
QColor Ink(const QColor& c);  // the outline colour of a fill
QColor WithAlpha(QColor c, int alpha);
QPen Line(const QColor& c, double width);
QPainterPath Rect(double left, double top, double right, double bottom);
QPainterPath Ellipse(QPointF centre, double rx, double ry);
QPainterPath Mirror(const QPainterPath& path, double cx);
// An invalid outline colour draws no outline.
void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush, const QColor& outline, double width = 1.4);
QBrush Vertical(const QColor& top, const QColor& bottom, double y0, double y1);
void PaintStar(QPainter& p, QPointF c, double r, const QColor& colour);
void PaintBow(QPainter& p, QPointF c, double size, double angle, const QColor& colour);

// ---- body (portrait_parts.cpp)
// extraW widens the head, extraChin lengthens the chin (for beards).
QPainterPath HeadPath(const Face& f, double jaw, double extraW = 0, double extraChin = 0);
QPainterPath NeckPath(const Face& f);
QPainterPath BodyPath(const Face& f);

// ---- hair (portrait_hair.cpp)
QPainterPath HairCap(const Face& f, double v);
QPainterPath BackHair(const Face& f, const Character& who);
QPainterPath FrontHair(const Face& f, const Character& who, Rng& rng);
QPainterPath TwinTails(const Face& f);
void PaintHair(QPainter& p, const QPainterPath& hair, const QColor& colour, const Face& f, Rng& rng, bool shine,
               int alpha = 255);

// ---- face (portrait_face.cpp)
void PaintEars(QPainter& p, const Face& f, const Character& who);
// s: -1 for the eye on the viewer's left, 1 for the other.
void PaintEye(QPainter& p, const Face& f, const Character& who, int s, Rng& rng);
void PaintBrows(QPainter& p, const Face& f, const Character& who);
void PaintNose(QPainter& p, const Face& f, const Character& who);
void PaintMouth(QPainter& p, const Face& f, const Character& who);
void PaintMarks(QPainter& p, const Face& f, const Character& who, Rng& rng);
void PaintBeard(QPainter& p, const Face& f, const Character& who, Rng& rng);
void PaintEyewear(QPainter& p, const Face& f, const Character& who);

// ---- hats (portrait_hats.cpp)
QPainterPath HoodOuter(const Face& f);
QPainterPath HoodOpening(const Face& f);
void PaintHat(QPainter& p, const Face& f, const Character& who, Rng& rng);

// ---- clothes (portrait_clothes.cpp)
void PaintClothes(QPainter& p, const Face& f, const Character& who);

}  // namespace zantera::art::parts
