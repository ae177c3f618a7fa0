#include "media/shipped_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// The data folder as seen from the folder of the installed executables; the
// build sets it from its install directories.
#ifndef KNUSPOLIN_DATA_FROM_BIN
#define KNUSPOLIN_DATA_FROM_BIN "../share/knuspolin"
#endif

namespace knuspolin {

QStringList shippedFileFolders(const QString& executableFolder) {
    const QDir beside(executableFolder);
    return {beside.path(), QDir::cleanPath(beside.filePath(QStringLiteral(KNUSPOLIN_DATA_FROM_BIN)))};
}

QString shippedFilePath(const QString& executableFolder, const QString& name) {
    const QStringList folders = shippedFileFolders(executableFolder);
    for (const QString& folder : folders) {
        QString path = QDir(folder).filePath(name);
        if (QFile::exists(path)) return path;
    }
    return QDir(folders.constFirst()).filePath(name);
}

QString shippedFilePath(const QString& name) { return shippedFilePath(QCoreApplication::applicationDirPath(), name); }

}  // namespace knuspolin
