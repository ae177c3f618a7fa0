// knuspolin-levels render: the first frame of a level as a picture.
#include "game/game.h"
#include "platform/frame_presenter.h"
#include "support/recording_sound.h"
#include "support/scripted_random.h"
#include "tests/frame/recording_shell.h"
#include "tools/levels/level_tool.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace knuspolin {
namespace {

// Only the exit code is kept. What the tool prints goes to two temporary files that vanish when
// closed, so its messages never mix with the test's output.
int runTool(const QStringList& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = runLevelTool(args, out, err);
    std::fclose(out);
    std::fclose(err);
    return code;
}

// The back buffer after set-up and the full repaint, as the game shows it first.
QImage firstFrame(int levelIndex) {
    VirtualClock clock;
    testing::ScriptedRandom windowRandom{7};
    testing::RecordingSoundPlayer sound;
    testing::RecordingShell shell;
    Game game(GameServices{clock, windowRandom, sound, shell});
    game.setUpLevel(levelIndex, Game::kBuiltinSource);
    game.loadPictures();
    game.repaint(Rect{0, 0, 900, 450});
    // The copy owns its pixels, so it stays valid after the game is destroyed on return.
    return game.backBufferDc.image().copy();
}

TEST(RenderCommand, WritesTheFirstFrameUnscaledOrStretchedToTheGivenWidth) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("l21.png"));
    const QString wide = dir.filePath(QStringLiteral("l21-wide.png"));
    ASSERT_EQ(runTool({"render", "21", plain}), 0);
    ASSERT_EQ(runTool({"render", "21", wide, "--width", "1366"}), 0);

    // The command line counts levels from 1, firstFrame from 0, so "21" is index 20.
    const QImage frame = firstFrame(20);
    // QImage equality also compares the pixel format, and a loaded PNG may come in another one, so
    // it is converted to RGB32 first.
    EXPECT_EQ(QImage(plain).convertToFormat(QImage::Format_RGB32), frame);
    FramePresenter window;
    // 683 is half of 1366, the same two-to-one shape as the 900 by 450 client area. The expected
    // picture comes from the presenter itself, so the file must match what a window of that size
    // shows.
    window.resize(Size{1366, 683});
    window.present(Surface(frame), FrameScale::Stretched);
    EXPECT_EQ(QImage(wide).convertToFormat(QImage::Format_RGB32), window.picture());
}

TEST(RenderCommand, RefusesWrongArgumentsAndUnplayableLevels) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.png"));
    struct Case {
        QStringList args;
        int exitCode;
    };
    // In order: no output path, a width option without its value, a width that is no number, a
    // width too small, a level file that does not exist, and an output folder that does not exist.
    const Case cases[] = {
        {{"render", "1"}, 2},
        {{"render", "1", out, "--width"}, 2},
        {{"render", "1", out, "--width", "wide"}, 2},
        {{"render", "1", out, "--width", "1"}, 2},
        {{"render", dir.filePath(QStringLiteral("missing.lev")), out}, 2},
        {{"render", "1", dir.filePath(QStringLiteral("no/such/folder.png"))}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(runTool(c.args), c.exitCode);
    }
}

}  // namespace
}  // namespace knuspolin
