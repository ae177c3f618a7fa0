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

// --- The wall textures, one per level. ---

QColor classicWall(int x, int y) { return scaled(QColor(38, 74, 214), 0.9 + 0.2 * fbm(x, y, 1)); }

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
        return QColor(236, 226, 206);
    }
    const int brick = wrap((x + shift) / 15, 2);
    const QColor tone = mix(QColor(214, 160, 74), QColor(184, 128, 56), hashUnit(brick, course, 2));
    return scaled(tone, 0.9 + 0.18 * noise(x, y, 15, 15, 3));
}

QColor cobbleWall(int x, int y) {
    const Cells c = cells(x, y, 3, 0.7, 4);
    if (c.second - c.nearest < 1.3) {
        return QColor(52, 52, 58);
    }
    const QColor stone = mix(QColor(118, 118, 124), QColor(158, 154, 150), hashUnit(c.id, 0, 5));
    const double bevel = 1.08 - 0.012 * c.nearest - 0.018 * (c.dx + c.dy);
    return scaled(stone, bevel * (0.92 + 0.12 * noise(x, y, 15, 15, 6)));
}

QColor iceWall(int x, int y) {
    const Cells c = cells(x, y, 2, 0.8, 7);
    if (c.second - c.nearest < 0.8) {
        return QColor(242, 252, 255);
    }
    const double facet = 0.86 + 0.24 * hashUnit(c.id, 1, 8) - 0.008 * (c.dx + c.dy);
    return scaled(QColor(160, 216, 240), facet);
}

QColor mossWall(int x, int y) {
    if (hashUnit(x, y, 9) > 0.94) {
        return QColor(156, 206, 84);
    }
    return mix(QColor(36, 96, 32), QColor(92, 170, 62), fbm(x, y, 10));
}

QColor woodWall(int x, int y) {
    const int plank = y / 10;
    if (y % 10 == 0 || x == wrap(plank * 11 + 4, kPeriod)) {
        return QColor(58, 34, 18);
    }
    const double grain = 0.5 + 0.5 * std::sin(kTwoPi * 2.0 * x / kPeriod + 4.0 * noise(x, y, 3, 6, 11 + plank));
    const QColor tone = mix(QColor(170, 108, 58), QColor(128, 78, 40), grain);
    return scaled(tone, 0.94 + 0.1 * hashUnit(plank, 0, 12));
}

QColor lavaWall(int x, int y) {
    const Cells c = cells(x, y, 2, 0.75, 13);
    const double edge = c.second - c.nearest;
    const QColor basalt = scaled(QColor(50, 38, 38), 0.8 + 0.35 * noise(x, y, 10, 10, 14));
    if (edge < 0.7) {
        return QColor(255, 196, 64);
    }
    return mix(basalt, QColor(240, 96, 12), std::exp(-(edge - 0.7) / 0.8));
}

QColor neonWall(int x, int y) {
    const int gx = std::abs(wrap(x, 15) - 7);
    const int gy = std::abs(wrap(y, 15) - 7);
    const QColor base(20, 8, 38);
    const QColor neon(240, 50, 200);
    if (gx == 0 && gy == 0) {
        return QColor(255, 214, 255);
    }
    if (gx == 0 || gy == 0) {
        return neon;
    }
    return mix(base, neon, 0.45 * std::exp(-(std::min(gx, gy) - 1) / 0.8));
}

QColor sandstoneWall(int x, int y) {
    const double strata = std::sin(kTwoPi * (y + 3.0 * noise(x, y, 3, 3, 15)) / 15.0);
    const QColor tone = mix(QColor(228, 188, 128), QColor(184, 132, 82), 0.5 + 0.5 * strata);
    return scaled(tone, 0.95 + 0.08 * hashUnit(x, y, 16));
}

QColor marbleWall(int x, int y) {
    const double t = std::sin(kTwoPi * (x + y) / kPeriod + 5.0 * fbm(x, y, 17));
    const double vein = std::exp(-std::abs(t) * 7.0);
    const QColor stone = scaled(QColor(226, 226, 232), 0.94 + 0.08 * fbm(x, y, 18));
    return mix(stone, QColor(92, 96, 114), 0.85 * vein);
}

QColor circuitWall(int x, int y) {
    const QColor board = scaled(QColor(22, 106, 56), 0.9 + 0.15 * noise(x, y, 10, 10, 19));
    const QColor copper(204, 154, 66);
    auto near = [](double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); };
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    for (const auto& [px, py] : {std::pair{17.5, 7.0}, std::pair{17.5, 22.0}}) {
        const double d = near(cx, cy, px, py);
        if (d < 1.2) {
            return QColor(14, 48, 26);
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
        return QColor(190, 200, 190);
    }
    return board;
}

