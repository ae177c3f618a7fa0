// The 26 level looks. Every wall texture is a function of the pixel inside its 30 x 30 cell
// that repeats with a period of 30 pixels (or a divisor of it), so neighbouring wall tiles
// continue each other's pattern.
#include "tools/picture_gen/tile_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace knuspolin::picturegen {
namespace {

constexpr int kPeriod = 30;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

int wrap(int v, int n) { return ((v % n) + n) % n; }

std::uint32_t hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double hashUnit(int x, int y, int seed) { return (hash(x, y, seed) & 0xFFFFFF) / 16777216.0; }

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Value noise on a lattice of cellsX x cellsY cells per 30 pixels, wrapping at 30: 0..1.
double noise(double x, double y, int cellsX, int cellsY, int seed) {
    const double u = x * cellsX / kPeriod;
    const double v = y * cellsY / kPeriod;
    const int i = static_cast<int>(std::floor(u));
    const int j = static_cast<int>(std::floor(v));
    const double fu = smooth(u - i);
    const double fv = smooth(v - j);
    auto at = [&](int a, int b) { return hashUnit(wrap(a, cellsX), wrap(b, cellsY), seed); };
    const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * fu;
    const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fu;
    return top + (bottom - top) * fv;
}

// Three octaves of noise: 0..1.
double fbm(double x, double y, int seed) {
    return (0.5 * noise(x, y, 3, 3, seed) + 0.3 * noise(x, y, 6, 6, seed + 1) + 0.2 * noise(x, y, 15, 15, seed + 2));
}

QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QColor scaled(const QColor& c, double factor) {
    auto channel = [factor](int v) { return std::clamp(static_cast<int>(std::lround(v * factor)), 0, 255); };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

// Distances to the nearest and second nearest of a set of jittered points, one per cell of an
// n x n grid, measured across the wrap so that the cells tile.
struct Cells {
    double nearest;
    double second;
    double dx;  // from the nearest point to the pixel
    double dy;
    int id;
};

Cells cells(int px, int py, int n, double jitter, int seed) {
    const double size = static_cast<double>(kPeriod) / n;
    const double x = px + 0.5;
    const double y = py + 0.5;
    Cells result{1e9, 1e9, 0.0, 0.0, 0};
    const int ci = static_cast<int>(x / size);
    const int cj = static_cast<int>(y / size);
    for (int j = cj - 1; j <= cj + 1; ++j) {
        for (int i = ci - 1; i <= ci + 1; ++i) {
            const int wi = wrap(i, n);
            const int wj = wrap(j, n);
            const double pointX = i * size + size * (0.5 + jitter * (hashUnit(wi, wj, seed) - 0.5));
            const double pointY = j * size + size * (0.5 + jitter * (hashUnit(wi, wj, seed + 7) - 0.5));
            const double d = std::hypot(x - pointX, y - pointY);
            if (d < result.nearest) {
                result.second = result.nearest;
                result = Cells{d, result.second, x - pointX, y - pointY, wj * n + wi};
            } else if (d < result.second) {
                result.second = d;
            }
        }
    }
    return result;
}

// --- How light a wall is. ---
//
// The HUD's red text (RGB 250, 0, 0, relative luminance 0.20) is drawn straight onto the walls of
// row 0, with no box behind it. It reads where the wall is far lighter or far darker than the red:
// a relative luminance of 0.71 or more, or of 0.034 or less, gives a contrast of at least 3:1
// either way. So the colours of a wall texture come out of light() or deep(), and a level's walls
// are light or deep as a whole: the eye averages what lies round a stroke, so accents of the other
// kind (joints, tread, stars) stay sparse. A light wall aims higher than it needs, at 0.8, to leave
// room for its dark shadow line under the text; a deep one keeps to 0.03.
constexpr double kLightLuminance = 0.8;
constexpr double kDeepLuminance = 0.03;

struct LinearRgb {
    double r;
    double g;
    double b;

    double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
    double brightest() const { return std::max({r, g, b}); }
};

double toLinear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int toChannel(double linear) {
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(c * 255.0)), 0, 255);
}

LinearRgb linearOf(const QColor& c) { return {toLinear(c.red()), toLinear(c.green()), toLinear(c.blue())}; }

QColor encoded(const LinearRgb& l) { return QColor(toChannel(l.r), toChannel(l.g), toChannel(l.b)); }

