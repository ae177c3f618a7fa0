#include "app/main_window.h"

#include "app/first_run.h"
#include "app/highscore_dialogs.h"
#include "app/x11_window.h"
#include "game/level_notices.h"
#include "game/settings.h"
#include "media/cue_catalogue.h"
#include "media/picture_catalogue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QWindow>

#include <chrono>

namespace knuspolin {
namespace {

constexpr Qt::WindowFlags kShownFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// The hidden-menu mode: a sizing border, no caption.
constexpr Qt::WindowFlags kHiddenFlags = Qt::Window | Qt::CustomizeWindowHint;
constexpr int kSizeMoveQuietMs = 300;
constexpr qint64 kScreenRefreshMs = 16;

const QString kTitle = QStringLiteral("Knuspolin");

// The virtual-key code of a key of the keyboard table, or -1.
int virtualKey(const QKeyEvent& event) {
    // Keys typed with Alt belong to the menu and the window manager.
    if (event.modifiers() & Qt::AltModifier) return -1;
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return vk::kReturn;
        case Qt::Key_Space: return vk::kSpace;
        case Qt::Key_Pause: return vk::kPause;
        case Qt::Key_Left: return vk::kLeft;
        case Qt::Key_Up: return vk::kUp;
        case Qt::Key_Right: return vk::kRight;
        case Qt::Key_Down: return vk::kDown;
        default: break;
    }
    if (!(event.modifiers() & Qt::KeypadModifier)) return -1;
    switch (event.key()) {
        case Qt::Key_2: return vk::kNumpad2;
        case Qt::Key_4: return vk::kNumpad4;
        case Qt::Key_5: return vk::kNumpad5;
        case Qt::Key_6: return vk::kNumpad6;
        case Qt::Key_8: return vk::kNumpad8;
        default: return -1;
    }
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// The client area: paints the front buffer, and in the hidden-menu mode
// takes the mouse for dragging the window and for the popup menu.
class MainWindow::Canvas final : public QWidget {
public:
    explicit Canvas(MainWindow& window) : QWidget(&window), window_(window) {
        setObjectName(QStringLiteral("client"));
        // The window class's background: where no picture is, and before the first.
        QPalette background = palette();
        background.setColor(QPalette::Window, QColor::fromRgb(kBackground));
        setPalette(background);
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    // An X window of its own, which the picture is put into by the window's
    // output and never painted by Qt.
    void paintOnScreen() {
        direct_ = true;
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QPaintEngine* paintEngine() const override { return direct_ ? nullptr : QWidget::paintEngine(); }

protected:
    void paintEvent(QPaintEvent* event) override { window_.paintClient(event); }
    bool event(QEvent* event) override {
        // Rebuilt with the window when its flags change.
        if (event->type() == QEvent::WinIdChange) window_.aimOutput();
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        window_.clientResized();
    }
    void mousePressEvent(QMouseEvent* event) override { window_.clientMousePress(event); }
    void mouseMoveEvent(QMouseEvent* event) override { window_.clientMouseMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { window_.clientMouseRelease(event); }

private:
    MainWindow& window_;
    bool direct_ = false;
};

MainWindow::MainWindow(const ScreenMetrics& screen, WindowServices services, WindowOptions options)
    : screen_(screen),
      services_(services),
      options_(std::move(options)),
      game_(GameServices{services.clock, windowRandom_, services.sound, *this, &services.store, this}) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowFlags(kShownFlags);
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QString::fromStdString(picturePath(kWindowIconId))));
    setFocusPolicy(Qt::StrongFocus);

    canvas_ = new Canvas(*this);
    setCentralWidget(canvas_);
    paintDirectly();
    // The window's size is the size rule's business, not the layout's.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    installMenuBar();

    sizeMoveEnd_.setSingleShot(true);
    sizeMoveEnd_.setInterval(kSizeMoveQuietMs);
    connect(&sizeMoveEnd_, &QTimer::timeout, this, &MainWindow::endSizeMove);
    framePacer_.setSingleShot(true);
    framePacer_.setTimerType(Qt::PreciseTimer);
    connect(&framePacer_, &QTimer::timeout, this, &MainWindow::showPacedFrames);
    qApp->installEventFilter(this);