QColor amethystWall(int x, int y) {
    const Cells c = cells(x, y, 2, 0.85, 20);
    if (c.second - c.nearest < 0.7) {
        return QColor(206, 160, 244);
    }
    const double facet = 0.72 + 0.5 * hashUnit(c.id, 2, 21) + 0.012 * (c.dx - c.dy);
    return scaled(QColor(132, 62, 192), facet);
}

QColor goldWall(int x, int y) {
    const int u = x % 15;
    const int v = y % 15;
    if (u == 0 || v == 0) {
        return QColor(142, 104, 30);
    }
    for (const int rx : {3, 12}) {
        for (const int ry : {3, 12}) {
            if (u == rx && v == ry) {
                return QColor(255, 238, 160);
            }
            if (u == rx + 1 && v == ry + 1) {
                return QColor(120, 88, 22);
            }
        }
    }
    return scaled(QColor(216, 174, 64), 0.9 + 0.16 * noise(x, y, 30, 2, 22));
}

QColor oceanWall(int x, int y) {
    const double w = std::sin(kTwoPi * (y / 10.0 + 0.18 * std::sin(kTwoPi * x / kPeriod)));
    if (w > 0.93) {
        return QColor(206, 242, 246);
    }
    return mix(QColor(16, 106, 138), QColor(34, 166, 186), 0.5 + 0.5 * w);
}

QColor candyWall(int x, int y) {
    const int stripe = wrap(x + y, 10);
    const QColor tone = stripe < 4 ? QColor(248, 252, 250) : QColor(96, 206, 160);
    return scaled(tone, stripe == 0 || stripe == 4 ? 0.9 : 1.0);
}

QColor steelWall(int x, int y) {
    const QColor steel = scaled(QColor(140, 146, 158), 0.9 + 0.12 * noise(x, y, 30, 3, 23));
    const double u = wrap(x, 15) + 0.5 - 7.5;
    const double v = wrap(y, 15) + 0.5 - 7.5;
    const bool flipped = (x / 15 + y / 15) % 2 == 1;
    const double across = flipped ? (u - v) / std::sqrt(2.0) : (u + v) / std::sqrt(2.0);
    const double along = flipped ? (u + v) / std::sqrt(2.0) : (u - v) / std::sqrt(2.0);
    if (std::abs(along) < 4.5 && std::abs(across) < 1.6) {
        return across < 0 ? QColor(222, 228, 238) : QColor(88, 92, 104);
    }
    return steel;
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
        return QColor(150, 94, 10);
    }
    return scaled(QColor(236, 166, 30), 1.16 - 0.026 * nearest);
}

QColor bambooWall(int x, int y) {
    const int stalk = x / 10;
    const int u = x % 10;
    if (u == 0) {
        return QColor(52, 62, 20);
    }
    const int node = wrap(stalk * 11 + 4, kPeriod);
    if (y == node || y == wrap(node + 1, kPeriod)) {
        return QColor(96, 118, 36);
    }
    const double round = std::sin(std::numbers::pi * (u + 0.5) / 10.0);
    const QColor tone = y == wrap(node + 2, kPeriod) ? QColor(200, 220, 110) : QColor(156, 184, 62);
    return scaled(tone, 0.62 + 0.45 * round);
}

QColor nightWall(int x, int y) {
    const double star = hashUnit(x, y, 24);
    if (star > 0.985) {
        return QColor(236, 240, 255);
    }
    if (star > 0.972) {
        return QColor(150, 162, 224);
    }
    return mix(QColor(20, 28, 92), QColor(50, 62, 150), fbm(x, y, 25));
}

QColor rustWall(int x, int y) {
    const int u = x % 15;
    const int v = y % 15;
    if ((u == 7 || u == 8) && (v == 7 || v == 8)) {
        return u == 7 && v == 7 ? QColor(214, 128, 70) : QColor(92, 42, 20);
    }
    const double blotch = fbm(x, y, 26);
    const QColor tone = blotch < 0.5 ? mix(QColor(96, 46, 24), QColor(152, 74, 36), blotch * 2.0)
                                     : mix(QColor(152, 74, 36), QColor(204, 112, 52), blotch * 2.0 - 1.0);
    return scaled(tone, 0.94 + 0.1 * hashUnit(x, y, 27));
}

QColor snowWall(int x, int y) {
    if (hashUnit(x, y, 28) > 0.975) {
        return QColor(255, 255, 255);
    }
    return mix(QColor(232, 240, 252), QColor(172, 188, 222), 1.5 * fbm(x, y, 29) - 0.35);
}

