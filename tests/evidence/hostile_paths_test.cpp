// Level files with hostile names and paths, through the real load command
// (its Qt file dialog answered from the test) and through level set-up and
// restart in the game itself: format characters, quotes, umlauts and other
// scripts, long names and paths, a folder, a pipe and a device named x.lev,
// a file that cannot be opened, a file gone before the level is restarted.
// Each gets the game's own message or its documented behaviour, never a
// hang, a crash or a name read as a format.
#include "app/game_menu.h"
#include "app/main_window.h"
#include "game/highscores.h"
#include "game/settings.h"
#include "platform/memory_settings_store.h"
#include "platform/null_services.h"
#include "support/watchdog.h"
#include "tests/evidence/evidence_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Names and texts in the failure messages as text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace knuspolin {
namespace {

using evidence::ModalWatcher;

// A small level: 6 small pills, one large, the figure and one ghost.
constexpr char kLevel[] =
    "YYYYYYYYYY\n"
    "YIIIPIIIXY\n"
    "YYYYYYYYZY\n";
constexpr int kLevelPills = 7;

QByteArray levelBytes() {
    QByteArray bytes;
    int row = 0;
    int col = 0;
    std::array<std::array<char, kGridColumns>, kGridRows> grid{};
    for (auto& r : grid) r.fill('Y');
    for (const char c : std::string_view(kLevel)) {
        if (c == '\n') {
            ++row;
            col = 0;
            continue;
        }
        grid[row][col++] = c;
    }
    for (const auto& r : grid) bytes.append(r.data(), kGridColumns).append('\n');
    return bytes;
}

bool writeLevel(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(levelBytes()) == levelBytes().size();
}

// Only a to z change, as the notice shows the name.
QString upperAscii(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

const QString kFileCaption = QStringLiteral("Fehler beim Öffnen der Datei");
QString openError(const QString& path) {
    return QStringLiteral("Die angegebene Datei \n\n") + path + QStringLiteral("\n\nkann nicht geöffnet werden.");
}
QString formatError(const QString& path) {
    return QStringLiteral("Die Datei \n\n") + path + QStringLiteral("\n\nentspricht nicht dem erwarteten Format.");
}
QString readyNotice(const QString& name) {
    return QStringLiteral("Machen Sie sich bereit für das Level \n\n\t") + upperAscii(name) + QLatin1Char('.');
}

// Root reads every file whatever its mode. For the length of a case this
// thread gives up the two capabilities that allow it, and takes them back
// afterwards; the file is opened on this thread.
class WithoutReadOverride {
public:
    WithoutReadOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_.data()) != 0) return;
        std::array<__user_cap_data_struct, 2> reduced = saved_;
        reduced[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        active_ = ::syscall(SYS_capset, &header_, reduced.data()) == 0;
    }
    ~WithoutReadOverride() {
        if (active_) ::syscall(SYS_capset, &header_, saved_.data());
    }
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;
    bool active() const { return active_; }

private:
    __user_cap_header_struct header_{};
    std::array<__user_cap_data_struct, 2> saved_{};
    bool active_ = false;
};

