#pragma once

#include <QString>

namespace pg::core {

// The class of the node program's automation server, as its registration names it.
inline constexpr const char* hostServerClassId = "{D1FB3C9A-BB2D-446A-A74A-E771F134ED56}";

// The program of a registered server's command line: the quoted path, or the text up to and
// including ".exe" (the rest are the server's own switches). Empty when there is none.
QString programOfServerCommand(const QString& command);

// Why the node program cannot be started from path: missing, a folder, not a program. Empty when
// it can. An empty path is left to the caller (it means the registered program).
QString hostProgramPathProblem(const QString& path);

} // namespace pg::core
