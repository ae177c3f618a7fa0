// knuspolin-picture-gen OUTDIR: paints every picture of the game and writes OUTDIR/<id>.png.
// knuspolin-picture-gen --icons OUTDIR SIZE...: the game's icon for the desktop, OUTDIR/knuspolin-<SIZE>.png.
#include "media/picture_catalogue.h"
#include "tools/picture_gen/actor_art.h"
#include "tools/picture_gen/tile_sheet.h"
#include "tools/picture_gen/title_art.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using knuspolin::picturegen::Faces;
using knuspolin::picturegen::SpritePair;

#ifndef KNUSPOLIN_LETTERING_FONT_DIR
// A build may define this itself, but only as a string literal, since loadFace joins "/" to it at
// compile time.
#define KNUSPOLIN_LETTERING_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

// Loads one face at a pixel size of 100. A file that is absent or is no usable font gives an
// invalid QRawFont, which becomes a message and nullopt, so test the result before using it.
std::optional<QRawFont> loadFace(const QString& fileName) {
    const QString path = QStringLiteral(KNUSPOLIN_LETTERING_FONT_DIR "/") + fileName;
    QRawFont face(path, 100.0);
    if (!face.isValid()) {
        std::fprintf(stderr, "knuspolin-picture-gen: cannot load the font %s (install fonts-dejavu-core)\n",
                     qPrintable(path));
        return std::nullopt;
    }
    return face;
}

// Collects the finished images by id, so that the whole set can be checked before the first file
// is written. Adding an id twice keeps just the later image.
class Pictures {
public:
    void add(int id, QImage image) { images_[id] = std::move(image); }
    void addPair(int paintId, int maskId, SpritePair pair) {
        add(paintId, std::move(pair.paint));
        add(maskId, std::move(pair.mask));
    }

    // Every id of the catalogue painted, at its size, and nothing else.
    bool matchCatalogue() const {
        // The loop looks up catalogue ids, so it cannot notice a painted id that the catalogue
        // lacks; the counts catch that. With 30 entries, all painted, and one extra picture, 31
        // differs from 30 and the result is false.
        bool ok = images_.size() == knuspolin::kPictures.size();
        for (const knuspolin::PictureInfo& info : knuspolin::kPictures) {
            const auto found = images_.find(info.id);
            if (found == images_.end()) {
                std::fprintf(stderr, "knuspolin-picture-gen: picture %d was not painted\n", info.id);
                ok = false;
            } else if (found->second.width() != info.widthPx || found->second.height() != info.heightPx) {
                std::fprintf(stderr, "knuspolin-picture-gen: picture %d has the wrong size\n", info.id);
                ok = false;
            }
        }
        return ok;
    }

    // Saves in ascending id order, as the map is sorted, and stops at the first failure; files
    // saved before it stay on disk. The directory must exist already.
    bool write(const QDir& outDir) const {
        for (const auto& [id, image] : images_) {
            const QString path = outDir.filePath(QString::number(id) + QStringLiteral(".png"));
            if (!image.save(path, "PNG")) {
                std::fprintf(stderr, "knuspolin-picture-gen: cannot write %s\n", qPrintable(path));
                return false;
            }
        }
        return true;
    }

private:
    std::map<int, QImage> images_;
};

