/*
 * Builds four modal settings dialogs with German texts and carries their values between the
 * controls and a SettingsStore. Each constructor lays out its widgets in layout units, then loads
 * the stored values into the controls. From there on the controls alone hold the pending choice,
 * and the store is written only in the handler that closes the dialog, just before QDialog::done.
 * The dialogs keep a reference to the store, so it must outlive them. Result codes differ from
 * dialog to dialog and are not Qt's Accepted and Rejected in meaning: some return a slider
 * position, one a fixed 0.
 */
#include "app/settings_dialogs.h"

#include "game/settings.h"
#include "media/picture_catalogue.h"
#include "media/pictures.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace knuspolin {
namespace {

// The dialog font, MS Sans Serif of 12 points, which also leaves room for the
// larger label fonts.
constexpr int kSettingsDialogPointSize = 12;
// MODE X shows the picture 900 pixels wide; the check lets a little less pass
// than the message asks for.
constexpr int kModeXMinScreenWidth = 950;

// The dialog owns the button. Qt makes push buttons inside a QDialog auto-default, so whichever of
// them has the focus takes Enter away from the one marked with setDefault.
QPushButton* addButton(QDialog* dialog, const QString& text, const QString& name) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(name);
    return button;
}

// The range is set here, before a caller sets a value, because QSlider clamps to the range it has
// at that moment. With a page step of 1, a page key moves by one position instead of Qt's default
// of ten, which would jump across the short scales in one go.
QSlider* addTrackbar(QWidget* parent, int minimum, int maximum) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("trackbar"));
    slider->setRange(minimum, maximum);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setPageStep(1);
    return slider;
}

// The box is a sibling of the controls it surrounds, not their parent, so their rectangles stay
// relative to the dialog and the stacking order has to be put right by hand.
QGroupBox* addGroupBox(QWidget* parent, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->lower();  // behind the controls it frames
    return box;
}

}  // namespace

// Only 1 takes the singular: 0 gives "0 Millisekunden" and 50 gives "50 Millisekunden".
QString delayText(int ms) {
    if (ms == 1) return QStringLiteral("1 Millisekunde");
    return QStringLiteral("%1 Millisekunden").arg(ms);
}

// --- Animationsgeschwindigkeit ---------------------------------------------

AnimSpeedDialog::AnimSpeedDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store)
    : GameDialog(owner, screen, QStringLiteral("Animationsgeschwindigkeit"), kSettingsDialogPointSize, QSize(168, 81)),
      store_(store) {
    setObjectName(QStringLiteral("AnimSpeedDialog"));
    QPushButton* ok = addButton(this, QStringLiteral("OK"), QStringLiteral("okButton"));
    ok->setDefault(true);
    place(ok, QRect(59, 64, 43, 11));
    // accept() ends in the virtual done(), so OK reaches the override below that stores the
    // position.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    slider_ = addTrackbar(this, 0, 5);
    place(slider_, QRect(23, 39, 116, 10));
    addText(
        QStringLiteral("Hier können Sie die Geschwindigkeit einstellen, mit der sich die gelben Pillen drehen sollen."),
        QRect(7, 7, 154, 27));
    const QFont labelFont = cellHeightFont(19, 500);
    addText(QStringLiteral("langsam"), QRect(17, 51, 41, 10))->setFont(labelFont);
    addText(QStringLiteral("schnell"), QRect(124, 51, 32, 8))->setFont(labelFont);
    // A value outside 0..5 would land on the nearest end, and closing the dialog would then store
    // that end.
    slider_->setValue(readSetting(store_, SettingId::AnimSpeed));
    // OK was created first and so precedes the slider in the tab order. With the focus moved here
    // the arrow keys work at once, while Enter still goes to OK.
    slider_->setFocus();
}

// QDialog routes both accept() and reject() through done(), which makes this one override enough
// to catch every exit. The code passed in is dropped and the slider position returned instead, so
// a result of 0 means the slowest position, not a cancelled dialog.
void AnimSpeedDialog::done(int) {
    // Every way out, Escape and the close box included, keeps what is shown.
    const int position = slider_->value();
    // Stored before the base call, so that code reacting to the dialog's end already reads the new
    // value.
    writeSetting(store_, SettingId::AnimSpeed, position);
    QDialog::done(position);
}

