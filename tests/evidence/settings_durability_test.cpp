// The settings file damaged and half written. A file that is truncated, is
// binary garbage, or holds values of the wrong type or out of range: the game
// starts without taking it for a first start, takes the first-start default
// for what it cannot read and every highscore it can, and leaves a file it
// cannot parse as it is. The game killed at random moments while it writes:
// the file afterwards holds the whole table, the one before or the one after.
#include "app/main_window.h"
#include "app/qt_settings_store.h"
#include "game/highscores.h"
#include "game/settings.h"
#include "platform/null_services.h"
#include "support/environment_count.h"
#include "support/watchdog.h"
#include "tests/evidence/evidence_support.h"
#include "tests/support/owned_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <random>

namespace knuspolin {

void PrintTo(const HighscoreEntry& e, std::ostream* out) {
    *out << '"' << e.name.toStdString() << "\" \"" << e.date.toStdString() << "\" " << e.points;
}

namespace {

using evidence::ModalWatcher;

QString settingsFile() { return QtSettingsStore::filePath(); }

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The game's window on the real store, started as the game starts: every
// box answered with OK, the captions of those shown during creation kept.
class QtStart {
public:
    QtStart() { window = evidence::makeWindow(clock, sound, store, fonts); }
    ~QtStart() { window->close(); }
    QtStart(const QtStart&) = delete;
    QtStart& operator=(const QtStart&) = delete;

    void start() {
        {
            ModalWatcher answer([&](QWidget* modal, int round) {
                if (round == 0) creationBoxes.push_back(modal->windowTitle());
                testing::closeModal(modal);
            });
            window->create();
        }
        bool noticeSeen = false;
        ModalWatcher answer([&](QWidget* modal, int) {
            noticeSeen = true;
            testing::closeModal(modal);
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return noticeSeen && QApplication::activeModalWidget() == nullptr; }));
    }

