#include "media/hud_font.h"

#include "media/shipped_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <cstdlib>

namespace knuspolin {
namespace {

constexpr int kCellHeightPx = 30;
constexpr int kWeight = 600;
// The face's own name, asked for when no font file could be registered.
constexpr const char* kFaceName = "Quartz Regular";

QStringList fontFileCandidates() {
    QStringList paths;
    if (QCoreApplication::instance()) {
        paths << shippedFilePath(QLatin1String(kHudFontFileName));
    }
#ifdef KNUSPOLIN_FONT_FILE
    paths << QStringLiteral(KNUSPOLIN_FONT_FILE);
#endif
    return paths;
}

QString registerFontFile() {
    for (const QString& path : fontFileCandidates()) {
        if (!QFile::exists(path)) continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id == -1) continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) return families.first();
    }
    return {};
}

QFont withPixelSize(QFont font, int px) {
    font.setPixelSize(px);
    return font;
}

int cellHeight(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The platform asks for a cell height; Qt sizes a font by its em. Try the
// sizes around 30 and keep the first whose cell is 30, else the closest.
QFont sizedToCell(const QFont& font) {
    int bestPx = kCellHeightPx;
    int bestMiss = std::abs(cellHeight(withPixelSize(font, bestPx)) - kCellHeightPx);
    for (int delta = 1; delta <= kCellHeightPx && bestMiss > 0; ++delta) {
        for (int px : {kCellHeightPx - delta, kCellHeightPx + delta}) {
            if (px <= 0) continue;
            const int miss = std::abs(cellHeight(withPixelSize(font, px)) - kCellHeightPx);
            if (miss < bestMiss) {
                bestMiss = miss;
                bestPx = px;
            }
        }
    }
    return withPixelSize(font, bestPx);
}

struct HudFace {
    QString family;
    QFont font;
};

HudFace makeFace() {
    HudFace face;
    face.family = registerFontFile();
    QFont font(face.family.isEmpty() ? QString::fromLatin1(kFaceName) : face.family);
    font.setWeight(static_cast<QFont::Weight>(kWeight));
    // Segments with hard edges and whole-pixel advances: the look of the
    // platform's text output, which the score's glyph strip reproduces exactly.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    face.font = sizedToCell(font);
    return face;
}

const HudFace& face() {
    static const HudFace hud = makeFace();
    return hud;
}

}  // namespace

QFont hudFont() { return face().font; }

QString hudFontFamily() { return face().family; }

}  // namespace knuspolin
