// Hair: the mass behind the head, the fringe and locks in front of it.
#include "portrait_parts.h"

#include <cmath>

namespace zantera::art::parts {
namespace {

// The part of the skull that the hair covers in front: everything above the
// hairline, whose shape is the hair style.
QPainterPath AboveHairline(const Face& f, const Character& who, Rng& rng) {
    const double cx = f.cx;
    const double W = f.W;
    // L and R lie volume + 6 outside the head. begin and end reach 20 further out and up to y =
    // -60, so the region is closed far above the head. Callers intersect it with a cap, which
    // trims away the overreach.
    const double L = cx - W - f.volume - 6;
    const double R = cx + W + f.volume + 6;
    const double e = f.eyeY;
    const double b = f.browY;
    QPainterPath path;
    // begin goes down the left side to sideY; the style then draws the hairline left to right, and
    // end goes back up the right side and closes the path.
    auto begin = [&](double sideY) {
        path.moveTo(L - 20, -60);
        path.lineTo(L - 20, sideY);
        path.lineTo(L, sideY);
    };
    auto end = [&](double sideY) {
        path.lineTo(R, sideY);
        path.lineTo(R + 20, sideY);
        path.lineTo(R + 20, -60);
        path.closeSubpath();
    };
    switch (who.hairFront) {
    case HairFront::Bangs: {
        begin(e + 4);
        path.lineTo(cx - W + 1, e - 4);
        // Seven tips give six scallops between x0 and x1. Each scallop rises to a control point at
        // b - 9, and its tip hangs at b + 3. Both points get a random ±1.5 jitter, which uses 12
        // rng draws in total.
        const int tips = 7;
        const double x0 = cx - W + 5;
        const double x1 = cx + W - 5;
        double prevX = x0;
        path.lineTo(x0, b + 3);
        for (int i = 1; i < tips; ++i) {
            const double x = x0 + (x1 - x0) * i / (tips - 1);
            path.quadTo((prevX + x) / 2, b - 9 + rng.Range(-1.5, 1.5), x, b + 3 + rng.Range(-1.5, 1.5));
            prevX = x;
        }
        path.lineTo(cx + W - 1, e - 4);
        end(e + 4);
        break;
    }
    case HairFront::SideSwept:
        begin(e);
        path.lineTo(cx - W + 1, e - 6);
        path.lineTo(cx - W + 7, b + 4);
        path.quadTo(cx - W + 12, b - 8, cx - 12, b + 1);
        path.quadTo(cx - 6, b - 10, cx + 6, b - 9);
        path.cubicTo(cx + 18, b - 16, cx + W - 12, b - 18, cx + W - 3, b - 6);
        path.lineTo(cx + W - 1, e - 8);
        end(e - 4);
        break;
    case HairFront::Spiky: {
        begin(e - 6);
        path.lineTo(cx - W + 1, e - 10);
        const int tips = 6;
        const double x0 = cx - W + 4;
        const double x1 = cx + W - 4;
        // Six points hang to about b + 2. Between each pair, a notch at b - 11 is placed halfway
        // along. The i + 1 < tips test stops a notch from being added after the last point.
        for (int i = 0; i < tips; ++i) {
            const double x = x0 + (x1 - x0) * i / (tips - 1);
            path.lineTo(x, b + 2 + rng.Range(-2, 2));
            if (i + 1 < tips) path.lineTo(x + (x1 - x0) / (tips - 1) / 2, b - 11 + rng.Range(-2, 2));
        }
        path.lineTo(cx + W - 1, e - 10);
        end(e - 6);
        break;
    }
    case HairFront::Parted:
        begin(e + 4);
        path.lineTo(cx - W + 1, e - 2);
        path.cubicTo(cx - W + 8, b - 2, cx - 14, b - 8, cx - 3, f.topY + 16);
        path.quadTo(cx + 1, f.topY + 11, cx + 4, f.topY + 16);
        path.cubicTo(cx + 14, b - 8, cx + W - 8, b - 2, cx + W - 1, e - 2);
        end(e + 4);
        break;
    case HairFront::SlickedBack:
        begin(e - 12);
        path.lineTo(cx - W + 1, e - 18);
        path.cubicTo(cx - W + 4, f.topY + 22, cx - 16, f.topY + 13, cx, f.topY + 16);
        path.cubicTo(cx + 16, f.topY + 13, cx + W - 4, f.topY + 22, cx + W - 1, e - 18);
        end(e - 12);
        break;
    case HairFront::Bowl:
        begin(e + 6);
        path.lineTo(cx - W + 1, e + 2);
        path.lineTo(cx - W + 4, b);
        path.quadTo(cx, b - 4, cx + W - 4, b);
        path.lineTo(cx + W - 1, e + 2);
        end(e + 6);
        break;
    case HairFront::Curly: {
        begin(e + 2);
        path.lineTo(cx - W, e - 4);
        const int bumps = 7;
        const double x0 = cx - W + 2;
        const double x1 = cx + W - 2;
        path.lineTo(x0, b - 3);
        // The seven control points lie below the hairline at b + 5, so each curve bulges down into
        // a curl.
        for (int i = 1; i <= bumps; ++i) {
            const double x = x0 + (x1 - x0) * i / bumps;
            const double step = (x1 - x0) / bumps;
            path.quadTo(x - step / 2, b + 5, x, b - 3);
        }
        path.lineTo(cx + W, e - 4);
        end(e + 2);
        break;
    }
    case HairFront::Buzz:
        begin(e - 12);
        path.lineTo(cx - W + 1, e - 16);
        path.cubicTo(cx - W + 6, f.topY + 18, cx + W - 6, f.topY + 18, cx + W - 1, e - 16);
        end(e - 12);
        break;
    case HairFront::Mohawk:
    case HairFront::Balding:
    // These styles return an empty path.
    case HairFront::None: break;
    }
    return path;
}

QPainterPath Spikes(const Face& f, double v, Rng& rng) {
    // The loop makes spikes at 195° to 345° in steps of 25°, seven in all, around the top half of
    // the cap ellipse. Each base spans ±11° at 0.92 of the radius. Each tip reaches 1.22–1.30 of
    // the radius and leans away from the top; for example, a = 345 leans by (345 - 270)·0.35 =
    // 26.25°.
    const double cy = f.WidestY();
    const double rx = f.W + v;
    const double ry = cy - f.topY + v;
    QPainterPath spikes;
    for (double a = 195; a <= 345; a += 25) {
        const double mid = (a + rng.Range(-4, 4)) * kPi / 180;
        const double half = 11 * kPi / 180;
        const double lean = (a - 270) * 0.35 * kPi / 180;
        auto at = [&](double angle, double scale) {
            return QPointF(f.cx + rx * scale * std::cos(angle), cy + ry * scale * std::sin(angle));
        };
        QPainterPath spike;
        spike.moveTo(at(mid - half, 0.92));
        spike.lineTo(at(mid + lean, 1.22 + rng.Range(0, 0.08)));
        spike.lineTo(at(mid + half, 0.92));
        spike.closeSubpath();
        spikes = spikes.united(spike);
    }
    return spikes;
}

QPainterPath Curls(QPointF centre, double radius, double curl) {
    QPainterPath curls = Ellipse(centre, radius, radius);
    // The rim gets a curl every 1.3·curl along the circumference. Because each curl is 2·curl
    // wide, neighbouring curls overlap. For example, radius 50 with curl 10 gives floor(314.16 /
    // 13) = 24 curls. A small radius can give n = 0, which leaves only the circle.
    const int n = static_cast<int>(2 * kPi * radius / (curl * 1.3));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        curls = curls.united(Ellipse(centre + QPointF(radius * std::cos(a), radius * std::sin(a)), curl, curl));
    }
    return curls;
}

}  // namespace

