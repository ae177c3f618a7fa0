#include "app/german_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace knuspolin {

bool loadGermanQtTexts(QTranslator& translator) {
    const QString name = QStringLiteral("qtbase_de");
    return translator.load(name, QCoreApplication::applicationDirPath()) ||
           translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace knuspolin
