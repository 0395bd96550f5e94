// The face itself: ears, eyes, brows, nose, mouth, marks, beards and glasses.
#include "portrait_parts.h"

#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace zantera::art::parts {
namespace {

// Builds only the right half, starting and ending on the centre line x = cx between y - 8 and y -
// 4 above the mouth, then unites it with Mirror(half, cx). The plain shape ends at cx + 16, y - 1;
// the handlebar goes on through a curl that reaches up to y - 12 around cx + 24 before returning.
QPainterPath Moustache(const Face& f, bool handlebar) {
    const double cx = f.cx;
    const double y = f.mouthY;
    QPainterPath half;
    half.moveTo(cx, y - 8);
    if (handlebar) {
        half.cubicTo(cx + 8, y - 11, cx + 18, y - 7, cx + 20, y - 3);
        half.quadTo(cx + 25, y - 6, cx + 24, y - 12);
        half.quadTo(cx + 28, y - 4, cx + 20, y - 1);
        half.cubicTo(cx + 14, y - 4, cx + 6, y - 4, cx, y - 4);
    } else {
        half.cubicTo(cx + 7, y - 11, cx + 15, y - 8, cx + 16, y - 1);
        half.cubicTo(cx + 11, y - 4, cx + 5, y - 4, cx, y - 4);
    }
    half.closeSubpath();
    // The union gives one outline, so the two halves meet along cx as a single shape.
    return half.united(Mirror(half, cx));
}

}  // namespace

void PaintEars(QPainter& p, const Face& f, const Character& who) {
    // s = -1 is the left ear and s = 1 the right. Each ear sits at the head's side, x = cx ± (W -
    // 1.5), and 5 units below the eye line. Every x offset is multiplied by s, so the inner fold
    // bows outward on both sides.
    for (int s : {-1, 1}) {
        const QPointF c(f.cx + s * (f.W - 1.5), f.eyeY + 5);
        Fill(p, Ellipse(c, 6.5, 10), who.skin, Ink(who.skin));
        p.setPen(Line(who.skin.darker(140), 1.1));
        // With no brush, drawPath only strokes the open fold curve and does not fill it shut.
        p.setBrush(Qt::NoBrush);
        QPainterPath inner;
        inner.moveTo(c + QPointF(s * 1.5, -6));
        inner.quadTo(c + QPointF(s * 4.5, 0), c + QPointF(s * 1, 5));
        p.drawPath(inner);
    }
}

