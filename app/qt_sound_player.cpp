#include "app/qt_sound_player.h"

#include "media/cue_catalogue.h"

#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace knuspolin {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {
    static_assert(std::tuple_size_v<decltype(effects_)> == kCues.size());
    // Every cue is loaded up front, so that the first eaten pill does not
    // wait for its recording to be read.
    for (std::size_t i = 0; i < kCues.size(); ++i) {
        auto* effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc") + QString::fromStdString(cuePath(kCues[i].id))));
        effects_[i] = Effect{kCues[i].id, effect};
    }
}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(int cueId) {
    if (QThread::currentThread() == thread()) {
        start(cueId);
        return;
    }
    fromOtherThreads_.post([this, cueId] { start(cueId); });
}

void QtSoundPlayer::start(int cueId) {
    for (const Effect& entry : effects_) {
        if (entry.cueId != cueId) continue;
        if (playing_ != nullptr) playing_->stop();
        playing_ = entry.effect;
        playing_->play();
        lastStarted_ = cueId;
        return;
    }
}

}  // namespace knuspolin