bool opensForReading(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

// The real window with a store in memory; every box and dialog is noted and
// answered: the file dialog with the file of the case.
class LoadCommand : public ::testing::Test {
protected:
    void SetUp() override {
        writeFirstRunSettings(store);
        resetHighscores(store);
        WindowOptions options;
        options.nativeFileDialog = false;
        options.watchSizeMove = false;
        window = std::make_unique<MainWindow>(ScreenMetrics{1280, 1024, 41, 4, 4},
                                              WindowServices{clock, sound, store, false}, options);
        window->create();
        ModalWatcher answer([](QWidget* modal, int) { testing::closeModal(modal); });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
        QTest::qWait(50);
    }
    void TearDown() override { window->close(); }

    struct Seen {
        QString caption;
        QString text;
    };

    // Runs the load command, picking the path in the file dialog. Returns
    // the boxes that followed; dialogReturned says whether the dialog gave
    // the path back at all (it does not for a folder or a missing file).
    std::vector<Seen> load(const QString& path, bool* dialogReturned = nullptr) {
        std::vector<Seen> seen;
        bool returned = false;
        ModalWatcher answer([&](QWidget* modal, int round) {
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                if (round == 0) {
                    files->selectFile(path);
                    static_cast<QDialog*>(files)->accept();
                    returned = !files->isVisible();
                }
                if (files->isVisible()) files->reject();  // the dialog would not take it
                return;
            }
            if (round == 0) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                seen.push_back(Seen{modal->windowTitle(), box != nullptr ? box->text() : QString()});
            }
            testing::closeModal(modal);
        });
        window->runCommand(kCmdLoadLevel);
        if (dialogReturned != nullptr) *dialogReturned = returned;
        return seen;
    }

    // The intelligence dialog confirmed: the level starts again.
    std::vector<Seen> restart() {
        std::vector<Seen> seen;
        ModalWatcher answer([&](QWidget* modal, int round) {
            if (modal->objectName() == QLatin1String("IntelligenceDialog")) {
                evidence::buttonNamed(modal, "okButton")->click();
                return;
            }
            if (round == 0) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                seen.push_back(Seen{modal->windowTitle(), box != nullptr ? box->text() : QString()});
            }
            testing::closeModal(modal);
        });
        window->runCommand(kCmdIntelligence);
        return seen;
    }

    Game& game() { return window->game(); }

    QTemporaryDir folder;
    testing::FastClock clock;
    NullSoundPlayer sound;
    MemorySettingsStore store{StoreStatus::Ready};
    std::unique_ptr<MainWindow> window;
};

struct NameCase {
    const char* what;
    QString fileName;
};

std::vector<NameCase> hostileNames() {
    return {
        {"printf conversions", QStringLiteral("%s%n%x%d%%.lev")},
        {"Qt place markers", QStringLiteral("%1 %2 %L1 %3.lev")},
        {"single quotes and a backslash", QStringLiteral("it's 'single' back\\slash.lev")},
        {"umlauts", QStringLiteral("Größe äöü ÄÖÜ ß.lev")},
        {"other scripts", QStringLiteral("Ελληνικά кириллица 日本語 עברית.lev")},
        {"an emoji", QStringLiteral("game 🎮 level.lev")},
        {"HTML", QStringLiteral("<b>bold<b> &amp; &lt;.lev")},
        {"spaces, tabs and a line feed", QStringLiteral("  lead\ttab\nnew line .lev")},
        {"upper-case extension and dots", QStringLiteral("Mein.Level.LEV")},
        {"a name of 255 bytes", QString(251, QLatin1Char('n')) + QStringLiteral(".lev")},
        {"a name of 255 bytes in umlauts", QString(125, QChar(u'ä')) + QStringLiteral("x.lev")},
        {"only the extension", QStringLiteral(".lev")},
    };
}

TEST_F(LoadCommand, HostileNamesAreShownAsTheyStandAndRestartAndVanishCleanly) {
    for (const NameCase& c : hostileNames()) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath(c.fileName);
        ASSERT_TRUE(writeLevel(path)) << "the file system takes the name";
        const QString name = QFileInfo(path).completeBaseName();

        const std::vector<Seen> loaded = load(path);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0].caption, QStringLiteral("User - Level"));
        EXPECT_EQ(loaded[0].text, readyNotice(name)) << "the name as it stands, never as a format";
        EXPECT_EQ(game().userLevelName, name);
        EXPECT_EQ(game().pillsLeft, kLevelPills);

        const std::vector<Seen> again = restart();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].text, readyNotice(name));

        // Gone before the next restart: the game's message, then level 1.
        ASSERT_TRUE(QFile::remove(path));
        const std::vector<Seen> gone = restart();
        ASSERT_EQ(gone.size(), 2u);
        EXPECT_EQ(gone[0].caption, kFileCaption);
        EXPECT_EQ(gone[0].text, openError(path));
        EXPECT_EQ(gone[1].caption, QStringLiteral("Level 1"));
        EXPECT_EQ(game().userLevelName, Game::kBuiltinSource);
        EXPECT_EQ(game().levelIndex, 0);
    }
}