    // What the game thread hands over runs here, in the event loop.
    game_.handOver().setWake([this] { fromOtherThreads_.post([this] { game_.handOver().runPending(); }); });
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    destroyWindow();
}

QWidget* MainWindow::client() const { return canvas_; }

// --- Creation and destruction ----------------------------------------------

void MainWindow::create() {
    chooseSizeRule();
    setInitialGeometry();
    if (services_.storeIsNew) {
        FirstRun firstRun{game_, services_.store, services_.clock, this, options_};
        firstRunSetUp(firstRun);
    } else {
        startGame();
        applySettings();
    }
    created_ = true;
}

void MainWindow::startGame() {
    game_.startUp();
    game_.setUpLevel(0, Game::kBuiltinSource);
}

// The stored settings in the start-up order; a missing or damaged value
// gives its first-start default.
void MainWindow::applySettings() {
    const StoredSettings settings = readStoredSettings(services_.store);
    applyStoredSettings(game_, settings);
    // Only a stored 1 places the window, as only a 1 checks the box.
    if (isSetToOne(services_.store, SettingId::ModeX)) placeModeXWindow();
    menu_.actions.value(kCmdSound)->setChecked(settings.sound != 0);
}

void MainWindow::setInitialGeometry() {
    const Rect frame = initialWindowRect(screen_);
    const int width = frame.w - 2 * screen_.frameWidth;
    resize(width, width / 2 + menuBarHeight(width));
    move(frame.x, frame.y);
    if (sizeRule_ == SizeRuleMode::AspectHint) applySizeHints();
}

void MainWindow::chooseSizeRule() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        sizeRule_ = x11::windowManagerRunning() ? SizeRuleMode::AspectHint : SizeRuleMode::CorrectInResize;
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        sizeRule_ = SizeRuleMode::CentreOnly;
    } else {
        sizeRule_ = SizeRuleMode::CorrectInResize;
    }
}

// The window's end: the game thread stops (a contact hand-over it may be
// waiting in returns at once), and the game lets go of what it holds.
void MainWindow::destroyWindow() {
    if (destroyed_) return;
    destroyed_ = true;
    if (created_) game_.shutDown();
    presenter_.setOutput(nullptr);
}

// --- Painting ----------------------------------------------------------------

// Where the picture goes in the client area: all of it while the size rule
// holds, otherwise the largest 2:1 part in its middle.
QRect MainWindow::pictureRect() const {
    const Rect picture = centredPictureRect(Size{canvas_->width(), canvas_->height()});
    return QRect(picture.x, picture.y, picture.w, picture.h);
}

// On an X server that takes the picture's pixels as they are, frames are put
// into the client area's window by the output; KNUSPOLIN_PRESENT=qt keeps
// them on Qt's way, for comparing the two.
void MainWindow::paintDirectly() {
    if (qgetenv("KNUSPOLIN_PRESENT") == "qt") return;
    output_ = X11PictureOutput::open(kBackground);
    if (!output_) return;
    canvas_->paintOnScreen();
    presenter_.setOutput(output_.get());
}

// The output follows the client area's window and where the picture lies in it.
void MainWindow::aimOutput() {
    if (!output_) return;
    const qreal ratio = canvas_->devicePixelRatioF();
    const QRect picture = pictureRect();
    output_->setTarget(static_cast<std::uint32_t>(canvas_->internalWinId()),
                       QSize(qRound(canvas_->width() * ratio), qRound(canvas_->height() * ratio)),
                       QPoint(qRound(picture.x() * ratio), qRound(picture.y() * ratio)));
}

void MainWindow::waitUntilShown() {
    x11::sync();
    if (output_) output_->sync();
}