// Each catalogue entry needs a call here under its own id, with an image of the listed size, or
// matchCatalogue fails the run.
Pictures paintAll(const Faces& faces) {
    namespace gen = knuspolin::picturegen;
    using namespace knuspolin;
    Pictures pictures;
    pictures.addPair(kPlayerFlatPaintId, kPlayerFlatMaskId, gen::playerSheet(gen::PlayerLook::Flat));
    pictures.addPair(kPlayerShadedPaintId, kPlayerShadedMaskId, gen::playerSheet(gen::PlayerLook::Shaded));
    pictures.addPair(kBoostBarPaintId, kBoostBarMaskId, gen::boostBar());
    pictures.addPair(kGhostPaintId, kGhostMaskId, gen::ghostSheet(false));
    pictures.addPair(kFrightenedGhostPaintId, kFrightenedGhostMaskId, gen::ghostSheet(true));
    pictures.addPair(kLargePillPaintId, kLargePillMaskId, gen::largePillStrip(gen::kLargePillRadiusPx));
    pictures.addPair(kBigLargePillPaintId, kBigLargePillMaskId, gen::largePillStrip(gen::kBigPillRadiusPx));
    pictures.addPair(kLifeIconPaintId, kLifeIconMaskId, gen::lifeIcon());
    pictures.addPair(kGameOverPaintId, kGameOverMaskId, gen::gameOverPicture(faces));
    for (int level = 0; level < kTileSheetCount; ++level) {
        pictures.add(tileSheetPictureId(level), gen::paintTileSheet(gen::tileThemes()[level]));
    }
    pictures.addPair(kHighscoreTitlePaintId, kHighscoreTitleMaskId, gen::highscoreTitle(faces));
    pictures.add(kAboutPictureId, gen::aboutPicture(faces));
    pictures.add(kNormalPillPreviewId, gen::normalPillPreview());
    pictures.add(kBigPillPreviewId, gen::bigPillPreview());
    pictures.add(kFlatFigurePreviewId, gen::flatFigurePreview());
    pictures.add(kShadedFigurePreviewId, gen::shadedFigurePreview());
    pictures.add(kWindowIconId, gen::windowIcon());
    return pictures;
}

constexpr const char* kUsage =
    "usage: knuspolin-picture-gen OUTDIR\n"
    "       knuspolin-picture-gen --icons OUTDIR SIZE...\n";

// The icon sizes asked for, each a whole number of pixels from 8 to 1024; empty
// when one is not.
std::vector<int> iconSizes(int argc, char** argv, int first) {
    constexpr int kSmallestPx = 8;
    constexpr int kLargestPx = 1024;
    std::vector<int> sizes;
    for (int i = first; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        // One bad size rejects the whole list, even sizes already read: 32 64 4 gives an empty
        // vector because 4 is below 8. toInt clears ok for text such as 64px.
        if (!ok || size < kSmallestPx || size > kLargestPx) return {};
        sizes.push_back(size);
    }
    return sizes;
}

int writeIcons(const QDir& outDir, const std::vector<int>& sizes) {
    if (!QDir().mkpath(outDir.path())) return 1;
    for (const int size : sizes) {
        const QString path = outDir.filePath(QStringLiteral("knuspolin-%1.png").arg(size));
        if (!knuspolin::picturegen::windowIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "knuspolin-picture-gen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool icons = argc >= 2 && QByteArray(argv[1]) == "--icons";
    const std::vector<int> sizes = icons ? iconSizes(argc, argv, 3) : std::vector<int>{};
    // Icon mode needs a directory and at least one size, the other mode exactly one argument. A
    // lone --icons therefore prints the usage text instead of being taken as a directory.
    if (icons ? (argc < 4 || sizes.empty()) : argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Fonts need a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must come before the QGuiApplication, whose constructor picks the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt is shown just the program name, so it takes none of our arguments as its own options.
    // QGuiApplication keeps a reference to this variable, which must therefore outlive it.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // Icons are drawn without Faces, so this mode ends before the fonts are loaded.
    if (icons) return writeIcons(QDir(QString::fromLocal8Bit(argv[2])), sizes);

    const std::optional<QRawFont> bold = loadFace(QStringLiteral("DejaVuSans-Bold.ttf"));
    const std::optional<QRawFont> regular = loadFace(QStringLiteral("DejaVuSans.ttf"));
    if (!bold || !regular) {
        return 1;
    }
    const Pictures pictures = paintAll(Faces{*bold, *regular});
    // Checked before the directory is made, so an incomplete or wrongly sized set writes nothing.
    if (!pictures.matchCatalogue()) {
        return 1;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(outDir.path()) || !pictures.write(outDir)) {
        return 1;
    }
    return 0;
}
