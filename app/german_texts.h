#pragma once

class QTranslator;

namespace knuspolin {

// Loads Qt's own German texts (standard buttons "Ja", "Nein", "Abbrechen",
// the file dialog's "Öffnen"): qtbase_de.qm where the game ships it
// (media/shipped_files.h), or else from Qt's translations folder. False when neither
// is there; the texts then stay English.
bool loadGermanQtTexts(QTranslator& translator);

}  // namespace knuspolin
