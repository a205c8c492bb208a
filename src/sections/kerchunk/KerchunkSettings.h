#pragma once

#include "core/ReplacedValues.h"

#include <QString>
#include <QStringList>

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

// The outcome of reading ponte_kc.dat at start-up. No file can stop the start: a damaged one is
// kept as ponte_kc.dat.bak and replaced by the defaults, one that cannot be read is left as it is;
// notice then tells the person at the PC (empty when the file was simply read).
struct SettingsLoad
{
    KerchunkSettings settings;
    bool rewritten = false; // the file was written again with corrected values
    QList<core::ReplacedValue> replaced; // the values read that took their fallback
    QString notice;
};

// Values read from the file: each one outside its range takes its fallback, checked in the file's
// order. Returns how many were replaced. The order of reset and listen-only minutes is not checked.
int applyLoadFallbacks(KerchunkSettings& settings);

// Reads the file, recreating it with the defaults when missing or empty and writing it again
// when a value had to be corrected, as the start-up does. Fewer than three lines, a number beyond
// 16 bits, an overlong line or binary bytes make the file damaged.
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
