#pragma once

#include "platform/window_geometry.h"

#include <QDialog>
#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

namespace knuspolin {

// Dialog units, the measure the dialogs' controls are given in: a quarter of
// the dialog font's average character width across, an eighth of its height
// down, so that a layout grows with its font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& dialogFont);

    int x(int units) const;
    int y(int units) const;
    QRect rect(int left, int top, int w, int h) const;
    QSize size(int w, int h) const;

    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

private:
    int baseX_;
    int baseY_;
};

// The dialogs' own font: "MS Sans Serif" where it exists, otherwise the
// system's sans-serif face at the same size.
QFont dialogFont(int pointSize);
// A label font as the dialogs ask for one: by the height of its character
// cell in pixels (ascent plus descent) and its weight (400 normal, 700 bold).
QFont cellHeightFont(int cellHeightPx, int weight);

// A modal dialog of the game: placed with centreOnParent over the main window
// when it opens, and run on the window thread.
class GameDialog : public QDialog {
public:
    GameDialog(QWidget* owner, const ScreenMetrics& screen, const QString& caption, int pointSize, QSize sizeUnits);

    // Places the dialog and runs it; returns the dialog's result.
    int run();

protected:
    const DialogUnits& units() const { return units_; }
    const ScreenMetrics& screen() const { return screen_; }
    // A static text at a rectangle in dialog units.
    QLabel* addText(const QString& text, QRect unitsRect, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    // Places a child control at a rectangle in dialog units.
    void place(QWidget* control, QRect unitsRect) const;

private:
    void growControlsToText();

    const ScreenMetrics& screen_;
    DialogUnits units_;
};

}  // namespace knuspolin
