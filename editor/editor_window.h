#pragma once

// The editor's window: the grid with its tools, the checker's findings and
// the counts of the game's set-up beside it, and the file commands.
#include "editor/level_canvas.h"
#include "editor/level_document.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace knuspolin::editor {

class EditorWindow final : public QMainWindow {
public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    LevelDocument& document() { return document_; }
    LevelCanvas& canvas() { return *canvas_; }
    QString filePath() const { return path_; }

    // The file commands without their dialogs. Each says what went wrong in
    // a message box and returns false then.
    bool openFile(const QString& path);
    bool openBuiltinLevel(int levelIndex);
    bool saveTo(const QString& path);
    void newLevel();

    // Where "Testen" starts the game; the game beside the editor unless set.
    void setGameProgram(const QString& program) { gameProgram_ = program; }
    // The level file "Testen" wrote last, for the tests.
    QString lastTestFile() const { return lastTestFile_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildToolBar();
    void buildSidePanel();
    void documentChanged();
    void showFindings();
    void showCounts();
    void updateTitle();
    void selectFinding();

    // The commands.
    void askNew();
    void askOpen();
    void askOpenBuiltin();
    bool save();
    bool saveAs();
    void testInGame();
    // Asks about unsaved changes; false when the user wants to stay.
    bool mayDiscard();
    void warn(const QString& text);

    LevelDocument document_;
    LevelCanvas* canvas_ = nullptr;
    QListWidget* findings_ = nullptr;
    QLabel* counts_ = nullptr;
    QLabel* verdict_ = nullptr;
    QComboBox* sheets_ = nullptr;
    QSpinBox* houseGhosts_ = nullptr;
    QActionGroup* tools_ = nullptr;
    QString path_;
    QString gameProgram_;
    QString lastTestFile_;
    std::unique_ptr<QTemporaryDir> testFolder_;
};

}  // namespace knuspolin::editor