void MainWindow::clientResized() {
    aimOutput();
    const QRect picture = pictureRect();
    clientWidth_ = picture.width();
    clientHeight_ = picture.height();
    const qreal ratio = canvas_->devicePixelRatioF();
    presenter_.resize(Size{qRound(picture.width() * ratio), qRound(picture.height() * ratio)});
    // Mode X on a screen with more than one device pixel to the pixel: the
    // 900 x 450 client area is the frame's own size, so stretching it is an
    // exact multiple, as crisp as the 1:1 copy and not a quarter of the window.
    modeXStretches_ = ratio != 1.0 && picture.size() == QSize(kModeXClientWidth, kModeXClientHeight);
    // Like a window class that redraws on every change of size.
    recomposePending_ = true;
}

void MainWindow::paintClient(QPaintEvent* event) {
    const QRect picture = pictureRect();
    // Moved to a screen of another pixel ratio: a new picture size.
    const qreal ratio = canvas_->devicePixelRatioF();
    if (presenter_.size() != Size{qRound(picture.width() * ratio), qRound(picture.height() * ratio)}) clientResized();
    // A paint of the whole client area rebuilds the frame from the game
    // state; a frame from the game thread is only shown.
    aimOutput();  // the window may be new
    const bool composed = recomposePending_ && created_ && !destroyed_ && recompose(picture.size());
    if (output_) {
        // A new frame has been put whole already; otherwise the picture as it is.
        if (!composed) presenter_.showAll();
    } else {
        paintFromPicture(event->region(), picture);
    }
    if (levelOneNoticePending_ && created_) {
        levelOneNoticePending_ = false;
        QMetaObject::invokeMethod(
            this, [this] { showLevelOneNotice(); }, Qt::QueuedConnection);
    }
}

void MainWindow::paintFromPicture(const QRegion& region, const QRect& picture) {
    QPainter painter(canvas_);
    for (const QRect& r : QRegion(canvas_->rect()).subtracted(QRegion(picture))) {
        painter.fillRect(r, QColor::fromRgb(kBackground));
    }
    // The picture is already at device pixels: it is drawn 1:1, one
    // rectangle of the repainted region at a time. Under a clip of one
    // rectangle the image is copied row by row; under the clip of a region
    // of several, the painter fills it span by span and hands the spans to
    // a pool of threads, which costs more than the copy.
    presenter_.read([&](const QImage& image) {
        if (image.isNull()) return;
        const QRectF source(image.rect());
        for (const QRect& r : region.intersected(picture)) {
            painter.setClipRect(r);
            painter.drawImage(QRectF(picture), image, source);
        }
    });
}

// The frame rebuilt from the game state, unless a tick runs: then the
// picture stays as it is until the tick has ended and the window repaints.
bool MainWindow::recompose(QSize picture) {
    const OwnedTurn turn = game_.stateTurn();
    if (!turn) {
        if (!std::exchange(recomposeDeferred_, true)) {
            game_.whenOwned([this] {
                recomposeDeferred_ = false;
                invalidate();
            });
        }
        return false;
    }
    recomposePending_ = false;
    presenter_.redrawAll();
    inPaint_ = true;
    game_.repaint(Rect{0, 0, picture.width(), picture.height()});
    inPaint_ = false;
    return true;
}

// What the last frames changed, in the client area, run of tiles by run of
// tiles: the sprites lie far apart, and one rectangle round them all would repaint and
// send most of the window with every tick.
QRegion MainWindow::changedArea() {
    const qreal ratio = canvas_->devicePixelRatioF();
    const QRect picture = pictureRect();
    QRegion area;
    presenter_.takeChangedRects([&](Rect changed) {
        area += QRectF(changed.x / ratio, changed.y / ratio, changed.w / ratio, changed.h / ratio)
                    .toAlignedRect()
                    .translated(picture.topLeft())
                    .adjusted(-1, -1, 1, 1);
    });
    return area;
}

// Paints what the last frames changed, at once: the caller has waited for
// the moment already, and a repaint asked for through the event loop would
// only add a round through it.
bool MainWindow::repaintChanged() {
    const QRegion area = changedArea();
    if (area.isEmpty()) return false;
    // A hidden window gets a whole paint from the picture when it shows again.
    if (canvas_->isVisible()) canvas_->repaint(area);
    return true;
}

