// Hats, ribbons and hoods. Each hat sits on the head with its lower edge at `base`.
#include "portrait_parts.h"

#include <cmath>

namespace zantera::art::parts {
namespace {

// Draws a brimmed hat back to front: the whole brim first, then the crown over its rear half, then
// an optional band along the crown's foot, and last the front half of the brim again so it
// overlaps the crown. Without that final pass the crown would cover the whole brim. The crown's
// gradient runs from the crown's bounding top down to the brim's centre line.
void PaintBrimmed(QPainter& p, const QPainterPath& crown, QPointF brimCentre, double brimRx, double brimRy,
                  const QColor& colour, const QColor& band, double bandHeight) {
    const QPainterPath brim = Ellipse(brimCentre, brimRx, brimRy);
    Fill(p, brim, colour.darker(115), Ink(colour));
    Fill(p, crown, Vertical(colour.lighter(115), colour.darker(105), crown.boundingRect().top(), brimCentre.y()),
         Ink(colour));
    // A bandHeight of zero or less draws no band.
    if (bandHeight > 0) {
        // The band is the crown cut to a full-width slab from bandHeight + 1 above the brim centre
        // to 1 below it. For a top hat with its brim at base, that is base - 8 to base + 1.
        const QPainterPath strip =
            crown.intersected(Rect(0, brimCentre.y() - bandHeight - 1, kPortraitWidth, brimCentre.y() + 1));
        Fill(p, strip, band, Ink(band), 1.0);
    }
    // The front half of the brim lies over the crown's foot.
    Fill(p, brim.intersected(Rect(0, brimCentre.y(), kPortraitWidth, kPortraitHeight)), colour.darker(108),
         Ink(colour));
}

}  // namespace

// The ellipse is centred 4 px below the eye line with a vertical radius of eyeY - topY + 24, so
// its top lies 20 px above the skull. It is W + 17 wide on each side.
QPainterPath HoodOuter(const Face& f) {
    QPainterPath hood;
    hood.addEllipse(QPointF(f.cx, f.eyeY + 4), f.W + 17, f.eyeY - f.topY + 24);
    return hood;
}

// The top of this ellipse lies 4 px below the skull top and its sides W + 5 from the centre.
// Against HoodOuter, that leaves a 24 px thick ring over the head and 12 px at each side.
QPainterPath HoodOpening(const Face& f) {
    QPainterPath opening;
    opening.addEllipse(QPointF(f.cx, f.eyeY + 14), f.W + 5, f.eyeY - f.topY + 10);
    return opening;
}

// Dispatches on who.hat, and every case returns after drawing. Most hats sit on base, 17 px below
// the skull top; an adult with topY 32 gets base 49. The helmet is placed from browY and noseY
// instead, the ribbon and bow from topY, and the hood from the eye line and chin. Only the bandana
// takes draws from rng.
void PaintHat(QPainter& p, const Face& f, const Character& who, Rng& rng) {
    const QColor c = who.hatColour;
    const double cx = f.cx;
    const double W = f.W;
    const double base = f.topY + 17;
    switch (who.hat) {
    case Hat::None: return;
    case Hat::Cap: {
        QPainterPath dome;
        dome.moveTo(cx - W - 4, base + 5);
        // Both control points lie 16 px above the skull, so the dome rises over the head and ends
        // 5 px below base on each side.
        dome.cubicTo(cx - W - 4, f.topY - 16, cx + W + 4, f.topY - 16, cx + W + 4, base + 5);
        dome.closeSubpath();
        Fill(p, dome, Vertical(c.lighter(125), c.darker(110), f.topY - 10, base + 5), Ink(c));
        p.setPen(Line(c.darker(140), 1.0));
        // Three seams fan out from the top button, 8 px above the skull, down to the visor line.
        p.drawLine(QPointF(cx, f.topY - 8), QPointF(cx, base + 4));
        p.drawLine(QPointF(cx, f.topY - 8), QPointF(cx - W * 0.6, base + 4));
        p.drawLine(QPointF(cx, f.topY - 8), QPointF(cx + W * 0.6, base + 4));
        Fill(p, Ellipse(QPointF(cx, f.topY - 8), 3.5, 2.2), c.darker(120), Ink(c), 1.0);
        QPainterPath visor;
        // The visor is a crescent: its lower curve bulges toward base + 20 and its upper curve
        // toward base + 9, joining at both ends.
        visor.moveTo(cx - W - 1, base + 4);
        visor.quadTo(cx, base + 20, cx + W + 1, base + 4);
        visor.quadTo(cx, base + 9, cx - W - 1, base + 4);
        visor.closeSubpath();
        Fill(p, visor, c.darker(125), Ink(c));
        // A cream badge 8 px above base, with a cloth2 centre of half its size.
        Fill(p, Ellipse(QPointF(cx, base - 8), 7, 6), QColor(255, 250, 235), Ink(c), 1.0);
        Fill(p, Ellipse(QPointF(cx, base - 8), 3.5, 3), who.cloth2, QColor(), 1.0);
        return;
    }
    case Hat::TopHat: {
        QPainterPath crown;
        // The crown is 4 px wider each side at the top than at its foot, 42 px tall, with a top
        // that bows up toward base - 46.
        crown.moveTo(cx - W + 8, base);
        crown.lineTo(cx - W + 4, base - 42);
        crown.quadTo(cx, base - 46, cx + W - 4, base - 42);
        crown.lineTo(cx + W - 8, base);
        crown.closeSubpath();
        PaintBrimmed(p, crown, QPointF(cx, base), W + 16, 6, c, who.cloth2, 7);
        return;
    }
    case Hat::Fedora: {
        QPainterPath crown;
        crown.moveTo(cx - W + 4, base);
        // Two peaks at base - 30 with a middle curve pulled down toward base - 24 give the crown
        // its dent.
        crown.cubicTo(cx - W + 2, base - 24, cx - W + 10, base - 34, cx - 12, base - 30);
        crown.quadTo(cx, base - 24, cx + 12, base - 30);
        crown.cubicTo(cx + W - 10, base - 34, cx + W - 2, base - 24, cx + W - 4, base);
        crown.closeSubpath();
        PaintBrimmed(p, crown, QPointF(cx, base + 1), W + 22, 8, c, c.darker(170), 6);
        return;
    }
    case Hat::Beret: {
        // The beret is drawn in local coordinates, shifted 6 px left of centre and tilted 9
        // degrees. Its gradient runs from -15 to 15, matching the ellipse's vertical radius, and
        // restore() undoes both the transform and the pen.
        p.save();
        p.translate(cx - 6, base - 10);
        p.rotate(-9);
        const QPainterPath beret = Ellipse(QPointF(0, 0), W + 12, 15);
        Fill(p, beret, Vertical(c.lighter(125), c.darker(115), -15, 15), Ink(c));
        p.setPen(Line(c.darker(140), 1.4));
        p.drawLine(QPointF(0, -15), QPointF(1, -20));
        p.restore();
        return;
    }
    case Hat::Straw: {
        QPainterPath crown;
        crown.moveTo(cx - W + 6, base + 2);
        crown.cubicTo(cx - W + 4, base - 30, cx + W - 4, base - 30, cx + W - 6, base + 2);
        crown.closeSubpath();
        PaintBrimmed(p, crown, QPointF(cx, base + 4), W + 34, 11, c, QColor(200, 50, 40), 6);
        p.save();
        // Clipped to the brim and crown, concentric ellipses with the brim's own aspect ratio, 11
        // / (W + 34), draw the weave over everything PaintBrimmed painted, band included. With W =
        // 38 the radii run 10, 15, … 70, giving 13 rings.
        p.setClipPath(Ellipse(QPointF(cx, base + 4), W + 34, 11).united(crown));
        p.setPen(Line(c.darker(130), 0.7));
        p.setBrush(Qt::NoBrush);
        for (double r = 10; r < W + 34; r += 5) p.drawEllipse(QPointF(cx, base + 4), r, r * 11 / (W + 34));
        p.restore();
        return;
    }
    case Hat::Wizard: {
        QPainterPath cone;
        cone.moveTo(cx - W + 4, base);
        // The tip's points use absolute y values (4, -2, 12) rather than offsets from base, so the
        // tip stays near the portrait's top edge whatever topY is. It curls right to cx + 42
        // before the back edge returns down to the brim.
        cone.quadTo(cx - 14, base - 30, cx + 4, 4);
        cone.quadTo(cx + 22, -2, cx + 42, 12);
        cone.quadTo(cx + 24, 10, cx + 16, base - 34);
        cone.quadTo(cx + W - 8, base - 12, cx + W - 4, base);
        cone.closeSubpath();
        PaintBrimmed(p, cone, QPointF(cx, base + 2), W + 28, 9, c, QColor(230, 190, 70), 6);
        // The stars come after the brim, so they lie on top of it.
        PaintStar(p, QPointF(cx - 10, base - 20), 4.5, QColor(255, 230, 110));
        PaintStar(p, QPointF(cx + 6, base - 36), 3.2, QColor(255, 230, 110));
        PaintStar(p, QPointF(cx + 12, base - 14), 2.6, QColor(255, 230, 110));
        return;
    }
    case Hat::Chef: {
        // Three overlapping puffs joined to a rectangle make one outline, so the fill and its grey
        // edge trace only the outer contour.
        QPainterPath puff = Ellipse(QPointF(cx - 20, base - 24), 17, 16)
                                .united(Ellipse(QPointF(cx, base - 32), 19, 18))
                                .united(Ellipse(QPointF(cx + 20, base - 24), 17, 16))
                                .united(Rect(cx - W + 4, base - 24, cx + W - 4, base - 8));
        Fill(p, puff, Vertical(QColor(255, 255, 255), QColor(220, 222, 230), base - 50, base), QColor(150, 150, 165));
        // The headband is drawn over the puff's lower part, from base - 12 to base + 4.
        Fill(p, Rect(cx - W + 2, base - 12, cx + W - 2, base + 4), QColor(245, 245, 250), QColor(150, 150, 165));
        p.setPen(Line(QColor(190, 190, 205), 1.0));
        p.drawLine(QPointF(cx - 10, base - 22), QPointF(cx - 12, base - 12));
        p.drawLine(QPointF(cx + 10, base - 22), QPointF(cx + 12, base - 12));
        return;
    }
    case Hat::Helmet: {
        QPainterPath dome;
        // The helmet dome ends at browY - 1 rather than base, so it covers the forehead down to
        // the brows.
        dome.moveTo(cx - W - 5, f.browY - 1);
        dome.cubicTo(cx - W - 6, f.topY - 22, cx + W + 6, f.topY - 22, cx + W + 5, f.browY - 1);
        dome.closeSubpath();
        Fill(p, dome, Vertical(c.lighter(150), c.darker(120), f.topY - 10, f.browY), Ink(c));
        p.setPen(Line(QColor(255, 255, 255, 120), 3));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: this highlight starts at the top of its box
        // and sweeps 70 degrees toward the left.
        p.drawArc(QRectF(cx - W * 0.7, f.topY - 6, W * 1.1, 40), 90 * 16, 70 * 16);
        QPainterPath rim = Rect(cx - W - 6, f.browY - 8, cx + W + 6, f.browY - 1);
        Fill(p, rim, c.darker(115), Ink(c));
        // The nose guard runs from just above the rim down to 6 px above noseY.
        Fill(p, Rect(cx - 3, f.browY - 2, cx + 3, f.noseY - 6),
             Vertical(c.lighter(120), c.darker(110), f.browY, f.noseY), Ink(c), 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(c.darker(150));
        // There are seven rivets along the rim, W / 3.5 apart, so the outermost sit at about 0.86
        // W from the centre.
        for (int i = -3; i <= 3; ++i) p.drawEllipse(QPointF(cx + i * W / 3.5, f.browY - 4.5), 1.3, 1.3);
        p.setPen(Line(c.darker(140), 1.2));
        p.drawLine(QPointF(cx, f.topY - 14), QPointF(cx, f.browY - 8));
        return;
    }
    case Hat::Bandana: {
        QPainterPath band;
        band.moveTo(cx - W - 2, base + 8);
        band.quadTo(cx, base - 2, cx + W + 2, base + 8);
        band.lineTo(cx + W + 2, base + 19);
        band.quadTo(cx, base + 9, cx - W - 2, base + 19);
        band.closeSubpath();
        QPainterPath knot;
        // The knot's tails are filled before the band, so the band covers their root.
        knot.moveTo(cx + W, base + 12);
        knot.lineTo(cx + W + 18, base + 28);
        knot.lineTo(cx + W + 12, base + 31);
        knot.lineTo(cx + W + 2, base + 18);
        knot.lineTo(cx + W + 8, base + 36);
        knot.lineTo(cx + W + 1, base + 36);
        knot.closeSubpath();
        Fill(p, knot, c.darker(115), Ink(c));
        Fill(p, band, Vertical(c.lighter(115), c.darker(110), base, base + 19), Ink(c));
        p.save();
        p.setClipPath(band);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        // One dot every 7 px from cx - W, each jittered by up to 1 px on both axes. Each dot takes
        // two rng draws, so the draw count depends on W: W = 38 gives 11 dots and 22 draws, which
        // shifts everything drawn later from the same rng.
        for (double x = cx - W; x < cx + W; x += 7)
            p.drawEllipse(QPointF(x + rng.Range(-1, 1), base + 10 + rng.Range(-1, 1)), 1.2, 1.2);
        p.restore();
        return;
    }
    case Hat::MaidBand: {
        QPainterPath band;
        band.moveTo(cx - W + 2, base + 4);
        band.quadTo(cx, base - 14, cx + W - 2, base + 4);
        band.lineTo(cx + W - 4, base + 9);
        band.quadTo(cx, base - 8, cx - W + 4, base + 9);
        band.closeSubpath();
        QPainterPath frill = band;
        // Nine circles of radius 5 are placed along the quadratic curve with ends at base + 3 and
        // control at base - 16, evaluated by the Bézier formula. At t = 0.5 this gives x = cx and
        // y = base - 6.5, with the circle centred 1 px higher. Each circle is united into the
        // frill.
        for (int i = 0; i <= 8; ++i) {
            const double t = i / 8.0;
            const double x = (1 - t) * (1 - t) * (cx - W + 3) + 2 * t * (1 - t) * cx + t * t * (cx + W - 3);
            const double y = (1 - t) * (1 - t) * (base + 3) + 2 * t * (1 - t) * (base - 16) + t * t * (base + 3);
            frill = frill.united(Ellipse(QPointF(x, y - 1), 5, 5));
        }
        // The white frill goes down first, and the coloured band is filled over it.
        Fill(p, frill, QColor(255, 255, 255), QColor(150, 150, 170), 1.1);
        Fill(p, band, c, Ink(c), 1.0);
        return;
    }
    case Hat::SailorCap: {
        QPainterPath top;
        top.moveTo(cx - W - 2, base + 2);
        top.cubicTo(cx - W - 8, base - 28, cx + W + 8, base - 28, cx + W + 2, base + 2);
        top.closeSubpath();
        Fill(p, top, Vertical(QColor(255, 255, 255), QColor(215, 220, 230), base - 24, base), QColor(120, 125, 140));
        Fill(p, Rect(cx - W + 1, base - 6, cx + W - 1, base + 4), c, Ink(c));
        QPainterPath visor;
        // closeSubpath joins the visor's ends with a straight line, giving a half-lens below the
        // band.
        visor.moveTo(cx - W + 4, base + 3);
        visor.quadTo(cx, base + 14, cx + W - 4, base + 3);
        visor.closeSubpath();
        Fill(p, visor, QColor(30, 30, 40), QColor(10, 10, 15), 1.0);
        Fill(p, Ellipse(QPointF(cx, base - 1), 4.5, 4), QColor(230, 190, 70), QColor(140, 100, 30), 1.0);
        return;
    }
    // The ribbon sits at the head's right side, tilted 25 degrees. The bow below sits left of
    // centre near the top, tilted -12 degrees and larger.
    case Hat::Ribbon: PaintBow(p, QPointF(cx + W - 4, f.topY + 10), 1.25, 25, c); return;
    case Hat::Bow: PaintBow(p, QPointF(cx - 12, f.topY + 4), 1.4, -12, c); return;
    case Hat::Hood: {
        // The hood's rim, over the hair; the rest was drawn behind the head.
        const QPainterPath rim =
            HoodOuter(f).subtracted(HoodOpening(f)).intersected(Rect(0, 0, kPortraitWidth, f.chinY + 14));
        Fill(p, rim, Vertical(c.lighter(130), c, f.topY - 20, f.chinY), Ink(c));
        p.setPen(Line(c.darker(140), 1.0));
        p.setBrush(Qt::NoBrush);
        // This arc's box starts 6 px inside the outer ellipse's top and sweeps 140 degrees from 20
        // degrees, tracing a seam over the crown of the hood.
        p.drawArc(QRectF(cx - W - 11, f.topY - 14, 2 * W + 22, 2 * (f.eyeY - f.topY) + 40), 20 * 16, 140 * 16);
        return;
    }
    }
}

}  // namespace zantera::art::parts