// Draws one eye, with s = -1 for the left and 1 for the right; s mirrors every x offset. The white
// is drawn first. The iris, pupil, highlights and any sleepy lid are then drawn inside a clip to
// the white. After restore, the lid lines and crease are stroked without the clip.
void PaintEye(QPainter& p, const Face& f, const Character& who, int s, Rng& rng) {
    const QPointF c(f.cx + s * f.eyeDX, f.eyeY);
    const double ew = f.eyeW;
    const double eh = f.eyeH;
    // tilt lifts the outer corner. Almond is checked first and gives 2, so an almond-eyed elder
    // still gets 2. Other elders get -1, which drops the corner, and everyone else gets 0.5.
    const double tilt = who.eyes == EyeShape::Almond ? 2.0 : (who.age == Age::Elder ? -1.0 : 0.5);
    const QPointF inner(c.x() - s * ew, c.y() + 0.5);
    const QPointF outer(c.x() + s * ew, c.y() - tilt);
    QPainterPath white;
    white.moveTo(inner);
    // The top of the white bulges 1.3·eh above the centre and the bottom 0.95·eh below it. The
    // lower lid line repeats these bottom control points so that it lies exactly on the white's
    // edge.
    white.cubicTo(c + QPointF(-s * ew * 0.5, -eh * 1.3), c + QPointF(s * ew * 0.55, -eh * 1.3 - tilt * 0.5), outer);
    white.cubicTo(c + QPointF(s * ew * 0.5, eh * 0.95), c + QPointF(-s * ew * 0.5, eh * 0.95), inner);
    white.closeSubpath();

    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 252, 255));
    p.drawPath(white);
    // The clip keeps the iris, highlights and lid rectangle inside the white; the matching restore
    // removes it again.
    p.setClipPath(white);
    // The iris radius never drops below 4.2, so small eyes still show colour; for example, eh = 3
    // gives 2.85, which is raised to 4.2. The centre is shifted s·0.6 toward the outer corner,
    // plus a random ±0.5 drawn from rng.
    const double ir = std::max(eh * 0.95, 4.2);
    const QPointF iris = c + QPointF(s * 0.6 + rng.Range(-0.5, 0.5), eh * 0.05);
    // The gradient centre lies 0.4·ir below the iris centre, so the lower part is lighter and the
    // rim darkest.
    QRadialGradient g(iris + QPointF(0, ir * 0.4), ir * 1.1);
    g.setColorAt(0, who.iris.lighter(150));
    g.setColorAt(0.7, who.iris);
    g.setColorAt(1, who.iris.darker(180));
    p.setBrush(g);
    p.drawEllipse(iris, ir, ir);
    p.setBrush(QColor(20, 14, 18));
    p.drawEllipse(iris, ir * 0.48, ir * 0.48);
    // The two highlights use offsets that are not multiplied by s, so both eyes catch light from
    // the same side.
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawEllipse(iris + QPointF(-ir * 0.35, -ir * 0.4), ir * 0.33, ir * 0.33);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(iris + QPointF(ir * 0.4, ir * 0.35), ir * 0.15, ir * 0.15);
    if (who.eyes == EyeShape::Sleepy) {
        // A heavy lid over the upper half of the eye.
        p.setBrush(who.skin.darker(105));
        // The lid runs from 2·eh above the centre down to 0.25·eh above it and overhangs each
        // corner by 2. The clip trims it to the eye's shape.
        p.drawRect(QRectF(c.x() - ew - 2, c.y() - eh * 2, 2 * ew + 4, eh * 1.75));
    }
    p.restore();

    // Lids: a strong upper line, a faint lower one.
    QPainterPath upper;
    // For sleepy eyes, the upper line's control points drop by 2·lidY = 0.5·eh so the line follows
    // the heavy lid. The line also runs 1 unit past the outer corner.
    const double lidY = who.eyes == EyeShape::Sleepy ? eh * 0.25 : 0;
    upper.moveTo(inner + QPointF(0, lidY * 0.3));
    upper.cubicTo(c + QPointF(-s * ew * 0.5, -eh * 1.3 + lidY * 2),
                  c + QPointF(s * ew * 0.55, -eh * 1.3 - tilt * 0.5 + lidY * 2), outer + QPointF(s * 1.0, 0));
    p.setBrush(Qt::NoBrush);
    // Feminine faces get a thicker upper line and two lash strokes that flick outward and up from
    // the outer corner.
    p.setPen(Line(QColor(40, 24, 22), who.feminine ? 2.6 : 2.0));
    p.drawPath(upper);
    if (who.feminine) {
        p.setPen(Line(QColor(40, 24, 22), 1.4));
        p.drawLine(outer + QPointF(s * 0.5, 0), outer + QPointF(s * 4, -2.5));
        p.drawLine(outer + QPointF(-s * 1.5, -eh * 0.6), outer + QPointF(s * 2.5, -eh * 0.6 - 3));
    }
    QPainterPath lower;
    lower.moveTo(outer);
    lower.cubicTo(c + QPointF(s * ew * 0.5, eh * 0.95), c + QPointF(-s * ew * 0.5, eh * 0.95), inner);
    p.setPen(Line(who.skin.darker(165), 0.9));
    p.drawPath(lower);
    // Children get no crease. For everyone else it sits roughly 2 to 3 units above the top of the
    // white.
    if (who.age != Age::Child) {  // the crease above the lid
        QPainterPath crease;
        crease.moveTo(c + QPointF(-s * ew * 0.6, -eh * 1.25 - 2.2));
        crease.quadTo(c + QPointF(s * ew * 0.2, -eh * 1.6 - 2.8), c + QPointF(s * ew * 0.9, -eh * 0.9 - 2));
        p.setPen(Line(who.skin.darker(135), 0.8));
        p.drawPath(crease);
    }
}

