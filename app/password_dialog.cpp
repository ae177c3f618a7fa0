#include "app/password_dialog.h"

#include "game/passwords.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QValidator>

namespace knuspolin {
namespace {

// A password is made of the letters A to Z only. What is typed arrives in
// upper case, as in an upper-case edit field; any other character (ß, which
// would become "SS", ä, é, digits, spaces) is not taken at all: typing it
// changes nothing and leaves the cursor where it was, and a pasted text keeps
// only its letters A to Z, the cursor after the last one taken.
class PasswordLetterValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& cursor) const override {
        QString letters;
        int cursorInLetters = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const char16_t c = input.at(i).unicode();
            const bool lower = c >= u'a' && c <= u'z';
            if (!lower && !(c >= u'A' && c <= u'Z')) continue;
            letters.append(QChar(lower ? c - u'a' + u'A' : c));
            if (i < cursor) ++cursorInLetters;
        }
        input = letters;
        cursor = cursorInLetters;
        return Acceptable;
    }
};

}  // namespace

PasswordDialog::PasswordDialog(QWidget* owner, const ScreenMetrics& screen, std::function<int(const QString&)> levelOf)
    : GameDialog(owner, screen, QStringLiteral("Paßworteingabe"), 12, QSize(148, 78)), levelOf_(std::move(levelOf)) {
    setObjectName(QStringLiteral("PasswordDialog"));
    addText(QStringLiteral("Geben Sie ein Paßwort ein, um mit dem entsprechenden Level fortzufahren."),
            QRect(10, 7, 127, 19));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("passwordEdit"));
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setValidator(new PasswordLetterValidator(edit_));
    place(edit_, QRect(60, 36, 29, 12));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    place(ok, QRect(27, 60, 43, 11));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    place(cancel, QRect(76, 60, 44, 11));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    edit_->setFocus();
}

void PasswordDialog::accept() {
    const QString text = edit_->text();
    // Only four characters can be a password; anything else is refused
    // without looking at it.
    const int level = text.size() == kPasswordLength ? levelOf_(text) : -1;
    if (level >= 0) {
        QDialog::done(level);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kInvalidPasswordCaption),
                    QString::fromUtf16(kInvalidPasswordText), QMessageBox::Ok, this);
    box.exec();
    edit_->setFocus();
}

void PasswordDialog::reject() { QDialog::done(-1); }

}  // namespace knuspolin