// A colour at least kLightLuminance: brightened as it is, which keeps its hue and saturation,
// and where a channel is already full, paled towards white.
QColor light(const QColor& c) {
    LinearRgb l = linearOf(c);
    if (l.luminance() >= kLightLuminance) {
        return c;
    }
    if (l.brightest() > 0.0) {
        const double gain = std::min(kLightLuminance / l.luminance(), 1.0 / l.brightest());
        l = {l.r * gain, l.g * gain, l.b * gain};
    }
    const double lum = l.luminance();
    if (lum < kLightLuminance) {
        const double t = (kLightLuminance - lum) / (1.0 - lum);
        l = {l.r + (1.0 - l.r) * t, l.g + (1.0 - l.g) * t, l.b + (1.0 - l.b) * t};
    }
    return encoded(l);
}

// A colour at most kDeepLuminance: darkened with its hue and saturation kept.
QColor deep(const QColor& c) {
    const LinearRgb l = linearOf(c);
    if (l.luminance() <= kDeepLuminance) {
        return c;
    }
    const double gain = kDeepLuminance / l.luminance();
    return encoded({l.r * gain, l.g * gain, l.b * gain});
}

// --- The wall textures, one per level: the light ones, then the deep ones. ---

QColor classicWall(int x, int y) { return light(mix(QColor(196, 224, 255), QColor(226, 240, 255), fbm(x, y, 1))); }

QColor brickWall(int x, int y) {
    // Four courses per tile (8, 7, 8 and 7 pixels), every other one shifted by half a brick;
    // the mortar runs under each course, so a wall's lit top edge falls on brick.
    constexpr std::array<int, 5> courseTop = {0, 8, 15, 23, 30};
    int course = 0;
    while (y >= courseTop[course + 1]) {
        ++course;
    }
    const int shift = course % 2 == 0 ? 0 : 7;
    const int brickX = wrap(x + shift, 15);
    if (y == courseTop[course + 1] - 1 || brickX == 0) {
        return QColor(240, 226, 218);
    }
    const int brick = wrap((x + shift) / 15, 2);
    const QColor tone = mix(QColor(255, 222, 204), QColor(255, 210, 190), hashUnit(brick, course, 2));
    return light(scaled(tone, 0.98 + 0.04 * noise(x, y, 15, 15, 3)));
}

QColor cobbleWall(int x, int y) {
    const Cells c = cells(x, y, 3, 0.7, 4);
    if (c.second - c.nearest < 0.65) {
        return deep(QColor(44, 44, 50));
    }
    const QColor stone = mix(QColor(232, 232, 238), QColor(252, 248, 242), hashUnit(c.id, 0, 5));
    const double bevel = 1.03 - 0.005 * c.nearest - 0.008 * (c.dx + c.dy);
    return light(scaled(stone, bevel * (0.98 + 0.04 * noise(x, y, 15, 15, 6))));
}

QColor iceWall(int x, int y) {
    const Cells c = cells(x, y, 2, 0.8, 7);
    if (c.second - c.nearest < 0.5) {
        return QColor(246, 252, 255);
    }
    const double facet = 0.95 + 0.08 * hashUnit(c.id, 1, 8) - 0.003 * (c.dx + c.dy);
    return light(scaled(QColor(190, 232, 252), facet));
}

QColor woodWall(int x, int y) {
    const int plank = y / 10;
    if (y % 10 == 0 || x == wrap(plank * 11 + 4, kPeriod)) {
        return QColor(222, 188, 140);
    }
    const double grain = 0.5 + 0.5 * std::sin(kTwoPi * 2.0 * x / kPeriod + 4.0 * noise(x, y, 3, 6, 11 + plank));
    const QColor tone = mix(QColor(254, 238, 204), QColor(246, 224, 184), grain);
    return light(scaled(tone, 0.98 + 0.04 * hashUnit(plank, 0, 12)));
}

QColor sandstoneWall(int x, int y) {
    const double strata = std::sin(kTwoPi * (y + 3.0 * noise(x, y, 3, 3, 15)) / 15.0);
    const QColor tone = mix(QColor(250, 238, 190), QColor(240, 222, 160), 0.5 + 0.5 * strata);
    return light(scaled(tone, 0.98 + 0.04 * hashUnit(x, y, 16)));
}

QColor marbleWall(int x, int y) {
    const double t = std::sin(kTwoPi * (x + y) / kPeriod + 5.0 * fbm(x, y, 17));
    const double vein = std::exp(-std::abs(t) * 7.0);
    if (vein > 0.7) {
        return deep(QColor(84, 56, 60));
    }
    return light(mix(scaled(QColor(248, 232, 226), 0.98 + 0.04 * fbm(x, y, 18)), QColor(214, 196, 196), vein));
}

