/*
 * Builds the main window of a maze level editor: a tile canvas in the middle, tools above it, and
 * a panel beside it with the verdict, the counts and the findings. All of these work on one
 * document; its change callback runs documentChanged, which reads the check and the counts again
 * and refreshes the panel, the title and the canvas. Menu actions that replace the level, and
 * closing the window, first pass through mayDiscard, which may save or stop them. An empty path_
 * means that the level has no file yet, so saving then asks for a name.
 */
#include "editor/editor_window.h"

#include "editor/finding_texts.h"
#include "editor/level_io.h"
#include "maze/builtin_levels.h"
#include "maze/level_file.h"
#include "media/picture_catalogue.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace knuspolin::editor {
namespace {

const QString kFileFilter = QStringLiteral("Knuspolin-Level (*.lev)");
const QString kUntitled = QStringLiteral("Unbenannt");
// The window as it opens: the grid at about its game size, the findings beside it.
constexpr int kStartWidthPx = 1260;
constexpr int kStartHeightPx = 560;
constexpr int kPanelStartWidthPx = 340;
constexpr int kPanelMinWidthPx = 260;

// The tools in the order of the tool bar, with their shortcut keys.
struct ToolEntry {
    Tool tool;
    // The ampersand marks the mnemonic letter. The text holds umlauts and is read as UTF-8, while
    // key and objectName are plain ASCII and read as Latin-1.
    const char* text;
    const char* key;
    const char* objectName;
};
// The keys must differ from each other and from R, which buildToolBar gives to the rectangle mode:
// Qt triggers neither action when two enabled ones share a shortcut.
constexpr ToolEntry kTools[] = {
    {Tool::Wall, "&Wand", "W", "toolWall"},
    {Tool::Floor, "&Boden", "B", "toolFloor"},
    {Tool::SmallPill, "&Kleine Pille", "K", "toolSmallPill"},
    {Tool::LargePill, "&Große Pille", "G", "toolLargePill"},
    {Tool::PlayerStart, "&Startfeld", "S", "toolPlayerStart"},
    {Tool::Ghost, "G&eist", "E", "toolGhost"},
    {Tool::Door, "&Tür", "T", "toolDoor"},
    {Tool::House, "Geister&haus", "H", "toolHouse"},
};

QString severityText(Severity s) {
    switch (s) {
        case Severity::Error: return QStringLiteral("Fehler");
        case Severity::Warning: return QStringLiteral("Warnung");
        case Severity::Note: return QStringLiteral("Hinweis");
    }
    // Reached only by a value outside the three cases; the finding then shows no severity word.
    return {};
}

}  // namespace

// The order of the build steps matters. The canvas must exist before buildToolBar reads its tool
// and ghost count, and the splitter must be the central widget, with the canvas in it, before
// buildSidePanel appends the panel. The callback comes after the widgets because documentChanged
// uses the labels, the list and the canvas.
EditorWindow::EditorWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("editorWindow"));
    canvas_ = new LevelCanvas(document_);
    auto* splitter = new QSplitter;
    splitter->addWidget(canvas_);
    setCentralWidget(splitter);
    buildSidePanel();
    buildActions();
    buildToolBar();
    document_.setOnChanged([this] { documentChanged(); });
    // Saving, or undoing back to the saved state, changes whether the level counts as modified, so
    // the title follows the clean state as well as the edits.
    QObject::connect(&document_.undoStack(), &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    // The first fill is done by hand, since the callback was set only after the document was
    // constructed.
    documentChanged();
    resize(kStartWidthPx, kStartHeightPx);
    // One width per splitter child, canvas first: 1260 - 340 leaves 920 pixels for the grid.
    qobject_cast<QSplitter*>(centralWidget())->setSizes({kStartWidthPx - kPanelStartWidthPx, kPanelStartWidthPx});
}

EditorWindow::~EditorWindow() {
    // The document goes before the widgets, which Qt deletes afterwards:
    // from here on neither may call the other.
    document_.setOnChanged({});
    // If the current row changed while the list is being destroyed, selectFinding would run on a
    // canvas that may already be gone.
    findings_->blockSignals(true);
}

