#pragma once

#include <QString>
#include <QStringList>

namespace pg::sim {

// What the program did during a rehearsal, read from its journal lines as they are written
// ("dd/MM/yyyy HH:mm:ss  text").
class RehearsalSummary
{
public:
    void addJournalLine(const QString& line);
    // A scenario command the simulated node refused, with its line number and answer.
    void addRefusal(int line, const QString& command, const QString& answer);
    // A message box the program showed; nobody answers it during a rehearsal.
    void addMessage(const QString& title, const QString& body);

    int connections = 0;
    int drops = 0;
    int serverLost = 0;
    int serverBack = 0;
    int rejoinAttempts = 0;
    int rejoinConnected = 0;
    int rejoinFailed = 0;
    int rejoinDisconnects = 0;
    int kerchunkProcedures = 0;
    int kerchunkNotStarted = 0;
    int sleepSequences = 0;
    int sleepMissed = 0;
    int nameChanges = 0;
    int chatCommands = 0;
    QStringList errors;
    QStringList refusals;
    QStringList messages;
    QString ending; // the program's own end line, empty while it runs

    // The report printed at the end: the scenario's name, the simulated span, the counts above,
    // the error lines, the refused commands and how the program ended.
    QString text(const QString& scenarioName, const QString& from, const QString& to, int exitCode,
                 double realSeconds, double cpuSeconds) const;

    static constexpr int errorsShown = 20;
};

} // namespace pg::sim