QColor amethystWall(int x, int y) {
    const Cells c = cells(x, y, 2, 0.85, 20);
    if (c.second - c.nearest < 0.7) {
        return QColor(252, 246, 255);
    }
    const double facet = 0.95 + 0.08 * hashUnit(c.id, 2, 21) + 0.004 * (c.dx - c.dy);
    return light(scaled(QColor(238, 220, 255), facet));
}

QColor goldWall(int x, int y) {
    // Four plates per tile; their seams run through the middle of the tile's halves, away from
    // the lit edges.
    const int u = wrap(x - 7, 15);
    const int v = wrap(y - 7, 15);
    if (u == 0 || v == 0) {
        return QColor(255, 250, 214);
    }
    for (const int rx : {3, 12}) {
        for (const int ry : {3, 12}) {
            if (u == rx && v == ry) {
                return QColor(255, 255, 240);
            }
            if (u == rx + 1 && v == ry + 1) {
                return deep(QColor(120, 86, 20));
            }
        }
    }
    return light(scaled(QColor(255, 230, 100), 0.98 + 0.05 * noise(x, y, 30, 2, 22)));
}

QColor oceanWall(int x, int y) {
    const double w = std::sin(kTwoPi * (y / 10.0 + 0.18 * std::sin(kTwoPi * x / kPeriod)));
    if (w > 0.9) {
        return QColor(236, 255, 252);
    }
    return light(mix(QColor(120, 246, 220), QColor(170, 252, 236), 0.5 + 0.5 * w));
}

QColor candyWall(int x, int y) {
    const int stripe = wrap(x + y, 10);
    const QColor tone = stripe < 4 ? QColor(246, 240, 244) : QColor(255, 212, 230);
    return light(scaled(tone, stripe == 0 || stripe == 4 ? 0.97 : 1.0));
}

QColor steelWall(int x, int y) {
    const QColor steel = light(scaled(QColor(214, 230, 252), 0.98 + 0.04 * noise(x, y, 30, 3, 23)));
    const double u = wrap(x, 15) + 0.5 - 7.5;
    const double v = wrap(y, 15) + 0.5 - 7.5;
    const bool flipped = (x / 15 + y / 15) % 2 == 1;
    const double across = flipped ? (u - v) / std::sqrt(2.0) : (u + v) / std::sqrt(2.0);
    const double along = flipped ? (u + v) / std::sqrt(2.0) : (u - v) / std::sqrt(2.0);
    if (std::abs(along) < 4.5 && std::abs(across) < 1.6) {
        return across < -0.4 ? QColor(255, 255, 255) : across > 0.4 ? deep(QColor(58, 62, 74)) : steel;
    }
    return steel;
}

QColor bambooWall(int x, int y) {
    const int stalk = x / 15;
    const int u = x % 15;
    if (u == 0) {
        return deep(QColor(52, 62, 20));
    }
    const int node = wrap(stalk * 11 + 4, kPeriod);
    if (y == node) {
        return QColor(214, 226, 140);
    }
    const double round = std::sin(std::numbers::pi * (u + 0.5) / 15.0);
    const QColor tone = y == wrap(node + 1, kPeriod) ? QColor(250, 255, 214) : QColor(226, 242, 150);
    return light(scaled(tone, 0.95 + 0.07 * round));
}

QColor snowWall(int x, int y) {
    if (hashUnit(x, y, 28) > 0.975) {
        return QColor(255, 255, 255);
    }
    return light(mix(QColor(234, 240, 252), QColor(214, 226, 248), 1.5 * fbm(x, y, 29) - 0.35));
}

QColor mosaicWall(int x, int y) {
    if (x % 6 == 5 || y % 6 == 5) {
        return QColor(246, 246, 242);
    }
    // Only yellow, green and cyan stay this light at full colour; the others are pastels.
    constexpr std::array<QColor, 6> stones = {QColor(255, 236, 60),  QColor(110, 248, 255), QColor(190, 255, 90),
                                              QColor(255, 210, 236), QColor(255, 222, 170), QColor(226, 222, 255)};
    const QColor stone = stones[hash(x / 6, y / 6, 30) % stones.size()];
    return light(scaled(stone, 1.0 - 0.006 * ((x % 6) + (y % 6))));
}