// --- Erscheinungsbild ------------------------------------------------------

AppearanceDialog::AppearanceDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store)
    : GameDialog(owner, screen, QStringLiteral("Erscheinungsbild"), kSettingsDialogPointSize, QSize(116, 183)),
      store_(store) {
    setObjectName(QStringLiteral("AppearanceDialog"));
    place(addGroupBox(this, QStringLiteral("Pillen")), QRect(7, 41, 101, 49));
    place(addGroupBox(this, QStringLiteral("Knuspolin")), QRect(7, 98, 96, 56));
    QPushButton* ok = addButton(this, QStringLiteral("OK"), QStringLiteral("okButton"));
    ok->setDefault(true);
    place(ok, QRect(37, 165, 43, 11));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    addPicture(kNormalPillPreviewId, QPoint(19, 56));
    addPicture(kBigPillPreviewId, QPoint(64, 54));
    addPicture(kFlatFigurePreviewId, QPoint(19, 114));
    addPicture(kShadedFigurePreviewId, QPoint(64, 114));
    normalPills_ = addRadio(QStringLiteral("normal"), QRect(19, 73, 40, 8));
    bigPills_ = addRadio(QStringLiteral("groß"), QRect(64, 73, 38, 9));
    withoutShadow_ = addRadio(QStringLiteral("ohne"), QRect(20, 132, 37, 8));
    withShadow_ = addRadio(QStringLiteral("mit"), QRect(63, 132, 36, 8));
    normalPills_->setObjectName(QStringLiteral("normalPills"));
    bigPills_->setObjectName(QStringLiteral("bigPills"));
    withoutShadow_->setObjectName(QStringLiteral("withoutShadow"));
    withShadow_->setObjectName(QStringLiteral("withShadow"));
    // Two independent pairs.
    auto* pills = new QButtonGroup(this);
    // Radio buttons with the same parent exclude one another by default, and all four are children
    // of the dialog. Without the groups, choosing a pill size would clear the choice for the
    // figure. The grouping must also precede the two setChecked calls at the end.
    pills->addButton(normalPills_);
    pills->addButton(bigPills_);
    auto* figure = new QButtonGroup(this);
    figure->addButton(withoutShadow_);
    figure->addButton(withShadow_);

    addText(QStringLiteral("Hier können Sie wählen, wie der Knuspolin und die Pillen im Spiel erscheinen sollen."),
            QRect(7, 7, 102, 28));
    addText(QStringLiteral("Schatteneffekt"), QRect(33, 142, 49, 9))->setFont(cellHeightFont(19, 500));

    (readSetting(store_, SettingId::PillSize) != 0 ? bigPills_ : normalPills_)->setChecked(true);
    (readSetting(store_, SettingId::ThreeD) != 0 ? withShadow_ : withoutShadow_)->setChecked(true);
}

// Takes its rectangle in units relative to the dialog, not to the group box drawn around the
// button.
QRadioButton* AppearanceDialog::addRadio(const QString& text, QRect unitsRect) {
    auto* radio = new QRadioButton(text, this);
    radio->setFont(cellHeightFont(19, 500));
    place(radio, unitsRect);
    return radio;
}

// A sunken picture takes the size of its bitmap, at the place the layout gives.
void AppearanceDialog::addPicture(int pictureId, QPoint unitsAt) {
    auto* picture = new QLabel(this);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setLineWidth(1);
    const QPixmap pixmap = QPixmap::fromImage(loadPicture(pictureId).image());
    picture->setPixmap(pixmap);
    // The frame takes its width from both sides of the label. At a frame width of 1, a 32 x 32
    // bitmap needs a label of 34 x 34 to show uncropped. Only the position is converted from
    // layout units; the size stays in pixels.
    const int border = 2 * picture->frameWidth();
    picture->setGeometry(units().x(unitsAt.x()), units().y(unitsAt.y()), pixmap.width() + border,
                         pixmap.height() + border);
}

