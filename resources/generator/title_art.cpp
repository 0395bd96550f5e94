/*
 * Paints the title picture and the application icon with QPainter, layer by layer from back to
 * front: gradient sky, random stars, moon, sine-wave ridges with mist, the hill and tower, and the
 * foreground with grass and a traveller. The title picture then adds the name and subtitle, and
 * the icon one large letter. Each image makes its own Rng with a fixed seed, and the helpers take
 * draws from it in call order. Adding, removing or reordering any call that uses rng changes every
 * random shape after it. Figures are stood on the terrain with GroundTop, and the icon reuses the
 * same helpers in a 256-unit space clipped to a rounded frame.
 */
#include "title_art.h"

#include "rng.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace zantera::art {
namespace {

constexpr int kWidth = 632;
constexpr int kHeight = 426;
const QString kGameName = QString::fromUtf8("ザンテラ");

// The gradient runs from the top of r to the horizon, and below the horizon QGradient's default
// pad spread repeats the last colour.
void PaintSky(QPainter& p, const QRectF& r, double horizon) {
    QLinearGradient sky(0, r.top(), 0, horizon);
    sky.setColorAt(0.0, QColor(8, 10, 38));
    sky.setColorAt(0.45, QColor(38, 28, 92));
    sky.setColorAt(0.75, QColor(120, 58, 120));
    sky.setColorAt(0.92, QColor(224, 112, 98));
    sky.setColorAt(1.0, QColor(255, 178, 110));
    p.fillRect(r, sky);
}

// Each star takes four draws: x, t, size and an alpha factor. y = t² of the way down packs stars
// toward the top; t = 0.5 lands a quarter of the way down.
void PaintStars(QPainter& p, Rng& rng, const QRectF& area, int count) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(area.left(), area.right());
        // More stars high up, where the sky is darkest.
        const double t = rng.Uniform();
        const double y = area.top() + area.height() * t * t;
        const double size = rng.Range(0.5, 1.5);
        // Brightness falls with depth: near the top alpha runs 127 to 255, at the bottom about 25
        // to 51.
        const int alpha = static_cast<int>(255 * (1.0 - t * 0.8) * rng.Range(0.5, 1.0));
        p.setBrush(QColor(255, 250, 230, alpha));
        p.drawEllipse(QPointF(x, y), size, size);
        // t < 0.5 limits sparkles to the top quarter of the area.
        if (size > 1.35 && t < 0.5) {  // a few sparkle
            p.setPen(QPen(QColor(255, 250, 230, alpha / 2), 0.8));
            p.drawLine(QPointF(x - 5, y), QPointF(x + 5, y));
            p.drawLine(QPointF(x, y - 5), QPointF(x, y + 5));
            p.setPen(Qt::NoPen);
        }
    }
}

