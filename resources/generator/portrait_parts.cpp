// Proportions of a face, drawing helpers and the shapes of head, neck and body.
#include "portrait_parts.h"

#include <QLinearGradient>
#include <QTransform>

namespace zantera::art::parts {

// Starts from a fixed set of proportions per age, then scales only W by faceWidth, leaving eye
// spacing unchanged. For feminine characters it enlarges the eyes and narrows the neck and
// shoulders. An age outside the four cases keeps the struct defaults. browY and noseY are derived
// last so they follow the adjusted eye. Example, an adult that is neither feminine nor
// narrow-eyed: browY = 83 - 5.2 - 7 = 70.8 and noseY = 83 + 28 × 0.58 = 99.24.
Face Measure(const Character& who) {
    Face f;
    switch (who.age) {
    case Age::Child:
        f.W = 40;
        f.topY = 44;
        f.eyeY = 95;
        f.chinY = 127;
        f.eyeDX = 16.5;
        f.eyeW = 9.5;
        f.eyeH = 8.5;
        f.mouthY = 115;
        f.neckW = 10;
        f.shoulderY = 153;
        f.shoulderW = 54;
        break;
    case Age::Young:
        f.W = 37;
        f.topY = 34;
        f.eyeY = 85;
        f.chinY = 125;
        f.eyeDX = 16;
        f.eyeW = 9;
        f.eyeH = 6.5;
        f.mouthY = 111;
        f.neckW = 12.5;
        f.shoulderY = 147;
        f.shoulderW = 64;
        break;
    case Age::Adult:
        f.W = 38;
        f.topY = 32;
        f.eyeY = 83;
        f.chinY = 127;
        f.eyeDX = 16.5;
        f.eyeW = 8.5;
        f.eyeH = 5.2;
        f.mouthY = 111;
        f.neckW = 14.5;
        f.shoulderY = 146;
        f.shoulderW = 70;
        break;
    case Age::Elder:
        f.W = 38;
        f.topY = 33;
        f.eyeY = 85;
        f.chinY = 128;
        f.eyeDX = 16.5;
        f.eyeW = 8;
        f.eyeH = 4.6;
        f.mouthY = 113;
        f.neckW = 14;
        f.shoulderY = 148;
        f.shoulderW = 68;
        break;
    }
    f.W *= who.faceWidth;
    if (who.feminine) {
        f.eyeH += 0.8;
        f.eyeW += 0.5;
        f.neckW -= 2;
        f.shoulderW -= 6;
    }
    // Narrowing comes after the feminine adjustment: a feminine adult's eyeH becomes (5.2 + 0.8) ×
    // 0.6 = 3.6.
    if (who.eyes == EyeShape::Narrow) f.eyeH *= 0.6;
    f.browY = f.eyeY - f.eyeH - 7;
    f.noseY = f.eyeY + (f.mouthY - f.eyeY) * 0.58;
    return f;
}

// QColor::darker(230) divides the colour's value by 2.3.
QColor Ink(const QColor& c) { return c.darker(230); }

QColor WithAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

QPen Line(const QColor& c, double width) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QPainterPath Rect(double left, double top, double right, double bottom) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    return path;
}

QPainterPath Ellipse(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// Translating, flipping and translating back maps each x to 2·cx - x, mirroring about the vertical
// line at cx.
QPainterPath Mirror(const QPainterPath& path, double cx) {
    QTransform t;
    t.translate(cx, 0);
    t.scale(-1, 1);
    t.translate(-cx, 0);
    return t.map(path);
}

// The brush and pen stay set on the painter afterward, so callers that draw lines next set their
// own pen first.
void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush, const QColor& outline, double width) {
    p.setBrush(brush);
    p.setPen(outline.isValid() ? Line(outline, width) : QPen(Qt::NoPen));
    p.drawPath(path);
}

QBrush Vertical(const QColor& top, const QColor& bottom, double y0, double y1) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return QBrush(g);
}

void PaintStar(QPainter& p, QPointF c, double r, const QColor& colour) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices, 36 degrees apart, start straight up and alternate between radius r and
        // 0.45 r, giving a five-pointed star.
        const double a = -kPi / 2 + i * kPi / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        const QPointF pt = c + QPointF(rr * std::cos(a), rr * std::sin(a));
        if (i == 0) star.moveTo(pt);
        else star.lineTo(pt);
    }
    star.closeSubpath();
    Fill(p, star, colour, QColor());
}

