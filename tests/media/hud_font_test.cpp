// The HUD font beside the executables: the unmodified DSEG14 face under the game's file name.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {

// Checks that the shipped font file is byte for byte the source face, by comparing SHA-256
// digests, and that Qt can load it. An unreadable file gives an empty digest, which callers must
// rule out themselves.
QByteArray sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

TEST(HudFont, QuatzreTtfIsTheBundledFaceUnmodified) {
    const QString shipped = QStringLiteral(KNUSPOLIN_FONT_FILE);
    ASSERT_TRUE(shipped.endsWith(QStringLiteral("/Quatzre.ttf")));
    ASSERT_TRUE(QFile::exists(shipped));
    EXPECT_EQ(sha256Of(shipped), sha256Of(QStringLiteral(KNUSPOLIN_FONT_SOURCE)));
    // Two unreadable files would both give empty digests and compare equal above.
    EXPECT_FALSE(sha256Of(shipped).isEmpty());
}

TEST(HudFont, LoadsAsADigitalDisplayFace) {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(KNUSPOLIN_FONT_FILE));
    ASSERT_NE(id, -1);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("DSEG14 Classic")));
}

}  // namespace
