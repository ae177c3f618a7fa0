// The first start for a user and the starts after it, with the settings in
// QSettings in the test's own folder.
#include "app/first_run.h"
#include "app/qt_settings_store.h"

#include "app_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace knuspolin::testing {
namespace {

// Starts the main window on the QSettings store and checks which message boxes appear and what
// ends up stored: on a first start, on the start after it and over a damaged file. QtStart joins
// window and store and collects the captions in two stages, during creation and at the first
// paint. Whether the settings file exists decides between the statuses New and Ready, so the tests
// that use the file remove it first. The last two tests need no window: one goes through the
// colour depths, the other writes with one store and reads with a second.
QString settingsFile() { return QtSettingsStore::filePath(); }

// A window on the real Qt store, as the game starts it.
class QtStart {
public:
    // The first-start flag is worked out here, once, from the store's status: a store that reports
    // New makes this a first start. The window is made in the body, after the options are filled
    // in.
    explicit QtStart(const QString& fontSource, const QString& fontFolder, int colourDepth = 32) {
        WindowOptions options;
        options.nativeFileDialog = false;
        options.watchSizeMove = false;
        options.fontSource = fontSource;
        options.fontFolder = fontFolder;
        options.colourDepth = colourDepth;
        window = std::make_unique<MainWindow>(
            testScreen(), WindowServices{clock, sound, store, store.status() == StoreStatus::New}, options);
    }
    ~QtStart() { window->close(); }
    QtStart(const QtStart&) = delete;
    QtStart& operator=(const QtStart&) = delete;

    // Creation with every box answered; what was shown during it, then at
    // the first paint.
    std::pair<std::vector<QString>, std::vector<QString>> startAndShow() {
        std::vector<QString> creation;
        {
            // This answerer ends with the block, before atFirstPaint exists, so no box can be
            // counted in both lists. Its captions are copied out first.
            ModalAnswerer duringCreation;
            window->create();
            creation = duringCreation.captions();
        }
        ModalAnswerer atFirstPaint;
        window->show();
        // Both halves are needed: before the first box nothing is open either, so the second half
        // alone would end the wait too early.
        EXPECT_TRUE(waitFor([&] { return !atFirstPaint.seen().empty() && !QApplication::activeModalWidget(); }));
        return {creation, atFirstPaint.captions()};
    }

    FastClock clock;
    RecordingSoundPlayer sound;
    QtSettingsStore store;
    // Declared last and so destroyed first, before the clock, sound and store it was built with.
    std::unique_ptr<MainWindow> window;
};

class FirstRunTest : public ::testing::Test {
protected:
    // Without the settings file the next store reports New. The font file holds plain text, which
    // is enough because the tests look only for a copy under the same name.
    void SetUp() override {
        QFile::remove(settingsFile());
        font = folder.filePath(QStringLiteral("Quatzre.ttf"));
        QFile file(font);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a font file");
    }
    void TearDown() override { QFile::remove(settingsFile()); }

