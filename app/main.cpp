// The game's entry point: checks for a display, brings up the German Qt
// application, reads the screen metrics once and runs the window.
#include "app/first_run.h"
#include "app/german_texts.h"
#include "app/main_window.h"
#include "app/qt_settings_store.h"
#include "app/sound_player_factory.h"
#include "app/x11_window.h"
#include "media/hud_font.h"
#include "media/shipped_files.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using knuspolin::ScreenMetrics;

// Qt ends the process when it cannot reach the display; say why instead.
bool displayReachable() {
#if defined(Q_OS_LINUX)
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return true;  // offscreen, wayland: Qt's own business
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs(
            "knuspolin: Keine grafische Anzeige gefunden: DISPLAY ist nicht gesetzt.\n"
            "knuspolin: no display found: DISPLAY is not set. Knuspolin needs a graphical desktop.\n",
            stderr);
        return false;
    }
    if (!knuspolin::x11::canConnect()) {
        std::fprintf(stderr,
                     "knuspolin: Die Anzeige \"%s\" ist nicht erreichbar.\n"
                     "knuspolin: cannot connect to the display \"%s\". Knuspolin needs a graphical desktop.\n",
                     qgetenv("DISPLAY").constData(), qgetenv("DISPLAY").constData());
        return false;
    }
#endif
    return true;
}

// Read once, before the window exists: the screen, and what the caption, the
// menu bar and the sizing border are likely to take around the client area.
ScreenMetrics readScreenMetrics() {
    ScreenMetrics metrics;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics.screenWidth = screen->geometry().width();
        metrics.screenHeight = screen->geometry().height();
    }
    QMenuBar probe;
    probe.addMenu(QStringLiteral("&Spiel"));
    const QStyle* style = QApplication::style();
    metrics.captionMenuHeight = style->pixelMetric(QStyle::PM_TitleBarHeight) + probe.sizeHint().height();
    metrics.frameWidth = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    metrics.frameHeight = metrics.frameWidth;
    return metrics;
}

// KNUSPOLIN_FIRST_FRAME_STAMP set: once the first frame of the picture has
// been painted and has reached the display server, prints that moment on the
// monotonic clock ("first-frame-ns N" on stderr), for bench/measure_game.sh.
class FirstFrameStamp final : public QObject {
public:
    explicit FirstFrameStamp(knuspolin::MainWindow& window) : window_(window) {
        window_.client()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // After the paint has been handled and its picture sent on.
        if (event->type() == QEvent::Paint && !done_) QTimer::singleShot(0, this, [this] { stamp(); });
        return false;
    }

private:
    void stamp() {
        if (done_ || window_.shownFrame().isNull()) return;
        done_ = true;
        window_.waitUntilShown();
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(stderr, "first-frame-ns %lld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        window_.client()->removeEventFilter(this);
    }

    knuspolin::MainWindow& window_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (!displayReachable()) return 1;
    QApplication app(argc, argv);
    QTranslator qtTexts;
    knuspolin::setUpGermanApplication(QStringLiteral("Knuspolin"), QStringLiteral("knuspolin"), qtTexts);

    const ScreenMetrics metrics = readScreenMetrics();
    knuspolin::SystemClock clock;
    const std::unique_ptr<knuspolin::SoundPlayer> sound = knuspolin::makeSoundPlayer();
    knuspolin::QtSettingsStore store;
    knuspolin::WindowOptions options;
    options.fontSource = knuspolin::shippedFilePath(QLatin1String(knuspolin::kHudFontFileName));
    options.fontFolder = knuspolin::defaultFontFolder();
#ifdef Q_OS_WIN
    options.windowsNtNotice = true;  // every Windows the game runs on is an NT
#endif

    knuspolin::MainWindow window(
        metrics, knuspolin::WindowServices{clock, *sound, store, store.status() == knuspolin::StoreStatus::New},
        options);
    window.create();
    std::unique_ptr<FirstFrameStamp> stamp;
    if (qEnvironmentVariableIsSet("KNUSPOLIN_FIRST_FRAME_STAMP")) stamp = std::make_unique<FirstFrameStamp>(window);
    window.show();
    // knuspolin FILE.lev: that level instead of level 1.
    if (const QStringList args = QApplication::arguments(); args.size() > 1) window.openLevelFile(args.at(1));
    return QApplication::exec();
}
