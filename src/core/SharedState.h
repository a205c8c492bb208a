#pragma once

#include <QDateTime>
#include <QString>

namespace pg::core {

// The program-wide state the sections share. The main window owns the one instance.
struct SharedState
{
    QString ProgramTitle;
    QString CreditLine;
    qint16 QuitRequested = 0;

    qint16 KerchunkActive = 0;
    qint16 SleepActive = 0;
    qint16 TaglineActive = 0;
    qint16 MinimiseAfterMinute = 0;

    QString StationCallsign;
    qint16 ListenOnlyState = 0;
    qint16 SectionsEnabled = 0;
    QString ChatLine;
    QString ChatReply;

    QString RejoinConference;
    qint16 RejoinPeriod = 0;
    qint16 TwiceDailyDisconnect = 0;
    qint16 RejoinRunning = 0;
    qint16 RejoinMinuteCount = 0;
    QString RejoinTarget;

    qint16 TaglineMinuteCount = 0;

    qint16 SleepHold = 0;
    QString ReactivationTime;
    // When the Sleep sequence put the node in busy with EchoLink left open; invalid when no
    // reactivation is awaited. The reactivation looks for its minute from then on.
    QDateTime reactivationAwaitedSince;
};

} // namespace pg::core