    QTemporaryDir folder;
    QString font;
    // Only names the folder. The fixture never creates it, so a font found there shows that the
    // set-up made the folder too.
    QString fontFolder() const { return folder.filePath(QStringLiteral("fonts")); }
};

TEST_F(FirstRunTest, SetsUpOnceAndTheSecondStartShowsOnlyTheLevelNotice) {
    {
        QtStart first(font, fontFolder());
        // The inner block closes this window and ends its store before the file is read back and
        // the second start begins.
        ASSERT_EQ(first.store.status(), StoreStatus::New);
        const std::uint32_t before = first.clock.nowMs();
        const auto [creation, firstPaint] = first.startAndShow();
        EXPECT_EQ(creation, (std::vector<QString>{"Knuspolin Update", "mehr als 65.636 Farben",
                                                  "Herzlich willkommen zu Knuspolin !!!"}));
        EXPECT_EQ(firstPaint, (std::vector<QString>{"Level 1"}));
        EXPECT_GE(first.clock.nowMs() - before, 1000u) << "the set-up waits a second first";
        EXPECT_TRUE(QFile::exists(QDir(fontFolder()).filePath(QStringLiteral("Quatzre.ttf"))));
        EXPECT_EQ(first.window->game().intelligence, 3);
        EXPECT_EQ(first.window->game().pillAnimDelay, 2);
    }
    {
        // Opened past the store, so that the names and values themselves are checked and not just
        // what the store makes of them.
        QSettings written(QStringLiteral("Tarvold"), QStringLiteral("Knuspolin"));
        const std::pair<const char*, QVariant> expected[] = {
            {"AnimSpeed", 3},
            {"Intelligenz", 3},
            {"PilleSize", 0},
            {"ModeX", 0},
            {"3DKnuspolin", 1},
            {"Sound", 1},
            {"Speed", 0},
            {"Score1Name", " UNBEKANNT"},
            {"Score5Name", " UNBEKANNT"},
            {"Score3Datum", "unbekannt "},
            {"Score5Punkte", 0},
        };
        for (const auto& [name, value] : expected) {
            // Compared as text, because a settings file may give a number back as a string: 3 and
            // "3" must count as equal. Blanks count, such as the one before UNBEKANNT.
            EXPECT_EQ(written.value(QLatin1String(name)).toString(), value.toString()) << name;
        }
    }
    QtStart second(font, fontFolder());
    ASSERT_EQ(second.store.status(), StoreStatus::Ready);
    const auto [creation, firstPaint] = second.startAndShow();
    EXPECT_TRUE(creation.empty());
    EXPECT_EQ(firstPaint, (std::vector<QString>{"Level 1"}));
}

TEST_F(FirstRunTest, AMissingFontFileIsReportedAndTheRestProceeds) {
    QtStart first(folder.filePath(QStringLiteral("missing.ttf")), fontFolder(), 16);
    const auto [creation, firstPaint] = first.startAndShow();
    EXPECT_EQ(creation, (std::vector<QString>{"FEHLER", "Herzlich willkommen zu Knuspolin !!!"}))
        << "a 16-bit display gets no colour notice";
    // A stored Speed shows that the set-up went on to write the settings after the font error.
    EXPECT_EQ(first.store.readSetting(QStringLiteral("Speed")), 0);
}

TEST_F(FirstRunTest, ADamagedSettingsFileIsNoFirstStartAndIsLeftAlone) {
    // Opening a QFile for writing does not create missing folders, so the folder must be there
    // first.
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile damaged(settingsFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The section header lacks its closing bracket, which damages the file, while the two entries
    // below it stay legible.
    const QByteArray content("[General\nAnimSpeed=4\nScore1Name= Anna\n");
    damaged.write(content);
    damaged.close();

    QtStart start(font, fontFolder());
    EXPECT_EQ(start.store.status(), StoreStatus::Ready);
    const auto [creation, firstPaint] = start.startAndShow();
    EXPECT_TRUE(creation.empty());
    EXPECT_EQ(firstPaint, (std::vector<QString>{"Level 1"}));
    // AnimSpeed 4 gives a delay of 1, where the first start's AnimSpeed 3 gave 2: the higher
    // setting means the shorter delay.
    EXPECT_EQ(start.window->game().pillAnimDelay, 1) << "what can be read is taken";
    // The sound command stores its setting, so it makes the store write over a damaged file. The
    // old bytes must then be found under the second name.
    start.window->runCommand(40005);
    QFile aside(settingsFile() + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << "the damaged file is kept beside the new one";
    EXPECT_EQ(aside.readAll(), content);
    // TearDown removes only the settings file itself, so the copy has to go here.
    aside.remove();
}

TEST(ColourDepthNotice, OnlyForEightBitsAndForMoreThanSixteen) {
    struct Case {
        int bits;
        const char* caption;
    };
    // 16 is the deepest display without a notice and 24 the first listed one above it. The 4 shows
    // that fewer than 8 bits is not treated like 8.
    for (const Case c : {Case{4, ""}, Case{8, "nur 256 Farben"}, Case{15, ""}, Case{16, ""},
                         Case{24, "mehr als 65.636 Farben"}, Case{32, "mehr als 65.636 Farben"}}) {
        EXPECT_EQ(colourDepthNotice(c.bits).caption, QString::fromUtf8(c.caption)) << c.bits;
    }
}

TEST(QtSettingsStore, KeepsNumbersAsNumbersAndTextsAsTexts) {
    QFile::remove(settingsFile());
    {
        // This store is gone before the second one opens, so the second cannot answer from the
        // first one's members, and its status must have changed from New to Ready.
        QtSettingsStore store;
        EXPECT_EQ(store.status(), StoreStatus::New);
        store.writeSetting(QStringLiteral("Speed"), 17);
        store.writeTextSetting(QStringLiteral("Score1Name"), QStringLiteral(" Anna"), 255);
    }
    QtSettingsStore store;
    EXPECT_EQ(store.status(), StoreStatus::Ready);
    EXPECT_EQ(store.readSetting(QStringLiteral("Speed")), 17);
    EXPECT_EQ(store.readTextSetting(QStringLiteral("Score1Name")), QStringLiteral(" Anna"));
    // A text under the name and a missing name both give nullopt, so a caller cannot tell them
    // apart by the result.
    EXPECT_EQ(store.readSetting(QStringLiteral("Score1Name")), std::nullopt) << "a text is no number";
    EXPECT_EQ(store.readSetting(QStringLiteral("Missing")), std::nullopt);
    QFile::remove(settingsFile());
}

}  // namespace
}  // namespace knuspolin::testing