void AppearanceDialog::accept() {
    // Writes 0 or 1 only, while the constructor takes any nonzero value as the second choice: a 2
    // read at opening shows as big pills and goes back as 1.
    writeSetting(store_, SettingId::PillSize, normalPills_->isChecked() ? 0 : 1);
    writeSetting(store_, SettingId::ThreeD, withoutShadow_->isChecked() ? 0 : 1);
    // Because 0 equals QDialog::Rejected, Qt emits rejected() here even after OK; accepted() is
    // not emitted by this dialog.
    QDialog::done(0);
}

void AppearanceDialog::reject() { QDialog::done(0); }

// --- Intelligenz der Geister -----------------------------------------------

IntelligenceDialog::IntelligenceDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store)
    : GameDialog(owner, screen, QStringLiteral("Intelligenz der Geister"), kSettingsDialogPointSize, QSize(202, 154)),
      store_(store) {
    setObjectName(QStringLiteral("IntelligenceDialog"));
    place(addGroupBox(this, QString()), QRect(7, 62, 188, 65));
    slider_ = addTrackbar(this, 1, 4);
    place(slider_, QRect(33, 33, 135, 12));
    // "Abbruch" is the default button: Enter cancels, and only a deliberate
    // click on OK restarts the level.
    QPushButton* cancel = addButton(this, QStringLiteral("Abbruch"), QStringLiteral("cancelButton"));
    cancel->setDefault(true);
    place(cancel, QRect(104, 137, 43, 10));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* ok = addButton(this, QStringLiteral("OK"), QStringLiteral("okButton"));
    place(ok, QRect(54, 137, 43, 10));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    addText(QStringLiteral("Hier können Sie einstellen, wie intelligent die Geister bei der Verfolgung des Knuspolin "
                           "sein sollen."),
            QRect(7, 7, 188, 18));
    const QFont labelFont = cellHeightFont(19, 500);
    addText(QStringLiteral("dumm"), QRect(30, 49, 33, 10))->setFont(labelFont);
    addText(QStringLiteral("genial"), QRect(155, 49, 35, 13))->setFont(labelFont);
    addText(QStringLiteral("Die Intelligenz kann nicht während eines Levels geändert werden. Drücken Sie nur \"OK\", "
                           "wenn das aktuelle Level mit der neuen Einstellung neu gestartet werden soll. Ihre Punkte "
                           "und Leben bleiben erhalten. Andernfalls wählen Sie \"Abbruch\"."),
            QRect(10, 80, 179, 41));
    addText(QStringLiteral("A C H T U N G ! ! !"), QRect(68, 71, 65, 8), Qt::AlignHCenter | Qt::AlignTop);

    slider_->setValue(readSetting(store_, SettingId::Intelligence));
    // The slider has to hold the focus for Enter to mean "Abbruch". OK is auto-default, so Enter
    // would press it if it were focused.
    slider_->setFocus();
}

// Returns 1 even if the slider was not moved, so the result reports the click on OK, not a changed
// value.
void IntelligenceDialog::accept() {
    writeSetting(store_, SettingId::Intelligence, slider_->value());
    QDialog::done(1);
}

void IntelligenceDialog::reject() { QDialog::done(0); }

// --- Spielgeschwindigkeit --------------------------------------------------

