#include "gesturecorpus.h"

#include "workbench/editor/gesture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

struct Vec
{
    double x = 0;
    double y = 0;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double f, Vec a)
{
    return {f * a.x, f * a.y};
}

Vec Polar(double length, double radians)
{
    return {length * std::cos(radians), length * std::sin(radians)};
}

// Draws from the Mersenne twister's raw output only: the standard's distributions differ between
// library vendors, and the corpus must not.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : m_engine(seed) {}

    double Uniform(double lo, double hi) { return lo + (hi - lo) * (m_engine() / 4294967296.0); }
    int Int(int lo, int hi)
    {
        return lo + static_cast<int>(m_engine() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    double Sign() { return Chance(0.5) ? 1.0 : -1.0; }
    double Normal()
    {
        const double u = Uniform(1e-12, 1);
        const double v = Uniform(0, 1);
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * kPi * v);
    }
    double Degrees(double lo, double hi) { return Uniform(lo, hi) * kPi / 180; }
    // Far enough from the page's edges for any sample drawn round it.
    Vec PageSpot() { return {Uniform(350, 1400), Uniform(350, 1400)}; }

private:
    std::mt19937 m_engine;
};

// A slow wobble: the sum of two sines along the stroke, at most `amplitude` in size.
class Wobble
{
public:
    Wobble(Dice& dice, double amplitude, double cyclesLo, double cyclesHi)
    {
        for (Wave& w : m_waves)
            w = {dice.Uniform(0.3, 1), dice.Uniform(cyclesLo, cyclesHi), dice.Uniform(0, 2 * kPi)};
        const double sum = m_waves[0].weight + m_waves[1].weight;
        for (Wave& w : m_waves)
            w.weight *= amplitude / sum;
    }
    double operator()(double s) const
    {
        double v = 0;
        for (const Wave& w : m_waves)
            v += w.weight * std::sin(2 * kPi * w.cycles * s + w.phase);
        return v;
    }

private:
    struct Wave
    {
        double weight;
        double cycles;
        double phase;
    };
    Wave m_waves[2];
};

using Path = std::function<Vec(double)>;

// Moves the pointer along the path, s from 0 to 1, in `seconds`, and records what the view gets.
// The device reports at a steady rate with a little jitter; the hand eases in and out.
std::vector<StrokePoint> Sample(Dice& dice, const Path& path, double seconds, double noise)
{
    const double period = dice.Uniform(0.008, 0.016);
    const double ease = dice.Uniform(0, 0.8);
    for (;;) {
        std::vector<StrokePoint> points;
        double t = 0;
        for (;;) {
            const double u = std::min(t / seconds, 1.0);
            const double smooth = u * u * u * (10 - 15 * u + 6 * u * u);
            const Vec p = path((1 - ease) * u + ease * smooth);
            const StrokePoint q{static_cast<int>(std::lround(p.x + noise * dice.Normal())),
                                static_cast<int>(std::lround(p.y + noise * dice.Normal()))};
            if (points.empty() || points.back() != q)
                points.push_back(q);
            if (u >= 1)
                break;
            t += period * dice.Uniform(0.85, 1.15);
        }
        // Fewer than seven moves is a click to the editor, not a gesture: such a hand was slower.
        if (points.size() >= 8 || seconds > 5)
            return points;
        seconds *= 1.5;
    }
}

// A straight stroke from a to b with a bow, a slow sideways wobble and, now and then, a small
// hook where the hand stops.
Path LinePath(Dice& dice, Vec a, Vec b, double wobblePixels)
{
    const Vec d = b - a;
    const double length = std::hypot(d.x, d.y);
    const Vec normal{-d.y / length, d.x / length};
    const double bow = dice.Uniform(-0.04, 0.04) * length;
    const Wobble wobble(dice, wobblePixels, 0.5, 2.5);
    const bool hook = dice.Chance(0.2);
    const Vec hookDir = Polar(dice.Uniform(3, 6), dice.Uniform(0, 2 * kPi));
    return [=](double s) {
        const double along = hook ? std::min(s / 0.94, 1.0) : s;
        Vec p = a + along * d + (bow * std::sin(kPi * along) + wobble(along)) * normal;
        if (hook && s > 0.94)
            p = p + ((s - 0.94) / 0.06) * hookDir;
        return p;
    };
}

