#include "app/dialog_layout.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace knuspolin {
namespace {

// MulDiv: the product divided, rounded to the nearest integer.
int mulDiv(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

int averageCharWidth(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (width / 26 + 1) / 2;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& dialogFont)
    : baseX_(averageCharWidth(dialogFont)), baseY_(QFontMetrics(dialogFont).height()) {}

int DialogUnits::x(int units) const { return mulDiv(units, baseX_, 4); }
int DialogUnits::y(int units) const { return mulDiv(units, baseY_, 8); }

QRect DialogUnits::rect(int left, int top, int w, int h) const { return QRect(x(left), y(top), x(w), y(h)); }

QSize DialogUnits::size(int w, int h) const { return QSize(x(w), y(h)); }

QFont dialogFont(int pointSize) {
    QFont font(QStringLiteral("MS Sans Serif"), pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont cellHeightFont(int cellHeightPx, int weight) {
    QFont font = dialogFont(8);
    font.setWeight(static_cast<QFont::Weight>(weight));
    // Pixel sizes give the em, not the cell: measure the face once at a large
    // size and scale the em so that ascent plus descent come to the height.
    constexpr int kProbePx = 100;
    font.setPixelSize(kProbePx);
    const qreal cell = QFontMetricsF(font).height();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeightPx * kProbePx / cell))));
    return font;
}

GameDialog::GameDialog(QWidget* owner, const ScreenMetrics& screen, const QString& caption, int pointSize,
                       QSize sizeUnits)
    : QDialog(owner), screen_(screen), units_(dialogFont(pointSize)) {
    setFont(dialogFont(pointSize));
    setWindowTitle(caption);
    setFixedSize(units_.size(sizeUnits.width(), sizeUnits.height()));
}

// The layouts were made for a narrower face than most systems have: a text
// that does not fit its rectangle makes the rectangle grow to the right and
// down, so that nothing is cut off.
void GameDialog::growControlsToText() {
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
        QRect r = label->geometry();
        const QFontMetrics metrics(label->font());
        if (!label->text().contains(QLatin1Char(' '))) {
            r.setWidth(std::max(r.width(), metrics.horizontalAdvance(label->text()) + 2));
        }
        const int needed = label->wordWrap() ? label->heightForWidth(r.width()) : label->sizeHint().height();
        r.setHeight(std::max(r.height(), needed));
        label->setGeometry(r);
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        QRect r = button->geometry();
        const QSize hint = button->sizeHint();
        r.setWidth(std::max(r.width(), hint.width()));
        if (qobject_cast<QPushButton*>(button) == nullptr) r.setHeight(std::max(r.height(), hint.height()));
        button->setGeometry(r);
    }
}

int GameDialog::run() {
    growControlsToText();
    QWidget* owner = parentWidget();
    if (owner != nullptr) {
        const QRect frame = owner->frameGeometry();
        const PixelPos at =
            centreOnParent(Rect{frame.x(), frame.y(), frame.width(), frame.height()}, Size{width(), height()}, screen_);
        move(at.x, at.y);
    }
    return exec();
}

QLabel* GameDialog::addText(const QString& text, QRect unitsRect, Qt::Alignment alignment) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    place(label, unitsRect);
    return label;
}

void GameDialog::place(QWidget* control, QRect unitsRect) const {
    control->setGeometry(units_.rect(unitsRect.x(), unitsRect.y(), unitsRect.width(), unitsRect.height()));
}

}  // namespace knuspolin
