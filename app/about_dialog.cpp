/*
 * Shows the about picture as a popup that a mouse press ends, while Escape and window close
 * requests are swallowed.
 */
#include "app/about_dialog.h"

#include "media/picture_catalogue.h"
#include "media/pictures.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace knuspolin {

// The size in dialog units only serves the base constructor; the picture's size replaces it.
AboutDialog::AboutDialog(QWidget* owner, const ScreenMetrics& screen)
    : GameDialog(owner, screen, QStringLiteral("Knuspolin"), 8, QSize(270, 172)) {
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("aboutPicture"));
    const QPixmap pixmap = QPixmap::fromImage(loadPicture(kAboutPictureId).image());
    picture->setPixmap(pixmap);
    picture->setGeometry(0, 0, pixmap.width(), pixmap.height());
    // The dialog takes exactly the picture's size.
    setFixedSize(pixmap.size());
}

// QDialog calls this on Escape, so the empty body keeps the popup open.
void AboutDialog::reject() {}

// done() does not pass through reject(), so the empty override cannot hold it up.
void AboutDialog::mousePressEvent(QMouseEvent*) { done(0); }

void AboutDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace knuspolin
