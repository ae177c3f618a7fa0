#pragma once

class QString;
class QTranslator;

namespace knuspolin {

// Loads Qt's own German texts (standard buttons "Ja", "Nein", "Abbrechen",
// the file dialog's "Öffnen"): qtbase_de.qm where the game ships it
// (media/shipped_files.h), or else from Qt's translations folder. False when neither
// is there; the texts then stay English.
bool loadGermanQtTexts(QTranslator& translator);

// What the game and the editor set up alike before their first window: the
// application's names (the settings and the desktop entry go by them), the
// window icon, the German locale for dates and numbers, and Qt's German texts
// through `qtTexts`, which must live as long as the application.
void setUpGermanApplication(const QString& applicationName, const QString& desktopFileName, QTranslator& qtTexts);

}  // namespace knuspolin
