/*
 * Splits an Italian long date at its first two blanks into a short caption and a blank-padded tool
 * tip, with the weekday and the month name capitalised.
 */
#include "core/ClockDisplay.h"

#include <QLocale>

namespace pg::core {

namespace {
QString upperFirst(QString text, qsizetype at)
{
    if (at >= 0 && at < text.size()) {
        text[at] = text.at(at).toUpper();
    }
    return text;
}
} // namespace

DateTexts dateTexts(const QString& longDate)
{
    // A long date without blanks (another system's format) is shown as it is.
    const qsizetype firstSpace = longDate.indexOf(QLatin1Char(' '));
    if (firstSpace < 0) {
        return {longDate, QLatin1Char(' ') + longDate + QLatin1Char(' ')};
    }
    const QString weekday = upperFirst(longDate.left(firstSpace + 1), 0);
    QString rest = longDate.mid(firstSpace + 1);
    const qsizetype restSpace = rest.indexOf(QLatin1Char(' '));
    // With no second blank restSpace is -1, so the first character of rest is raised instead.
    rest = upperFirst(rest, restSpace + 1);
    DateTexts texts;
    texts.toolTip = QLatin1Char(' ') + weekday + rest + QLatin1Char(' ');
    // From "12 dicembre 2026" restSpace is 2, giving "12 " plus "Dic" plus a dot: "12 Dic.".
    texts.caption = restSpace < 0 ? rest : rest.left(restSpace + 1) + rest.mid(restSpace + 1, 3) + QLatin1Char('.');
    return texts;
}

DateTexts dateTexts(const QDate& date)
{
    return dateTexts(QLocale(QLocale::Italian, QLocale::Italy).toString(date, QLocale::LongFormat));
}

} // namespace pg::core