QPainterPath HairCap(const Face& f, double v) {
    const double cy = f.WidestY();
    // The cap is an ellipse centred at WidestY. It reaches v beyond the head's sides and v above
    // topY.
    return Ellipse(QPointF(f.cx, cy), f.W + v, cy - f.topY + v);
}

QPainterPath BackHair(const Face& f, const Character& who) {
    const double cx = f.cx;
    const double cy = f.WidestY();
    const double v = f.volume;
    const double W = f.W;
    // shortCap is the cap intersected with Rect(0, -60, kPortraitWidth, f.eyeY + 2). It is the
    // base for the short styles, the ponytail and the bun.
    const QPainterPath shortCap = HairCap(f, v).intersected(Rect(0, -60, kPortraitWidth, f.eyeY + 2));
    switch (who.hairBack) {
    case HairBack::None: return {};
    case HairBack::Short:
    // The twin tails themselves come from TwinTails.
    case HairBack::TwinTails: return shortCap;
    case HairBack::Long: {
        QPainterPath mass;
        // Long hair is a trapezoid that starts at the widest line and flares about 11 units wider
        // on each side down to just below the portrait's bottom.
        mass.moveTo(cx - W - v - 1, cy);
        mass.lineTo(cx - W - v - 12, kPortraitHeight + 2);
        mass.lineTo(cx + W + v + 12, kPortraitHeight + 2);
        mass.lineTo(cx + W + v + 1, cy);
        mass.closeSubpath();
        return HairCap(f, v).united(mass);
    }
    case HairBack::Wavy: {
        QPainterPath mass;
        mass.moveTo(cx - W - v, cy);
        // Both edges are sampled every 3 units and drift outward by 0.2 per unit, with a sine
        // wobble of amplitude 4. The right edge is walked from the bottom back up so that the
        // polygon closes on itself.
        for (double y = cy; y <= kPortraitHeight + 4; y += 3)
            mass.lineTo(cx - W - v - (y - cy) * 0.2 - 4 * std::sin((y - cy) / 7.0), y);
        for (double y = kPortraitHeight + 4; y >= cy; y -= 3)
            mass.lineTo(cx + W + v + (y - cy) * 0.2 + 4 * std::sin((y - cy) / 7.0), y);
        mass.closeSubpath();
        return HairCap(f, v + 2).united(mass);
    }
    case HairBack::Bob: {
        QPainterPath mass;
        mass.addRoundedRect(QRectF(QPointF(cx - W - v - 2, cy - 10), QPointF(cx + W + v + 2, f.chinY + 4)), 10, 10);
        return HairCap(f, v).united(mass);
    }
    case HairBack::Ponytail: {
        QPainterPath tail;
        tail.moveTo(cx + W - 6, f.topY + 16);
        tail.cubicTo(cx + W + 30, f.topY + 16, cx + W + 26, f.eyeY + 40, cx + W + 16, 160);
        tail.cubicTo(cx + W + 10, f.eyeY + 30, cx + W + 6, f.eyeY, cx + W - 12, f.topY + 30);
        tail.closeSubpath();
        return shortCap.united(tail);
    }
    case HairBack::Bun: return shortCap.united(Ellipse(QPointF(cx, f.topY - 6), 16, 14));
    // The afro is made of curls alone, with no cap.
    case HairBack::Afro: return Curls(QPointF(cx, f.eyeY - 22), W + 10, 10);
    }
    // This is reached only for a hairBack value that no case handles.
    return {};
}

