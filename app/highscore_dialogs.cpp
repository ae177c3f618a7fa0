/*
 * Provides the two highscore dialogs: one asks for the name of a new entry, the other shows the
 * table and can empty it. Both place their controls in dialog units through GameDialog. The name
 * dialog writes nothing itself; its caller reads name() once it has closed. The table dialog
 * treats the store as the one source of its contents and fills its labels from there when it is
 * built and again after a reset.
 */
#include "app/highscore_dialogs.h"

#include "game/highscores.h"
#include "media/picture_catalogue.h"
#include "media/pictures.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

namespace knuspolin {
namespace {

// The width by which paintEvent centres the title; the loaded picture's own width isn't used for
// that.
constexpr int kTitleWidthPx = 327;

// Without horizontal scrolling a name can only be as long as the field shows.
class FieldWidthValidator final : public QValidator {
public:
    explicit FieldWidthValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    // Gets the text as it would be after the edit; Invalid makes the line edit refuse the change.
    // Measuring in the field's current font means that many narrow letters fit where fewer wide
    // ones do. An empty text passes as long as there is any room.
    State validate(QString& input, int&) const override {
        QStyleOptionFrame option;
        option.initFrom(edit_);
        option.lineWidth = edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_);
        const QRect contents = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
        constexpr int kInnerMarginPx = 2;                            // the edit's own margin on each side
        // Contents 100 pixels wide leave 100 - 4 - 1 = 95, so a text of 95 pixels passes and one
        // of 96 is refused.
        const int room = contents.width() - 2 * kInnerMarginPx - 1;  // and the cursor
        return QFontMetrics(edit_->font()).horizontalAdvance(input) <= room ? Acceptable : Invalid;
    }

private:
    QLineEdit* edit_;
};

QLabel* addSunkenField(QDialog* dialog, Qt::Alignment alignment) {
    auto* field = new QLabel(dialog);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setAlignment(alignment | Qt::AlignVCenter);
    return field;
}

}  // namespace

// --- Namenseingabe ---------------------------------------------------------

NameEntryDialog::NameEntryDialog(QWidget* owner, const ScreenMetrics& screen, int rank, int score)
    : GameDialog(owner, screen, QStringLiteral("S U P E R ! ! !"), 12, QSize(161, 111)) {
    setObjectName(QStringLiteral("NameEntryDialog"));
    // Created before the text and the edit, which therefore lie above it where they overlap.
    place(new QGroupBox(this), QRect(7, 45, 147, 40));
    addText(highscoreCongratulation(rank, score), QRect(7, 7, 147, 34))
        ->setObjectName(QStringLiteral("congratulation"));
    addText(QStringLiteral("Geben Sie bitte hier Ihren Namen ein:"), QRect(7, 53, 147, 8), Qt::AlignHCenter);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("nameEdit"));
    place(edit_, QRect(26, 66, 109, 12));
    // Two limits hold at once: the number of characters here and the width in pixels through the
    // validator.
    edit_->setMaxLength(kMaxNameLength);
    edit_->setValidator(new FieldWidthValidator(edit_));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    place(ok, QRect(59, 94, 43, 10));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    edit_->setFocus();
}

// The entry has been made already; only a name is missing, so there is no
// way out but OK.
void NameEntryDialog::reject() {}

// Ignoring the event keeps the window open when its close box is used; reject() above covers
// Escape.
void NameEntryDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

// May be empty, since OK accepts without looking at the text.
QString NameEntryDialog::name() const { return edit_->text(); }

// --- Highscore-Tabelle -----------------------------------------------------

