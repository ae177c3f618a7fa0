#include "app/german_texts.h"

#include "media/shipped_files.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace knuspolin {

bool loadGermanQtTexts(QTranslator& translator) {
    const QString name = QStringLiteral("qtbase_de");
    for (const QString& folder : shippedFileFolders(QCoreApplication::applicationDirPath())) {
        if (translator.load(name, folder)) return true;
    }
    return translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace knuspolin
