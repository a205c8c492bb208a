/*
 * Reads, checks and writes the three numbers of ponte_kc.dat, and checks the three values typed
 * before a save. loadSettingsFile takes the file through a fixed order of cases. A read error
 * leaves the defaults and a notice, and a missing or empty file is recreated with the defaults. A
 * damaged file is replaced with the defaults, and values out of range take their fallbacks and are
 * written back in one write. checkSaveInputs works on typed text instead: it gives one message per
 * failed check and also keeps reset minutes above listen-only minutes, which the load does not
 * enforce.
 */
#include "sections/kerchunk/KerchunkSettings.h"

#include "core/FileNotices.h"
#include "sections/kerchunk/KerchunkTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QFile>

#include <optional>

namespace pg::kerchunk {

namespace {

// A line of the file holds a number of a few digits; anything much longer is damage.
constexpr int maxLineLength = 64;

// An empty optional, from a text that was no number, fails like any value out of range. With
// 3..30, nothing, 2 and 31 fail, while 3 and 30 pass.
bool inRange(std::optional<qint16> value, qint16 low, qint16 high)
{
    return value && *value >= low && *value <= high;
}

// Built from the same constants as the checks, so the range recorded with a replaced value follows
// them.
QString rangeText(qint16 low, qint16 high)
{
    return QStringLiteral("valori ammessi: da %1 a %2").arg(low).arg(high);
}

} // namespace

// One number per line, in the order threshold, listen-only, reset; loadSettingsFile reads the
// lines back in this order.
QStringList KerchunkSettings::lines() const
{
    return {text::numberAsText(KerchunkThreshold), text::numberAsText(ListenOnlyMinutes),
            text::numberAsText(DetectionResetMinutes)};
}

// Each field is checked on its own: a file holding 2, 40, 10 gets 3 and 5 and returns the count 2.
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
    text::removeInterruptedSaves(path);
    const text::ReadResult read = text::readLines(path, 3, maxLineLength);
    // The file is left untouched and the in-class defaults 3, 5, 10 are returned.
    if (!read.error.isEmpty()) {
        load.notice = core::unreadableFileNotice(path, read.error);
        return load;
    }
    // A failed write here only adds a notice; the defaults are used either way.
    if (!read.exists || read.size == 0) {
        QFile::remove(path);
        const QString error = writeSettingsFile(path, load.settings);
        if (!error.isEmpty()) {
            load.notice = core::unwritableFileNotice(path, error);
        }
        return load;
    }
    bool damaged = read.damaged() || read.lines.size() < 3;
    qint16* const fields[3] = {&load.settings.KerchunkThreshold, &load.settings.ListenOnlyMinutes,
                               &load.settings.DetectionResetMinutes};
    // The loop stops at the first line that is no number; any values taken before it are dropped
    // by the reset below.
    for (int i = 0; i < 3 && !damaged; ++i) {
        const std::optional<qint16> value = text::numberOfText(read.lines[i]);
        damaged = !value.has_value();
        *fields[i] = value.value_or(0);
    }
    if (damaged) {
        load.settings = KerchunkSettings{};
        load.notice = core::replaceDamagedFile(path, load.settings.lines());
        return load;
    }
    // Copied before the fallbacks so that each field that changed can be found below.
    const KerchunkSettings asRead = load.settings;
    // The file ends up holding the corrected values; one atomic write gives the same file as
    // rewriting it after each correction.
    if (applyLoadFallbacks(load.settings) > 0) {
        // Listed in the file's order, so index i pairs with read.lines[i] and with line number i +
        // 1.
        const qint16 KerchunkSettings::*const members[3] = {&KerchunkSettings::KerchunkThreshold,
                                                            &KerchunkSettings::ListenOnlyMinutes,
                                                            &KerchunkSettings::DetectionResetMinutes};
        const QString ranges[3] = {
            rangeText(KerchunkSettings::thresholdMin, KerchunkSettings::thresholdMax),
            rangeText(KerchunkSettings::listenOnlyMin, KerchunkSettings::listenOnlyMax),
            rangeText(KerchunkSettings::resetMin, KerchunkSettings::resetMax)};
        for (int i = 0; i < 3; ++i) {
            if (asRead.*members[i] != load.settings.*members[i]) {
                load.replaced.append(
                    {i + 1, read.lines[i], text::numberAsText(load.settings.*members[i]), ranges[i]});
            }
        }
        const QString error = writeSettingsFile(path, load.settings);
        // On failure rewritten stays false, but the corrected values are still the ones returned.
        if (!error.isEmpty()) {
            load.notice = core::unwritableFileNotice(path, error);
            return load;
        }
        load.rewritten = true;
    }
    return load;
}

QStringList SaveCheck::messages() const
{
    QStringList all;
    // Follows the order of the checks in checkSaveInputs; empty messages, from checks that passed,
    // are skipped.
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

    // The number read is kept only when it is in range; otherwise the field takes its fallback and
    // its message is set.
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
    // Runs on the values after any fallback. A reset typed as "abc" becomes 5 and then listen-only
    // + 1, because listen-only is at least 5, so both messages are set. With 20 and 15, reset
    // becomes 21; listen-only is at most 30, so the result never passes resetMax 31.
    if (s.ListenOnlyMinutes >= s.DetectionResetMinutes) {
        check.resetOrderMessage = texts::resetAfterListenOnly();
        s.DetectionResetMinutes = static_cast<qint16>(s.ListenOnlyMinutes + 1);
    }
    return check;
}

} // namespace pg::kerchunk