QColor mosaicWall(int x, int y) {
    if (x % 6 == 0 || y % 6 == 0) {
        return QColor(70, 70, 82);
    }
    constexpr std::array<QColor, 6> stones = {QColor(236, 176, 96),  QColor(116, 186, 226), QColor(236, 226, 150),
                                              QColor(150, 206, 140), QColor(206, 150, 210), QColor(236, 236, 240)};
    const QColor stone = stones[hash(x / 6, y / 6, 30) % stones.size()];
    return scaled(stone, 1.05 - 0.02 * ((x % 6) + (y % 6)));
}

QColor toxicWall(int x, int y) {
    const Cells c = cells(x, y, 3, 0.8, 31);
    const double radius = 2.0 + 2.2 * hashUnit(c.id, 3, 32);
    const QColor slime = scaled(QColor(112, 200, 30), 0.82 + 0.25 * fbm(x, y, 33));
    if (c.nearest < radius) {
        if (radius - c.nearest < 0.9) {
            return QColor(214, 255, 150);
        }
        if (c.dx < -0.5 && c.dy < -0.5 && c.nearest < radius * 0.6) {
            return QColor(236, 255, 200);
        }
        return QColor(146, 226, 52);
    }
    return slime;
}

QColor carpetWall(int x, int y) {
    // A twill of 3-pixel threads: the pattern repeats every five threads, twice per tile.
    const int warp = x / 3;
    const int weft = y / 3;
    const bool warpUp = wrap(warp + weft, 5) < 2;
    const int across = warpUp ? x % 3 : y % 3;
    const double round = across == 1 ? 1.0 : 0.78;
    return scaled(warpUp ? QColor(32, 116, 126) : QColor(204, 170, 84), round);
}

QColor digitalWall(int x, int y) {
    const QColor base(16, 56, 34);
    if (x % 3 != 1) {
        return base;
    }
    const int column = x / 3;
    const int shifted = wrap(y + column * 7, kPeriod);
    const double run = hashUnit(column, shifted / 5, 34);
    if (run > 0.55) {
        const int inRun = shifted % 5;
        return inRun == 4 ? QColor(190, 255, 200) : scaled(QColor(50, 216, 96), 0.6 + 0.1 * inRun);
    }
    return base;
}

QColor rainbowWall(int x, int y) {
    if (hashUnit(x, y, 35) > 0.985) {
        return QColor(255, 255, 255);
    }
    const double hue = wrap(x + y, kPeriod) / static_cast<double>(kPeriod);
    return QColor::fromHsvF(static_cast<float>(hue), 0.5F, 0.95F).toRgb();
}

}  // namespace

