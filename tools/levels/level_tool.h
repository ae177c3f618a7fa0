#pragma once

#include <QStringList>

#include <cstdio>

namespace knuspolin {

// The level tool's commands; each returns the process exit code:
// 0 playable (or done), 1 errors found, 2 a file could not be read or the
// command line was wrong.
int runLevelTool(const QStringList& args, std::FILE* out, std::FILE* err);

}  // namespace knuspolin