void EditorWindow::buildActions() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    // Returns the action so that a caller can name it, as the test entry does. An empty key
    // sequence leaves the entry without a shortcut.
    auto add = [this](QMenu* menu, const QString& text, const QKeySequence& key, auto slot) {
        QAction* action = menu->addAction(text);
        action->setShortcut(key);
        QObject::connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(file, QStringLiteral("&Neu"), QKeySequence::New, [this] { askNew(); });
    add(file, QStringLiteral("Ö&ffnen ..."), QKeySequence::Open, [this] { askOpen(); });
    add(file, QStringLiteral("&Eingebautes Level öffnen ..."), QKeySequence(), [this] { askOpenBuiltin(); });
    add(file, QStringLiteral("&Speichern"), QKeySequence::Save, [this] { save(); });
    add(file, QStringLiteral("Speichern &unter ..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
        [this] { saveAs(); });
    file->addSeparator();
    add(file, QStringLiteral("&Testen"), QKeySequence(Qt::Key_F5), [this] {
        testInGame();
    })->setObjectName(QStringLiteral("testAction"));
    file->addSeparator();
    // close() goes through closeEvent, so quitting from the menu asks about unsaved changes too.
    add(file, QStringLiteral("&Beenden"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    // The undo stack keeps both actions enabled or disabled by itself and appends the text of the
    // next command to the prefix, hence the colon at its end.
    QAction* undo = document_.undoStack().createUndoAction(this, QStringLiteral("&Rückgängig:"));
    undo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Z"))});
    undo->setObjectName(QStringLiteral("undoAction"));
    QAction* redo = document_.undoStack().createRedoAction(this, QStringLiteral("&Wiederholen:"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    redo->setObjectName(QStringLiteral("redoAction"));
    edit->addAction(undo);
    edit->addAction(redo);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    QAction* letters = view->addAction(QStringLiteral("&Buchstaben der Felder zeigen"));
    letters->setCheckable(true);
    letters->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    QObject::connect(letters, &QAction::toggled, this, [this](bool on) { canvas_->setShowLetters(on); });
}

void EditorWindow::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("tools"));
    // An action group is exclusive by default, so checking one tool unchecks the one before.
    tools_ = new QActionGroup(this);
    for (const ToolEntry& entry : kTools) {
        QAction* action = bar->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QLatin1String(entry.objectName));
        action->setShortcut(QKeySequence(QLatin1String(entry.key)));
        // The mnemonic sign must go, as a tooltip would show it: "G&eist" becomes "Geist (Taste
        // E)".
        action->setToolTip(QStringLiteral("%1 (Taste %2)")
                               .arg(QString::fromUtf8(entry.text).remove(QLatin1Char('&')), QLatin1String(entry.key)));
        action->setCheckable(true);
        // The canvas decides which tool is active at the start; the button only mirrors it. The
        // slot below listens to triggered, which setChecked does not emit.
        action->setChecked(entry.tool == canvas_->tool());
        tools_->addAction(action);
        const Tool tool = entry.tool;
        QObject::connect(action, &QAction::triggered, this, [this, tool] { canvas_->setTool(tool); });
    }
    bar->addSeparator();
    // Not part of the tool group, so the rectangle mode can be combined with whichever tool is
    // checked.
    QAction* rectangle = bar->addAction(QStringLiteral("&Rechteck"));
    rectangle->setObjectName(QStringLiteral("rectangleMode"));
    rectangle->setCheckable(true);
    rectangle->setShortcut(QKeySequence(QStringLiteral("R")));
    rectangle->setToolTip(QStringLiteral("Ziehen füllt das Rechteck zwischen Anfang und Ende (Taste R)"));
    QObject::connect(rectangle, &QAction::toggled, this, [this](bool on) { canvas_->setRectangleMode(on); });

    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Geister im Haus: ")));
    houseGhosts_ = new QSpinBox;
    houseGhosts_->setObjectName(QStringLiteral("houseGhosts"));
    houseGhosts_->setRange(House::kMinGhosts, House::kMaxGhosts);
    // Range and value are set before the connection, so taking over the number from the canvas
    // does not send it back.
    houseGhosts_->setValue(canvas_->houseGhosts());
    QObject::connect(houseGhosts_, &QSpinBox::valueChanged, this, [this](int n) { canvas_->setHouseGhosts(n); });
    bar->addWidget(houseGhosts_);

    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Kacheln: ")));
    sheets_ = new QComboBox;
    sheets_->setObjectName(QStringLiteral("tileSheets"));
    // Entries count from 1 for the reader, indexes from 0: "wie Level 1" is index 0. Adding the
    // first entry selects it, but the slot is connected only afterwards, so filling the box does
    // not call the canvas.
    for (int i = 0; i < kTileSheetCount; ++i) sheets_->addItem(QStringLiteral("wie Level %1").arg(i + 1));
    QObject::connect(sheets_, &QComboBox::currentIndexChanged, this, [this](int i) { canvas_->setTileSheet(i); });
    bar->addWidget(sheets_);
}

// Needs the splitter as central widget with the canvas already inside: the panel becomes child 1,
// and the stretch factors below go by these positions.
void EditorWindow::buildSidePanel() {
    auto* panel = new QWidget;
    // Wide enough for a finding on two or three lines.
    panel->setMinimumWidth(kPanelMinWidthPx);
    auto* layout = new QVBoxLayout(panel);
    verdict_ = new QLabel;
    verdict_->setObjectName(QStringLiteral("verdict"));
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    counts_ = new QLabel;
    counts_->setObjectName(QStringLiteral("counts"));
    counts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    verdict_->setWordWrap(true);
    counts_->setWordWrap(true);
    findings_ = new QListWidget;
    findings_->setObjectName(QStringLiteral("findings"));
    findings_->setWordWrap(true);
    QObject::connect(findings_, &QListWidget::currentRowChanged, this, [this] { selectFinding(); });
    layout->addWidget(verdict_);
    layout->addWidget(counts_);
    layout->addWidget(new QLabel(QStringLiteral("Prüfung:")));
    // Stretch 1 gives the list the height that the labels leave over.
    layout->addWidget(findings_, 1);
    auto* splitter = qobject_cast<QSplitter*>(centralWidget());
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
}

// Refreshes everything derived from the document. The list of findings is rebuilt, so a change
// also drops the selected finding and its mark on the canvas.
void EditorWindow::documentChanged() {
    showFindings();
    showCounts();
    updateTitle();
    canvas_->update();
}

void EditorWindow::showFindings() {
    const LevelCheck& check = document_.check();
    const int errors = check.count(Severity::Error);
    const int warnings = check.count(Severity::Warning);
    // Only errors make a level unplayable. Two errors and one warning give "Nicht spielbar: 2
    // Fehler, 1 Warnung(en)"; one warning alone gives "Spielbar, 1 Warnung(en)". Notes appear in
    // the list but not here.
    QString verdict =
        errors == 0 ? QStringLiteral("Spielbar") : QStringLiteral("Nicht spielbar: %1 Fehler").arg(errors);
    if (warnings > 0) verdict += QStringLiteral(", %1 Warnung(en)").arg(warnings);
    verdict_->setText(verdict);

    // Clearing and refilling the list changes the current row, which would run selectFinding in
    // the middle of the rebuild. The blocker holds until the method returns, so the old mark has
    // to be removed by the explicit markTile call at the end.
    const QSignalBlocker quiet(findings_);
    findings_->clear();
    for (const Finding& f : check.findings) {
        // A negative column stands for a finding without a tile, which gets no position prefix.
        // Column 0 is a real column, hence the comparison with >= 0.
        const QString where = f.col >= 0 ? QStringLiteral("Spalte %1, Zeile %2: ").arg(f.col).arg(f.row) : QString();
        // The three texts go into a single arg call, so a percent sign inside a finding text is
        // not taken for a placeholder.
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 – %2%3").arg(severityText(f.severity), where, germanFindingText(f.message)));
        // The item carries its own position, so selectFinding need not look into the list of
        // findings again.
        item->setData(Qt::UserRole, QPoint(f.col, f.row));
        findings_->addItem(item);
    }
    // A tile is marked only for a finding the player selects.
    findings_->setCurrentRow(-1);
    canvas_->markTile({});
}

void EditorWindow::showCounts() {
    const LevelCounts& c = document_.counts();
    // The start position is read only when the counts are marked accepted; otherwise the line says
    // "fehlt".
    const QString start =
        c.accepted ? QStringLiteral("(%1, %2)").arg(c.playerStart.col).arg(c.playerStart.row) : QStringLiteral("fehlt");
    counts_->setText(QStringLiteral("Geister: %1\nGroße Pillen: %2\nKleine Pillen: %3\nPillen insgesamt: %4\n"
                                    "Startfeld der Figur: %5")
                         .arg(QString::number(c.ghosts), QString::number(c.largePills), QString::number(c.smallPills),
                              QString::number(c.pills), start));
}

void EditorWindow::selectFinding() {
    const QListWidgetItem* item = findings_->currentItem();
    // With no current item the position is (-1, -1), whose negative column matches that of a
    // finding without a tile.
    const QPoint at = item ? item->data(Qt::UserRole).toPoint() : QPoint(-1, -1);
    canvas_->markTile(TilePos{at.x(), at.y()});
}

void EditorWindow::updateTitle() {
    const QString name = path_.isEmpty() ? kUntitled : QFileInfo(path_).fileName();
    // Qt replaces [*] with an asterisk while the window is marked modified and with nothing
    // otherwise.
    setWindowTitle(QStringLiteral("%1[*] – Knuspolin-Editor").arg(name));
    setWindowModified(document_.isModified());
}

void EditorWindow::warn(const QString& text) { QMessageBox::warning(this, QStringLiteral("Knuspolin-Editor"), text); }

// Replaces the level without asking; askNew does the asking. The path is cleared first, so that a
// title refresh set off by the reset already finds the new name.
void EditorWindow::newLevel() {
    path_.clear();
    document_.reset(emptyGrid());
}

// Replaces the level without asking. If loading fails, the current level and its path stay as they
// were. A file that had to be altered still counts as opened: the user is told what changed, and
// the result is true.
bool EditorWindow::openFile(const QString& path) {
    const std::optional<OpenedLevel> level = openLevel(path);
    if (!level) {
        warn(QStringLiteral("Die Datei \n\n%1\n\nkann nicht geöffnet werden.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The absolute form keeps later saves on the same file even if the working directory changes.
    path_ = QFileInfo(path).absoluteFilePath();
    document_.reset(level->grid, !level->changes.isEmpty());
    if (!level->changes.isEmpty()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Knuspolin-Editor"),
                        QStringLiteral("Die Datei \n\n%1\n\nliest das Spiel anders, als sie aussieht. Der Editor hat "
                                       "deshalb geändert:")
                            .arg(QDir::toNativeSeparators(path_)),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("repairMessage"));
        box.setInformativeText(level->changes.join(QStringLiteral("\n\n")));
        box.exec();
    }
    return true;
}

// levelIndex counts from 0. An unknown index returns false and leaves the window unchanged. The
// path is cleared because a built-in level has no file, so save() will ask for one.
bool EditorWindow::openBuiltinLevel(int levelIndex) {
    const std::optional<LevelGrid> grid = builtinGrid(levelIndex);
    if (!grid) return false;
    path_.clear();
    document_.reset(*grid);
    // Shows the level with the tiles of its own number; the combo box passes the index on to the
    // canvas if it differs from the current one.
    sheets_->setCurrentIndex(levelIndex);
    return true;
}

bool EditorWindow::saveTo(const QString& path) {
    QString error;
    if (!saveLevel(path, document_.grid(), &error)) {
        warn(QStringLiteral("Die Datei \n\n%1\n\nkann nicht gespeichert werden: %2")
                 .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // Path and saved mark change only after the file has been written; after a failure the level
    // keeps its old name and stays modified.
    path_ = QFileInfo(path).absoluteFilePath();
    document_.markSaved();
    // Saving an unmodified level under another name leaves the clean state as it is, so
    // cleanChanged would not bring the new name into the title.
    updateTitle();
    return true;
}

void EditorWindow::askNew() {
    if (mayDiscard()) newLevel();
}

void EditorWindow::askOpen() {
    // Asked before the file dialog. Cancelling that dialog afterwards leaves the level in place,
    // even if the answer was to discard it.
    if (!mayDiscard()) return;
    const QString folder = path_.isEmpty() ? QDir::homePath() : QFileInfo(path_).absolutePath();
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Knuspolin-Level öffnen"), folder, kFileFilter);
    if (!path.isEmpty()) openFile(path);
}

void EditorWindow::askOpenBuiltin() {
    if (!mayDiscard()) return;
    bool ok = false;
    const int number = QInputDialog::getInt(this, QStringLiteral("Eingebautes Level öffnen"),
                                            QStringLiteral("Level (1 bis %1):").arg(kBuiltinLevelCount), 1, 1,
                                            kBuiltinLevelCount, 1, &ok);
    // The dialog counts from 1, openBuiltinLevel from 0: entering 3 opens index 2. After a cancel,
    // ok is false and the number is not used.
    if (ok) openBuiltinLevel(number - 1);
}

// The result is false when the user cancels the dialog or writing fails; mayDiscard relies on this
// to keep the level.
bool EditorWindow::save() { return path_.isEmpty() ? saveAs() : saveTo(path_); }

bool EditorWindow::saveAs() {
    const QString start = path_.isEmpty() ? QDir::home().filePath(kUntitled + QStringLiteral(".lev")) : path_;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Knuspolin-Level speichern"), start, kFileFilter);
    if (path.isEmpty()) return false;
    // The game loads only files named *.lev.
    if (QFileInfo(path).suffix().compare(QLatin1String("lev"), Qt::CaseInsensitive) != 0) {
        path += QStringLiteral(".lev");
    }
    return saveTo(path);
}

// The level goes to a file of its own, named like the level, so that the
// game shows its name; the game is started on it and runs by itself.
void EditorWindow::testInGame() {
    // Errors do not forbid a test, they only need a confirmation.
    const int errors = document_.check().count(Severity::Error);
    if (errors > 0 &&
        QMessageBox::question(
            this, QStringLiteral("Knuspolin-Editor"),
            QStringLiteral("Das Level ist nicht spielbar (%1 Fehler). Trotzdem im Spiel starten?").arg(errors)) !=
            QMessageBox::Yes) {
        return;
    }
    // Created at the first test and then kept as a member: QTemporaryDir deletes its folder when
    // destroyed, and a local one would take the file away while the game is still starting.
    if (!testFolder_) testFolder_ = std::make_unique<QTemporaryDir>();
    // Removes only the last suffix: "a.b.lev" gives "a.b". A second test under the same name uses
    // the same file again.
    const QString name = path_.isEmpty() ? kUntitled : QFileInfo(path_).completeBaseName();
    const QString file = testFolder_->filePath(name + QStringLiteral(".lev"));
    QString error;
    // Writes through saveLevel, not saveTo, so the level keeps its path and its modified state.
    if (!testFolder_->isValid() || !saveLevel(file, document_.grid(), &error)) {
        warn(QStringLiteral("Das Level kann für den Test nicht gespeichert werden: %1").arg(error));
        return;
    }
    lastTestFile_ = file;
    // A program set in gameProgram_ comes first, then an executable beside the editor, then the
    // search path. If nothing is found, program stays empty and the warning below appears.
    QString program = gameProgram_;
    if (program.isEmpty()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("knuspolin"));
        program =
            QFileInfo(beside).isExecutable() ? beside : QStandardPaths::findExecutable(QStringLiteral("knuspolin"));
    }
    // A detached process is not waited for, so the editor stays usable and the game may outlive
    // it.
    if (program.isEmpty() || !QProcess::startDetached(program, {file})) {
        warn(QStringLiteral("Das Spiel „knuspolin“ kann nicht gestartet werden."));
    }
}

// Returns true when the current level may be replaced or closed. An unmodified level passes
// without a question.
bool EditorWindow::mayDiscard() {
    if (!document_.isModified()) return true;
    const QString name = path_.isEmpty() ? kUntitled : QFileInfo(path_).fileName();
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Knuspolin-Editor"),
        QStringLiteral("Das Level „%1“ wurde geändert. Sollen die Änderungen gespeichert werden?").arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("unsavedChanges"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        // Saving permits the next step only if it succeeds; a cancelled file dialog or a write
        // error keeps the level open.
        case QMessageBox::Save: return save();
        case QMessageBox::Discard: return true;
        // Cancel, and also closing the box with Escape, stops the action.
        default: return false;
    }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (mayDiscard()) {
        event->accept();
    } else {
        // An ignored close event keeps the window open.
        event->ignore();
    }
}

}  // namespace knuspolin::editor