QPainterPath FrontHair(const Face& f, const Character& who, Rng& rng) {
    const double cx = f.cx;
    const double W = f.W;
    const double v = f.volume;
    QPainterPath hair;
    switch (who.hairFront) {
    case HairFront::None: break;
    case HairFront::Mohawk: {
        // The mohawk is a single zigzag crest whose points rise as high as topY - 29.
        hair.moveTo(cx - 6, f.topY + 18);
        hair.lineTo(cx - 10, f.topY - 2);
        hair.lineTo(cx - 16, f.topY - 14);
        hair.lineTo(cx - 7, f.topY - 9);
        hair.lineTo(cx - 5, f.topY - 26);
        hair.lineTo(cx + 1, f.topY - 11);
        hair.lineTo(cx + 6, f.topY - 29);
        hair.lineTo(cx + 8, f.topY - 10);
        hair.lineTo(cx + 16, f.topY - 17);
        hair.lineTo(cx + 11, f.topY - 1);
        hair.lineTo(cx + 6, f.topY + 18);
        hair.closeSubpath();
        break;
    }
    case HairFront::Balding:
        // Puffs of hair above the ears; the crown is bare.
        for (int s : {-1, 1})
            hair = hair.united(Ellipse(QPointF(cx + s * (W + 1), f.eyeY - 19), 7, 7.5))
                       .united(Ellipse(QPointF(cx + s * (W + 3), f.eyeY - 10), 7.5, 7))
                       .united(Ellipse(QPointF(cx + s * (W + 1), f.eyeY - 2), 6, 5.5));
        break;
    // A buzz uses a cap only 1.5 beyond the head, so it hugs the skull.
    case HairFront::Buzz: hair = HairCap(f, 1.5).intersected(AboveHairline(f, who, rng)); break;
    case HairFront::Curly:
        hair = Curls(QPointF(cx, f.WidestY() - 2), W + 1, 7)
                   .intersected(HairCap(f, v + 6))
                   .intersected(AboveHairline(f, who, rng));
        break;
    default:
        // Spikes are added only when there is no hat.
        hair = HairCap(f, v).intersected(AboveHairline(f, who, rng));
        if (who.hairFront == HairFront::Spiky && who.hat == Hat::None) hair = hair.united(Spikes(f, v, rng));
        break;
    }
    // Locks in front of the cheeks for the longer styles.
    double lockEnd = 0;
    // lockEnd = 0 means no locks. Long and Wavy hair reaches almost to the portrait's bottom, Bob
    // to the chin, and TwinTails to 18 below the eyes.
    switch (who.hairBack) {
    case HairBack::Long:
    case HairBack::Wavy: lockEnd = kPortraitHeight - 4; break;
    case HairBack::Bob: lockEnd = f.chinY + 2; break;
    case HairBack::TwinTails: lockEnd = f.eyeY + 18; break;
    default: break;
    }
    if (lockEnd > 0 && who.hairFront != HairFront::None) {
        for (int s : {-1, 1}) {
            QPainterPath lock;
            // Each lock is a strip on the cheek that starts above the eye. Its inner edge runs
            // near W - 3 and its outer edge near W + v.
            lock.moveTo(cx + s * (W - 7), f.eyeY - 18);
            lock.cubicTo(cx + s * (W - 3), f.eyeY + 8, cx + s * (W - 3), lockEnd - 24, cx + s * (W + 3), lockEnd);
            lock.cubicTo(cx + s * (W + 12), lockEnd - 22, cx + s * (W + v + 4), f.eyeY + 8, cx + s * (W + v),
                         f.eyeY - 20);
            lock.closeSubpath();
            hair = hair.united(lock);
        }
    }
    return hair;
}

