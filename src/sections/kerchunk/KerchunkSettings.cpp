#include "sections/kerchunk/KerchunkSettings.h"

#include "sections/kerchunk/KerchunkTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QFile>

#include <optional>

namespace pg::kerchunk {

namespace {

bool inRange(std::optional<qint16> value, qint16 low, qint16 high)
{
    return value && *value >= low && *value <= high;
}

} // namespace

QStringList KerchunkSettings::lines() const
{
    return {text::numberAsText(KerchunkThreshold), text::numberAsText(ListenOnlyMinutes),
            text::numberAsText(DetectionResetMinutes)};
}

int applyLoadFallbacks(KerchunkSettings& s)
{
    int replaced = 0;
    if (!inRange(s.KerchunkThreshold, KerchunkSettings::thresholdMin, KerchunkSettings::thresholdMax)) {
        s.KerchunkThreshold = KerchunkSettings::thresholdFallback;
        ++replaced;
    }
    if (!inRange(s.ListenOnlyMinutes, KerchunkSettings::listenOnlyMin, KerchunkSettings::listenOnlyMax)) {
        s.ListenOnlyMinutes = KerchunkSettings::listenOnlyFallback;
        ++replaced;
    }
    if (!inRange(s.DetectionResetMinutes, KerchunkSettings::resetMin, KerchunkSettings::resetMax)) {
        s.DetectionResetMinutes = KerchunkSettings::resetFallback;
        ++replaced;
    }
    return replaced;
}

QString writeSettingsFile(const QString& path, const KerchunkSettings& settings)
{
    return text::writeLinesAtomically(path, settings.lines());
}

SettingsLoad loadSettingsFile(const QString& path)
{
    SettingsLoad load;
    QFile file(path);
    if (!file.exists() || file.size() == 0) {
        if (file.exists()) {
            file.remove();
        }
        if (!writeSettingsFile(path, load.settings).isEmpty()) {
            load.errorNumber = fileerr::PathFileAccess;
        }
        return load;
    }
    const text::ReadResult read = text::readLines(path, 3);
    if (!read.error.isEmpty()) {
        load.errorNumber = fileerr::PermissionDenied;
        return load;
    }
    if (read.lines.size() < 3) {
        load.errorNumber = fileerr::InputPastEnd;
        return load;
    }
    qint16* const fields[3] = {&load.settings.KerchunkThreshold, &load.settings.ListenOnlyMinutes,
                               &load.settings.DetectionResetMinutes};
    for (int i = 0; i < 3; ++i) {
        const std::optional<qint16> value = text::numberOfText(read.lines[i]);
        if (!value) {
            load.errorNumber = fileerr::Overflow;
            return load;
        }
        *fields[i] = *value;
    }
    // The file ends up holding the corrected values; one atomic write gives the same file as
    // rewriting it after each correction.
    if (applyLoadFallbacks(load.settings) > 0) {
        if (!writeSettingsFile(path, load.settings).isEmpty()) {
            load.errorNumber = fileerr::PathFileAccess;
            return load;
        }
        load.rewritten = true;
    }
    return load;
}

QStringList SaveCheck::messages() const
{
    QStringList all;
    for (const QString* message : {&thresholdMessage, &listenOnlyMessage, &resetRangeMessage, &resetOrderMessage}) {
        if (!message->isEmpty()) {
            all << *message;
        }
    }
    return all;
}

SaveCheck checkSaveInputs(const QString& threshold, const QString& listenOnly, const QString& reset)
{
    SaveCheck check;
    KerchunkSettings& s = check.settings;

    const std::optional<qint16> t = text::numberOfText(threshold);
    s.KerchunkThreshold = t.value_or(0);
    if (!inRange(t, KerchunkSettings::thresholdMin, KerchunkSettings::thresholdMax)) {
        check.thresholdMessage = texts::thresholdRange();
        s.KerchunkThreshold = KerchunkSettings::thresholdFallback;
    }
    const std::optional<qint16> m = text::numberOfText(listenOnly);
    s.ListenOnlyMinutes = m.value_or(0);
    if (!inRange(m, KerchunkSettings::listenOnlyMin, KerchunkSettings::listenOnlyMax)) {
        check.listenOnlyMessage = texts::listenOnlyRange();
        s.ListenOnlyMinutes = KerchunkSettings::listenOnlyFallback;
    }
    const std::optional<qint16> r = text::numberOfText(reset);
    s.DetectionResetMinutes = r.value_or(0);
    if (!inRange(r, KerchunkSettings::resetMin, KerchunkSettings::resetMax)) {
        check.resetRangeMessage = texts::resetRange();
        s.DetectionResetMinutes = KerchunkSettings::resetFallback;
    }
    if (s.ListenOnlyMinutes >= s.DetectionResetMinutes) {
        check.resetOrderMessage = texts::resetAfterListenOnly();
        s.DetectionResetMinutes = static_cast<qint16>(s.ListenOnlyMinutes + 1);
    }
    return check;
}

} // namespace pg::kerchunk