void PaintBrows(QPainter& p, const Face& f, const Character& who) {
    // Elders' brows are only slightly darker than the hair, while everyone else's are much darker.
    const QColor colour = who.age == Age::Elder ? who.hair.darker(115) : who.hair.darker(150);
    double inner = 0;
    double outer = 0;
    double width = who.feminine ? 1.8 : 2.6;
    // inner and outer move the two ends of each brow vertically, and positive values go down.
    // Angry lowers the end by the nose by 3.5 and raises the outer end by 2. Worried does the
    // reverse, Raised lifts both by 3, and Bushy thickens the stroke to 4.6 and drops the inner
    // end by 1.
    switch (who.brows) {
    case Brows::Neutral: break;
    case Brows::Angry:
        inner = 3.5;
        outer = -2;
        break;
    case Brows::Worried:
        inner = -3.5;
        outer = 2;
        break;
    case Brows::Raised:
        inner = -3;
        outer = -3;
        break;
    case Brows::Bushy:
        width = 4.6;
        inner = 1;
        break;
    }
    for (int s : {-1, 1}) {
        const double x = f.cx + s * f.eyeDX;
        QPainterPath brow;
        // Each brow runs from 0.95·eyeW on the nose side of the eye centre to 1.15·eyeW on the
        // outer side. The arch lifts by 3.5 plus the mean of the two end offsets.
        brow.moveTo(x - s * f.eyeW * 0.95, f.browY + inner);
        brow.quadTo(x + s * f.eyeW * 0.1, f.browY - 3.5 + (inner + outer) / 2, x + s * f.eyeW * 1.15,
                    f.browY + 1.5 + outer);
        p.setBrush(Qt::NoBrush);
        p.setPen(Line(colour, width));
        p.drawPath(brow);
    }
}

void PaintNose(QPainter& p, const Face& f, const Character& who) {
    // The ternary's else branch is the whole sum. Children get 0.6. Otherwise the value is 0.8 for
    // feminine faces or 1.0 for others, plus 0.2 for elders, so a feminine elder gets 1.0 and a
    // masculine elder 1.2.
    const double size = who.age == Age::Child ? 0.6 : (who.feminine ? 0.8 : 1.0) + (who.age == Age::Elder ? 0.2 : 0);
    const double cx = f.cx;
    const double y = f.noseY;
    p.setBrush(Qt::NoBrush);
    // A soft shadow down one side of the bridge, then the tip.
    p.setPen(Line(WithAlpha(who.skin.darker(130), 120), 2.2));
    // The bridge shadow is always on the +x side and reaches 12·size above the tip.
    p.drawLine(QPointF(cx + 2.5, y - 12 * size), QPointF(cx + 3.5, y - 2));
    QPainterPath tip;
    tip.moveTo(cx + 3.5, y - 3 * size);
    tip.quadTo(cx + 5 * size, y + 1.5, cx + 1, y + 1.8);
    tip.quadTo(cx - 1.5, y + 2, cx - 3 * size, y + 0.8);
    p.setPen(Line(who.skin.darker(165), 1.2));
    p.drawPath(tip);
    // Nostrils are drawn only at size ≥ 1.0, so children and non-elder feminine faces have none.
    // Their offsets do not scale with size.
    if (size >= 1.0) {
        p.setPen(Qt::NoPen);
        p.setBrush(who.skin.darker(160));
        p.drawEllipse(QPointF(cx - 2.8, y + 0.2), 1.0, 0.7);
        p.drawEllipse(QPointF(cx + 3.4, y + 0.2), 1.0, 0.7);
    }
}

