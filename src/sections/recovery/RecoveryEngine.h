#pragma once

#include "sections/recovery/RecoverySettings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

namespace pg::core {
class MainEngine;
}

namespace pg::recovery {

class RecoveryState;

// Starts the node program again when it vanished or stopped answering, and Ponteguard after an
// internal error, within an hourly limit counted across copies of the program. It answers the
// main engine's hooks; the other sections resume by themselves once the host is restored. It also
// loads ponte_rv.dat (before the start window, which may have to start the node program) and
// stores the page's values on "Salva".
class RecoveryEngine : public QObject
{
    Q_OBJECT
public:
    RecoveryEngine(core::MainEngine& mainEngine, RecoveryState& state, QObject* parent = nullptr);

    void loadSettings();

    // What a person does on the page.
    void enabledToggled(bool checked);
    void pathEdited(const QString& text);
    void limitEdited(const QString& text);
    void errorRestartToggled(bool checked);
    // "Salva": checks the inputs and stores them.
    void save();

    // The main engine's questions.
    bool recoverHost();
    bool startAbsentHost();
    void afterFatalError(const QString& report);

    // While the node program starts: is it there and logged in yet?
    void TimerRiavvio_Timer();
    QTimer TimerRiavvio;

    bool isRecovering() const { return m_phase == Phase::Recovering; }

    static constexpr int timerRiavvioMs = 2000;
    // How long a started node program has to run and log in to the EchoLink server.
    static constexpr int readyWithinMinutes = 3;
    // The argument that tells a copy of Ponteguard it was started by the one before it.
    static constexpr const char* restartedArgument = "--restarted";

private:
    enum class Phase { Idle, Recovering, StartingAtStartUp };
    enum class Probe { Absent, NotLoggedIn, Ready };

    QDateTime now() const;
    QString filePath() const;
    QString restartsPath() const;
    void journal(const QString& text);
    void showStatus();
    void checkPath();
    // The restarts file's records with this copy's own merged in.
    QList<RestartRecord> restartsWith(const QList<RestartRecord>& mine);
    void writeRestarts(const QList<RestartRecord>& records);
    // Records an attempt, or its refusal past the hourly limit (false).
    bool allowAttempt(const QString& cause);
    void finishAttempt(const QString& outcome);
    // Ends what is left of the node program and starts it again; an error text.
    QString startHost();
    // Starts an attempt after a failed one, or gives up.
    void tryAgain(const QString& outcome);
    void giveUp(const QString& why);
    Probe probe();
    bool readyTimeOver() const;

    core::MainEngine& m_main;
    RecoveryState& m_state;
    Phase m_phase = Phase::Idle;
    QDateTime m_attemptStarted;
    bool m_runningSeen = false;
};

} // namespace pg::recovery