// The first paint of the run announces level 1; the game waits, paused, for
// the first steering key.
void MainWindow::showLevelOneNotice() {
    cue(kAttentionCueId);
    const NoticeText notice = builtinLevelNotice(LevelNotice::GameStart, 1);
    messageBox(notice.text, notice.caption, MessageIcon::Warning, MessageButtons::Ok);
    cue(kClickCueId);
}

QImage MainWindow::shownFrame() const { return presenter_.picture(); }

// --- Shell -----------------------------------------------------------------

Size MainWindow::clientSize() { return Size{clientWidth_.load(), clientHeight_.load()}; }

void MainWindow::presentFrame(const Surface& frame, FrameScale scale) {
    if (scale == FrameScale::Unscaled && modeXStretches_) scale = FrameScale::Stretched;
    presenter_.present(frame, scale);
    if (output_) return;  // on the screen already
    if (QThread::currentThread() == thread()) {
        if (inPaint_) return;
        // The window thread shows its animation frames at once: it may not
        // return to the event loop before the next one.
        repaintChanged();
        return;
    }
    // One repaint at a time is asked for; frames that come meanwhile
    // add up in the presenter's picture.
    if (!updatePosted_.exchange(true)) game_.handOver().post([this] { showGameThreadFrames(); });
}

// The screen shows some 60 pictures a second, and the game thread ticks
// faster at Speed 0: frames are shown at most once a screen refresh, with
// all frames presented meanwhile in one repaint. The first frame after a
// quiet spell posts a wake-up; while frames keep coming, a timer at the
// refresh rate shows them and the game thread posts nothing.
void MainWindow::showGameThreadFrames() {
    if (framePacer_.isActive()) return;
    const qint64 since = sinceFramesShown_.isValid() ? sinceFramesShown_.elapsed() : kScreenRefreshMs;
    if (since < kScreenRefreshMs) {
        framePacer_.start(static_cast<int>(kScreenRefreshMs - since));
        return;
    }
    showPacedFrames();
}

void MainWindow::showPacedFrames() {
    sinceFramesShown_.start();
    if (repaintChanged()) {
        framePacer_.start(static_cast<int>(kScreenRefreshMs));
        return;
    }
    // A refresh found nothing new: the next frame posts a wake-up again. One
    // presented while the flag was still up has posted none; it is shown now.
    updatePosted_ = false;
    if (presenter_.hasChanges() && !updatePosted_.exchange(true)) framePacer_.start(0);
}

void MainWindow::invalidate() {
    if (QThread::currentThread() != thread()) {
        game_.handOver().post([this] { invalidate(); });
        return;
    }
    recomposePending_ = true;
    canvas_->update();
}

MessageAnswer MainWindow::messageBox(const QString& text, const QString& caption, MessageIcon icon,
                                     MessageButtons buttons) {
    Q_ASSERT(QThread::currentThread() == thread());
    QMessageBox box(boxIcon(icon), caption, text,
                    buttons == MessageButtons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, this);
    const int answer = runModal(box);
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void MainWindow::pumpOneMessage() {
    if (pumping_) return;
    pumping_ = true;
    const bool dropping = dropSteeringKeys_;
    dropSteeringKeys_ = true;
    QPointer<MainWindow> self(this);
    QCoreApplication::processEvents();
    if (!self) return;
    dropSteeringKeys_ = dropping;
    pumping_ = false;
}

void MainWindow::discardSteeringKeys() {
    const bool dropping = std::exchange(dropSteeringKeys_, true);
    QPointer<MainWindow> self(this);
    QCoreApplication::processEvents();
    if (self) dropSteeringKeys_ = dropping;
}

// --- The highscore dialogs --------------------------------------------------

QString MainWindow::askForName(int rank, int score) {
    NameEntryDialog dialog(this, screen_, rank, score);
    runModal(dialog);
    return dialog.name();
}

void MainWindow::runHighscoreCommand() { runCommand(kCmdHighscores); }

QDate MainWindow::today() { return QDate::currentDate(); }

// --- Keyboard, activation, closing ------------------------------------------

void MainWindow::keyPressEvent(QKeyEvent* event) {
    switch (rules_.keyDown(virtualKey(*event))) {
        case KeyEffect::None: QMainWindow::keyPressEvent(event); return;
        case KeyEffect::NewGameWanted:
            QMetaObject::invokeMethod(
                this, [this] { runCommand(kCmdNewGame); }, Qt::QueuedConnection);
            break;
        case KeyEffect::Done: break;
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !dropSteeringKeys_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return false;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-static-cast-downcast): the type was checked above
    return steeringDirection(virtualKey(*static_cast<QKeyEvent*>(event))) != -1;
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) applySizeHints();
    if (event->type() != QEvent::ActivationChange) return;
    // Losing activation pauses; gaining it does not resume.
    if (!isActiveWindow()) game_.pause();
    game_.reseedWindowRandom(services_.clock.nowMs());
}