void PaintMouth(QPainter& p, const Face& f, const Character& who) {
    const double cx = f.cx;
    const double y = f.mouthY;
    // w is the half-width of the mouth.
    const double w = who.age == Age::Child ? 7.5 : 9.5;
    const QColor line = (who.marks & kLipstick) ? QColor(150, 20, 40) : QColor(120, 50, 46);
    p.setBrush(Qt::NoBrush);
    p.setPen(Line(line, 1.6));
    // openMouth fills the dark interior and clips to it. When teeth is set, it lays a 3.2-high
    // band along the top edge. It adds a tongue centred 1 below the bottom edge, so only the
    // tongue's upper part shows. After restore, it strokes the outline again so that none of the
    // fills cover it.
    auto openMouth = [&](const QPainterPath& mouth, bool teeth) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 26, 36));
        p.drawPath(mouth);
        p.setClipPath(mouth);
        if (teeth) p.fillRect(QRectF(cx - w, mouth.boundingRect().top() - 1, 2 * w, 3.2), QColor(255, 255, 252));
        p.setBrush(QColor(232, 110, 120));
        p.drawEllipse(QPointF(cx, mouth.boundingRect().bottom() + 1), w * 0.55, 4);
        p.restore();
        p.setPen(Line(line, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mouth);
    };
    switch (who.mouth) {
    case Mouth::Smile: {
        QPainterPath m;
        m.moveTo(cx - w, y - 2);
        // The control point at y + 5 pulls the open stroke down into a smile.
        m.quadTo(cx, y + 5, cx + w, y - 2);
        p.drawPath(m);
        break;
    }
    case Mouth::Grin: {
        QPainterPath m;
        m.moveTo(cx - w, y - 2.5);
        m.quadTo(cx, y - 0.5, cx + w, y - 2.5);
        // Grin is closed. Its top edge is nearly flat and its bottom is pulled down by a control
        // point at y + 10.
        m.quadTo(cx, y + 10, cx - w, y - 2.5);
        m.closeSubpath();
        openMouth(m, true);
        break;
    }
    case Mouth::Laugh: {
        QPainterPath m;
        // Laugh has a straight top, 1 unit wider than w on each side, over a deep cubic bottom.
        m.moveTo(cx - w - 1, y - 3);
        m.lineTo(cx + w + 1, y - 3);
        m.cubicTo(cx + w, y + 12, cx - w, y + 12, cx - w - 1, y - 3);
        m.closeSubpath();
        openMouth(m, true);
        break;
    }
    case Mouth::Neutral: {
        QPainterPath m;
        m.moveTo(cx - w * 0.8, y);
        m.quadTo(cx, y + 1, cx + w * 0.8, y);
        p.drawPath(m);
        break;
    }
    case Mouth::Frown: {
        QPainterPath m;
        m.moveTo(cx - w * 0.85, y + 2.5);
        // The control point sits above the corners, so the curve bows upward into a frown.
        m.quadTo(cx, y - 3, cx + w * 0.85, y + 2.5);
        p.drawPath(m);
        break;
    }
    case Mouth::Open: {
        QPainterPath m;
        m.addEllipse(QPointF(cx, y + 1.5), 4.2, 5.2);
        openMouth(m, false);
        break;
    }
    case Mouth::Smirk: {
        QPainterPath m;
        m.moveTo(cx - w * 0.8, y + 0.5);
        // Smirk lifts only the +x corner, to y - 3.5, and the dimple tick starts at that corner.
        m.quadTo(cx + 1, y + 2.5, cx + w, y - 3.5);
        p.drawPath(m);
        p.setPen(Line(who.skin.darker(150), 1.0));  // the dimple
        p.drawLine(QPointF(cx + w - 0.5, y - 3.5), QPointF(cx + w + 1.5, y - 1.5));
        break;
    }
    }
    if (who.marks & kLipstick) {
        // Lips: a fuller lower lip under the line, with a small highlight.
        const double lean = who.mouth == Mouth::Smirk ? -1.0 : 0.0;
        QPainterPath lip;
        lip.moveTo(cx - w * 0.55, y + 0.8 + lean * -0.5);
        lip.quadTo(cx, y + 6.5, cx + w * 0.55, y + 0.5 + lean);
        lip.quadTo(cx, y + 2.5, cx - w * 0.55, y + 0.8 + lean * -0.5);
        lip.closeSubpath();
        Fill(p, lip, QColor(196, 48, 74), QColor());
        p.setPen(Line(QColor(255, 200, 210, 160), 0.9));
        p.drawLine(QPointF(cx - 1.5, y + 3.6), QPointF(cx + 1.5, y + 3.6));
    } else if (who.mouth != Mouth::Open && who.age != Age::Child) {
        // The shadow under the lower lip.
        p.setPen(Line(WithAlpha(who.skin.darker(135), 150), 1.2));
        // When there is no lipstick, this shadow is still skipped for open mouths and for
        // children.
        p.drawLine(QPointF(cx - 3, y + 6.5), QPointF(cx + 3, y + 6.5));
    }
}

