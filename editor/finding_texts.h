#pragma once

// The level checker's findings in the editor's German. The checker words
// them for the level tool; the editor recognises each wording by its
// pattern and says the same in German, keeping the numbers and letters.
#include <QString>

#include <string>

namespace knuspolin::editor {

// The German text of one finding's message; the message itself when no
// pattern knows it (a test holds every finding of the checker to a pattern).
QString germanFindingText(const std::string& message);

// Whether a pattern knows the message.
bool hasGermanFindingText(const std::string& message);

}  // namespace knuspolin::editor
