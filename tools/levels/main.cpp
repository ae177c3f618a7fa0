// knuspolin-levels: prints, checks and describes built-in levels and level files.
#include "tools/levels/level_tool.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    return knuspolin::runLevelTool(args, stdout, stderr);
}