// Drawn in a translated, rotated and scaled frame. Outline widths are divided by size so they stay
// the same on screen after scaling. One loop is built and mirrored about x = 0, and the knot is
// filled last, over the loops and tails.
void PaintBow(QPainter& p, QPointF c, double size, double angle, const QColor& colour) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.scale(size, size);
    QPainterPath loop;
    loop.moveTo(0, 0);
    loop.cubicTo(-6, -10, -16, -10, -15, -1);
    loop.cubicTo(-15, 7, -6, 6, 0, 0);
    const QPainterPath loops = loop.united(Mirror(loop, 0));
    QPainterPath tails;
    tails.moveTo(-1, 1);
    tails.lineTo(-7, 13);
    tails.lineTo(-3, 12);
    tails.lineTo(0, 2);
    tails.lineTo(3, 12);
    tails.lineTo(7, 13);
    tails.lineTo(1, 1);
    tails.closeSubpath();
    Fill(p, tails, colour.darker(115), Ink(colour), 1.0 / size);
    Fill(p, loops, Vertical(colour.lighter(120), colour.darker(110), -9, 7), Ink(colour), 1.2 / size);
    Fill(p, Ellipse(QPointF(0, 0), 3, 3.2), colour, Ink(colour), 1.0 / size);
    p.restore();
}

QPainterPath HeadPath(const Face& f, double jaw, double extraW, double extraChin) {
    const double w = f.W + extraW;
    const double chin = f.chinY + extraChin;
    const double cy = f.WidestY();
    // jaw sets how far the lower curve holds out toward the chin: jaw 0 puts the chin control at
    // 0.3 w, jaw 1 at 0.8 w, giving a squarer jaw.
    const double jawX = w * (0.3 + 0.5 * jaw);
    QPainterPath path;
    path.moveTo(f.cx, chin);
    path.cubicTo(f.cx + jawX, chin, f.cx + w, chin - (chin - cy) * (0.35 + 0.2 * jaw), f.cx + w, cy);
    // The arc's box is centred on the widest line, so its 0 and 180 degree ends land on the two
    // side points at WidestY, and it sweeps over the skull. extraW also raises the top by the same
    // amount.
    path.arcTo(QRectF(f.cx - w, f.topY - extraW, 2 * w, 2 * (cy - f.topY + extraW)), 0, 180);
    path.cubicTo(f.cx - w, chin - (chin - cy) * (0.35 + 0.2 * jaw), f.cx - jawX, chin, f.cx, chin);
    path.closeSubpath();
    return path;
}

QPainterPath NeckPath(const Face& f) {
    QPainterPath path;
    // The neck starts 24 px above the chin, overlapping the head, and its lower edge bows toward
    // shoulderY + 14.
    path.moveTo(f.cx - f.neckW, f.chinY - 24);
    path.lineTo(f.cx - f.neckW - 1, f.shoulderY);
    path.quadTo(f.cx, f.shoulderY + 14, f.cx + f.neckW + 1, f.shoulderY);
    path.lineTo(f.cx + f.neckW, f.chinY - 24);
    path.closeSubpath();
    return path;
}

QPainterPath BodyPath(const Face& f) {
    const double cx = f.cx;
    const double sy = f.shoulderY;
    const double sw = f.shoulderW;
    QPainterPath path;
    // The body reaches 2 px below the portrait's bottom edge, so no gap shows along that edge.
    path.moveTo(cx - sw - 12, kPortraitHeight + 2);
    path.lineTo(cx - sw - 5, sy + 24);
    path.cubicTo(cx - sw - 1, sy + 4, cx - sw + 18, sy - 5, cx - f.neckW - 8, sy - 9);
    path.lineTo(cx + f.neckW + 8, sy - 9);
    path.cubicTo(cx + sw - 18, sy - 5, cx + sw + 1, sy + 4, cx + sw + 5, sy + 24);
    path.lineTo(cx + sw + 12, kPortraitHeight + 2);
    path.closeSubpath();
    return path;
}

}  // namespace zantera::art::parts