void PaintMarks(QPainter& p, const Face& f, const Character& who, Rng& rng) {
    // Each flag in marks is tested on its own, so any combination can be drawn.
    p.setPen(Qt::NoPen);
    if (who.marks & kBlush) {
        p.setBrush(QColor(255, 110, 120, 70));
        // The blush sits under each eye, 3 units further out than the eye centre.
        for (int s : {-1, 1}) p.drawEllipse(QPointF(f.cx + s * (f.eyeDX + 3), f.eyeY + f.eyeH + 7), 7.5, 4);
    }
    if (who.marks & kFreckles) {
        p.setBrush(QColor(170, 100, 60, 150));
        // There are six freckles per side. Each one takes two values from rng, giving 24 draws,
        // and these shift the sequence for anything drawn from rng afterwards. The freckles spread
        // over x from eyeDX - 4 to eyeDX + 6, mirrored by s, and over a 6-unit band starting eyeH
        // + 5 below the eye line.
        for (int s : {-1, 1})
            for (int i = 0; i < 6; ++i)
                p.drawEllipse(
                    QPointF(f.cx + s * (f.eyeDX - 4 + rng.Range(0, 10)), f.eyeY + f.eyeH + 5 + rng.Range(0, 6)), 0.9,
                    0.9);
    }
    if (who.marks & kMole) {
        p.setBrush(QColor(70, 40, 30));
        // The mole is always on the +x cheek.
        p.drawEllipse(QPointF(f.cx + f.eyeDX + 5, f.eyeY + f.eyeH + 8), 1.1, 1.1);
    }
    if (who.age == Age::Elder) {
        p.setBrush(Qt::NoBrush);
        p.setPen(Line(who.skin.darker(140), 0.9));
        for (int s : {-1, 1}) {
            const double ox = f.cx + s * (f.eyeDX + f.eyeW + 2);
            // The three crow's-feet lines start 2.5 apart and end 3.8 apart, so they fan outward
            // from the eye corner.
            for (int k = -1; k <= 1; ++k)  // crow's feet
                p.drawLine(QPointF(ox, f.eyeY + k * 2.5), QPointF(ox + s * 4, f.eyeY + k * 3.8));
            QPainterPath fold;  // from the nose to the corner of the mouth
            fold.moveTo(f.cx + s * 8, f.noseY - 2);
            fold.quadTo(f.cx + s * 14, f.mouthY - 4, f.cx + s * 12, f.mouthY + 5);
            p.drawPath(fold);
            QPainterPath bag;  // under the eye
            bag.moveTo(f.cx + s * (f.eyeDX - f.eyeW * 0.6), f.eyeY + f.eyeH + 3);
            bag.quadTo(f.cx + s * f.eyeDX, f.eyeY + f.eyeH + 5.5, f.cx + s * (f.eyeDX + f.eyeW * 0.7),
                       f.eyeY + f.eyeH + 2);
            p.drawPath(bag);
        }
        for (int k = 0; k < 2; ++k)  // forehead lines
            p.drawArc(QRectF(f.cx - 16, f.browY - 12 - k * 5, 32, 8), 30 * 16, 120 * 16);
    }
    if (who.marks & kScar) {
        p.setPen(Line(QColor(160, 70, 70), 1.6));
        // The scar runs from above and outside the -x eye down across it. The three cross stitches
        // sit at 1/4, 1/2 and 3/4 of its length.
        const QPointF a(f.cx - f.eyeDX - 9, f.eyeY - 10);
        const QPointF b(f.cx - f.eyeDX + 4, f.eyeY + 14);
        p.drawLine(a, b);
        p.setPen(Line(QColor(160, 70, 70), 1.0));
        for (int i = 1; i <= 3; ++i) {
            const QPointF m = a + (b - a) * (i / 4.0);
            p.drawLine(m + QPointF(-3, -1.2), m + QPointF(3, 1.2));
        }
    }
}