// A file called "-.lev" is a user level like any other, though "-" is the
// game's own name for the built-in levels.
TEST_F(LoadCommand, AFileNamedLikeTheBuiltinSourceIsStillAUserLevel) {
    const QString path = folder.filePath(QStringLiteral("-.lev"));
    ASSERT_TRUE(writeLevel(path));
    const std::vector<Seen> loaded = load(path);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].text, readyNotice(QStringLiteral("-")));
    EXPECT_EQ(game().pillsLeft, kLevelPills);
    // Restarting it starts the file again, not built-in level 1.
    const std::vector<Seen> again = restart();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].caption, QStringLiteral("User - Level"));
    EXPECT_EQ(game().pillsLeft, kLevelPills);
}

TEST_F(LoadCommand, APathOfMoreThan255CharactersLoads) {
    QString dir = folder.path();
    while (dir.size() < 400) dir += QStringLiteral("/folder with a long name of forty chars");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/deep level.lev");
    ASSERT_GT(path.size(), 255);
    ASSERT_TRUE(writeLevel(path));
    const std::vector<Seen> loaded = load(path);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].text, readyNotice(QStringLiteral("deep level")));
    EXPECT_EQ(game().pillsLeft, kLevelPills);
}

// What is not a readable regular file: the dialog does not return a folder;
// a pipe and a device are refused with the open message, and the pipe is
// never waited on; an unreadable file gets the open message.
TEST_F(LoadCommand, FoldersPipesDevicesAndUnreadableFilesGetTheOpenMessage) {
    const testing::Watchdog watchdog(std::chrono::seconds(60), "loading a pipe, a device or a folder");
    const QString before = game().userLevelName;

    const QString folderPath = folder.filePath(QStringLiteral("folder.lev"));
    ASSERT_TRUE(QDir().mkdir(folderPath));
    bool returned = true;
    EXPECT_TRUE(load(folderPath, &returned).empty());
    EXPECT_FALSE(returned) << "the open dialog goes into a folder instead of returning it";

    const QString pipe = folder.filePath(QStringLiteral("pipe.lev"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    std::vector<Seen> seen = load(pipe, &returned);
    if (returned) {
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].caption, kFileCaption);
        EXPECT_EQ(seen[0].text, openError(pipe));
    }

    const QString device = folder.filePath(QStringLiteral("device.lev"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    seen = load(device, &returned);
    ASSERT_TRUE(returned);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, openError(device));

    const QString locked = folder.filePath(QStringLiteral("locked.lev"));
    ASSERT_TRUE(writeLevel(locked));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    {
        const WithoutReadOverride asPlainUser;
        if (opensForReading(locked))
            GTEST_SKIP() << "this process reads a file of mode 000 even without its capabilities";
        seen = load(locked, &returned);
    }
    ASSERT_TRUE(returned);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, openError(locked));
    EXPECT_EQ(game().userLevelName, before) << "the level is as it was";
}

TEST_F(LoadCommand, OtherExtensionsGetTheFormatMessage) {
    for (const QString& name : {QStringLiteral("level.lev "), QStringLiteral("level.lev.txt"), QStringLiteral("level."),
                                QStringLiteral("level"), QStringLiteral("%s.le%n")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        ASSERT_TRUE(writeLevel(path));
        const std::vector<Seen> seen = load(path);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].caption, kFileCaption);
        EXPECT_EQ(seen[0].text, formatError(path));
    }
}

// --- The same through the game's own set-up and restart ---------------------

// Records the boxes the game shows.
class RecordingShell final : public NullShell {
public:
    MessageAnswer messageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override {
        boxes.push_back({caption, text});
        return NullShell::messageBox(text, caption, icon, buttons);
    }
    std::vector<std::pair<QString, QString>> boxes;
};

