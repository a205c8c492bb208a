#pragma once

#include "sim/TimeSyntax.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace pg::app {

struct CommandLine
{
    QString dataDir;        // empty: the program's folder
    QString host;           // "simulated", or on Windows "echolink" (the default there)
    QString simControl;     // name of the simulated node's control socket; empty: none
    sim::ClockSpeed simSpeed; // the simulated world's clock: paced at 1x unless told
    std::optional<QDateTime> simStart;
    QString rehearse;       // scenario file to rehearse without windows; empty: a normal run
    bool restarted = false; // started by the copy before it after an internal error
    QString error;          // why the command line was refused; empty when it was accepted

    static CommandLine parse(const QStringList& arguments);
    static QString usage();
    // The options explained, for --help.
    static QString help();
    // True when the arguments ask for the help text ("--help", "-h"); looked at before anything
    // else starts, so that the help needs no display.
    static bool wantsHelp(int argc, const char* const* argv);
    // True when the arguments ask for a rehearsal: looked at before the application starts, so
    // that it can start without a screen.
    static bool wantsRehearsal(int argc, const char* const* argv);
};

} // namespace pg::app
