#pragma once

#include <QFont>
#include <QString>

namespace knuspolin {

// The text colour of the head-up row.
inline constexpr unsigned kHudTextRgb = 0xFA0000;  // RGB(250, 0, 0)

// The font file the game ships (media/shipped_files.h says where).
inline constexpr const char* kHudFontFileName = "Quatzre.ttf";

// The face of the head-up row (level caption and score): the digital-display
// face from Quatzre.ttf, registered on first use from where the game ships it
// (or, for programs run from the build tree, the build folder), weight 600,
// with the pixel size whose cell height (ascent plus descent) is 30 or as
// close to 30 as the face allows. Drawn aliased, without kerning and at
// whole-pixel advances, as the platform's text output draws it. Needs a
// QGuiApplication; thread-safe.
QFont hudFont();

// The family the font file registered, or an empty string when no file was
// found; then hudFont() falls back to whatever face Qt substitutes.
QString hudFontFamily();

}  // namespace knuspolin