// Also from inside a contact sequence: the game thread's hand-over returns
// at once, and the sequence stops.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closingByCommand_) cue(kClickCueId);  // the close box and Alt+F4 click
    destroyWindow();
    event->accept();
}

// --- Size rule, moving and sizing -------------------------------------------

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    enforceSizeRule();
    if (sizeRule_ == SizeRuleMode::AspectHint && isVisible()) x11::addAspectHint(this, menuBarHeight(width()));
    const QSize client = canvas_->size();
    const bool sized = client != lastClientSize_;
    lastClientSize_ = client;
    if (options_.watchSizeMove && isVisible() && created_) {
        sizeOrMoveByUser(sized);
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window manager has framed the window anew (the hidden-menu mode
    // came or went, or the window was maximised): the largest size depends on the frame.
    if (sizeRule_ == SizeRuleMode::AspectHint && isVisible() && frameMargins() != hintedFrame_) applySizeHints();
    if (options_.watchSizeMove && isVisible() && created_) sizeOrMoveByUser(false);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    recomposePending_ = true;
    lastClientSize_ = canvas_->size();
    if (sizeRule_ == SizeRuleMode::AspectHint) {
        QMetaObject::invokeMethod(
            this, [this] { applySizeHints(); }, Qt::QueuedConnection);
    }
}

// The client area's width decides; its height is always half of it. The menu
// bar may wrap onto more lines at the new width, so the correction is checked
// again until it holds.
void MainWindow::enforceSizeRule() {
    if (enforcingSize_ || sizeRule_ != SizeRuleMode::CorrectInResize) return;
    enforcingSize_ = true;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QSize current = canvas_->size();
        const Size wanted = clientSizeForWidth(current.width(), screen_, narrowestWidth());
        if (current == QSize(wanted.w, wanted.h)) break;
        resize(width() + wanted.w - current.width(), height() + wanted.h - current.height());
    }
    enforcingSize_ = false;
}

// The window manager moves and sizes the window in a loop of its own; the
// game pauses for as long as the events keep coming. In Mode X each attempt
// to change the size gets the notice once.
void MainWindow::sizeOrMoveByUser(bool sized) {
    if (!inSizeMove_) {
        inSizeMove_ = true;
        game_.pause();
    }
    sizeMoveEnd_.start();
    const bool modeXSize = canvas_->size() == QSize(kModeXClientWidth, kModeXClientHeight);
    if (sized && !modeXSize && game_.isModeX() && !levelOneNoticePending_ && !modeXNoticeShown_) {
        modeXNoticeShown_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                messageBox(QStringLiteral("Sie können die Fenstergröße nicht verändern, da der MODE X aktiviert ist. "
                                          "Deaktivieren Sie erst unter Einstellungen\\Spielgeschwindigkeit den MODE X, "
                                          "bevor Sie die Größe ändern."),
                           QStringLiteral("Hinweis: MODE X aktiviert."), MessageIcon::Information, MessageButtons::Ok);
                game_.resume();
            },
            Qt::QueuedConnection);
    }
}

void MainWindow::endSizeMove() {
    inSizeMove_ = false;
    modeXNoticeShown_ = false;
    game_.resume();
}

void MainWindow::placeModeXWindow() {
    const Rect frame = modeXWindowRect(screen_);
    resize(kModeXClientWidth, kModeXClientHeight + (menuShown_ ? menuBarHeight(kModeXClientWidth) : 0));
    move(frame.x, frame.y);
}

