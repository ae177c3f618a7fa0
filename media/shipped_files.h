#pragma once

#include <QString>
#include <QStringList>

namespace knuspolin {

// The files the game ships outside its executable: the HUD font and Qt's
// German texts. In the build folder they lie beside the executable; an
// installed game keeps its programs in games/ and these files in its data
// folder share/knuspolin/, found from the executable's own place, so the
// game starts from any working directory and under any prefix.
QStringList shippedFileFolders(const QString& executableFolder);

// The shipped file `name`: in the first of those folders that holds it, or
// else the place beside the executable, so that a message about the missing
// file names a real place.
QString shippedFilePath(const QString& executableFolder, const QString& name);

// The same for the running program; needs a QCoreApplication.
QString shippedFilePath(const QString& name);

}  // namespace knuspolin
