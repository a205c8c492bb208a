#include "sections/rejoin/RejoinSettings.h"

#include "core/Scramble.h"
#include "text/TextRules.h"

namespace pg::rejoin {

namespace {
// "*ITALINK*", a conference the simulated node knows.
constexpr char16_t scrambledDefaultConference[] = u"192C43243B2C3D2E19";

qint16 periodOfLine(const QString& line, const QString& stationCallsign)
{
    const double value = text::leadingNumber(line);
    if (value < 1 || !periodAllowed(value, stationCallsign)) {
        return defaultPeriod;
    }
    return text::numberOfText(line).value_or(defaultPeriod);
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
                                   const QString& stationCallsign)
{
    RejoinSettings settings = initial;
    if (lines.isEmpty()) {
        settings.conference = DefaultConference();
        settings.period = defaultPeriod;
        settings.twiceDailyDisconnect = 0;
        return settings;
    }
    for (qsizetype i = 0; i < lines.size(); i += 3) {
        settings.conference = conferenceName(lines.at(i));
        if (i + 1 >= lines.size()) {
            break;
        }
        settings.period = periodOfLine(lines.at(i + 1), stationCallsign);
        if (i + 2 >= lines.size()) {
            break;
        }
        settings.twiceDailyDisconnect = lines.at(i + 2) == QStringLiteral("1") ? 1 : 0;
    }
    if (settings.conference.isEmpty()) {
        settings.conference = DefaultConference();
    }
    if (!periodAllowed(settings.period, stationCallsign)) {
        settings.period = defaultPeriod;
    }
    return settings;
}

QString conferenceName(const QString& typed)
{
    QString name = typed;
    while (!name.isEmpty() && name.back() == QLatin1Char(' ')) {
        name.chop(1);
    }
    return name;
}

QStringList rejoinFileLines(const RejoinSettings& settings)
{
    return {conferenceName(settings.conference), text::numberAsText(settings.period),
            text::numberAsText(settings.twiceDailyDisconnect == 1 ? 1 : 0)};
}

} // namespace pg::rejoin