std::vector<StrokePoint> Line(Dice& dice, Vec a, Vec b)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double seconds = std::max(0.08, length / dice.Uniform(150, 900));
    return Sample(dice, LinePath(dice, a, b, dice.Uniform(0, 2)), seconds, dice.Uniform(0.3, 1.5));
}

std::vector<StrokePoint> LineAt(Dice& dice, Vec centre, double radians, double length)
{
    const Vec half = Polar(length / 2, radians);
    return Line(dice, centre - half, centre + half);
}

std::vector<StrokePoint> TwoStrokes(std::vector<StrokePoint> first, const std::vector<StrokePoint>& second)
{
    first.push_back(kStrokeSeparator);
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Once round an ellipse (or a little less or more), started anywhere, either way round; the
// radius wobbles slowly, drifts in or out towards the end, and jitters from sample to sample.
std::vector<StrokePoint> RoundStroke(Dice& dice, double aspectLo, double aspectHi)
{
    const Vec centre = dice.PageSpot();
    const double r = dice.Uniform(18, 45);
    const double aspect = dice.Uniform(aspectLo, aspectHi);
    const double tilt = dice.Uniform(0, kPi);
    const double start = dice.Uniform(0, 2 * kPi);
    const double turn = dice.Sign() * 2 * kPi * dice.Uniform(0.85, 1.15);
    const double wobble = dice.Uniform(0.03, 0.15);
    const double slowShare = dice.Uniform(0.3, 1);
    const Wobble slow(dice, wobble * slowShare, 1, 3);
    const double drift = dice.Uniform(-0.08, 0.08);
    const Path path = [=](double s) {
        const double a = start + turn * s;
        const double f = 1 + slow(s) + drift * s;
        const Vec local{r * f * std::cos(a), r * aspect * f * std::sin(a)};
        return centre + Vec{local.x * std::cos(tilt) - local.y * std::sin(tilt),
                            local.x * std::sin(tilt) + local.y * std::cos(tilt)};
    };
    const double perimeter = std::abs(turn) * r * (1 + aspect) / 2;
    const double seconds = std::clamp(perimeter / dice.Uniform(150, 700), 0.15, 1.5);
    const double noise = std::max(dice.Uniform(0.3, 1.0), 0.6 * wobble * (1 - slowShare) * r);
    return Sample(dice, path, seconds, noise);
}

std::vector<StrokePoint> UprightLine(Dice& dice)
{
    const double length = dice.Uniform(30, 160);
    const double fromUpright = dice.Degrees(-8, 8);
    const double down = dice.Chance(0.8) ? 1.0 : -1.0;
    return LineAt(dice, dice.PageSpot(), down * (kPi / 2 + fromUpright), length);
}

std::vector<StrokePoint> LevelLine(Dice& dice)
{
    const double length = dice.Uniform(30, 180);
    const double fromLevel = dice.Degrees(-6, 6);
    return LineAt(dice, dice.PageSpot(), (dice.Chance(0.75) ? 0 : kPi) + fromLevel, length);
}

// Anywhere from 20 degrees off the level to 15 off the upright, in every quadrant: a new
// transition like an upright line.
std::vector<StrokePoint> SlantedLine(Dice& dice)
{
    const double length = dice.Uniform(25, 140);
    double a = dice.Degrees(20, 75);
    a = dice.Chance(0.5) ? a : kPi - a;
    a = dice.Chance(0.5) ? a : a + kPi;
    return LineAt(dice, dice.PageSpot(), a, length);
}

// Two strokes that cross somewhere in their middle thirds, in any order and direction; a quarter
// are drawn upright and level (a plus), where the first stroke may be exactly upright.
std::vector<StrokePoint> Cross(Dice& dice)
{
    const Vec centre = dice.PageSpot();
    const bool plus = dice.Chance(0.25);
    const double first = plus ? dice.Degrees(-2, 2) + (dice.Chance(0.5) ? kPi / 2 : 0) : dice.Uniform(0, kPi);
    const double second = first + dice.Sign() * (plus ? dice.Degrees(85, 95) : dice.Degrees(45, 90));
    auto stroke = [&](double radians) {
        const double length = dice.Uniform(30, 100);
        const double cut = dice.Uniform(0.3, 0.7);
        const double way = dice.Chance(0.5) ? 0 : kPi;
        const Vec dir = Polar(length, radians + way);
        const Vec from = centre - cut * dir;
        return Line(dice, from, from + dir);
    };
    const auto a = stroke(first);
    return TwoStrokes(a, stroke(second));
}

// From inside a place to inside a transition, straight or round one or two bends.
std::vector<StrokePoint> Arc(Dice& dice)
{
    const Vec place = dice.PageSpot();
    const Vec from = place + Polar(dice.Uniform(0, 12), dice.Uniform(0, 2 * kPi));
    const Vec to = from + Polar(dice.Uniform(80, 250), dice.Uniform(0, 2 * kPi));
    const int bends = dice.Int(0, 2);
    std::vector<Vec> corners{from};
    for (int i = 1; i <= bends; ++i) {
        const double at = static_cast<double>(i) / (bends + 1);
        const Vec d = to - from;
        const double side = dice.Sign() * dice.Uniform(20, 60) / std::hypot(d.x, d.y);
        corners.push_back(from + at * d + Vec{-d.y * side, d.x * side});
    }
    corners.push_back(to);
    const double legs = static_cast<double>(corners.size() - 1);
    const Wobble wobble(dice, dice.Uniform(0, 2), 0.5, 2);
    const Path path = [=](double s) {
        const double at = std::min(s * legs, legs - 1e-9);
        const auto leg = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(leg);
        return corners[leg] + f * (corners[leg + 1] - corners[leg]) + Vec{0, wobble(s)};
    };
    double length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
    return Sample(dice, path, std::max(0.15, length / dice.Uniform(200, 900)), dice.Uniform(0.3, 1.2));
}

// A short line flicked quickly: the device reports six or seven moves along some 30 pixels, so
// each sample lies a few pixels from the last and a pixel of noise or wobble tilts the stroke.
// Level within 6 degrees, or at least 20 degrees off the level (a transition either way); between
// the two a reading is a matter of taste and no sample is drawn there.
struct QuickLineSample
{
    std::vector<StrokePoint> points;
    bool level = false;
};

QuickLineSample QuickLine(Dice& dice)
{
    const bool level = dice.Chance(0.35);
    double a = level ? dice.Degrees(-6, 6) : dice.Degrees(20, 90);
    if (!level && dice.Chance(0.5))
        a = -a;
    if (dice.Chance(0.5))
        a += kPi;
    const double length = dice.Uniform(24, 36);
    const Vec from = dice.PageSpot();
    const Vec d = Polar(length, a);
    const Vec normal{-d.y / length, d.x / length};
    const double bow = dice.Uniform(-0.05, 0.05) * length;
    const Wobble wobble(dice, dice.Uniform(0, 1.5), 0.5, 1.5);
    // Some hands shake sideways at every sample; others are smooth and the sensor adds the noise.
    const double shake = dice.Chance(0.5) ? dice.Uniform(0.5, 3.5) : 0;
    const double noise = dice.Uniform(0.2, 0.8);
    // The hand speeds up and slows down: at an even beat the samples bunch at both ends.
    const double ease = dice.Uniform(0, 1);
    // Now and then the hand stops with a small hook.
    const bool hook = dice.Chance(0.2);
    const Vec hookTo = Polar(dice.Uniform(2, 5), dice.Uniform(0, 2 * kPi));
    const int moves = dice.Int(6, 7);
    QuickLineSample sample{{}, level};
    for (int i = 0; i <= moves; ++i) {
        const double jitter = i == 0 || i == moves ? 0 : dice.Uniform(-0.2, 0.2);
        const double u = std::clamp((i + jitter) / moves, 0.0, 1.0);
        const double s = (1 - ease) * u + ease * u * u * u * (10 - 15 * u + 6 * u * u);
        Vec p = from + s * d + (bow * std::sin(kPi * s) + wobble(s) + shake * dice.Uniform(-1, 1)) * normal;
        if (hook && i == moves)
            p = p + hookTo;
        sample.points.push_back({static_cast<int>(std::lround(p.x + noise * dice.Normal())),
                                 static_cast<int>(std::lround(p.y + noise * dice.Normal()))});
    }
    return sample;
}

std::string_view ScribbleVariant(int variant)
{
    constexpr std::string_view names[] = {"zigzag", "spiral", "figure eight", "loops", "two strokes apart",
                                          "tee",    "corner"};
    return names[variant];
}

std::vector<StrokePoint> Scribble(Dice& dice, int variant)
{
    const Vec centre = dice.PageSpot();
    const double tilt = dice.Uniform(0, 2 * kPi);
    auto turned = [tilt, centre](Vec local) {
        return centre + Vec{local.x * std::cos(tilt) - local.y * std::sin(tilt),
                            local.x * std::sin(tilt) + local.y * std::cos(tilt)};
    };
    auto sample = [&](const Path& path, double length) {
        return Sample(dice, path, std::max(0.2, length / dice.Uniform(200, 800)), dice.Uniform(0.3, 1.0));
    };
    switch (variant) {
    case 0: { // back and forth across a line: a saw of 4 to 7 teeth
        const int legs = dice.Int(4, 7);
        const double height = dice.Uniform(20, 45);
        const double step = dice.Uniform(10, 25);
        const Path path = [=](double s) {
            const double at = s * legs;
            const double leg = std::min(std::floor(at), legs - 1.0);
            const double f = at - leg;
            const double y0 = static_cast<int>(leg) % 2 == 0 ? 0 : height;
            const double y1 = height - y0;
            return turned({(leg + f) * step, y0 + f * (y1 - y0)});
        };
        return sample(path, legs * std::hypot(height, step));
    }
    case 1: { // two to three and a half turns closing in
        const double turns = dice.Uniform(2, 3.5);
        const double outer = dice.Uniform(25, 50);
        const double inner = outer * dice.Uniform(0.1, 0.4);
        const double way = dice.Sign();
        const Path path = [=](double s) {
            return turned(Polar(outer + (inner - outer) * s, way * 2 * kPi * turns * s));
        };
        return sample(path, 2 * kPi * turns * (outer + inner) / 2);
    }
    case 2: { // a figure eight
        const double size = dice.Uniform(25, 50);
        const double way = dice.Sign();
        const Path path = [=](double s) {
            const double a = way * 2 * kPi * s;
            return turned({size * std::sin(a), size * 0.5 * std::sin(2 * a)});
        };
        return sample(path, 6 * size);
    }
    case 3: { // small loops along a line
        const double loops = dice.Int(3, 5);
        const double r = dice.Uniform(10, 20);
        const double advance = r * dice.Uniform(0.8, 1.4);
        const Path path = [=](double s) {
            const double a = 2 * kPi * loops * s;
            return turned({advance * loops * s - r * std::sin(a), r * (1 - std::cos(a))});
        };
        return sample(path, loops * 2 * kPi * r);
    }
    case 4: { // two strokes well apart, each any way
        const Vec other = centre + Polar(dice.Uniform(120, 250), dice.Uniform(0, 2 * kPi));
        const auto first = LineAt(dice, centre, dice.Uniform(0, kPi), dice.Uniform(30, 100));
        return TwoStrokes(first, LineAt(dice, other, dice.Uniform(0, kPi), dice.Uniform(30, 100)));
    }
    case 5: { // the second stroke stops at the first one's middle
        const double length = dice.Uniform(40, 120);
        const double a = tilt;
        const Vec along = Polar(length / 2, a + kPi / 2 + dice.Degrees(-20, 20));
        return TwoStrokes(LineAt(dice, centre, a, length), Line(dice, centre + along, centre));
    }
    default: { // two strokes meeting at their ends
        const double length = dice.Uniform(40, 100);
        const Vec corner = centre;
        const Vec a = corner + Polar(length, tilt);
        const Vec b = corner + Polar(length, tilt + dice.Degrees(45, 120));
        return TwoStrokes(Line(dice, a, corner), Line(dice, corner, b));
    }
    }
}

} // namespace

