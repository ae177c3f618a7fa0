// knuspolin-editor: draws level files for the game; started with a level
// file, it opens that file.
#include "app/german_texts.h"
#include "editor/editor_window.h"
#include "media/picture_catalogue.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarvold"));
    QApplication::setApplicationName(QStringLiteral("Knuspolin-Editor"));
    QApplication::setDesktopFileName(QStringLiteral("knuspolin-editor"));
    QApplication::setWindowIcon(QIcon(QString::fromStdString(knuspolin::picturePath(knuspolin::kWindowIconId))));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTexts;
    if (knuspolin::loadGermanQtTexts(qtTexts)) QApplication::installTranslator(&qtTexts);

    knuspolin::editor::EditorWindow window;
    window.show();
    if (const QStringList args = QApplication::arguments(); args.size() > 1) window.openFile(args.at(1));
    return QApplication::exec();
}
