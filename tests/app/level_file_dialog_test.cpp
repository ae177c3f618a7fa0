// The level file dialog in German: sizes and dates the German way, whatever
// the system's locale, and every column wide enough for what it shows.
#include "app/level_file_dialog.h"

#include "app_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>

namespace knuspolin::testing {
namespace {

TEST(LevelFileDialog, ShowsSizesAndDatesInGermanInColumnsThatFit) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // as the game sets it
    QTemporaryDir folder;
    QFile level(folder.filePath(QStringLiteral("meinlevel.lev")));
    ASSERT_TRUE(level.open(QIODevice::WriteOnly));
    level.write(QByteArray(450, 'W'));
    level.close();
    // The time is set once the written bytes are out: their flush would move it.
    ASSERT_TRUE(level.open(QIODevice::ReadWrite));
    ASSERT_TRUE(level.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(17, 14)), QFileDevice::FileModificationTime));
    level.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Unterordner")));

    QFileDialog dialog(nullptr, QStringLiteral("Knuspolin-Level laden"), folder.path(),
                       QStringLiteral("Knuspolin-Level (*.lev)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    fitLevelFileDialog(dialog);
    dialog.show();
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* files = list->model();
    auto rowOf = [&](const QString& name) {
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < files->rowCount(root); ++row) {
            if (files->index(row, 0, root).data().toString() == name) return files->index(row, 0, root);
        }
        return QModelIndex();
    };
    ASSERT_TRUE(waitFor([&] { return rowOf(QStringLiteral("meinlevel.lev")).isValid(); }));
    const QModelIndex file = rowOf(QStringLiteral("meinlevel.lev"));
    EXPECT_EQ(file.siblingAtColumn(1).data().toString(), QStringLiteral("450 Bytes"));
    EXPECT_EQ(file.siblingAtColumn(3).data().toString(), QStringLiteral("18.12.26 17:14"));
    ASSERT_TRUE(waitFor([&] { return rowOf(QStringLiteral("Unterordner")).isValid(); }));
    EXPECT_EQ(rowOf(QStringLiteral("Unterordner")).siblingAtColumn(2).data().toString(), QStringLiteral("Verzeichnis"));

    // Not cut to "Ver…nis": each entry's text fits its column.
    QTest::qWait(50);
    for (const QString& name : {QStringLiteral("meinlevel.lev"), QStringLiteral("Unterordner")}) {
        for (int column = 1; column <= 3; ++column) {
            const QString text = rowOf(name).siblingAtColumn(column).data().toString();
            EXPECT_GE(list->header()->sectionSize(column), list->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
        }
    }
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace knuspolin::testing
