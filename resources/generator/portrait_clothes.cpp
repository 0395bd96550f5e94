// Clothes: the shoulders' garment, its collar and what is worn at the neck.
#include "portrait_parts.h"

#include <cmath>

namespace zantera::art::parts {
namespace {

// The blade is filled before the knot so the knot covers its top. The knot is 9 px wide at sy - 3
// and narrows to 6 at sy + 4, where the blade starts and then widens to 14. The blade's point lies
// 4 px below the frame, so the picture cuts it off.
void PaintTie(QPainter& p, const Face& f, const QColor& colour) {
    const double cx = f.cx;
    const double sy = f.shoulderY;
    QPainterPath knot;
    knot.moveTo(cx - 4.5, sy - 3);
    knot.lineTo(cx + 4.5, sy - 3);
    knot.lineTo(cx + 3, sy + 4);
    knot.lineTo(cx - 3, sy + 4);
    knot.closeSubpath();
    QPainterPath blade;
    blade.moveTo(cx - 3, sy + 4);
    blade.lineTo(cx + 3, sy + 4);
    blade.lineTo(cx + 7, kPortraitHeight - 4);
    blade.lineTo(cx, kPortraitHeight + 4);
    blade.lineTo(cx - 7, kPortraitHeight - 4);
    blade.closeSubpath();
    Fill(p, blade, Vertical(colour, colour.darker(120), sy, kPortraitHeight), Ink(colour), 1.1);
    Fill(p, knot, colour.lighter(110), Ink(colour), 1.1);
}

// One triangle runs from the centre out to the left, then joins its mirror about cx to make both
// wings. The round knot is painted last, on top.
void PaintBowTie(QPainter& p, const Face& f, const QColor& colour) {
    const double cx = f.cx;
    const double y = f.shoulderY - 1;
    QPainterPath wings;
    wings.moveTo(cx, y);
    wings.lineTo(cx - 11, y - 6);
    wings.lineTo(cx - 11, y + 6);
    wings.closeSubpath();
    wings = wings.united(Mirror(wings, cx));
    Fill(p, wings, colour, Ink(colour), 1.1);
    Fill(p, Ellipse(QPointF(cx, y), 3, 3.5), colour.lighter(115), Ink(colour), 1.0);
}

// A V-shaped opening at the neck, from the shoulders' inner corners down to `depth`.
QPainterPath VNeck(const Face& f, double halfWidth, double depth) {
    // depth is an absolute y, not an offset. For example, VNeck(f, 7, sy + 8) is 14 px wide at sy
    // - 10 and comes to a point 18 px lower.
    QPainterPath v;
    v.moveTo(f.cx - halfWidth, f.shoulderY - 10);
    v.lineTo(f.cx + halfWidth, f.shoulderY - 10);
    v.lineTo(f.cx, depth);
    v.closeSubpath();
    return v;
}

// The left wing runs from outside the neck at sy - 14 down to the centre at sy + 2, and out to
// neckW + spread at sy + 8. It is then mirrored about cx.
QPainterPath ShirtCollar(const Face& f, double spread) {
    QPainterPath wing;
    wing.moveTo(f.cx - f.neckW - 3, f.shoulderY - 14);
    wing.lineTo(f.cx - 1, f.shoulderY + 2);
    wing.lineTo(f.cx - f.neckW - spread, f.shoulderY + 8);
    wing.closeSubpath();
    return wing.united(Mirror(wing, f.cx));
}

// The left lapel runs from the neck opening's corner down past the frame bottom near the centre,
// then back up its outer edge, which steps in at sy + 8. It is then mirrored about cx.
QPainterPath Lapels(const Face& f, double halfWidth) {
    const double cx = f.cx;
    const double sy = f.shoulderY;
    QPainterPath lapel;
    lapel.moveTo(cx - halfWidth, sy - 10);
    lapel.lineTo(cx - 4, kPortraitHeight + 2);
    lapel.lineTo(cx - 10, kPortraitHeight + 2);
    lapel.lineTo(cx - halfWidth - 10, sy + 12);
    lapel.lineTo(cx - halfWidth - 4, sy + 8);
    lapel.lineTo(cx - halfWidth - 8, sy - 6);
    lapel.closeSubpath();
    return lapel.united(Mirror(lapel, cx));
}

}  // namespace

void PaintClothes(QPainter& p, const Face& f, const Character& who) {
    const QColor c1 = who.cloth1;
    const QColor c2 = who.cloth2;
    const double cx = f.cx;
    const double sy = f.shoulderY;
    const QPainterPath body = BodyPath(f);
    // The gradient starts at sy - 10, the top of the area the clip below allows, so the shading
    // spans all visible cloth.
    const QBrush cloth = Vertical(c1.lighter(112), c1.darker(118), sy - 10, kPortraitHeight);
    const QColor white(250, 250, 246);
    const QColor whiteInk(150, 150, 160);
    Fill(p, body, cloth, Ink(c1), 1.6);
    p.save();
    // The clip is the body plus everything above sy - 10. Collars and rolls may rise onto the
    // neck, but no detail can spill past the body's sides below that line. It stays in force until
    // the restore at 894.
    p.setClipPath(body.united(Rect(0, 0, kPortraitWidth, sy - 10)));
    switch (who.clothes) {
    case Clothes::TShirt: {
        QPainterPath neck;
        neck.moveTo(cx - f.neckW - 5, sy - 10);
        // With the control point at sy + 10 and both ends at sy - 10, the curve's midpoint is
        // 0.25(sy - 10) + 0.5(sy + 10) + 0.25(sy - 10) = sy. So the opening dips exactly to the
        // shoulder line.
        neck.quadTo(cx, sy + 10, cx + f.neckW + 5, sy - 10);
        neck.closeSubpath();
        Fill(p, neck, who.skin.darker(108), QColor());
        p.setPen(Line(c1.darker(125), 3.0));
        p.setBrush(Qt::NoBrush);
        // The same curve, left open and stroked 3 px wide, gives the rib, so it follows the
        // opening's edge exactly.
        QPainterPath rib;
        rib.moveTo(cx - f.neckW - 5, sy - 10);
        rib.quadTo(cx, sy + 10, cx + f.neckW + 5, sy - 10);
        p.drawPath(rib);
        if (c2.isValid()) {  // a printed star on the chest
            PaintStar(p, QPointF(cx + 22, sy + 14), 6, c2);
        }
        break;
    }
    case Clothes::Shirt: {
        Fill(p, VNeck(f, 7, sy + 8), who.skin.darker(108), QColor());
        Fill(p, ShirtCollar(f, 8), c2, Ink(c2), 1.1);
        p.setPen(Qt::NoPen);
        p.setBrush(c1.darker(140));
        // Buttons every 9 px from sy + 12 until the frame bottom.
        for (double y = sy + 12; y < kPortraitHeight; y += 9) p.drawEllipse(QPointF(cx, y), 1.4, 1.4);
        break;
    }
    case Clothes::Suit:
    case Clothes::Coat:
    case Clothes::LabCoat: {
        // The shirt front, collar and tie go down first, and then the lapels cover the tie's
        // edges. For the LabCoat, a V that is 3 px narrower each side lies over the white one,
        // leaving a white border.
        Fill(p, VNeck(f, 17, kPortraitHeight + 6), white, QColor());
        if (who.clothes == Clothes::LabCoat)
            Fill(p, VNeck(f, 14, kPortraitHeight + 6), QColor(120, 160, 210), QColor());
        Fill(p, ShirtCollar(f, 6), white, whiteInk, 1.0);
        PaintTie(p, f, c2);
        Fill(p, Lapels(f, 17), Vertical(c1.lighter(105), c1.darker(112), sy, kPortraitHeight), Ink(c1), 1.2);
        if (who.clothes == Clothes::Coat) {
            // A turned-up collar round the back of the neck.
            QPainterPath collar;
            collar.moveTo(cx - f.neckW - 14, sy - 4);
            collar.lineTo(cx - f.neckW - 6, sy - 20);
            collar.quadTo(cx, sy - 26, cx + f.neckW + 6, sy - 20);
            collar.lineTo(cx + f.neckW + 14, sy - 4);
            collar.lineTo(cx + f.neckW + 2, sy - 10);
            collar.quadTo(cx, sy - 16, cx - f.neckW - 2, sy - 10);
            collar.closeSubpath();
            Fill(p, collar, c1.darker(108), Ink(c1), 1.2);
        }
        if (who.clothes == Clothes::LabCoat) {
            Fill(p, Rect(cx + 28, sy + 14, cx + 46, kPortraitHeight + 2), c1.darker(104), Ink(c1), 1.0);
            p.setPen(Line(QColor(40, 80, 170), 2.2));
            p.drawLine(QPointF(cx + 33, sy + 10), QPointF(cx + 33, sy + 20));
        }
        break;
    }
    case Clothes::Vest: {
        // The white V plus a 52 px block makes the shirt fill the vest's whole open front. The
        // panels are mirrored about cx. The lapels lose their middle 40 px, so only their outer
        // parts show beside the panels.
        Fill(p, VNeck(f, 16, kPortraitHeight + 6).united(Rect(cx - 26, sy - 10, cx + 26, kPortraitHeight)), white,
             QColor());
        Fill(p, ShirtCollar(f, 6), white, whiteInk, 1.0);
        QPainterPath vest;
        vest.moveTo(cx - 26, sy - 4);
        vest.lineTo(cx - 4, kPortraitHeight - 8);
        vest.lineTo(cx - 4, kPortraitHeight + 2);
        vest.lineTo(cx - 30, kPortraitHeight + 2);
        vest.closeSubpath();
        vest = vest.united(Mirror(vest, cx));
        Fill(p, vest, Vertical(c2.lighter(110), c2.darker(110), sy, kPortraitHeight), Ink(c2), 1.1);
        Fill(p, Lapels(f, 26).subtracted(Rect(cx - 20, 0, cx + 20, kPortraitHeight)), c1.darker(108), Ink(c1), 1.0);
        PaintBowTie(p, f, QColor(30, 30, 36));
        break;
    }
    case Clothes::Turtleneck: {
        QPainterPath roll;
        roll.addRoundedRect(QRectF(cx - f.neckW - 3, sy - 26, 2 * f.neckW + 6, 22), 5, 5);
        Fill(p, roll, Vertical(c1.lighter(115), c1.darker(110), sy - 26, sy - 4), Ink(c1), 1.3);
        p.setPen(Line(c1.darker(130), 1.0));
        for (double x = cx - f.neckW + 1; x < cx + f.neckW; x += 4) p.drawLine(QPointF(x, sy - 23), QPointF(x, sy - 7));
        break;
    }
    case Clothes::Kimono: {
        // Collars crossing left over right, each a white band inside a
        // coloured one. The wearer's left collar (on the viewer's right)
        // lies on top; the other one disappears under it at the middle.
        for (int s : {-1, 1}) {
            p.save();
            // The viewer's-left band is clipped at cx + 1, and IntersectClip keeps the body clip
            // as well. The right band is painted second, unclipped, so it lies on top at the
            // middle. Each pass saves and restores its own state so the extra clip never leaks.
            if (s == -1) p.setClipRect(QRectF(0, 0, cx + 1, kPortraitHeight), Qt::IntersectClip);
            QPainterPath outerBand;
            outerBand.moveTo(cx + s * (f.neckW + 9), sy - 10);
            outerBand.lineTo(cx + s * (f.neckW - 1), sy - 12);
            outerBand.lineTo(cx - s * 18, kPortraitHeight + 2);
            outerBand.lineTo(cx - s * 4, kPortraitHeight + 2);
            outerBand.closeSubpath();
            Fill(p, outerBand, c2, Ink(c2), 1.1);
            QPainterPath innerBand;
            innerBand.moveTo(cx + s * (f.neckW - 1), sy - 12);
            innerBand.lineTo(cx + s * (f.neckW - 5), sy - 12);
            innerBand.lineTo(cx - s * 22, kPortraitHeight + 2);
            innerBand.lineTo(cx - s * 18, kPortraitHeight + 2);
            innerBand.closeSubpath();
            Fill(p, innerBand, white, whiteInk, 1.0);
            p.restore();
        }
        break;
    }
    case Clothes::Sailor: {
        QPainterPath collar;
        collar.moveTo(cx - f.neckW - 4, sy - 12);
        collar.lineTo(cx - f.shoulderW + 6, sy - 2);
        collar.lineTo(cx - f.shoulderW + 12, sy + 16);
        collar.lineTo(cx, kPortraitHeight - 2);
        collar.lineTo(cx + f.shoulderW - 12, sy + 16);
        collar.lineTo(cx + f.shoulderW - 6, sy - 2);
        collar.lineTo(cx + f.neckW + 4, sy - 12);
        // The last point, at sy + 12 on the centre line, makes the collar's inner notch. The skin
        // V painted just before has the same depth.
        collar.lineTo(cx, sy + 12);
        collar.closeSubpath();
        Fill(p, VNeck(f, 12, sy + 12), who.skin.darker(108), QColor());
        Fill(p, collar, c2, Ink(c2), 1.2);
        p.setPen(Line(white, 1.3));
        p.setBrush(Qt::NoBrush);
        QPainterPath stripe;
        // An open path stroked in white, kept a few pixels inside the collar's outer edge.
        stripe.moveTo(cx - f.shoulderW + 11, sy + 1);
        stripe.lineTo(cx - f.shoulderW + 15, sy + 13);
        stripe.lineTo(cx, kPortraitHeight - 7);
        stripe.lineTo(cx + f.shoulderW - 15, sy + 13);
        stripe.lineTo(cx + f.shoulderW - 11, sy + 1);
        p.drawPath(stripe);
        QPainterPath scarf;
        scarf.moveTo(cx - 9, sy + 12);
        scarf.lineTo(cx + 9, sy + 12);
        scarf.lineTo(cx + 5, sy + 20);
        scarf.lineTo(cx + 9, kPortraitHeight + 2);
        scarf.lineTo(cx - 9, kPortraitHeight + 2);
        scarf.lineTo(cx - 5, sy + 20);
        scarf.closeSubpath();
        Fill(p, scarf, QColor(210, 40, 50), QColor(110, 20, 25), 1.1);
        break;
    }
    case Clothes::Hoodie: {
        Fill(p, VNeck(f, 10, sy + 6), who.skin.darker(108), QColor());
        QPainterPath hem;
        hem.moveTo(cx - f.neckW - 13, sy - 8);
        // Both curves share their ends. At the centre, the first one reaches 0.5(sy - 8) + 0.5(sy
        // + 20) = sy + 6 and the second reaches sy. This gives a crescent 6 px thick.
        hem.quadTo(cx, sy + 20, cx + f.neckW + 13, sy - 8);
        hem.quadTo(cx, sy + 8, cx - f.neckW - 13, sy - 8);
        hem.closeSubpath();
        Fill(p, hem, c1.darker(110), Ink(c1), 1.2);
        p.setPen(Line(c2, 1.6));
        for (int s : {-1, 1}) {
            p.drawLine(QPointF(cx + s * 7, sy + 6), QPointF(cx + s * 9, kPortraitHeight - 6));
            p.setPen(Qt::NoPen);
            p.setBrush(c2.darker(130));
            p.drawRoundedRect(QRectF(cx + s * 9 - 1.5, kPortraitHeight - 8, 3, 5), 1, 1);
            // The tip drawing sets NoPen. Without resetting the pen here, the second string would
            // not be drawn.
            p.setPen(Line(c2, 1.6));
        }
        break;
    }
    case Clothes::Armour: {
        p.setPen(Line(c1.darker(150), 1.0));
        p.setBrush(Qt::NoBrush);
        // Each of the three bands sits 7 px lower and 6 px wider per side than the one above.
        for (int i = 0; i < 3; ++i) {  // the gorget's bands round the neck
            QPainterPath band;
            band.moveTo(cx - f.neckW - 10 - i * 6, sy - 8 + i * 7);
            band.quadTo(cx, sy + 10 + i * 7, cx + f.neckW + 10 + i * 6, sy - 8 + i * 7);
            p.drawPath(band);
        }
        for (int s : {-1, 1}) {
            const QPainterPath pauldron = Ellipse(QPointF(cx + s * (f.shoulderW - 6), sy + 10), 20, 13);
            Fill(p, pauldron, Vertical(c1.lighter(140), c1.darker(115), sy - 3, sy + 23), Ink(c1), 1.2);
            p.setPen(Qt::NoPen);
            p.setBrush(c1.darker(160));
            // Three rivets per shoulder piece, 9 px apart, with the outer two 2 px lower to follow
            // its curve.
            for (int k = -1; k <= 1; ++k)
                p.drawEllipse(QPointF(cx + s * (f.shoulderW - 6) + k * 9, sy + 10 + std::abs(k) * 2), 1.4, 1.4);
        }
        PaintStar(p, QPointF(cx, sy + 14), 5, c2);
        break;
    }
    case Clothes::Maid: {
        for (int s : {-1, 1}) {
            // Two white straps, 10 px wide, at cx plus and minus 26, running past the frame
            // bottom. An oval flap sits on each side of the neck.
            Fill(p, Rect(cx + s * 26 - 5, sy - 2, cx + s * 26 + 5, kPortraitHeight + 2), white, whiteInk, 1.0);
            QPainterPath flap;
            flap.addEllipse(QPointF(cx + s * 9, sy - 4), 11, 7);
            Fill(p, flap, white, whiteInk, 1.1);
        }
        PaintBow(p, QPointF(cx, sy + 3), 0.8, 0, c2);
        break;
    }
    case Clothes::Robe: {
        // The dark V runs down to kPortraitHeight - 4. The trim follows the same edges, stroked 5
        // px in cloth2. A 1 px darker copy 3 px higher marks its upper edge.
        Fill(p, VNeck(f, 14, kPortraitHeight - 4), c1.darker(140), QColor());
        QPainterPath trim;
        trim.moveTo(cx - 14, sy - 10);
        trim.lineTo(cx, kPortraitHeight - 4);
        trim.lineTo(cx + 14, sy - 10);
        p.setPen(Line(c2, 5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(trim);
        p.setPen(Line(c2.darker(150), 1));
        p.drawPath(trim.translated(0, -3));
        break;
    }
    }
    // Drops the clip set at 695, so the ears and head painted after the clothes are not cut to the
    // body.
    p.restore();
}

}  // namespace zantera::art::parts