void PaintMoon(QPainter& p, QPointF centre, double radius) {
    // The glow covers 3.2 times the moon's radius and fades to fully transparent at its edge. The
    // face's gradient is centred up and to the left, so the lower right is darker.
    QRadialGradient glow(centre, radius * 3.2);
    glow.setColorAt(0.0, QColor(255, 240, 200, 110));
    glow.setColorAt(0.35, QColor(255, 220, 180, 40));
    glow.setColorAt(1.0, QColor(255, 220, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 3.2, radius * 3.2);
    QRadialGradient face(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    face.setColorAt(0.0, QColor(255, 252, 236));
    face.setColorAt(1.0, QColor(240, 214, 170));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    // Soft grey seas on the moon's face.
    p.setBrush(QColor(200, 176, 150, 70));
    p.drawEllipse(centre + QPointF(-radius * 0.35, -radius * 0.15), radius * 0.28, radius * 0.22);
    p.drawEllipse(centre + QPointF(radius * 0.2, radius * 0.3), radius * 0.35, radius * 0.25);
    p.drawEllipse(centre + QPointF(radius * 0.35, -radius * 0.35), radius * 0.15, radius * 0.13);
}

// A ridge line: a sum of a few sines with random phases.
QPainterPath Ridge(Rng& rng, double left, double right, double base, double amplitude, double bottom) {
    // The four phases take four draws before any point is placed.
    double phase[4];
    for (double& ph : phase) ph = rng.Range(0, 2 * std::numbers::pi);
    QPainterPath path;
    path.moveTo(left, bottom);
    // The ridge is sampled every 4 px up to right + 4. The sine weights add up to 1.0, so y stays
    // within amplitude of base, and the path is closed down to bottom.
    for (double x = left; x <= right + 4; x += 4) {
        const double y =
            base + amplitude * (0.55 * std::sin(x * 0.008 + phase[0]) + 0.25 * std::sin(x * 0.021 + phase[1]) +
                                0.13 * std::sin(x * 0.047 + phase[2]) + 0.07 * std::sin(x * 0.11 + phase[3]));
        path.lineTo(x, y);
    }
    path.lineTo(right + 4, bottom);
    path.closeSubpath();
    return path;
}

void PaintMist(QPainter& p, double y, double height, int alpha, double width) {
    // The mist is a band 2·height tall centred on y, transparent at both edges and strongest in
    // the middle.
    QLinearGradient mist(0, y - height, 0, y + height);
    mist.setColorAt(0.0, QColor(255, 200, 200, 0));
    mist.setColorAt(0.5, QColor(255, 205, 210, alpha));
    mist.setColorAt(1.0, QColor(255, 200, 200, 0));
    p.fillRect(QRectF(0, y - height, width, 2 * height), mist);
}

// The old tower on its hill, with a few lit windows.
void PaintTower(QPainter& p, QPointF foot, double scale, const QColor& shade) {
    p.save();
    // Drawn in local coordinates with the foot at the origin, so negative y is up and scale sizes
    // the whole tower.
    p.translate(foot);
    p.scale(scale, scale);
    QPainterPath tower;
    tower.moveTo(-16, 0);
    tower.lineTo(-13, -92);
    tower.lineTo(-17, -92);
    tower.lineTo(-17, -104);
    // Four merlons, 5 wide with 4-wide gaps, at x = -17, -8, 1 and 10, rising from -104 to -110.
    for (int i = 0; i < 4; ++i) {  // battlements
        const double x = -17 + i * 9;
        tower.lineTo(x, -110);
        tower.lineTo(x + 5, -110);
        tower.lineTo(x + 5, -104);
        tower.lineTo(x + 9, -104);
    }
    tower.lineTo(17, -110);
    tower.lineTo(17, -92);
    tower.lineTo(13, -92);
    tower.lineTo(16, 0);
    tower.closeSubpath();
    // The spire on top.
    QPainterPath spire;
    spire.moveTo(-10, -110);
    spire.lineTo(0, -150);
    spire.lineTo(10, -110);
    spire.closeSubpath();
    // A lower side tower.
    QPainterPath side;
    side.addRect(QRectF(14, -52, 20, 52));
    side.moveTo(12, -52);
    side.lineTo(24, -74);
    side.lineTo(36, -52);
    side.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // Uniting the parts makes one silhouette, so overlaps draw no seams.
    p.drawPath(tower.united(spire).united(side));
    p.setPen(QPen(shade, 1.2));
    p.drawLine(QPointF(0, -150), QPointF(0, -162));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 206, 120));
    p.drawRect(QRectF(-3, -84, 5, 8));
    p.drawRect(QRectF(-4, -52, 5, 8));
    p.drawRect(QRectF(21, -40, 4, 6));
    // A faint halo around the upper window.
    p.setBrush(QColor(255, 206, 120, 60));
    p.drawEllipse(QPointF(-0.5, -80), 9, 9);
    p.restore();
}

