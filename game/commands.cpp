// The keyboard table and the level file command's steps.
#include "game/commands.h"

#include "game/game.h"
#include "game/level_notices.h"
#include "media/cue_catalogue.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <utility>

namespace knuspolin {
namespace {

// 8, 4, 5 and 6 form an inverted T; 2 steers down as 5 does.
constexpr std::array<std::pair<int, int>, 9> kSteeringKeys = {{
    {vk::kLeft, kLeft},
    {vk::kUp, kUp},
    {vk::kRight, kRight},
    {vk::kDown, kDown},
    {vk::kNumpad2, kDown},
    {vk::kNumpad4, kLeft},
    {vk::kNumpad5, kDown},
    {vk::kNumpad6, kRight},
    {vk::kNumpad8, kUp},
}};

void showFileError(Dialogs& boxes, LevelFileError error, const QString& path) {
    const NoticeText box = levelFileErrorNotice(error, path);
    boxes.messageBox(box.text, box.caption, MessageIcon::Warning);
}

// The steps once the window thread owns the state.
void loadOwnedLevelFile(Game& game, const QString& path) {
    Dialogs& boxes = game.dialogs();
    const QFileInfo file(path);
    if (file.suffix().compare(QLatin1String("lev"), Qt::CaseInsensitive) != 0) {
        showFileError(boxes, LevelFileError::WrongFormat, path);
        return;
    }
    // Only a regular file is opened: opening a pipe named x.lev waits for a
    // writer, for ever.
    if (QFile probe(path); !file.isFile() || !probe.open(QIODevice::ReadOnly)) {
        showFileError(boxes, LevelFileError::CannotOpen, path);
        return;
    }

    game.playCue(kClickCueId);
    // The level stays as it was when the file went away meanwhile, or when
    // it has no start tile for the figure.
    switch (game.setUpLevel(0, path)) {
        case SetUpResult::Done: break;
        case SetUpResult::FileUnreadable: showFileError(boxes, LevelFileError::CannotOpen, path); return;
        case SetUpResult::NoPlayerStart: showFileError(boxes, LevelFileError::WrongFormat, path); return;
    }
    game.setLives(Game::kStartLives);
    game.setScore(0);
    game.display().invalidate();
    game.playCue(kAttentionCueId);
    const NoticeText notice = userLevelNotice(LevelNotice::UserLevel, file.completeBaseName());
    boxes.messageBox(notice.text, notice.caption, MessageIcon::Warning);
    if (!game.stopRequested) game.playCue(kClickCueId);
}

}  // namespace

int steeringDirection(int virtualKey) {
    for (const auto& [key, direction] : kSteeringKeys) {
        if (key == virtualKey) return direction;
    }
    return -1;
}

KeyEffect WindowRules::keyDown(int virtualKey) {
    if (const int direction = steeringDirection(virtualKey); direction != -1) {
        game_.steer(direction);
        return KeyEffect::Done;
    }
    switch (virtualKey) {
        case vk::kReturn:
        case vk::kSpace: return game_.gameEnded() ? KeyEffect::NewGameWanted : KeyEffect::Done;
        case vk::kPause: game_.pause(); return KeyEffect::Done;
        default: return KeyEffect::None;
    }
}

void WindowRules::loadLevelFile(const QString& path) {
    game_.pause();
    // Done later, perhaps, when this object is gone: the work holds the game.
    game_.whenOwned([&game = game_, path] { loadOwnedLevelFile(game, path); });
}

}  // namespace knuspolin
