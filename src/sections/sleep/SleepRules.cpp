/*
 * Text rules of the Sleep section, with no state of their own: the hh:mm check, the countdown line
 * to the switch-off across midnight, the conversion of the settings to and from the seven lines of
 * the file, and a time as minutes after midnight. fromLines and minuteOfDay both accept a time
 * only when timeCheckStatus returns 0.
 */
#include "sections/sleep/SleepRules.h"

#include "sections/sleep/SleepTexts.h"

namespace pg::sections::sleep {

namespace {

// The number formed by the leading digits of a text (0 when there are none).
int leadingDigits(const QString& text)
{
    // Callers here pass at most two characters, so the value stays between 0 and 99; "7:" gives 7
    // and ":5" gives 0.
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            break;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString box(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

// Only a real time of day: "25:00" would never come, and a switch-off or reactivation time that
// never comes leaves the node off for good.
bool timeLineUsable(const QString& line)
{
    return timeCheckStatus(line) == 0;
}

} // namespace

int timeCheckStatus(const QString& time)
{
    int status = 0;
    for (QChar c : time) {
        if (!QStringLiteral("0123456789:").contains(c)) {
            status = 1;
        }
    }
    // The length is tested first, so at(2) is only read from a five-character text. Examples:
    // "7:30" is 1 by its length, "24:00" is 2, and "9a:70" is first 1 for the letter, then 2 for
    // minute 70.
    if (time.size() != 5 || time.at(2) != QLatin1Char(':')) {
        status = 1;
    }
    if (leadingDigits(time.left(2)) > 23) {
        status = 2;
    }
    if (leadingDigits(time.right(2)) > 59) {
        status = 2;
    }
    return status;
}

QString countdownText(const QString& currentHourMinute, const QString& switchOffTime)
{
    const int hN = leadingDigits(currentHourMinute.left(2));
    const int mN = leadingDigits(currentHourMinute.mid(3, 2));
    const int hT = leadingDigits(switchOffTime.left(2));
    const int mT = leadingDigits(switchOffTime.mid(3, 2));
    int h = 0;
    int m = 0;
    // The same hour with the target minute already past means a full day away. Example: at 23:50
    // for 00:10, h is 24 - 23 + 0 = 1, then m is 60 - 50 + 10 = 20 and h drops to 0, giving
    // "mancano 20 minuti".
    if (hT > hN) {
        h = hT - hN;
    } else if (hT < hN) {
        h = 24 - hN + hT;
    } else if (mT < mN) {
        h = 24;
    }
    if (mT > mN) {
        m = mT - mN;
    } else if (mT < mN) {
        m = 60 - mN + mT;
        h -= 1;
    }
    // When both times are equal, h and m stay 0 and the line is only the opening text.
    QString text = texts::countdownStart();
    if (h == 0 && m == 1) {
        text += QStringLiteral(" manca %1 minuto").arg(m);
    } else if (h == 0 && m > 1) {
        text += QStringLiteral(" mancano %1 minuti").arg(m);
    } else if (h > 0 && m == 0) {
        text += QStringLiteral(" mancano %1 ore").arg(h);
    } else if (h > 0 && m > 0) {
        text += QStringLiteral(" mancano %1 ore e %2 minuti").arg(h).arg(m);
    }
    return text;
}

QStringList SleepSettings::lines() const
{
    // One value per line, in file order: switch-off, PC shutdown, chat, then the voice, close-host
    // and Rejoin boxes, then reactivation; an absent box is written as "0".
    return {switchOffTime,
            box(pcShutdown),
            chatText,
            box(voiceMessage.value_or(false)),
            box(closeHost.value_or(false)),
            box(rejoinOff.value_or(false)),
            reactivationTime};
}

std::optional<SleepSettings> SleepSettings::fromLines(const QStringList& lines,
                                                      QList<core::ReplacedValue>* replaced)
{
    if (lines.size() < 3) {
        return std::nullopt;
    }
    QList<core::ReplacedValue> found;
    const QString invalidTime = QStringLiteral("orario non valido");
    const auto time = [&](int line, const QString& fallback) {
        if (lines.size() < line) {
            found.append({line, std::nullopt, fallback, QString()});
            return fallback;
        }
        const QString& text = lines[line - 1];
        if (timeLineUsable(text)) {
            return text;
        }
        found.append({line, text, fallback, invalidTime});
        return fallback;
    };
    // Only "1" reads as true, so any other text is false and is recorded with "0" as the value
    // used.
    const auto checked = [&](int line) {
        const QString& text = lines[line - 1];
        if (text != QStringLiteral("0") && text != QStringLiteral("1")) {
            found.append({line, text, QStringLiteral("0"), QStringLiteral("valori ammessi: \"0\" o \"1\"")});
        }
        return text == QStringLiteral("1");
    };
    SleepSettings s;
    s.switchOffTime = time(1, QStringLiteral("00:01"));
    s.pcShutdown = checked(2);
    s.chatText = lines[2];
    s.voiceMessage = lines.size() > 3 ? std::optional<bool>(checked(4)) : std::nullopt;
    s.closeHost = lines.size() > 4 ? std::optional<bool>(checked(5)) : std::nullopt;
    s.rejoinOff = lines.size() > 5 ? std::optional<bool>(checked(6)) : std::nullopt;
    s.reactivationTime = time(7, QStringLiteral("08:00"));
    if (replaced != nullptr) {
        *replaced = found;
    }
    return s;
}

std::optional<int> minuteOfDay(const QString& time)
{
    if (timeCheckStatus(time) != 0) {
        return std::nullopt;
    }
    // After status 0 both halves are digits: "07:45" gives 7 * 60 + 45 = 465.
    return time.left(2).toInt() * 60 + time.right(2).toInt();
}

} // namespace pg::sections::sleep
