#pragma once

#include "core/ReplacedValues.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pg::sections::sleep {

// The check of a time text at save: 0 good, 1 wrong format, 2 hours or minutes out of range
// (2 wins over 1).
int timeCheckStatus(const QString& time);

// The countdown line for the current hh:mm and the switch-off hh:mm, across midnight.
QString countdownText(const QString& currentHourMinute, const QString& switchOffTime);

// The settings of ponte_sl.dat. The three boxes of lines 4 to 6 are absent when the file ends before them.
struct SleepSettings
{
    static constexpr const char* fileName = "ponte_sl.dat";
    // The chat input holds no more: a longer line of the file is cut to it.
    static constexpr int chatTextLength = 50;

    QString switchOffTime = QStringLiteral("00:01");
    bool pcShutdown = false;
    QString chatText = QStringLiteral("-");
    std::optional<bool> voiceMessage = false;
    std::optional<bool> closeHost = false;
    std::optional<bool> rejoinOff = true;
    QString reactivationTime = QStringLiteral("08:00");

    QStringList lines() const;
    // Reads the lines of the file by its fallbacks (a time that is not a real hh:mm takes its
    // fallback); nullopt for a file of fewer than three lines. `replaced`, when given, receives
    // each line that could not be used as read (a missing box line is left to the caller, whose
    // box keeps its state).
    static std::optional<SleepSettings> fromLines(const QStringList& lines,
                                                  QList<core::ReplacedValue>* replaced = nullptr);
};

// A time text hh:mm as minutes after midnight; nullopt when it is not a valid time.
std::optional<int> minuteOfDay(const QString& time);

} // namespace pg::sections::sleep