    QTemporaryDir fonts;
    testing::FastClock clock;
    NullSoundPlayer sound;
    QtSettingsStore store;
    std::unique_ptr<MainWindow> window;
    std::vector<QString> creationBoxes;
};

// A whole, good file: five entries and every setting away from its default.
QByteArray goodFile() {
    return "[General]\n"
           "AnimSpeed=1\nIntelligenz=2\nPilleSize=1\nModeX=0\n3DKnuspolin=0\nSpeed=7\nSound=0\n"
           "Score1Name=\" Anna\"\nScore1Datum=1.2.2026\nScore1Punkte=9000\n"
           "Score2Name=\" Bert\"\nScore2Datum=2.3.2026\nScore2Punkte=7000\n"
           "Score3Name=\" Cleo\"\nScore3Datum=3.4.2026\nScore3Punkte=5000\n"
           "Score4Name=\" Dirk\"\nScore4Datum=4.5.2026\nScore4Punkte=3000\n"
           "Score5Name=\" Emma\"\nScore5Datum=5.6.2026\nScore5Punkte=1000\n";
}

std::array<HighscoreEntry, 5> goodTable() {
    return {HighscoreEntry{" Anna", "1.2.2026", 9000}, HighscoreEntry{" Bert", "2.3.2026", 7000},
            HighscoreEntry{" Cleo", "3.4.2026", 5000}, HighscoreEntry{" Dirk", "4.5.2026", 3000},
            HighscoreEntry{" Emma", "5.6.2026", 1000}};
}

QByteArray randomBytes(std::uint32_t seed, int n) {
    std::mt19937 rng(seed);
    QByteArray bytes;
    for (int i = 0; i < n; ++i) bytes.append(static_cast<char>(rng() & 0xFF));
    return bytes;
}

struct DamageCase {
    const char* what;
    QByteArray file;
    // The seven values the game must take, in kSettings order.
    std::array<int, 7> settings;
    std::array<HighscoreEntry, 5> table;
    bool damaged;  // QSettings finds fault with it: it is set aside before a write
};

constexpr std::array<int, 7> kDefaults{3, 3, 0, 0, 1, 0, 1};
constexpr std::array<int, 7> kGoodSettings{1, 2, 1, 0, 0, 7, 0};

std::vector<DamageCase> damageCases() {
    const HighscoreEntry empty = emptyHighscoreEntry();
    const std::array<HighscoreEntry, 5> good = goodTable();
    const std::array<HighscoreEntry, 5> none{empty, empty, empty, empty, empty};
    const QByteArray whole = goodFile();
    std::vector<DamageCase> cases;
    // Cut in the middle of the third entry's name key: QSettings reports a
    // format error, and what stands before the cut is still readable.
    const qsizetype cut = whole.indexOf("Score3Name") + 7;
    cases.push_back(
        {"truncated in a key", whole.left(cut), kGoodSettings, {good[0], good[1], empty, empty, empty}, true});
    // Cut inside a quoted name: it parses, and the name is what was left.
    const qsizetype inName = whole.indexOf("\" Cleo") + 4;
    cases.push_back({"truncated in a value",
                     whole.left(inName),
                     kGoodSettings,
                     {good[0], good[1], HighscoreEntry{" Cl", empty.date, 0}, empty, empty},
                     false});
    cases.push_back({"binary garbage", randomBytes(7, 600), kDefaults, none, true});
    cases.push_back({"garbage after a good table", whole + randomBytes(11, 300), kGoodSettings, good, true});
    // NUL bytes in a key make another key of it: only the third name is lost.
    cases.push_back({"NUL bytes in a key",
                     whole.left(cut) + QByteArray(64, '\0') + whole.mid(cut),
                     kGoodSettings,
                     {good[0], good[1], HighscoreEntry{empty.name, good[2].date, good[2].points}, good[3], good[4]},
                     false});
    cases.push_back({"empty file", QByteArray(), kDefaults, none, false});
    cases.push_back(
        {"wrong types",
         "[General]\nAnimSpeed=schnell\nIntelligenz=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1fQ)\n"
         "PilleSize=@ByteArray(\\x1)\nSpeed=1.5\nSound=ja\n"
         "Score1Punkte=viele\nScore2Punkte=12345678901234\nScore3Name=@ByteArray( Bytes)\n"
         "Score4Name=1\\, 2\\, 3\nScore5Datum=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1fQ)\n",
         kDefaults,
         {empty, empty, HighscoreEntry{" Bytes", empty.date, 0}, HighscoreEntry{"1 2 3", empty.date, 0}, empty},
         false});
    cases.push_back({"out of range",
                     "[General]\nAnimSpeed=2147483647\nIntelligenz=-7\nPilleSize=9\nModeX=-1\n3DKnuspolin=2\n"
                     "Speed=999\nSound=17\nScore1Punkte=-5\nScore2Punkte=2147483647\n",
                     {5, 1, 1, 1, 1, 50, 1},
                     {HighscoreEntry{empty.name, empty.date, -5}, HighscoreEntry{empty.name, empty.date, 2147483647},
                      empty, empty, empty},
                     false});
    QByteArray crlf = whole;
    crlf.replace("\n", "\r\n");
    cases.push_back({"Windows line ends and a byte order mark", "\xEF\xBB\xBF" + crlf, kGoodSettings, good, true});
    return cases;
}

class DamagedSettings : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(settingsFile()); }
    void TearDown() override {
        QFile::remove(settingsFile());
        QDir().rmdir(settingsFile());
    }
};

TEST_F(DamagedSettings, StartWithoutAFirstRunTakingDefaultsForWhatCannotBeReadAndEveryReadableHighscore) {
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.what);
        writeFile(settingsFile(), c.file);
        {
            QtStart game;
            EXPECT_NE(game.store.status(), StoreStatus::New);
            ASSERT_NO_FATAL_FAILURE(game.start());
            EXPECT_TRUE(game.creationBoxes.empty()) << "no first start: " << game.creationBoxes.front().toStdString();

            Game& g = game.window->game();
            const StoredSettings taken = readStoredSettings(game.store);
            EXPECT_EQ((std::array<int, 7>{taken.animSpeed, taken.intelligence, taken.pillSize, taken.modeX,
                                          taken.threeD, taken.speed, taken.sound}),
                      c.settings);
            EXPECT_EQ(g.pillAnimDelay, 5 - c.settings[0]);
            EXPECT_EQ(g.intelligence, c.settings[1]);
            EXPECT_EQ(g.tickDelayMs.load(), c.settings[5]);
            EXPECT_EQ(g.isSoundOn(), c.settings[6]);
            EXPECT_EQ(readHighscoreTable(game.store), c.table);

            // Starting writes nothing; the first change does.
            EXPECT_EQ(readFile(settingsFile()), c.file);
            game.window->runCommand(40005);
        }
        QtSettingsStore after;
        EXPECT_EQ(after.status(), StoreStatus::Ready);
        EXPECT_EQ(readSetting(after, SettingId::Sound), c.settings[6] != 0 ? 0 : 1) << "the sound switch is kept";
        EXPECT_EQ(readHighscoreTable(after), c.table) << "and every highscore with it";
        const QString aside = settingsFile() + QStringLiteral(".damaged");
        if (c.damaged) {
            EXPECT_EQ(readFile(aside), c.file) << "the damaged file is kept as it was";
        } else {
            EXPECT_FALSE(QFileInfo::exists(aside));
        }
        QFile::remove(aside);
    }
}

