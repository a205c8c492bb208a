#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace pg::kerchunk {

// The section's three settings, as ponte_kc.dat holds them line by line.
struct KerchunkSettings
{
    qint16 KerchunkThreshold = 3;
    qint16 ListenOnlyMinutes = 5;
    qint16 DetectionResetMinutes = 10;

    static constexpr qint16 thresholdMin = 3, thresholdMax = 30, thresholdFallback = 3;
    static constexpr qint16 listenOnlyMin = 5, listenOnlyMax = 30, listenOnlyFallback = 5;
    static constexpr qint16 resetMin = 5, resetMax = 31, resetFallback = 5;

    QStringList lines() const;
    bool operator==(const KerchunkSettings&) const = default;
};

// Error numbers a settings file can end the start-up with, as the program has always reported them.
namespace fileerr {
inline constexpr std::int32_t Overflow = 6;           // a number beyond 16 bits
inline constexpr std::int32_t InputPastEnd = 62;      // fewer lines than the format has
inline constexpr std::int32_t PermissionDenied = 70;  // the file cannot be opened
inline constexpr std::int32_t PathFileAccess = 75;    // the file cannot be written
} // namespace fileerr

// The outcome of reading ponte_kc.dat at start-up. errorNumber is 0 on success; otherwise the
// start-up must end with that number.
struct SettingsLoad
{
    KerchunkSettings settings;
    std::int32_t errorNumber = 0;
    bool rewritten = false; // the file was written again with corrected values
};

// Values read from the file: each one outside its range takes its fallback, checked in the file's
// order. Returns how many were replaced. The order of reset and listen-only minutes is not checked.
int applyLoadFallbacks(KerchunkSettings& settings);

// Reads the file, recreating it with the defaults when missing or empty and writing it again
// when a value had to be corrected, as the start-up does.
SettingsLoad loadSettingsFile(const QString& path);

// Replaces the file with the three values. Returns an error text, empty on success.
QString writeSettingsFile(const QString& path, const KerchunkSettings& settings);

// What a save makes of the three inputs: the values to keep and the message of each check that
// replaced one, in the order they are shown (empty when the check passed).
struct SaveCheck
{
    KerchunkSettings settings;
    QString thresholdMessage;
    QString listenOnlyMessage;
    QString resetRangeMessage;
    QString resetOrderMessage;

    QStringList messages() const;
};

SaveCheck checkSaveInputs(const QString& threshold, const QString& listenOnly, const QString& reset);

} // namespace pg::kerchunk
