#pragma once

#include <QString>
#include <QTime>
#include <chrono>
#include <optional>

namespace pg::sim {

// How fast the simulated world's clock runs, as given on the command line or the control socket.
struct ClockSpeed
{
    enum class Kind { Paced, Max, Paused };
    Kind kind = Kind::Paced;
    double factor = 1.0; // Paced only: 1 to 3600
};

// "N" from 1 to 3600 (decimals allowed, as 1.5), "max", or "0" (paused) when allowPaused.
std::optional<ClockSpeed> parseClockSpeed(const QString& text, bool allowPaused);

// A span of virtual time: seconds with up to three decimals ("90", "2.5") or "[DAYS.]HH:MM:SS"
// ("00:10:00", "36:00:00", "7.00:00:00"), from 0 up to maxAdvance. Nothing out of range is wrapped.
std::optional<std::chrono::milliseconds> parseDuration(const QString& text);
inline constexpr std::chrono::milliseconds maxAdvance = std::chrono::hours(24 * 366);

// "HH:MM" or "HH:MM:SS", 00:00 to 23:59:59.
std::optional<QTime> parseTimeOfDay(const QString& text);

} // namespace pg::sim
