// knuspolin-editor: draws level files for the game; started with a level
// file, it opens that file.
#include "app/german_texts.h"
#include "editor/editor_window.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTranslator qtTexts;
    knuspolin::setUpGermanApplication(QStringLiteral("Knuspolin-Editor"), QStringLiteral("knuspolin-editor"), qtTexts);

    knuspolin::editor::EditorWindow window;
    window.show();
    if (const QStringList args = QApplication::arguments(); args.size() > 1) window.openFile(args.at(1));
    return QApplication::exec();
}