SpeedDialog::SpeedDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store)
    : GameDialog(owner, screen, QStringLiteral("Spielgeschwindigkeit"), kSettingsDialogPointSize, QSize(260, 176)),
      store_(store) {
    setObjectName(QStringLiteral("SpeedDialog"));
    place(addGroupBox(this, QString()), QRect(7, 92, 246, 57));
    QPushButton* ok = addButton(this, QStringLiteral("OK"), QStringLiteral("okButton"));
    ok->setDefault(true);
    place(ok, QRect(108, 158, 43, 11));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The trackbar sits in a raised frame of its own.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    place(frame, QRect(22, 113, 144, 13));
    // The slider is a child of the frame, so its geometry below is in the frame's coordinates.
    slider_ = addTrackbar(frame, 0, 50);
    // One mark per 5 ms gives 11 marks over 0..50 instead of 51.
    slider_->setTickInterval(5);
    // Needs the frame's style, line width and final size, so it must follow them. With a line
    // width of 2, a frame of 300 x 30 pixels leaves the slider 296 x 26 at (2, 2).
    slider_->setGeometry(frame->contentsRect());

    addText(QStringLiteral("Bei schnellen Computern ist es möglich, daß das Spiel zu schnell ist. In diesem Fall kann "
                           "eine Verzögerung eingestellt werden."),
            QRect(7, 7, 246, 19));
    addText(QStringLiteral("Eine Verzögerung von 0 Millisekunden bedeutet dabei maximale Geschwindigkeit und bei einer "
                           "Verzögerung von 50 Millisekunden läuft das Spiel am langsamsten."),
            QRect(7, 30, 246, 24));
    addText(
        QStringLiteral("Falls das Spiel trotz maximaler Geschwindigkeit bei Ihnen noch zu langsam läuft, können Sie "
                       "den MODE X aktivieren. Das Spiel sollte dann deutlich schneller laufen, allerdings nur in "
                       "der festen Größe 900 x 450 Pixel."),
        QRect(7, 59, 246, 32));
    addText(QStringLiteral("Verzögerung"), QRect(72, 100, 42, 9));
    addText(QStringLiteral("0 ms"), QRect(20, 129, 27, 11));
    addText(QStringLiteral("50 ms"), QRect(155, 129, 26, 9));
    delay_ = addText(QString(), QRect(38, 129, 114, 13), Qt::AlignHCenter | Qt::AlignTop);
    delay_->setObjectName(QStringLiteral("delayText"));
    delay_->setFont(cellHeightFont(25, 700));

    modeX_ = addButton(this, QStringLiteral("MODE X"), QStringLiteral("modeXButton"));
    modeX_->setCheckable(true);
    // Otherwise the button would become the default while focused and take Enter from OK.
    modeX_->setAutoDefault(false);
    // The style's pressed look differs too little from the raised one: on,
    // the button is sunk deep and dark, so that a glance tells.
    modeX_->setStyleSheet(
        QStringLiteral("QPushButton:checked { background-color: #1f3f7a; color: white; font-weight: bold;"
                       " border: 2px inset #0d1f40; border-radius: 2px; }"));
    place(modeX_, QRect(192, 113, 53, 13));
    // Connected to clicked, not toggled: setChecked does not emit clicked, so neither restoring
    // the stored state nor the reset in checkModeX runs the check again.
    connect(modeX_, &QPushButton::clicked, this, &SpeedDialog::checkModeX);

    // Checked for exactly 1: a stored value of 2 leaves the box unchecked.
    modeX_->setChecked(isSetToOne(store_, SettingId::ModeX));
    const int speed = readSetting(store_, SettingId::Speed);
    slider_->setValue(speed);
    // Called by hand because the signal is connected only afterwards, and a stored 0 would not
    // change the slider's initial value and so emit nothing. It takes the slider's value rather
    // than the one read: 80 would be clamped to 50, and the text must agree.
    showDelay(slider_->value());
    connect(slider_, &QSlider::valueChanged, this, &SpeedDialog::showDelay);
    slider_->setFocus();
}

void SpeedDialog::showDelay(int ms) { delay_->setText(delayText(ms)); }

// Runs after the button has already switched, so checked is the new state. Switching off always
// passes; switching on passes at a width of 950 and is refused at 949.
void SpeedDialog::checkModeX(bool checked) {
    if (!checked || screen().screenWidth >= kModeXMinScreenWidth) return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Fehler"),
                    QStringLiteral("Ihre Bildschirmauflösung ist nicht hoch genug für MODE X. Stellen Sie sie auf "
                                   "mindestens 960x720 Pixel ein."),
                    QMessageBox::Ok, this);
    // Blocks until the message is dismissed; the button stays sunk behind it and comes up only
    // afterwards.
    box.exec();
    modeX_->setChecked(false);
}

void SpeedDialog::accept() {
    writeSetting(store_, SettingId::ModeX, modeX_->isChecked() ? 1 : 0);
    const int position = slider_->value();
    writeSetting(store_, SettingId::Speed, position);
    // Goes straight to QDialog::done, so the empty reject() does not stand in the way. The result
    // is the delay itself, which makes 0 full speed and not a cancel.
    QDialog::done(position);
}

// OK is the only way to close this dialog.
void SpeedDialog::reject() {}

}  // namespace knuspolin