QPainterPath TwinTails(const Face& f) {
    QPainterPath tails;
    // The tails start beside the head near the top and curve outward before ending just below the
    // portrait's bottom.
    for (int s : {-1, 1}) {
        QPainterPath tail;
        const double x = f.cx + s * (f.W + 4);
        tail.moveTo(x, f.topY + 20);
        tail.cubicTo(x + s * 34, f.topY + 24, x + s * 30, f.eyeY + 50, x + s * 14, kPortraitHeight + 2);
        tail.cubicTo(x + s * 10, f.eyeY + 40, x + s * 4, f.eyeY, x - s * 2, f.topY + 34);
        tail.closeSubpath();
        tails = tails.united(tail);
    }
    return tails;
}

void PaintHair(QPainter& p, const QPainterPath& hair, const QColor& colour, const Face& f, Rng& rng, bool shine,
               int alpha) {
    // An empty path returns before save, so there is nothing to restore.
    if (hair.isEmpty()) return;
    p.save();
    const QBrush body = Vertical(WithAlpha(colour.lighter(120), alpha), WithAlpha(colour.darker(115), alpha),
                                 f.topY - 10, f.chinY + 30);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(hair);
    // Strands, shine and outline are drawn only at full opacity. A translucent pass gets the fill
    // alone and does not advance rng, while each opaque pass takes 56 draws.
    if (alpha == 255) {
        p.setClipPath(hair);
        // Strands fanning down from the crown.
        p.setPen(Line(colour.darker(140), 0.9));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 14; ++i) {
            const double x0 = f.cx + rng.Range(-0.6, 0.6) * f.W;
            const double x1 = x0 + (x0 - f.cx) * rng.Range(0.3, 0.8);
            QPainterPath strand;
            strand.moveTo(x0, f.topY - 6);
            strand.quadTo((x0 + x1) / 2 + rng.Range(-4, 4), f.topY + 12, x1, f.browY + rng.Range(-8, 12));
            p.drawPath(strand);
        }
        if (shine) {
            p.setPen(Line(QColor(255, 255, 255, 80), 4));
            // The arc spans 20° to 160°, in sixteenths of a degree, across the upper crown.
            p.drawArc(QRectF(f.cx - f.W * 0.75, f.topY + 6, f.W * 1.5, 26), 20 * 16, 140 * 16);
        }
        // The clip is turned off first so that the outline is not cut in half at the edge of the
        // hair.
        p.setClipping(false);
        p.setPen(Line(colour.darker(230), 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hair);
    }
    p.restore();
}

}  // namespace zantera::art::parts