TEST_F(DamagedSettings, AFolderInPlaceOfTheFileIsNoFirstStart) {
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    QtStart game;
    EXPECT_EQ(game.store.status(), StoreStatus::Unreadable);
    ASSERT_NO_FATAL_FAILURE(game.start());
    EXPECT_TRUE(game.creationBoxes.empty());
    EXPECT_EQ(readHighscoreTable(game.store)[0], emptyHighscoreEntry());
    game.window->runCommand(40005);
    EXPECT_TRUE(QFileInfo(settingsFile()).isDir());
}

// Opening a pipe for reading waits for a writer: the game must never try.
TEST_F(DamagedSettings, APipeInPlaceOfTheFileIsNoFirstStartAndIsNeverOpened) {
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(settingsFile()).constData(), 0600), 0);
    const testing::Watchdog watchdog(std::chrono::seconds(60), "a start with a pipe as settings file");
    {
        QtStart game;
        EXPECT_EQ(game.store.status(), StoreStatus::Unreadable);
        ASSERT_NO_FATAL_FAILURE(game.start());
        EXPECT_TRUE(game.creationBoxes.empty()) << "no first start";
        const StoredSettings taken = readStoredSettings(game.store);
        EXPECT_EQ(taken.intelligence, 3) << "the defaults";
        EXPECT_EQ(readHighscoreTable(game.store)[0], emptyHighscoreEntry());
        game.window->runCommand(40005);
    }
    QFileInfo after(settingsFile());
    after.refresh();
    EXPECT_FALSE(after.isFile()) << "never written: the pipe is still there";
    EXPECT_TRUE(after.exists());
    QFile::remove(settingsFile());
}

TEST_F(DamagedSettings, AFileThatCannotBeOpenedIsNoFirstStart) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, every file can be opened";
    writeFile(settingsFile(), goodFile());
    QFile::setPermissions(settingsFile(), QFileDevice::Permissions());
    QtStart game;
    EXPECT_EQ(game.store.status(), StoreStatus::Unreadable);
    ASSERT_NO_FATAL_FAILURE(game.start());
    EXPECT_TRUE(game.creationBoxes.empty());
    game.window->runCommand(40005);
    QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(settingsFile()), goodFile());
}

// --- Writes reach the file together ------------------------------------------

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// QSettings writes a file by a temporary file renamed over the old one, so
// each sync is a new inode: the number of inodes seen is the number of syncs.
TEST_F(DamagedSettings, TheFifteenHighscoreValuesOfAResetReachTheFileInOneWrite) {
    writeFile(settingsFile(), goodFile());
    const ino_t before = inodeOf(settingsFile());
    QtSettingsStore store;
    {
        const SettingsWriteGroup outer(store);
        resetHighscores(store);
        EXPECT_EQ(readFile(settingsFile()), goodFile()) << "a group inside another writes at the outer end";
        EXPECT_EQ(readHighscore(store, 3), emptyHighscoreEntry()) << "the store reads what it was given";
    }
    const ino_t after = inodeOf(settingsFile());
    EXPECT_NE(after, before) << "written when the group ended, without the main loop";
    QSettings file(settingsFile(), QSettings::IniFormat);
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        EXPECT_EQ(file.value(highscoreValueName(rank, HighscoreField::Name)).toString(), QStringLiteral(" UNBEKANNT"));
        EXPECT_EQ(file.value(highscoreValueName(rank, HighscoreField::Punkte)).toInt(), 0);
    }
    store.writeSetting(QStringLiteral("Speed"), 9);
    EXPECT_NE(inodeOf(settingsFile()), after) << "outside a group a value is written at once";
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("Speed")).toInt(), 9);
}