QColor toxicWall(int x, int y) {
    const Cells c = cells(x, y, 3, 0.8, 31);
    const double radius = 2.0 + 2.2 * hashUnit(c.id, 3, 32);
    const QColor slime = light(scaled(QColor(176, 255, 60), 0.96 + 0.06 * fbm(x, y, 33)));
    if (c.nearest < radius) {
        if (radius - c.nearest < 0.9) {
            return QColor(230, 255, 190);
        }
        if (c.dx < -0.5 && c.dy < -0.5 && c.nearest < radius * 0.6) {
            return QColor(250, 255, 236);
        }
        return light(QColor(214, 255, 90));
    }
    return slime;
}

QColor mossWall(int x, int y) {
    if (hashUnit(x, y, 9) > 0.992) {
        return light(QColor(196, 250, 110));
    }
    return deep(mix(QColor(20, 28, 6), QColor(42, 52, 16), fbm(x, y, 10)));
}

QColor lavaWall(int x, int y) {
    const Cells c = cells(x, y, 2, 0.75, 13);
    const double edge = c.second - c.nearest;
    const QColor basalt = scaled(QColor(44, 36, 34), 0.8 + 0.3 * noise(x, y, 10, 10, 14));
    return deep(mix(basalt, QColor(150, 16, 0), std::exp(-edge / 0.9)));
}

QColor neonWall(int x, int y) {
    const int gx = std::abs(wrap(x, 15) - 7);
    const int gy = std::abs(wrap(y, 15) - 7);
    if (gx == 0 && gy == 0) {
        return light(QColor(255, 170, 250));
    }
    if (gx == 0 || gy == 0) {
        return deep(QColor(150, 20, 150));
    }
    return deep(mix(QColor(30, 22, 46), QColor(90, 16, 90), 0.5 * std::exp(-(std::min(gx, gy) - 1) / 0.8)));
}

QColor circuitWall(int x, int y) {
    const QColor board = deep(scaled(QColor(26, 50, 30), 0.9 + 0.15 * noise(x, y, 10, 10, 19)));
    const QColor copper = deep(QColor(90, 60, 16));
    auto near = [](double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); };
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    for (const auto& [px, py] : {std::pair{17.5, 7.0}, std::pair{17.5, 22.0}}) {
        const double d = near(cx, cy, px, py);
        if (d < 1.2) {
            return QColor(4, 8, 6);
        }
        if (d < 3.0) {
            return copper;
        }
    }
    const bool trace = y == 6 || y == 7 || ((x == 17 || x == 18) && y > 7 && y < 22) ||
                       ((y == 21 || y == 22) && (x < 12 || x > 17)) || (x == 5 && (y < 6 || y > 22));
    if (trace) {
        return copper;
    }
    if (near(cx, cy, 26.0, 14.5) < 1.5) {
        return deep(QColor(60, 66, 64));
    }
    return board;
}

QColor honeyWall(int x, int y) {
    // Hexagons from two offset rows of centres per tile.
    constexpr std::array<std::pair<double, double>, 4> centres = {{{0.0, 0.0}, {15.0, 0.0}, {7.5, 15.0}, {22.5, 15.0}}};
    double nearest = 1e9;
    double second = 1e9;
    for (const auto& [cx, cy] : centres) {
        for (int oy = -1; oy <= 1; ++oy) {
            for (int ox = -1; ox <= 1; ++ox) {
                const double d = std::hypot(x + 0.5 - cx - ox * kPeriod, y + 0.5 - cy - oy * kPeriod);
                if (d < nearest) {
                    second = nearest;
                    nearest = d;
                } else if (d < second) {
                    second = d;
                }
            }
        }
    }
    if (second - nearest < 1.6) {
        return deep(QColor(96, 62, 0));
    }
    return deep(scaled(QColor(70, 38, 6), 1.0 - 0.025 * nearest));
}

QColor nightWall(int x, int y) {
    if (hashUnit(x, y, 24) > 0.992) {
        return QColor(240, 244, 255);
    }
    return deep(mix(QColor(18, 24, 84), QColor(30, 38, 120), fbm(x, y, 25)));
}

QColor rustWall(int x, int y) {
    const int u = x % 15;
    const int v = y % 15;
    if ((u == 7 || u == 8) && (v == 7 || v == 8)) {
        return u == 7 && v == 7 ? deep(QColor(120, 80, 60)) : QColor(16, 8, 4);
    }
    const double blotch = fbm(x, y, 26);
    const QColor tone = blotch < 0.5 ? mix(QColor(48, 36, 30), QColor(64, 36, 22), blotch * 2.0)
                                     : mix(QColor(64, 36, 22), QColor(96, 36, 10), blotch * 2.0 - 1.0);
    return deep(scaled(tone, 0.95 + 0.08 * hashUnit(x, y, 27)));
}