void PaintBeard(QPainter& p, const Face& f, const Character& who, Rng& rng) {
    const QColor colour = who.hair;
    const double cx = f.cx;
    switch (who.beard) {
    // Each case returns at once, so only one beard style is drawn.
    case Beard::None: return;
    case Beard::Stubble: {
        // The stubble area is the head outline below noseY + 5, minus a 12×6 ellipse around the
        // mouth. It gets a faint fill first.
        const QPainterPath jaw =
            HeadPath(f, who.jaw).intersected(Rect(0, f.noseY + 5, kPortraitWidth, kPortraitHeight));
        const QPainterPath mouth = Ellipse(QPointF(cx, f.mouthY + 1), 12, 6);
        const QPainterPath shadow = jaw.subtracted(mouth);
        p.setPen(Qt::NoPen);
        p.setBrush(WithAlpha(colour, 38));
        p.drawPath(shadow);
        p.setBrush(WithAlpha(colour, 80));
        // The loop tries 260 random points and dots only those inside the shadow, so the dot count
        // varies. rng always advances by 520 draws.
        for (int i = 0; i < 260; ++i) {
            const QPointF at(cx + rng.Range(-f.W, f.W), rng.Range(f.noseY + 5, f.chinY));
            if (shadow.contains(at)) p.drawEllipse(at, 0.55, 0.55);
        }
        return;
    }
    case Beard::Moustache:
    case Beard::Handlebar:
        Fill(p, Moustache(f, who.beard == Beard::Handlebar),
             Vertical(colour.lighter(115), colour.darker(110), f.mouthY - 10, f.mouthY), colour.darker(200), 1.0);
        return;
    case Beard::Goatee: {
        QPainterPath tuft;
        // The tuft runs from just below the mouth to 7–11 units past the chin and is joined to the
        // plain moustache.
        tuft.moveTo(cx - 7, f.mouthY + 6);
        tuft.quadTo(cx, f.mouthY + 4, cx + 7, f.mouthY + 6);
        tuft.lineTo(cx + 5, f.chinY + 7);
        tuft.quadTo(cx, f.chinY + 11, cx - 5, f.chinY + 7);
        tuft.closeSubpath();
        const QPainterPath beard = tuft.united(Moustache(f, false));
        Fill(p, beard, colour, colour.darker(200), 1.0);
        return;
    }
    case Beard::Full:
    case Beard::Long: {
        const bool isLong = who.beard == Beard::Long;
        QPainterPath below;
        // below is everything under a line that starts at eye level outside the cheeks and dips to
        // the upper lip. It widens by 30 on each side down to 10 units past the portrait's bottom,
        // so the beard's lower edge comes from the head outline alone.
        below.moveTo(cx - f.W - 6, f.eyeY + 2);
        below.lineTo(cx - f.W + 6, f.mouthY - 6);
        below.quadTo(cx - 8, f.mouthY - 12, cx, f.mouthY - 9);
        below.quadTo(cx + 8, f.mouthY - 12, cx + f.W - 6, f.mouthY - 6);
        below.lineTo(cx + f.W + 6, f.eyeY + 2);
        below.lineTo(cx + f.W + 30, kPortraitHeight + 10);
        below.lineTo(cx - f.W - 30, kPortraitHeight + 10);
        below.closeSubpath();
        // For a long beard, the tail is added to the outline and carries the beard down to just
        // above the portrait's bottom.
        QPainterPath outer = HeadPath(f, who.jaw, 1.5, isLong ? 0 : 10);
        if (isLong) {
            QPainterPath tail;
            tail.moveTo(cx - f.W + 2, f.mouthY);
            tail.cubicTo(cx - f.W + 4, f.chinY + 20, cx - 14, 150, cx - 2, kPortraitHeight - 2);
            tail.lineTo(cx + 4, kPortraitHeight - 6);
            tail.cubicTo(cx + 14, 150, cx + f.W - 4, f.chinY + 20, cx + f.W - 2, f.mouthY);
            tail.closeSubpath();
            outer = outer.united(tail);
        }
        // The union is trimmed to the area below that line. A 10.5×6.5 ellipse is then cut out for
        // the mouth, and the plain moustache is added on top.
        const QPainterPath beard = outer.intersected(below)
                                       .subtracted(Ellipse(QPointF(cx, f.mouthY + 1), 10.5, 6.5))
                                       .united(Moustache(f, false));
        Fill(p, beard, Vertical(colour.lighter(110), colour.darker(112), f.mouthY - 10, kPortraitHeight),
             colour.darker(200), 1.1);
        p.save();
        p.setClipPath(beard);
        p.setPen(Line(colour.darker(135), 0.8));
        // There are 40 hair strokes, clipped to the beard. Each one slants outward by 6% of its
        // distance from cx. The strokes reach the portrait's bottom for a long beard and chinY +
        // 10 for a full one.
        for (int i = 0; i < 40; ++i) {
            const double x = cx + rng.Range(-f.W, f.W);
            const double y = rng.Range(f.mouthY - 6, isLong ? kPortraitHeight : f.chinY + 10);
            p.drawLine(QPointF(x, y), QPointF(x + (x - cx) * 0.06, y + 6));
        }
        p.restore();
        return;
    }
    }
}

