/*
 * Paints one character's portrait by stacking parts from back to front on an opaque 160 x 170
 * image: backdrop, hood, back hair, neck, clothes, ears, head, fringe shadow, face features, front
 * hair, eyewear and hat. Measure turns the Character into the Face geometry that every part reads.
 * One Rng seeded from who.seed is passed to several painters in a fixed order, so moving a call
 * changes the random details of later parts. PaintPortraitStrip paints the whole Cast() into one
 * image, four portraits to a row.
 */
#include "portrait_art.h"

#include "portrait_parts.h"

#include <QRadialGradient>
#include <cmath>

namespace zantera::art {
namespace {

using namespace parts;

// Fills the whole frame from back1 and back2 in the pattern chosen by who.backdrop, then darkens
// the edges. NoPen keeps the dots and wedges free of outlines.
void PaintBackdrop(QPainter& p, const Character& who) {
    const QRectF all(0, 0, kPortraitWidth, kPortraitHeight);
    p.setPen(Qt::NoPen);
    switch (who.backdrop) {
    case Backdrop::Gradient: p.fillRect(all, Vertical(who.back1, who.back2, 0, kPortraitHeight)); break;
    case Backdrop::Glow: {
        QRadialGradient g(QPointF(80, 70), 120);
        g.setColorAt(0, who.back1);
        g.setColorAt(1, who.back2);
        p.fillRect(all, g);
        break;
    }
    case Backdrop::Stripes:
        p.fillRect(all, who.back1);
        p.save();
        // The stripes are laid in a frame turned -30 degrees about (80, 85). There are 25 bars, 18
        // px apart and 8 px wide, and each runs 400 px tall, so they still cross the whole frame
        // after the turn.
        p.translate(80, 85);
        p.rotate(-30);
        for (int i = -12; i <= 12; ++i) p.fillRect(QRectF(i * 18.0, -200, 8, 400), who.back2);
        p.restore();
        break;
    case Backdrop::Dots:
        p.fillRect(all, Vertical(who.back1, who.back1.darker(115), 0, kPortraitHeight));
        p.setBrush(who.back2);
        // 11 rows of 10 dots, with every odd row shifted 9 px to stagger them. For example, row 1,
        // column 0 sits at (9, 17).
        for (int row = 0; row < 11; ++row)
            for (int col = 0; col < 10; ++col)
                p.drawEllipse(QPointF(col * 18.0 + (row % 2) * 9.0, row * 17.0), 3.2, 3.2);
        break;
    case Backdrop::Rays:
        p.fillRect(all, who.back1);
        p.setBrush(who.back2);
        // The circle round (80, 75) is cut into 18 sectors of 20 degrees. Only the even ones are
        // painted back2, which gives 9 wedges between strips of back1. A radius of 300 reaches
        // past every corner.
        for (int i = 0; i < 18; i += 2) {
            QPainterPath wedge;
            wedge.moveTo(80, 75);
            const double a0 = i * 2 * kPi / 18;
            const double a1 = (i + 1) * 2 * kPi / 18;
            wedge.lineTo(80 + 300 * std::cos(a0), 75 + 300 * std::sin(a0));
            wedge.lineTo(80 + 300 * std::cos(a1), 75 + 300 * std::sin(a1));
            wedge.closeSubpath();
            p.drawPath(wedge);
        }
        break;
    case Backdrop::Checks:
        // 8 x 9 squares of 20 px cover 160 x 180, which is enough for the 170-pixel height. A
        // square gets back2 when row + col is even.
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 8; ++col)
                p.fillRect(QRectF(col * 20.0, row * 20.0, 20, 20), (row + col) % 2 ? who.back1 : who.back2);
        break;
    }
    // Darken the corners a little so the face stands out.
    QRadialGradient vignette(QPointF(80, 80), 118);
    // Clear out to 55% of the 118 px radius, about 65 px from the centre, then darkening to alpha
    // 80 at the rim. Corners beyond the rim keep the last stop.
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 80));
    p.fillRect(all, vignette);
}

}  // namespace