QColor carpetWall(int x, int y) {
    // A twill of 3-pixel threads: the pattern repeats every five threads, twice per tile.
    const int warp = x / 3;
    const int weft = y / 3;
    const bool warpUp = wrap(warp + weft, 5) < 2;
    const int across = warpUp ? x % 3 : y % 3;
    const double round = across == 1 ? 1.0 : 0.8;
    return deep(scaled(warpUp ? QColor(80, 32, 64) : QColor(64, 52, 22), round));
}

// The last level's walls glow in every colour like stained glass at night. They are deep, because
// the ghost house strips of its HUD row lie over dark floor.
QColor rainbowWall(int x, int y) {
    if (hashUnit(x, y, 35) > 0.993) {
        return QColor(255, 255, 255);
    }
    const double hue = wrap(x + y, kPeriod) / static_cast<double>(kPeriod);
    return deep(QColor::fromHsvF(static_cast<float>(hue), 0.8F, 1.0F).toRgb());
}

QColor digitalWall(int x, int y) {
    const QColor base = deep(QColor(18, 40, 40));
    if (x % 3 != 1) {
        return base;
    }
    const int column = x / 3;
    const int shifted = wrap(y + column * 7, kPeriod);
    const double run = hashUnit(column, shifted / 5, 34);
    if (run > 0.55) {
        const int inRun = shifted % 5;
        return deep(scaled(QColor(30, 90, 70), 0.75 + 0.08 * inRun));
    }
    return base;
}

}  // namespace