HighscoreDialog::HighscoreDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store)
    : GameDialog(owner, screen, QStringLiteral("Highscorer"), 12, QSize(233, 231)), store_(store) {
    setObjectName(QStringLiteral("HighscoreDialog"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);  // a border, no caption bar
    // Both boxes start at the same corner with the same width: the tall one frames the whole
    // table, the 17 units high one the row of column titles.
    place(new QGroupBox(this), QRect(7, 70, 219, 129));
    place(new QGroupBox(this), QRect(7, 70, 219, 17));
    QLabel* heading =
        addText(QStringLiteral("Die fünf fleißigsten und erfolgreichsten Pillenesser und Geisterjäger waren:"),
                QRect(9, 47, 214, 24), Qt::AlignHCenter | Qt::AlignTop);
    heading->setFont(cellHeightFont(23, 600));
    addText(QStringLiteral("NAME"), QRect(15, 76, 22, 8));
    addText(QStringLiteral("DATUM"), QRect(136, 76, 27, 8));
    addText(QStringLiteral("PUNKTE"), QRect(185, 76, 30, 8));
    // Rows are 20 units apart: the first starts at 96, the fifth at 176 and ends at 189, inside
    // the frame that ends at 70 + 129 = 199. The label arrays hold five entries each, so
    // kHighscoreRanks must not exceed that, and a taller table needs a larger frame too.
    for (int i = 0; i < kHighscoreRanks; ++i) {
        names_[i] = addSunkenField(this, Qt::AlignLeft);
        place(names_[i], QRect(13, 96 + 20 * i, 114, 13));
        dates_[i] = addSunkenField(this, Qt::AlignHCenter);
        // One unit lower and two less high than its neighbours, which keeps it centred in the row.
        place(dates_[i], QRect(137, 97 + 20 * i, 38, 11));
        points_[i] = addSunkenField(this, Qt::AlignRight);
        place(points_[i], QRect(185, 96 + 20 * i, 33, 13));
        names_[i]->setObjectName(QStringLiteral("name%1").arg(i + 1));
        dates_[i]->setObjectName(QStringLiteral("date%1").arg(i + 1));
        points_[i]->setObjectName(QStringLiteral("points%1").arg(i + 1));
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    place(ok, QRect(52, 211, 43, 11));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* reset = new QPushButton(QStringLiteral("Highscorer löschen"), this);
    reset->setObjectName(QStringLiteral("resetButton"));
    // Without this, Enter would press the button whenever it has the focus; now Enter goes to OK.
    reset->setAutoDefault(false);
    place(reset, QRect(106, 211, 74, 11));
    connect(reset, &QPushButton::clicked, this, &HighscoreDialog::askToReset);
    // Has to come last, as it writes into the labels created above.
    showTable();
}

void HighscoreDialog::showTable() {
    const std::array<HighscoreEntry, kHighscoreRanks> table = readHighscoreTable(store_);
    for (std::size_t i = 0; i < table.size(); ++i) {
        names_[i]->setText(table[i].name);
        dates_[i]->setText(table[i].date);
        points_[i]->setText(QString::number(table[i].points));
    }
}

void HighscoreDialog::askToReset() {
    QMessageBox question(QMessageBox::Question, QString::fromUtf16(kResetQuestionCaption),
                         QString::fromUtf16(kResetQuestionText), QMessageBox::Yes | QMessageBox::No, this);
    // Whatever ends the question other than Yes leaves the table alone.
    if (question.exec() != QMessageBox::Yes) return;
    resetHighscores(store_);
    // Reads the store again, so the labels show what the reset has left there.
    showTable();
}

// The title is a sprite pair drawn over the dialog's own background, loaded
// for the paint and let go after it.
void HighscoreDialog::paintEvent(QPaintEvent* event) {
    GameDialog::paintEvent(event);
    const SpritePair title = loadSpritePair(kHighscoreTitlePaintId, kHighscoreTitleMaskId);
    Surface picture(title.paint.width(), title.paint.height());
    // The surface starts in the dialog's window colour so that the parts the mask leaves out blend
    // in. The bit mask drops the alpha byte: 0xFFF0F0F0 becomes 0x00F0F0F0.
    picture.fill(palette().color(QPalette::Window).rgb() & 0xFFFFFFu);
    title.draw(picture, 0, 0, picture.width(), picture.height(), 0, 0);
    QPainter painter(this);
    // Centred across and a thirtieth of the height down: a dialog of 600 by 600 pixels puts the
    // title at (600 - 327) / 2 = 136 and 600 / 30 = 20.
    painter.drawImage(QPoint((width() - kTitleWidthPx) / 2, height() / 30), picture.image());
}

}  // namespace knuspolin