// A traveller in a cloak, leaning on a staff.
void PaintTraveller(QPainter& p, QPointF foot, double scale, const QColor& shade) {
    p.save();
    p.translate(foot);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    QPainterPath cloak;
    cloak.moveTo(-13, 0);
    cloak.cubicTo(-12, -20, -10, -36, -7, -44);
    cloak.cubicTo(-9, -50, -6, -58, 0, -59);
    cloak.cubicTo(7, -58, 9, -50, 7, -44);
    cloak.cubicTo(11, -34, 15, -16, 19, 0);
    cloak.closeSubpath();
    p.drawPath(cloak);
    // The cloak's tail in the wind.
    QPainterPath tail;
    tail.moveTo(-9, -38);
    tail.cubicTo(-22, -30, -26, -18, -34, -12);
    tail.cubicTo(-24, -10, -18, -6, -12, -2);
    tail.closeSubpath();
    p.drawPath(tail);
    p.setPen(QPen(shade, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The staff runs from hand height to 1 unit below the foot.
    p.drawLine(QPointF(14, -52), QPointF(20, 1));
    p.restore();
}

// The first row at x, from the top, that lies inside the ground.
double GroundTop(const QPainterPath& ground, double x) {
    // Steps down one row at a time from y = 0. It returns kHeight when the column holds no ground,
    // at the cost of up to kHeight contains() tests.
    double y = 0;
    while (y < kHeight && !ground.contains(QPointF(x, y))) y += 1;
    return y;
}

void PaintGrass(QPainter& p, Rng& rng, const QPainterPath& ground, double left, double right, const QColor& shade) {
    p.setPen(QPen(shade, 1.1, Qt::SolidLine, Qt::RoundCap));
    // The step between blades is random, so each blade takes three draws: its step, height and
    // lean. A column with no ground still takes the step draw.
    for (double x = left; x < right; x += rng.Range(2, 5)) {
        const double y = GroundTop(ground, x);
        if (y >= kHeight) continue;
        const double h = rng.Range(3, 9);
        const double lean = rng.Range(-3, 3);
        // Each blade starts 2 px inside the ground, so no gap shows at its root.
        p.drawLine(QPointF(x, y + 2), QPointF(x + lean, y - h));
    }
}

// The name in large gothic letters: a warm glow, a dark rim, a gold face.
void PaintName(QPainter& p, const QRectF& area, double pixelSize) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixelSize * 0.04);
    QPainterPath text;
    // Built as a path so it can be stroked, filled and clipped in layers. At pixelSize 112 the
    // thickening is 3.92 px, the rim 7.84 px, and the glow strokes 28 down to 5.6 px.
    text.addText(0, 0, font, kGameName);
    // IPAGothic has only one weight: thicken the strokes by stroking them.
    QPainterPathStroker thicken;
    thicken.setWidth(pixelSize * 0.035);
    thicken.setJoinStyle(Qt::RoundJoin);
    // simplified() merges the overlapping glyph and stroke outlines, so the later strokes follow
    // only the outer contour.
    text = text.united(thicken.createStroke(text)).simplified();
    const QRectF box = text.boundingRect();
    text.translate(area.center() - box.center());

    p.setBrush(Qt::NoBrush);
    // Five translucent strokes, widest first, build up a glow that is strongest close to the
    // letters.
    for (int i = 5; i >= 1; --i) {
        p.setPen(QPen(QColor(255, 170, 90, 22), pixelSize * 0.05 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(text);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 8, 24, 170));
    p.drawPath(text.translated(pixelSize * 0.03, pixelSize * 0.045));
    p.setPen(QPen(QColor(48, 16, 20), pixelSize * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);
    const QRectF tb = text.boundingRect();
    QLinearGradient gold(0, tb.top(), 0, tb.bottom());
    gold.setColorAt(0.0, QColor(255, 250, 214));
    gold.setColorAt(0.45, QColor(255, 214, 110));
    gold.setColorAt(0.55, QColor(236, 160, 50));
    gold.setColorAt(1.0, QColor(255, 208, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(text);
    // A thin light edge along the top of each stroke.
    p.save();
    p.setClipPath(text);
    p.setPen(QPen(QColor(255, 255, 240, 150), pixelSize * 0.018));
    p.setBrush(Qt::NoBrush);
    // A copy shifted down inside a clip to the glyphs shows only the upper edge of each stroke.
    p.drawPath(text.translated(0, pixelSize * 0.02));
    p.restore();
}

void PaintSubtitle(QPainter& p, QPointF centre) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(18);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 9);
    const QString word = QStringLiteral("ZANTERA");
    QPainterPath text;
    text.addText(0, 0, font, word);
    text.translate(centre - text.boundingRect().center());
    const QRectF box = text.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 8, 30, 150));
    p.drawPath(text.translated(1.5, 1.5));
    p.setBrush(QColor(255, 236, 210));
    p.drawPath(text);
    p.setPen(QPen(QColor(255, 226, 190, 200), 1.2));
    const double y = box.center().y();
    // Each rule is 54 px long and ends 16 px from the text. The diamonds, 4 px in half-size, sit
    // between rule and text at 10 px from it.
    p.drawLine(QPointF(box.left() - 70, y), QPointF(box.left() - 16, y));
    p.drawLine(QPointF(box.right() + 16, y), QPointF(box.right() + 70, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 226, 190));
    for (double x : {box.left() - 10, box.right() + 10}) {
        QPainterPath diamond;
        diamond.moveTo(x, y - 4);
        diamond.lineTo(x + 4, y);
        diamond.lineTo(x, y + 4);
        diamond.lineTo(x - 4, y);
        diamond.closeSubpath();
        p.drawPath(diamond);
    }
}

}  // namespace