const std::array<TileTheme, 26>& tileThemes() {
    // name, wall, lit, shadow, floor, house, house lit, house shadow, pill. A light wall's lit line
    // is white or nearly; a deep wall's is its own colour a little lighter, and its floor nearly
    // black, so that the dark wall still stands out from it.
    static const std::array<TileTheme, 26> themes = {{
        {"classic blue", classicWall, QColor(255, 255, 255), deep(QColor(12, 22, 96)), QColor(6, 6, 22),
         QColor(196, 116, 250), QColor(240, 200, 255), QColor(96, 40, 150), QColor(255, 196, 156)},
        {"terracotta brick", brickWall, QColor(255, 255, 255), deep(QColor(120, 50, 30)), QColor(28, 24, 22),
         QColor(126, 126, 136), QColor(200, 200, 210), QColor(54, 54, 62), QColor(255, 242, 204)},
        {"cobblestone", cobbleWall, QColor(255, 255, 255), deep(QColor(30, 30, 34)), QColor(18, 22, 30),
         QColor(176, 144, 92), QColor(236, 210, 160), QColor(90, 66, 30), QColor(255, 220, 60)},
        {"glacier ice", iceWall, QColor(255, 255, 255), deep(QColor(48, 104, 156)), QColor(8, 18, 48),
         QColor(84, 156, 220), QColor(190, 226, 255), QColor(30, 70, 120), QColor(232, 250, 255)},
        {"mossy forest", mossWall, QColor(58, 72, 26), QColor(4, 8, 0), QColor(4, 3, 1), QColor(140, 98, 56),
         QColor(206, 166, 116), QColor(70, 44, 20), QColor(255, 240, 120)},
        {"birch planks", woodWall, QColor(255, 252, 240), deep(QColor(60, 34, 14)), QColor(30, 20, 14),
         QColor(92, 142, 92), QColor(160, 210, 160), QColor(40, 74, 40), QColor(255, 236, 184)},
        {"lava rock", lavaWall, QColor(72, 56, 52), QColor(6, 2, 2), QColor(3, 1, 1), QColor(250, 96, 10),
         QColor(255, 200, 110), QColor(130, 30, 0), QColor(255, 224, 84)},
        {"neon grid", neonWall, QColor(70, 56, 96), QColor(4, 0, 8), QColor(2, 2, 4), QColor(0, 196, 255),
         QColor(190, 246, 255), QColor(0, 70, 130), QColor(0, 255, 222)},
        {"desert sandstone", sandstoneWall, QColor(255, 252, 236), deep(QColor(112, 74, 40)), QColor(44, 30, 18),
         QColor(104, 162, 172), QColor(180, 226, 232), QColor(40, 86, 94), QColor(255, 255, 240)},
        {"white marble", marbleWall, QColor(255, 255, 255), deep(QColor(104, 106, 118)), QColor(18, 30, 24),
         QColor(196, 162, 86), QColor(246, 222, 150), QColor(110, 84, 30), QColor(255, 210, 80)},
        {"circuit board", circuitWall, QColor(50, 84, 56), QColor(2, 6, 2), QColor(2, 3, 2), QColor(66, 66, 78),
         QColor(150, 150, 166), QColor(26, 26, 32), QColor(214, 222, 232)},
        {"amethyst", amethystWall, QColor(255, 255, 255), deep(QColor(70, 20, 110)), QColor(16, 6, 24),
         QColor(76, 196, 176), QColor(170, 244, 230), QColor(24, 100, 88), QColor(255, 170, 230)},
        {"gold plates", goldWall, QColor(255, 255, 240), deep(QColor(104, 72, 14)), QColor(42, 10, 16),
         QColor(150, 34, 46), QColor(230, 120, 130), QColor(70, 10, 18), QColor(255, 255, 255)},
        {"ocean waves", oceanWall, QColor(255, 255, 255), deep(QColor(4, 70, 80)), QColor(4, 18, 40),
         QColor(238, 208, 148), QColor(255, 240, 204), QColor(150, 114, 60), QColor(255, 148, 118)},
        {"candy stripes", candyWall, QColor(255, 255, 255), deep(QColor(150, 50, 96)), QColor(46, 26, 18),
         QColor(120, 210, 170), QColor(200, 250, 226), QColor(40, 110, 80), QColor(255, 170, 206)},
        {"steel tread plate", steelWall, QColor(255, 255, 255), deep(QColor(52, 54, 62)), QColor(20, 24, 32),
         QColor(236, 152, 20), QColor(255, 214, 130), QColor(130, 74, 0), QColor(255, 164, 44)},
        {"honeycomb", honeyWall, QColor(110, 76, 20), QColor(10, 4, 0), QColor(3, 2, 0), QColor(150, 104, 52),
         QColor(220, 176, 120), QColor(76, 46, 14), QColor(255, 250, 222)},
        {"bamboo grove", bambooWall, QColor(252, 255, 236), deep(QColor(48, 66, 14)), QColor(22, 30, 10),
         QColor(176, 114, 62), QColor(232, 180, 126), QColor(92, 54, 20), QColor(255, 255, 200)},
        {"starry night", nightWall, QColor(56, 66, 150), QColor(2, 2, 12), QColor(0, 0, 3), QColor(206, 184, 84),
         QColor(250, 236, 160), QColor(106, 88, 20), QColor(255, 255, 255)},
        {"rusty iron", rustWall, QColor(104, 64, 44), QColor(10, 4, 2), QColor(2, 4, 4), QColor(72, 112, 124),
         QColor(150, 192, 204), QColor(26, 52, 60), QColor(240, 250, 255)},
        {"fresh snow", snowWall, QColor(255, 255, 255), deep(QColor(120, 140, 184)), QColor(20, 34, 72),
         QColor(200, 60, 60), QColor(255, 150, 150), QColor(100, 16, 16), QColor(255, 220, 60)},
        {"mosaic", mosaicWall, QColor(255, 255, 255), deep(QColor(46, 46, 56)), QColor(30, 30, 36),
         QColor(230, 198, 96), QColor(255, 240, 180), QColor(130, 100, 30), QColor(255, 255, 255)},
        {"toxic slime", toxicWall, QColor(250, 255, 230), deep(QColor(40, 90, 0)), QColor(26, 10, 36),
         QColor(172, 60, 204), QColor(232, 160, 255), QColor(84, 16, 110), QColor(255, 120, 222)},
        {"woven carpet", carpetWall, QColor(112, 66, 100), QColor(8, 2, 6), QColor(2, 2, 2), QColor(40, 140, 150),
         QColor(130, 222, 222), QColor(10, 64, 70), QColor(255, 240, 200)},
        {"digital rain", digitalWall, QColor(40, 96, 80), QColor(0, 6, 4), QColor(0, 0, 0), QColor(0, 140, 255),
         QColor(140, 210, 255), QColor(0, 56, 120), QColor(130, 255, 130)},
        // The ghost houses of the last level reach into the HUD row, so their strips are deep too.
        {"rainbow finale", rainbowWall, QColor(96, 84, 120), QColor(4, 2, 8), QColor(2, 1, 6),
         deep(QColor(255, 220, 0)), QColor(124, 106, 30), QColor(16, 12, 0), QColor(255, 255, 255)},
    }};
    return themes;
}

}  // namespace knuspolin::picturegen