std::string_view GestureClassName(GestureClass kind)
{
    switch (kind) {
    case GestureClass::Circle:
        return "circle";
    case GestureClass::Ellipse:
        return "ellipse";
    case GestureClass::UprightLine:
        return "upright line";
    case GestureClass::SlantedLine:
        return "slanted line";
    case GestureClass::LevelLine:
        return "level line";
    case GestureClass::Cross:
        return "cross";
    case GestureClass::Arc:
        return "arc";
    case GestureClass::Scribble:
        return "scribble";
    case GestureClass::QuickLine:
        return "quick line";
    }
    return "";
}

int ExpectedGesture(GestureClass kind)
{
    switch (kind) {
    case GestureClass::Circle:
    case GestureClass::Ellipse:
        return GESTURE_CIRCLE;
    case GestureClass::UprightLine:
    case GestureClass::SlantedLine:
        return GESTURE_VERTICAL;
    case GestureClass::LevelLine:
        return GESTURE_HORIZONTAL;
    case GestureClass::Cross:
        return GESTURE_CROSS;
    case GestureClass::Arc:
        return kNoGestureExpected;
    case GestureClass::Scribble:
        return GESTURE_NONE;
    case GestureClass::QuickLine:
        return GESTURE_VERTICAL;
    }
    return kNoGestureExpected;
}