// RGB32 has no alpha, and the sky fills the whole image first. The stars take 960 draws, the two
// ridges four each, and the grass the rest.
QImage PaintTitle() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(0x5A4E5445);

    // The sky's gradient reaches its warmest colour at y = 300, which the ridges and mist cover.
    const double horizon = 300;
    PaintSky(p, QRectF(0, 0, kWidth, kHeight), horizon);
    PaintStars(p, rng, QRectF(0, 0, kWidth, 230), 240);
    PaintMoon(p, QPointF(546, 62), 30);

    // Far mountains, nearer hills, each darker and less hazy than the last.
    const QColor far(120, 70, 130);
    p.setPen(Qt::NoPen);
    p.setBrush(far);
    p.drawPath(Ridge(rng, 0, kWidth, 268, 40, kHeight));
    PaintMist(p, 286, 22, 90, kWidth);
    p.setBrush(QColor(78, 44, 100));
    p.drawPath(Ridge(rng, 0, kWidth, 300, 26, kHeight));
    PaintMist(p, 318, 16, 70, kWidth);

    // The tower's hill on the right, under the moon.
    QPainterPath hill;
    hill.moveTo(330, kHeight);
    hill.cubicTo(420, 360, 500, 300, 560, 288);
    hill.cubicTo(600, 280, 630, 284, 650, 292);
    hill.lineTo(650, kHeight);
    hill.closeSubpath();
    p.setBrush(QColor(48, 28, 72));
    p.drawPath(hill);
    // The foot goes 6 px below the hill's surface at x = 590, so the tower's base sinks into the
    // hill.
    PaintTower(p, QPointF(590, GroundTop(hill, 590) + 6), 0.85, QColor(40, 24, 60));

    // The foreground ridge where the traveller stands, looking at the tower.
    const QColor dark(34, 20, 52);
    QPainterPath ground;
    ground.moveTo(-10, kHeight);
    ground.lineTo(-10, 350);
    ground.cubicTo(80, 338, 170, 346, 260, 366);
    ground.cubicTo(350, 386, 470, 396, 650, 392);
    ground.lineTo(650, kHeight);
    ground.closeSubpath();
    p.setBrush(dark);
    p.drawPath(ground);
    PaintGrass(p, rng, ground, 0, kWidth, dark);
    // Stands the traveller 3 px into the foreground ridge at x = 118.
    PaintTraveller(p, QPointF(118, GroundTop(ground, 118) + 3), 1.0, QColor(22, 12, 34));

    // The name is centred in the band from y = 96 to 226, and the subtitle 20 px below it.
    PaintName(p, QRectF(0, 96, kWidth, 130), 112);
    PaintSubtitle(p, QPointF(kWidth / 2.0, 246));
    return image;
}

QImage PaintIcon(int size) {
    // The image starts transparent, so everything outside the rounded frame stays clear.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All drawing uses 256-unit coordinates, so a size of 64 scales everything by 0.25.
    p.scale(size / 256.0, size / 256.0);
    Rng rng(0x1C0);

    QPainterPath frame;
    frame.addRoundedRect(QRectF(4, 4, 248, 248), 44, 44);
    p.setClipPath(frame);
    PaintSky(p, QRectF(0, 0, 256, 256), 200);
    PaintStars(p, rng, QRectF(0, 0, 256, 120), 40);
    PaintMoon(p, QPointF(190, 62), 26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(78, 44, 100));
    p.drawPath(Ridge(rng, 0, 256, 196, 14, 256));
    QPainterPath hill;
    hill.moveTo(0, 256);
    hill.lineTo(0, 214);
    hill.cubicTo(60, 196, 150, 200, 256, 228);
    hill.lineTo(256, 256);
    hill.closeSubpath();
    p.setBrush(QColor(34, 20, 52));
    p.drawPath(hill);
    PaintTower(p, QPointF(66, 212), 1.05, QColor(34, 20, 52));

    // The first letter of the name, large, over the right-hand sky.
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(150);
    QPainterPath letter;
    letter.addText(0, 0, font, kGameName.left(1));
    QPainterPathStroker thicken;
    thicken.setWidth(6);
    thicken.setJoinStyle(Qt::RoundJoin);
    letter = letter.united(thicken.createStroke(letter)).simplified();
    // Centres the letter on (160, 150), right of the tower.
    letter.translate(QPointF(160, 150) - letter.boundingRect().center());
    p.setPen(QPen(QColor(48, 16, 20), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letter);
    const QRectF lb = letter.boundingRect();
    QLinearGradient gold(0, lb.top(), 0, lb.bottom());
    gold.setColorAt(0.0, QColor(255, 250, 214));
    gold.setColorAt(0.5, QColor(255, 200, 90));
    gold.setColorAt(1.0, QColor(236, 150, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(letter);

    // The border is stroked with clipping off, so its full 5-unit pen shows. With the frame inset
    // by 4, the 2.5-unit outer half still fits inside the image.
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 214, 140), 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    return image;
}

}  // namespace zantera::art
