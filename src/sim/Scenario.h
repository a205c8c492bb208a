#pragma once

#include "host/Clock.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <vector>

namespace pg::sim {

// A rehearsal scenario: one timed control command a line.
//
//   # a comment; blank lines are skipped
//   start 2026-12-14T08:00          where the simulated clock starts (optional, first line only)
//   +00:10:00 drop                  ten minutes after the line before
//   2026-12-15T00:05 until          at that moment; "until" (or nothing) only lets time pass
//
// A relative time is +HH:MM or +HH:MM:SS (hours up to 744); an absolute one is
// YYYY-MM-DDTHH:MM[:SS] in local time. The command is one of the simulated node's control commands
// that stand for the world around the node (see Scenario::commands()).
struct ScenarioLine
{
    int number = 0; // in the file, from 1
    std::optional<host::Clock::Duration> after; // relative to the line before (or to the start)
    std::optional<host::Clock::TimePoint> at;   // absolute
    QString command; // empty: time passes only
};

struct ScenarioStep
{
    int number = 0;
    host::Clock::TimePoint when;
    QString command;
};

class Scenario
{
public:
    // Reads the whole text; every malformed line is an error naming the line and what was expected.
    static Scenario parse(const QString& text);

    // The commands a scenario may give, in the order the help lists them.
    static const QStringList& commands();

    bool ok() const { return m_errors.isEmpty(); }
    const QStringList& errors() const { return m_errors; }
    std::optional<host::Clock::TimePoint> start() const { return m_start; }
    const std::vector<ScenarioLine>& lines() const { return m_lines; }

    // The lines on the clock from the given start. An absolute time before the line before (time
    // never runs backwards) or more than maxSpan after the start is an error; it is added to
    // errors() and nothing is returned.
    std::optional<std::vector<ScenarioStep>> schedule(host::Clock::TimePoint start);

    static constexpr int maxRelativeHours = 744;
    // The furthest a scenario reaches past its start, as far as one "advance" goes.
    static constexpr int maxSpanDays = 366;
    static constexpr std::chrono::hours maxSpan{24 * maxSpanDays};

private:
    void addError(int line, const QString& why);

    std::optional<host::Clock::TimePoint> m_start;
    std::vector<ScenarioLine> m_lines;
    QStringList m_errors;
};

} // namespace pg::sim
