#pragma once

class QFileDialog;

namespace knuspolin {

// The level file dialog as a German player reads it: sizes and dates in the
// German form (Qt's own file list takes them from the system's locale, which
// on a plain system is English), and a size in which the name, size, type
// and date columns fit. Only Qt's own dialog can be changed so; a desktop's
// native dialog speaks the desktop's language.
void fitLevelFileDialog(QFileDialog& dialog);

}  // namespace knuspolin
