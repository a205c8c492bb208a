/*
 * Finds the program path in a registered server's command line, and checks a path for the node
 * program. The checks run in order (missing, not a file, not a program), each giving an Italian
 * reason; the result is empty when the program can start.
 */
#include "core/HostProgram.h"

#include <QFileInfo>

namespace pg::core {

QString programOfServerCommand(const QString& command)
{
    const QString text = command.trimmed();
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype end = text.indexOf(QLatin1Char('"'), 1);
        // An unclosed quote gives everything after it.
        return end < 0 ? text.mid(1) : text.mid(1, end - 1);
    }
    // Unquoted: the first ".exe", in any case, ends the path, so "C:\Node App\run.EXE /auto" gives
    // "C:\Node App\run.EXE".
    const qsizetype exe = text.indexOf(QStringLiteral(".exe"), 0, Qt::CaseInsensitive);
    if (exe >= 0) {
        return text.left(exe + 4);
    }
    return text.section(QLatin1Char(' '), 0, 0);
}

QString hostProgramPathProblem(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        return QStringLiteral("il file non esiste");
    }
    if (!file.isFile()) {
        return QStringLiteral("non è un file");
    }
    // A Windows program is known by its suffix; elsewhere by its right to run.
    bool program = file.suffix().compare(QStringLiteral("exe"), Qt::CaseInsensitive) == 0;
#ifndef Q_OS_WIN
    program = program || file.isExecutable();
#endif
    if (!program) {
        return QStringLiteral("non è un programma");
    }
    return {};
}

} // namespace pg::core