// A new highscore moves the lower entries before its name dialog and writes
// the name after it: the file keeps the old table while the name is asked
// for, and has the whole new one, in one write, when the table is shown.
TEST_F(DamagedSettings, AHighscoreEntryReachesTheFileWholeOnceItsNameIsKnown) {
    writeFile(settingsFile(), goodFile());
    QtStart game;
    ASSERT_NO_FATAL_FAILURE(game.start());
    QByteArray duringName;
    QByteArray duringTable;
    ModalWatcher answer([&](QWidget* modal, int) {
        if (modal->objectName() == QLatin1String("NameEntryDialog")) {
            duringName = readFile(settingsFile());
            evidence::buttonNamed(modal, "okButton")->click();
        } else {
            duringTable = readFile(settingsFile());
            testing::closeModal(modal);
        }
    });
    {
        testing::OwnedState owned(game.window->game());
        game.window->game().score = 6000;
    }
    QTimer::singleShot(0, [&] { game.window->game().recordHighscore(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !duringTable.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(duringName, goodFile()) << duringName.toStdString();
    QSettings file(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(duringTable, readFile(settingsFile())) << "nothing is left to write after the table";
    EXPECT_EQ(file.value(QStringLiteral("Score3Punkte")).toInt(), 6000);
    EXPECT_EQ(file.value(QStringLiteral("Score3Name")).toString(), QStringLiteral(" ")) << "the name typed: none";
    EXPECT_EQ(file.value(QStringLiteral("Score4Name")).toString(), QStringLiteral(" Cleo"));
    EXPECT_EQ(file.value(QStringLiteral("Score5Punkte")).toInt(), 3000);
}

// A setting changed in a dialog is in the file while the notice that follows
// the dialog is still open: a crash or a kill there loses nothing.
TEST_F(DamagedSettings, AChangedSettingIsInTheFileBeforeTheNoticeAfterItsDialogCloses) {
    writeFile(settingsFile(), goodFile());
    QtStart game;
    ASSERT_NO_FATAL_FAILURE(game.start());
    QByteArray duringNotice;
    ModalWatcher answer([&](QWidget* modal, int) {
        if (modal->objectName() == QLatin1String("IntelligenceDialog")) {
            modal->findChild<QSlider*>()->setValue(4);
            evidence::buttonNamed(modal, "okButton")->click();
        } else {
            duringNotice = readFile(settingsFile());
            testing::closeModal(modal);
        }
    });
    QTimer::singleShot(0, [&] { game.window->runCommand(40010); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !duringNotice.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(duringNotice.contains("Intelligenz=4")) << duringNotice.toStdString();
    EXPECT_EQ(game.window->game().intelligence, 4);
}

// --- Killed while writing -------------------------------------------------

// The store's values read from a file, as the writer prints them.
QString fileLine(const QString& path, bool& complete) {
    QSettings file(path, QSettings::IniFormat);
    complete = true;
    QStringList parts;
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        for (HighscoreField field : {HighscoreField::Name, HighscoreField::Datum, HighscoreField::Punkte}) {
            const QString name = highscoreValueName(rank, field);
            if (!file.contains(name)) complete = false;
            QString value = file.value(name).toString();
            const qsizetype nul = value.indexOf(QChar(u'\0'));
            parts << (nul < 0 ? value : value.left(nul));
        }
    }
    for (const SettingInfo& info : kSettings) {
        const QVariant v = file.value(valueName(info));
        bool ok = false;
        const int n = v.toInt(&ok);
        parts << QString::number(ok ? (info.isFlag ? (n != 0 ? 1 : 0) : std::clamp(n, info.minValue, info.maxValue))
                                    : info.firstRunDefault);
    }
    return parts.join(QLatin1Char('|'));
}

struct WriterRun {
    std::map<int, QString> lines;  // by operation done, the store's values then
    int lastDone = -1;
};

WriterRun parseWriterOutput(const QByteArray& out) {
    WriterRun run;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith("done ")) continue;
        const qsizetype space = line.indexOf(' ', 5);
        const int k = line.mid(5, space < 0 ? -1 : space - 5).toInt();
        run.lines[k] = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
        run.lastDone = std::max(run.lastDone, k);
    }
    return run;
}

QProcess* startWriter(const QString& configHome, std::uint32_t seed, int operations) {
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(KNUSPOLIN_SETTINGS_WRITER),
                   {QString::number(seed), QString::number(operations), QStringLiteral("--print-tables")});
    return process;
}

int killCount() { return static_cast<int>(testing::countFromEnvironment("KNUSPOLIN_KILLS", 20)); }

// Each round starts the writer on a fresh folder (its first start) or on a
// good file, kills it at a random moment, and compares the file with the
// values the uninterrupted writer had after the last operation it reported
// and the one after that.
TEST(KilledWhileWriting, TheTableIsAlwaysWholeAndTheOneBeforeOrAfter) {
    constexpr std::uint32_t kSeed = 4242;
    constexpr int kOperations = 100;
    QTemporaryDir work;
    struct Start {
        const char* what;
        bool fresh;
        WriterRun reference;
        int referenceMs = 0;
    };
    std::array<Start, 2> starts{Start{"first start", true, {}}, Start{"good file", false, {}}};
    auto prepare = [&](const Start& start, const QString& home) {
        QDir(home).removeRecursively();
        if (!start.fresh) writeFile(QDir(home).filePath(QStringLiteral("Tarvold/Knuspolin.conf")), goodFile());
    };
    for (Start& start : starts) {
        const QString home = work.filePath(QStringLiteral("reference"));
        prepare(start, home);
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> writer(startWriter(home, kSeed, kOperations));
        ASSERT_TRUE(writer->waitForFinished(120000));
        start.referenceMs = static_cast<int>(clock.elapsed());
        start.reference = parseWriterOutput(writer->readAllStandardOutput());
        ASSERT_EQ(start.reference.lastDone, kOperations) << start.what;
    }

    std::mt19937 rng(20261218);
    const int kills = killCount();
    int before = 0;
    int after = 0;
    int killedInFirstStart = 0;
    for (int round = 0; round < kills; ++round) {
        const Start& start = starts[round % 2];
        SCOPED_TRACE(std::string(start.what) + ", round " + std::to_string(round));
        const QString home = work.filePath(QStringLiteral("round%1").arg(round));
        prepare(start, home);
        std::unique_ptr<QProcess> writer(startWriter(home, kSeed, kOperations));
        ASSERT_TRUE(writer->waitForStarted());
        const int delayMs = std::uniform_int_distribution<int>(0, start.referenceMs)(rng);
        QTest::qWait(delayMs);
        // processId() is 0 once the writer has ended by itself; kill(0)
        // would hit the whole process group.
        if (const qint64 pid = writer->processId(); pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
        if (writer->state() != QProcess::NotRunning) {
            ASSERT_TRUE(writer->waitForFinished(10000));
        }
        const WriterRun run = parseWriterOutput(writer->readAllStandardOutput());

        const QString path = QDir(home).filePath(QStringLiteral("Tarvold/Knuspolin.conf"));
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(start.fresh && run.lastDone < 0) << "the file went away";
            ++killedInFirstStart;
            continue;
        }
        bool complete = false;
        const QString line = fileLine(path, complete);
        EXPECT_TRUE(complete) << "all fifteen highscore values are in the file";
        const int k = run.lastDone;
        const QString old = k >= 0 ? start.reference.lines.at(k) : QString();
        const QString next = start.reference.lines.at(std::min(k + 1, kOperations));
        if (k >= 0 && line == old) {
            ++before;
        } else if (line == next) {
            ++after;
        } else {
            ADD_FAILURE() << "after operation " << k << " the file holds\n  " << line.toStdString()
                          << "\nnot the table before\n  " << old.toStdString() << "\nnor the one after\n  "
                          << next.toStdString();
        }
        QDir(home).removeRecursively();
    }
    std::printf(
        "killed %d times: %d files as before the operation under way, %d as after it, %d in the first start "
        "before anything was written\n",
        kills, before, after, killedInFirstStart);
}

}  // namespace
}  // namespace knuspolin