void PaintEyewear(QPainter& p, const Face& f, const Character& who) {
    const QColor frame = who.eyewear == Eyewear::Monocle ? QColor(200, 160, 60) : QColor(52, 36, 34);
    const QColor lens(210, 235, 255, 55);
    p.setBrush(Qt::NoBrush);
    // lensShine strokes a short diagonal glint in the upper-left of a lens box, from 30%/25% down
    // to 12%/55% of its size.
    auto lensShine = [&](const QRectF& r) {
        p.setPen(Line(QColor(255, 255, 255, 130), 1.4));
        p.drawLine(r.topLeft() + QPointF(r.width() * 0.3, r.height() * 0.25),
                   r.topLeft() + QPointF(r.width() * 0.12, r.height() * 0.55));
    };
    switch (who.eyewear) {
    case Eyewear::None: return;
    case Eyewear::Round:
    case Eyewear::Square:
    case Eyewear::HalfMoon: {
        QRectF rects[2];
        for (int i = 0; i < 2; ++i) {
            const int s = i == 0 ? -1 : 1;
            // The half-moon lens is moved 3.5 down and given a half-height of only 5, so it sits
            // low. A round lens has rh = rw and so is a circle, and a square lens has rh = eyeH +
            // 5.
            const QPointF c(f.cx + s * f.eyeDX, f.eyeY + (who.eyewear == Eyewear::HalfMoon ? 3.5 : 0));
            const double rw = f.eyeW + 3.5;
            const double rh = who.eyewear == Eyewear::Round ? rw : (who.eyewear == Eyewear::HalfMoon ? 5 : f.eyeH + 5);
            rects[i] = QRectF(c.x() - rw, c.y() - rh, 2 * rw, 2 * rh);
            QPainterPath shape;
            if (who.eyewear == Eyewear::Round) shape.addEllipse(rects[i]);
            else shape.addRoundedRect(rects[i], 4, 4);
            Fill(p, shape, lens, frame, 1.8);
            lensShine(rects[i]);
            p.setPen(Line(frame, 1.6));
            // The temple arm runs from the lens's outer edge, at half its height, to the side of
            // the head.
            p.drawLine(QPointF(c.x() + s * rw, c.y() - rh * 0.5), QPointF(f.cx + s * (f.W - 1), f.eyeY - 2));
        }
        QPainterPath bridge;
        // rects stores both lens boxes so that the bridge can join the left lens's right edge to
        // the right lens's left edge. Its control point is 4 above the ends, so the bridge arches
        // upward.
        bridge.moveTo(rects[0].right(), rects[0].center().y() - 1);
        bridge.quadTo(f.cx, rects[0].center().y() - 5, rects[1].left(), rects[1].center().y() - 1);
        p.setPen(Line(frame, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bridge);
        return;
    }
    case Eyewear::Monocle: {
        const QPointF c(f.cx + f.eyeDX, f.eyeY);
        const double r = f.eyeW + 3.5;
        Fill(p, Ellipse(c, r, r), lens, frame, 2.0);
        lensShine(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        QPainterPath chain;
        chain.moveTo(c + QPointF(r * 0.7, r * 0.7));
        // The chain starts at the monocle's lower right. Because c.y is eyeY, the end point's y is
        // exactly kPortraitHeight.
        chain.cubicTo(c + QPointF(r + 6, 30), c + QPointF(r + 4, 52), c + QPointF(r + 14, kPortraitHeight - f.eyeY));
        p.setPen(QPen(frame, 1.1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chain);
        return;
    }
    case Eyewear::EyePatch: {
        const QPointF c(f.cx - f.eyeDX, f.eyeY);
        p.setPen(Line(QColor(30, 24, 24), 2.2));
        // The strap crosses the forehead diagonally and is drawn before the patch, so the patch
        // covers it where they meet.
        p.drawLine(QPointF(f.cx - f.W - 2, f.eyeY - 18), QPointF(f.cx + f.W + 1, f.topY + 22));
        Fill(p, Ellipse(c, f.eyeW + 3, f.eyeH + 5), QColor(30, 26, 28), QColor(10, 8, 8), 1.2);
        return;
    }
    }
}

}  // namespace zantera::art::parts