// Places the window so that its client area (below the menu bar) covers the
// given rectangle on the screen.
void MainWindow::setClientGeometry(QPoint clientTopLeft, QSize clientSize) {
    const int bar = menuShown_ ? menuBarHeight(clientSize.width()) : 0;
    setGeometry(QRect(clientTopLeft - QPoint(0, bar), QSize(clientSize.width(), clientSize.height() + bar)));
}

int MainWindow::menuBarHeight(int width) const {
    if (!menuShown_) return 0;
    const int wrapped = menuBar()->heightForWidth(width);
    return wrapped > 0 ? wrapped : menuBar()->sizeHint().height();
}

// The window is never so narrow that the menu bar wraps onto a second row:
// the 2:1 rule counts one row of it. One row takes its menus' widths side by
// side, with the bar's margins and the spacing between them.
int MainWindow::narrowestWidth() const {
    if (!menuShown_) return narrowestClientWidth(0);
    const QMenuBar* bar = menuBar();
    const QStyle* style = bar->style();
    const int spacing = style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    int row = 2 * (style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar) +
                   style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar)) +
              spacing;
    for (QAction* menu : bar->actions()) {
        if (!menu->isSeparator() && menu->isVisible()) row += bar->actionGeometry(menu).width() + spacing;
    }
    return narrowestClientWidth(row);
}

// The frame round the client area: the window manager's once it has framed
// the window, before that what the screen metrics expect.
QMargins MainWindow::frameMargins() const {
    if (isVisible() && frameGeometry() != geometry()) {
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    }
    const int caption = menuShown_ ? screen_.captionMenuHeight - menuBarHeight(width()) : 0;
    return QMargins(screen_.frameWidth, screen_.frameHeight + std::max(caption, 0), screen_.frameWidth,
                    screen_.frameHeight);
}

// For a window manager: the narrowest and the widest window, and the 2:1
// ratio of what is left below the menu bar, in even widths. The widest is
// the largest 2:1 picture that fits on the screen's free area with the frame,
// which is what the window manager gives a maximised window.
void MainWindow::applySizeHints() {
    if (sizeRule_ != SizeRuleMode::AspectHint) return;
    const int narrowest = narrowestWidth();
    const int bar = menuBarHeight(narrowest);
    hintedFrame_ = frameMargins();
    const QRect free = screen() != nullptr ? screen()->availableGeometry().marginsRemoved(hintedFrame_)
                                           : QRect(0, 0, screen_.screenWidth, screen_.screenHeight);
    const Size largest = largestClientIn(Size{free.width(), free.height()}, bar, screen_);
    setMinimumSize(narrowest, narrowest / 2 + bar);
    setMaximumSize(std::max(largest.w, narrowest), std::max(largest.h, narrowest / 2) + bar);
    if (isVisible()) x11::addAspectHint(this, bar);
}

// --- The menu and the hidden-menu mode --------------------------------------

void MainWindow::installMenuBar() {
    for (QMenu* old : std::as_const(menu_.popups)) old->deleteLater();
    menu_ = buildMenuBar(menuBar());
    for (QMenu* popup : std::as_const(menu_.popups)) watchMenu(popup, true);
    for (auto it = menu_.actions.cbegin(); it != menu_.actions.cend(); ++it) {
        const int id = it.key();
        connect(it.value(), &QAction::triggered, this, [this, id] { runCommand(id); });
    }
}

// Every highlighted item clicks; a menu that opens from the menu bar is a
// highlighted item itself and opens the menu loop.
void MainWindow::watchMenu(QMenu* menu, bool startsLoop) {
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        if (!action->isSeparator()) cue(kMenuSelectCueId);
    });
    if (!startsLoop) return;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        enterMenuLoop();
        if (menu->parentWidget() == menuBar()) cue(kMenuSelectCueId);
    });
    connect(menu, &QMenu::aboutToHide, this, &MainWindow::exitMenuLoop);
}

void MainWindow::enterMenuLoop() {
    if (menuLoopDepth_++ == 0) game_.pause();
}

void MainWindow::exitMenuLoop() {
    if (menuLoopDepth_ > 0 && --menuLoopDepth_ == 0) game_.resume();
}