QImage PaintPortrait(const Character& who) {
    QImage image(kPortraitWidth, kPortraitHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(who.seed);
    Face f = Measure(who);
    // Overrides the measured volume before any part reads f, so the hair and the hat built from f
    // both see the same value.
    if (who.hairFront == HairFront::Spiky || who.hairBack == HairBack::Afro) f.volume = 8;

    PaintBackdrop(p, who);
    // The hood is painted first, behind the hair and face. It is joined to the body outline from
    // 20 px above the shoulders down.
    if (who.hat == Hat::Hood) {
        const QPainterPath hood =
            HoodOuter(f).united(BodyPath(f).intersected(Rect(0, f.shoulderY - 20, kPortraitWidth, kPortraitHeight)));
        Fill(p, hood, who.hatColour.darker(160), Ink(who.hatColour));
    }
    // Under a helmet, neither back hair nor front hair is painted; the front path at 190 is left
    // empty.
    const bool hairUnderHat = who.hat == Hat::Helmet;
    if (!hairUnderHat) PaintHair(p, BackHair(f, who), who.hair.darker(125), f, rng, false);
    if (who.clothes == Clothes::Hoodie)
        Fill(p, Ellipse(QPointF(f.cx, f.shoulderY - 12), f.neckW + 20, 14), who.cloth1.darker(125), Ink(who.cloth1));

    // Neck, with the chin's shadow on it.
    const QPainterPath neck = NeckPath(f);
    Fill(p, neck, who.skin.darker(104), Ink(who.skin), 1.2);
    p.save();
    // The head outline shifted down 7 px and clipped to the neck darkens only the part of the neck
    // just under the chin. The restore removes the clip before the clothes are painted.
    p.setClipPath(neck);
    Fill(p, HeadPath(f, who.jaw).translated(0, 7), who.skin.darker(125), QColor());
    p.restore();
    // Clothes come after the neck so their collars cover its lower end, but before the head so the
    // chin overlaps them.
    PaintClothes(p, f, who);

    // Also decides the earrings at 211, so earrings never hang from ears that are not drawn.
    const bool earsHidden = who.hat == Hat::Hood || who.hat == Hat::Helmet || who.hairBack == HairBack::Long ||
                            who.hairBack == HairBack::Wavy || who.hairBack == HairBack::Bob ||
                            who.hairBack == HairBack::Afro;
    if (!earsHidden) PaintEars(p, f, who);

    const QPainterPath head = HeadPath(f, who.jaw);
    // Light comes from above and left of the face centre. The 1.9 x W radius keeps the far cheek
    // only slightly darker.
    QRadialGradient skin(QPointF(f.cx - f.W * 0.3, f.eyeY - 18), f.W * 1.9);
    skin.setColorAt(0, who.skin.lighter(107));
    skin.setColorAt(1, who.skin.darker(110));
    Fill(p, head, skin, Ink(who.skin), 1.5);

    const QPainterPath front = hairUnderHat ? QPainterPath() : FrontHair(f, who, rng);
    // The fringe casts a soft shadow on the forehead.
    p.save();
    p.setClipPath(head);
    // A copy of the fringe offset by (1, 3.5), clipped to the head and translucent, gives the
    // shadow. The real fringe is painted later at 204, over the eyes and brows' surroundings.
    Fill(p, front.translated(1, 3.5), WithAlpha(who.skin.darker(125), 150), QColor());
    if (who.hairFront == HairFront::Mohawk)  // the shaved sides
        Fill(p, HairCap(f, 0).intersected(Rect(0, 0, kPortraitWidth, f.eyeY - 14)), WithAlpha(who.hair, 70), QColor());
    p.restore();

    PaintMarks(p, f, who, rng);
    // Eyes are painted left (-1) then right (1), each drawing from rng in that order.
    for (int s : {-1, 1}) PaintEye(p, f, who, s, rng);
    PaintNose(p, f, who);
    PaintMouth(p, f, who);
    PaintBeard(p, f, who, rng);
    PaintHair(p, front, who.hair, f, rng, true, who.hairFront == HairFront::Buzz ? 210 : 255);
    if (who.hairBack == HairBack::TwinTails) {
        PaintHair(p, TwinTails(f), who.hair, f, rng, false);
        // The twin tails' ties take hatColour, so a character with twin tails needs a valid
        // hatColour even when its hat is None.
        for (int s : {-1, 1})
            Fill(p, Ellipse(QPointF(f.cx + s * (f.W + 3), f.topY + 24), 5, 5), who.hatColour, Ink(who.hatColour), 1.0);
    }
    PaintBrows(p, f, who);
    if (who.marks & kEarrings && !earsHidden)
        for (int s : {-1, 1})
            Fill(p, Ellipse(QPointF(f.cx + s * (f.W - 1), f.eyeY + 17), 2.4, 2.4), QColor(240, 200, 80),
                 QColor(150, 110, 30), 1.0);
    PaintEyewear(p, f, who);
    PaintHat(p, f, who, rng);

    // A thin frame, so neighbouring portraits never run into each other.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kPortraitWidth - 1, kPortraitHeight - 1));
    return image;
}

QImage PaintPortraitStrip() {
    const auto& cast = Cast();
    // Rounds up, so a partly filled last row still gets space. With 24 portraits this gives 6 rows
    // and a 640 x 1020 strip. Any unused cells stay black.
    const int rows = (static_cast<int>(cast.size()) + 3) / 4;
    QImage strip(4 * kPortraitWidth, rows * kPortraitHeight, QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter p(&strip);
    for (std::size_t n = 0; n < cast.size(); ++n) {
        const int i = static_cast<int>(n);
        // Portrait n goes to column n mod 4, row n div 4. For example, n = 5 lands at (160, 170).
        p.drawImage(QPoint((i % 4) * kPortraitWidth, (i / 4) * kPortraitHeight), PaintPortrait(cast[n]));
    }
    return strip;
}

}  // namespace zantera::art