std::vector<GestureSample> MakeGestureCorpus(std::uint32_t seed, int perClass)
{
    Dice dice(seed);
    std::vector<GestureSample> corpus;
    for (GestureClass kind : kGestureClasses) {
        for (int i = 0; i < perClass; ++i) {
            GestureSample sample{kind, {}, ExpectedGesture(kind), GestureClassName(kind)};
            switch (kind) {
            case GestureClass::Circle:
                sample.points = RoundStroke(dice, 0.9, 1.0);
                break;
            case GestureClass::Ellipse:
                sample.points = RoundStroke(dice, 0.55, 0.85);
                break;
            case GestureClass::UprightLine:
                sample.points = UprightLine(dice);
                break;
            case GestureClass::SlantedLine:
                sample.points = SlantedLine(dice);
                break;
            case GestureClass::LevelLine:
                sample.points = LevelLine(dice);
                break;
            case GestureClass::Cross:
                sample.points = Cross(dice);
                break;
            case GestureClass::Arc:
                sample.points = Arc(dice);
                break;
            case GestureClass::Scribble: {
                const int variant = i % 7;
                sample.variant = ScribbleVariant(variant);
                sample.points = Scribble(dice, variant);
                break;
            }
            case GestureClass::QuickLine: {
                QuickLineSample quick = QuickLine(dice);
                sample.points = std::move(quick.points);
                if (quick.level) {
                    sample.expected = GESTURE_HORIZONTAL;
                    sample.variant = "quick level line";
                }
                break;
            }
            }
            corpus.push_back(std::move(sample));
        }
    }
    return corpus;
}