// Command 40007. The client area stays where it is on the screen, with its
// size, while caption and menu bar go or come around it.
void MainWindow::toggleMenu() {
    const QPoint clientTopLeft = canvas_->mapToGlobal(QPoint(0, 0));
    const QSize clientSize = canvas_->size();
    if (menuShown_) {
        game_.pause();
        // The menu this command came from has closed, and the caption blinks
        // on this thread for 2.6 s: what the menu covered is painted first.
        // (A repaint of the whole window does not reach the client area
        // here: the two parts are repainted by name.)
        canvas_->repaint();
        menuBar()->repaint();
        x11::flush();
        showCaptionHint();
        for (QMenu* old : std::as_const(menu_.popups)) old->deleteLater();
        menu_ = GameMenu{};
        menuBar()->clear();
        menuBar()->hide();
        menuShown_ = false;
        setWindowFlags(kHiddenFlags);
        // The sizing border stays, without the caption.
        winId();
        x11::showBorderWithoutCaption(this);
        game_.resume();
    } else {
        installMenuBar();
        menu_.actions.value(kCmdSound)->setChecked(game_.isSoundOn());
        menuBar()->show();
        menuShown_ = true;
        setWindowFlags(kShownFlags);
    }
    setClientGeometry(clientTopLeft, clientSize);
    show();
    applySizeHints();
}

// Blinks "Zugriff zu den Menuefunktionen mit rechter Maustaste" twice in the
// middle of the caption before the caption goes. The window thread is busy
// for the whole 2.6 s.
void MainWindow::showCaptionHint() {
    const QString hint = QStringLiteral("Zugriff zu den Menuefunktionen mit rechter Maustaste");
    const QFontMetrics metrics(QApplication::font());
    const int iconPx = style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int available = canvas_->width() - (metrics.horizontalAdvance(hint) + 2 * iconPx);
    const int spaces = std::max(0, (available / metrics.horizontalAdvance(QLatin1Char(' '))) / 2);
    const QString caption = QString(spaces, QLatin1Char(' ')) + hint;
    // An empty title would be replaced by the application's name.
    const QString empty = QStringLiteral(" ");
    auto showCaption = [this](const QString& text) {
        setWindowTitle(text);
        x11::flush();
    };
    showCaption(empty);
    for (int i = 0; i < 2; ++i) {
        services_.clock.sleepMs(100);
        showCaption(caption);
        services_.clock.sleepMs(1200);
        showCaption(empty);
    }
    showCaption(kTitle);
}

// The hidden-menu mode's whole menu, under the one item "Hallo".
void MainWindow::openPopupMenu(QPoint globalPos) {
    QMenu root(this);
    root.setObjectName(QStringLiteral("popupMenu"));
    QMenu* hallo = root.addMenu(QStringLiteral("Hallo"));
    hallo->setObjectName(QStringLiteral("hallo"));
    GameMenu copy = buildMenuInto(hallo);
    copy.actions.value(kCmdSound)->setChecked(game_.isSoundOn());
    copy.actions.value(kCmdToggleMenu)->setText(toggleMenuText(false));
    for (auto it = copy.actions.cbegin(); it != copy.actions.cend(); ++it) {
        const int id = it.key();
        // As a posted command: it runs once the popup has gone.
        connect(
            it.value(), &QAction::triggered, this, [this, id] { runCommand(id); }, Qt::QueuedConnection);
    }
    watchMenu(&root, true);
    watchMenu(hallo, false);
    for (QMenu* popup : std::as_const(copy.popups)) watchMenu(popup, false);
    cue(kClickCueId);
    root.exec(globalPos);
}

void MainWindow::clientMousePress(QMouseEvent* event) {
    if (menuShown_) return;
    if (event->button() == Qt::RightButton) {
        openPopupMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // The picture is the caption now: it drags the window.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void MainWindow::clientMouseMove(QMouseEvent* event) {
    if (dragging_) move(event->globalPosition().toPoint() - dragOffset_);
}

void MainWindow::clientMouseRelease(QMouseEvent*) { dragging_ = false; }

}  // namespace knuspolin