class LevelSetUp : public ::testing::Test {
protected:
    LevelSetUp() : game(GameServices{clock, random, sound, shell, nullptr, nullptr}) { game.loadPictures(); }

    QTemporaryDir folder;
    VirtualClock clock;
    Random random{7};
    NullSoundPlayer sound;
    RecordingShell shell;
    Game game;
};

// Qt's own file dialog reads double quotes in a typed name as a list of
// names, so such a name is tried here, in the game's own set-up, only.
TEST_F(LevelSetUp, TakesEveryNameTheFileSystemTakesAndRefusesWhatIsNoReadableFile) {
    const testing::Watchdog watchdog(std::chrono::seconds(60), "level set-up of a pipe or a device");
    std::vector<NameCase> names = hostileNames();
    names.push_back({"double quotes", QStringLiteral("\"quoted\" \"%s\".lev")});
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath(c.fileName);
        ASSERT_TRUE(writeLevel(path));
        ASSERT_EQ(game.setUpLevel(0, path), SetUpResult::Done);
        EXPECT_EQ(game.userLevelName, QFileInfo(path).completeBaseName());
        EXPECT_EQ(game.userLevelPath, path);
        EXPECT_EQ(game.pillsLeft, kLevelPills);
    }

    struct Refused {
        const char* what;
        QString path;
    };
    const QString pipe = folder.filePath(QStringLiteral("pipe.lev"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString device = folder.filePath(QStringLiteral("device.lev"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("folder.lev"))));
    const QString tooLong = folder.filePath(QString(300, QLatin1Char('l')) + QStringLiteral(".lev"));
    const Refused refused[] = {
        {"a pipe", pipe},
        {"a device", device},
        {"a folder", folder.filePath(QStringLiteral("folder.lev"))},
        {"a name longer than the file system allows", tooLong},
        {"a missing file", folder.filePath(QStringLiteral("missing.lev"))},
        {"an empty path", QString()},
    };
    const LevelGrid before = game.grid;
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(game.setUpLevel(0, r.path), SetUpResult::FileUnreadable);
        EXPECT_EQ(game.grid, before) << "the level is as it was";
    }
}

TEST_F(LevelSetUp, ARestartOfAFileThatIsGoneOrReplacedGivesTheMessageAndLevelOne) {
    struct Change {
        const char* what;
        std::function<void(const QString&)> apply;
        bool formatMessage;
    };
    const Change changes[] = {
        {"removed", [](const QString& p) { QFile::remove(p); }, false},
        {"replaced by a folder",
         [](const QString& p) {
             QFile::remove(p);
             QDir().mkdir(p);
         },
         false},
        {"replaced by a pipe",
         [](const QString& p) {
             QFile::remove(p);
             ::mkfifo(QFile::encodeName(p).constData(), 0644);
         },
         false},
        {"rewritten without a start tile",
         [](const QString& p) {
             QFile file(p);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write(QByteArray(450, 'I'));
         },
         true},
    };
    const testing::Watchdog watchdog(std::chrono::seconds(60), "restarting a changed level file");
    int round = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const QString path = folder.filePath(QStringLiteral("%1 %s %n \"changed\" ä.lev").arg(round++));
        ASSERT_TRUE(writeLevel(path));
        ASSERT_EQ(game.setUpLevel(0, path), SetUpResult::Done);
        change.apply(path);
        shell.boxes.clear();
        game.restartLevel();
        ASSERT_EQ(shell.boxes.size(), 2u);
        EXPECT_EQ(shell.boxes[0].first, kFileCaption);
        EXPECT_EQ(shell.boxes[0].second, change.formatMessage ? formatError(path) : openError(path));
        EXPECT_EQ(shell.boxes[1].first, QStringLiteral("Level 1"));
        EXPECT_EQ(game.userLevelName, Game::kBuiltinSource);
        EXPECT_EQ(game.levelIndex, 0);
    }
}

}  // namespace
}  // namespace knuspolin