const std::array<TileTheme, 26>& tileThemes() {
    // name, wall, lit, shadow, floor, house, house lit, house shadow, pill
    static const std::array<TileTheme, 26> themes = {{
        {"classic blue", classicWall, QColor(150, 180, 255), QColor(12, 22, 96), QColor(6, 6, 22),
         QColor(196, 116, 250), QColor(240, 200, 255), QColor(96, 40, 150), QColor(255, 196, 156)},
        {"ochre brick", brickWall, QColor(255, 232, 180), QColor(100, 62, 16), QColor(28, 24, 22),
         QColor(126, 126, 136), QColor(200, 200, 210), QColor(54, 54, 62), QColor(255, 242, 204)},
        {"cobblestone", cobbleWall, QColor(222, 222, 228), QColor(30, 30, 34), QColor(18, 22, 30), QColor(176, 144, 92),
         QColor(236, 210, 160), QColor(90, 66, 30), QColor(255, 220, 60)},
        {"glacier ice", iceWall, QColor(255, 255, 255), QColor(48, 104, 156), QColor(8, 18, 48), QColor(84, 156, 220),
         QColor(190, 226, 255), QColor(30, 70, 120), QColor(232, 250, 255)},
        {"mossy forest", mossWall, QColor(170, 232, 120), QColor(16, 50, 12), QColor(20, 28, 14), QColor(140, 98, 56),
         QColor(206, 166, 116), QColor(70, 44, 20), QColor(255, 240, 120)},
        {"wooden planks", woodWall, QColor(232, 184, 122), QColor(40, 22, 10), QColor(30, 20, 14), QColor(92, 142, 92),
         QColor(160, 210, 160), QColor(40, 74, 40), QColor(255, 236, 184)},
        {"lava rock", lavaWall, QColor(168, 136, 124), QColor(18, 8, 8), QColor(24, 8, 6), QColor(250, 96, 10),
         QColor(255, 200, 110), QColor(130, 30, 0), QColor(255, 224, 84)},
        {"neon grid", neonWall, QColor(130, 255, 255), QColor(6, 0, 10), QColor(4, 4, 14), QColor(0, 196, 255),
         QColor(190, 246, 255), QColor(0, 70, 130), QColor(0, 255, 222)},
        {"desert sandstone", sandstoneWall, QColor(255, 234, 190), QColor(112, 74, 40), QColor(44, 30, 18),
         QColor(104, 162, 172), QColor(180, 226, 232), QColor(40, 86, 94), QColor(255, 255, 240)},
        {"white marble", marbleWall, QColor(255, 255, 255), QColor(104, 106, 118), QColor(18, 30, 24),
         QColor(196, 162, 86), QColor(246, 222, 150), QColor(110, 84, 30), QColor(255, 210, 80)},
        {"circuit board", circuitWall, QColor(110, 220, 140), QColor(4, 36, 18), QColor(4, 14, 10), QColor(66, 66, 78),
         QColor(150, 150, 166), QColor(26, 26, 32), QColor(214, 222, 232)},
        {"amethyst", amethystWall, QColor(236, 196, 255), QColor(46, 12, 74), QColor(16, 6, 24), QColor(76, 196, 176),
         QColor(170, 244, 230), QColor(24, 100, 88), QColor(255, 170, 230)},
        {"gold plates", goldWall, QColor(255, 246, 190), QColor(104, 72, 14), QColor(42, 10, 16), QColor(150, 34, 46),
         QColor(230, 120, 130), QColor(70, 10, 18), QColor(255, 255, 255)},
        {"ocean waves", oceanWall, QColor(160, 244, 255), QColor(4, 56, 76), QColor(4, 18, 40), QColor(238, 208, 148),
         QColor(255, 240, 204), QColor(150, 114, 60), QColor(255, 148, 118)},
        {"mint candy", candyWall, QColor(255, 255, 255), QColor(30, 110, 80), QColor(46, 26, 18), QColor(240, 130, 176),
         QColor(255, 206, 226), QColor(150, 50, 96), QColor(255, 170, 206)},
        {"steel tread plate", steelWall, QColor(236, 240, 248), QColor(52, 54, 62), QColor(20, 24, 32),
         QColor(236, 152, 20), QColor(255, 214, 130), QColor(130, 74, 0), QColor(255, 164, 44)},
        {"honeycomb", honeyWall, QColor(255, 232, 150), QColor(110, 62, 0), QColor(36, 20, 6), QColor(96, 64, 32),
         QColor(170, 130, 90), QColor(46, 28, 10), QColor(255, 250, 222)},
        {"bamboo grove", bambooWall, QColor(220, 240, 150), QColor(48, 66, 14), QColor(22, 30, 10),
         QColor(176, 114, 62), QColor(232, 180, 126), QColor(92, 54, 20), QColor(255, 255, 200)},
        {"starry night", nightWall, QColor(136, 156, 240), QColor(8, 8, 44), QColor(2, 2, 10), QColor(206, 184, 84),
         QColor(250, 236, 160), QColor(106, 88, 20), QColor(255, 255, 255)},
        {"rusty iron", rustWall, QColor(232, 156, 104), QColor(60, 26, 8), QColor(8, 34, 40), QColor(72, 112, 124),
         QColor(150, 192, 204), QColor(26, 52, 60), QColor(240, 250, 255)},
        {"fresh snow", snowWall, QColor(255, 255, 255), QColor(120, 140, 184), QColor(20, 34, 72), QColor(200, 60, 60),
         QColor(255, 150, 150), QColor(100, 16, 16), QColor(255, 220, 60)},
        {"mosaic", mosaicWall, QColor(255, 255, 255), QColor(46, 46, 56), QColor(30, 30, 36), QColor(230, 198, 96),
         QColor(255, 240, 180), QColor(130, 100, 30), QColor(255, 255, 255)},
        {"toxic slime", toxicWall, QColor(216, 255, 150), QColor(34, 84, 0), QColor(26, 10, 36), QColor(172, 60, 204),
         QColor(232, 160, 255), QColor(84, 16, 110), QColor(255, 120, 222)},
        {"woven carpet", carpetWall, QColor(140, 222, 222), QColor(10, 44, 50), QColor(36, 28, 20), QColor(152, 42, 62),
         QColor(230, 130, 150), QColor(76, 10, 26), QColor(255, 240, 200)},
        {"digital rain", digitalWall, QColor(130, 255, 160), QColor(0, 42, 12), QColor(2, 8, 4), QColor(0, 140, 255),
         QColor(140, 210, 255), QColor(0, 56, 120), QColor(130, 255, 130)},
        {"rainbow finale", rainbowWall, QColor(255, 255, 255), QColor(64, 40, 96), QColor(12, 6, 28),
         QColor(255, 214, 0), QColor(255, 246, 170), QColor(150, 110, 0), QColor(255, 255, 255)},
    }};
    return themes;
}

}  // namespace knuspolin::picturegen
