/*
 * Gives an application its names, icon and German locale, and loads Qt's German texts into a
 * translator that the caller owns.
 */
#include "app/german_texts.h"

#include "media/picture_catalogue.h"
#include "media/shipped_files.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace knuspolin {

bool loadGermanQtTexts(QTranslator& translator) {
    const QString name = QStringLiteral("qtbase_de");
    // The first folder with a loadable file wins, so shipped texts go before those of the Qt
    // installation.
    for (const QString& folder : shippedFileFolders(QCoreApplication::applicationDirPath())) {
        if (translator.load(name, folder)) return true;
    }
    return translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void setUpGermanApplication(const QString& applicationName, const QString& desktopFileName, QTranslator& qtTexts) {
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvold"));
    QCoreApplication::setApplicationName(applicationName);
    QGuiApplication::setDesktopFileName(desktopFileName);
    QGuiApplication::setWindowIcon(QIcon(QString::fromStdString(picturePath(kWindowIconId))));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // installTranslator keeps just a pointer, and a translator that loaded nothing is not
    // installed.
    if (loadGermanQtTexts(qtTexts)) QCoreApplication::installTranslator(&qtTexts);
}

}  // namespace knuspolin
