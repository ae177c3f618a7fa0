#pragma once

#include "app/game_menu.h"
#include "app/window_thread_calls.h"
#include "app/x11_picture_output.h"
#include "game/commands.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "platform/clock.h"
#include "platform/frame_presenter.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/window_geometry.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class QDialog;
class QRegion;
class QMenu;

namespace knuspolin {

class SettingsStore;
class SoundPlayer;

// What the window is handed by its owner.
struct WindowServices {
    Clock& clock;
    SoundPlayer& sound;
    SettingsStore& store;
    bool storeIsNew;  // the settings did not exist yet: the first start
};

// Choices that differ between the game and its tests or platforms.
struct WindowOptions {
    bool nativeFileDialog = true;
    // Pause while the window manager moves or sizes the window (there is no
    // enter/leave notice for that on X11: a burst of move and resize events
    // stands for it).
    bool watchSizeMove = true;
    QString fontSource;    // the head-up font the game ships (Quatzre.ttf)
    QString fontFolder;    // where the first start copies it
    int colourDepth = -1;  // bits per pixel for the first start's notice; -1: the screen's
    bool windowsNtNotice = false;
};

// How the 2:1 client area is kept.
enum class SizeRuleMode {
    CorrectInResize,  // no window manager: the window puts its size right itself
    AspectHint,       // an X11 window manager honours the aspect ratio in the size hints
    CentreOnly,       // neither: the picture is drawn 2:1, centred on the background
};

// The game's one window: it owns the Game, runs the menu commands and the
// dialogs, and is the Shell (and the highscore dialogs) through which game
// code reaches the screen. Frames
// from the game thread land in a front buffer; the client area paints only
// from there.
class MainWindow final : public QMainWindow, public Shell, public HighscoreTable {
public:
    static constexpr QRgb kBackground = 0xFF000080;  // RGB(0, 0, 128)

    MainWindow(const ScreenMetrics& screen, WindowServices services, WindowOptions options);
    ~MainWindow() override;
    Q_DISABLE_COPY_MOVE(MainWindow)

    // The creation sequence: the first start's set-up or the start-up with the
    // stored settings, and the window's first place and size. Call once,
    // before show().
    void create();

    Game& game() { return game_; }
    const ScreenMetrics& screenMetrics() const { return screen_; }
    bool menuShown() const { return menuShown_; }
    SizeRuleMode sizeRuleMode() const { return sizeRule_; }
    // The client area: the widget the picture is drawn into.
    QWidget* client() const;
    // The menu commands, by id; ids outside 40001..40013 and 40003 do nothing.
    void runCommand(int id);
    // "&Level laden" for a file already chosen: the level is set up as a new
    // game with its notice, or refused with a message.
    void loadLevelFile(const QString& path);
    // A level file named on the command line, loaded as "&Level laden" loads
    // a picked file, as soon as the event loop runs; built-in level 1 when
    // the file cannot be used. Call once, after show().
    void openLevelFile(const QString& path);
    // Mode X: a client area of exactly 900 x 450, centred on the screen.
    void placeModeXWindow();
    // The picture as the window shows it, for screenshots and tests.
    QImage shownFrame() const;
    // Whether frames go straight to the X server from the thread that
    // presents them, rather than through a repaint by Qt.
    bool presentsDirectly() const { return output_ != nullptr; }
    // Returns once everything painted so far has reached the display server.
    void waitUntilShown();

    // Shell.
    Size clientSize() override;
    void presentFrame(const Surface& frame, FrameScale scale) override;
    void invalidate() override;
    MessageAnswer messageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    QString askForName(int rank, int score) override;
    QDate today() override;
    void pumpOneMessage() override;
    void discardSteeringKeys() override;

    // HighscoreTable.
    void runHighscoreCommand() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;
    friend class Canvas;

    // Creation and destruction.
    void startGame();
    void applySettings();
    void setInitialGeometry();
    void chooseSizeRule();
    void destroyWindow();

    // Painting.
    void paintClient(QPaintEvent* event);
    void paintFromPicture(const QRegion& region, const QRect& picture);
    void paintDirectly();
    void aimOutput();
    bool recompose(QSize picture);
    void clientResized();
    QRect pictureRect() const;
    QRegion changedArea();
    bool repaintChanged();
    void showGameThreadFrames();
    void showPacedFrames();
    void showLevelOneNotice();

    // Size rule and the window manager's size and move loop.
    void enforceSizeRule();
    void sizeOrMoveByUser(bool sized);
    void endSizeMove();
    void setClientGeometry(QPoint clientTopLeft, QSize clientSize);
    int menuBarHeight(int width) const;
    int narrowestWidth() const;
    QMargins frameMargins() const;
    void applySizeHints();

    // The menu, its loops and the hidden-menu mode.
    void installMenuBar();
    void watchMenu(QMenu* menu, bool startsLoop);
    void enterMenuLoop();
    void exitMenuLoop();
    void toggleMenu();
    void showCaptionHint();
    void openPopupMenu(QPoint globalPos);
    void clientMousePress(QMouseEvent* event);
    void clientMouseMove(QMouseEvent* event);
    void clientMouseRelease(QMouseEvent* event);

    // Commands (commands.cpp).
    void newGame();
    void toggleSound();
    void chooseLevelFile();
    void enterPassword();
    void showHighscores();
    void chooseAnimSpeed();
    void chooseAppearance();
    void chooseIntelligence();
    void chooseSpeed();
    void showAbout();
    void cue(int cueId);
    // A modal dialog or box on the window: the window loses activation to
    // it, so the game pauses first.
    int runModal(QDialog& dialog);

    const ScreenMetrics screen_;
    WindowServices services_;
    WindowOptions options_;
    Random windowRandom_;
    // Before the game: it outlives the game thread, which wakes it.
    WindowThreadCalls fromOtherThreads_;
    Game game_;
    WindowRules rules_{game_};

    Canvas* canvas_ = nullptr;
    GameMenu menu_;
    SizeRuleMode sizeRule_ = SizeRuleMode::CorrectInResize;

    // The shell state of the window thread.
    bool menuShown_ = true;
    bool levelOneNoticePending_ = true;
    bool created_ = false;
    bool destroyed_ = false;
    bool closingByCommand_ = false;
    bool enforcingSize_ = false;
    bool recomposePending_ = true;
    bool recomposeDeferred_ = false;
    bool inPaint_ = false;
    bool pumping_ = false;
    bool dropSteeringKeys_ = false;
    int menuLoopDepth_ = 0;
    QString lastLevelFolder_ = QStringLiteral("x");

    // Moving and sizing by the window manager.
    QTimer sizeMoveEnd_;
    bool inSizeMove_ = false;
    bool modeXNoticeShown_ = false;
    QSize lastClientSize_;
    QMargins hintedFrame_;  // the frame the size hints were worked out for

    // Dragging the window by its picture in the hidden-menu mode.
    bool dragging_ = false;
    QPoint dragOffset_;

    // The window's picture at device pixels, made from the frames presented
    // by either thread; the client area paints only from it. On X11 the
    // output puts each frame into the client area's window as it is
    // presented; elsewhere the window repaints from the picture through Qt,
    // at most once a screen refresh.
    std::unique_ptr<X11PictureOutput> output_;
    FramePresenter presenter_;
    std::atomic<bool> updatePosted_ = false;
    QTimer framePacer_;
    QElapsedTimer sinceFramesShown_;
    std::atomic<int> clientWidth_ = 0;
    std::atomic<int> clientHeight_ = 0;
    std::atomic<bool> modeXStretches_ = false;
};

}  // namespace knuspolin
