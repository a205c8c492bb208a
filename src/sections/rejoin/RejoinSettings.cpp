/*
 * Turns the lines of ponte_rj.dat into settings and settings back into lines. normaliseRejoinFile
 * reads the lines in groups of three, and each later group overwrites the earlier one. It then
 * replaces an empty name or a disallowed period with the defaults and lists what it changed.
 * rejoinFileLines writes the three lines back using the same name trimming.
 */
#include "sections/rejoin/RejoinSettings.h"

#include "core/Scramble.h"
#include "text/TextRules.h"

namespace pg::rejoin {

namespace {
// "*ITALINK*", a conference the simulated node knows.
constexpr char16_t scrambledDefaultConference[] = u"192C43243B2C3D2E19";

// The period of a line, or nullopt when it is not allowed (it then takes the default).
std::optional<qint16> periodOfLine(const QString& line, const QString& stationCallsign)
{
    // The range is tested on the leading number, then the whole line must read as a 16-bit number;
    // either failure gives the default. For example, "0" fails on the range, and "20" fails for
    // any station but the long-period one.
    const double value = text::leadingNumber(line);
    if (value < 1 || !periodAllowed(value, stationCallsign)) {
        return std::nullopt;
    }
    return text::numberOfText(line);
}

QString periodRange(const QString& stationCallsign)
{
    return QStringLiteral("valori ammessi: da 1 a %1").arg(stationCallsign == longPeriodStation ? 60 : 15);
}
} // namespace

QString DefaultConference()
{
    return core::UnscrambleText(QString::fromUtf16(scrambledDefaultConference));
}

bool periodAllowed(double period, const QString& stationCallsign)
{
    const double highest = stationCallsign == longPeriodStation ? 60 : 15;
    return period >= 1 && period <= highest;
}

RejoinSettings normaliseRejoinFile(const QStringList& lines, const RejoinSettings& initial,
                                   const QString& stationCallsign, QList<core::ReplacedValue>* replaced)
{
    RejoinSettings settings = initial;
    // An empty file gives all defaults and leaves `replaced` untouched.
    if (lines.isEmpty()) {
        settings.conference = DefaultConference();
        settings.period = defaultPeriod;
        settings.twiceDailyDisconnect = 0;
        return settings;
    }
    // Only the values that stand at the end are reported: a later group replaces an earlier one.
    qsizetype nameLine = 0;
    std::optional<core::ReplacedValue> periodReplaced;
    std::optional<core::ReplacedValue> flagReplaced;
    bool periodRead = false;
    bool flagRead = false;
    // Four lines: the name comes from the fourth line, while the period, the flag and any report
    // on them stay with the first group.
    for (qsizetype i = 0; i < lines.size(); i += 3) {
        nameLine = i;
        settings.conference = conferenceName(lines.at(i));
        if (i + 1 >= lines.size()) {
            break;
        }
        const QString& periodText = lines.at(i + 1);
        const std::optional<qint16> period = periodOfLine(periodText, stationCallsign);
        settings.period = period.value_or(defaultPeriod);
        periodRead = true;
        periodReplaced.reset();
        if (!period) {
            // Lines are reported from 1: the period at index i+1 is reported as line i+2.
            periodReplaced = core::ReplacedValue{int(i + 2), periodText, text::numberAsText(defaultPeriod),
                                                 periodRange(stationCallsign)};
        }
        if (i + 2 >= lines.size()) {
            break;
        }
        const QString& flagText = lines.at(i + 2);
        // Any text but "1" counts as 0; "yes" becomes 0 and is reported.
        settings.twiceDailyDisconnect = flagText == QStringLiteral("1") ? 1 : 0;
        flagRead = true;
        flagReplaced.reset();
        if (flagText != QStringLiteral("0") && flagText != QStringLiteral("1")) {
            flagReplaced = core::ReplacedValue{int(i + 3), flagText, QStringLiteral("0"),
                                               QStringLiteral("valori ammessi: \"0\" o \"1\"")};
        }
    }
    QList<core::ReplacedValue> found;
    if (settings.conference.isEmpty()) {
        settings.conference = DefaultConference();
        found.append({int(nameLine + 1), lines.at(nameLine), settings.conference,
                      QStringLiteral("nome della Conferenza vuoto")});
    }
    // This also catches a period the file never set. For example, a file of one line with an
    // initial period of 0 ends with 3.
    if (!periodAllowed(settings.period, stationCallsign)) {
        settings.period = defaultPeriod;
    }
    if (periodReplaced) {
        found.append(*periodReplaced);
    } else if (!periodRead) {
        // No old text marks the line as absent from the file.
        found.append({int(nameLine + 2), std::nullopt, text::numberAsText(settings.period), QString()});
    }
    if (flagReplaced) {
        found.append(*flagReplaced);
    } else if (!flagRead) {
        found.append(
            {int(nameLine + 3), std::nullopt, text::numberAsText(settings.twiceDailyDisconnect), QString()});
    }
    if (replaced != nullptr) {
        *replaced = found;
    }
    return settings;
}

QString conferenceName(const QString& typed)
{
    QString name = typed;
    // Only trailing spaces are removed: "  ABC  " becomes "  ABC".
    while (!name.isEmpty() && name.back() == QLatin1Char(' ')) {
        name.chop(1);
    }
    return name;
}

QStringList rejoinFileLines(const RejoinSettings& settings)
{
    // The flag is written as 1 only when it is exactly 1.
    return {conferenceName(settings.conference), text::numberAsText(settings.period),
            text::numberAsText(settings.twiceDailyDisconnect == 1 ? 1 : 0)};
}

} // namespace pg::rejoin
