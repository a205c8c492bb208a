#pragma once

#include <QDate>
#include <QString>

namespace pg::core {

// The date as the clock panel shows it: "12 Dic." with " Sabato 12 Dicembre 2026 " as its tool tip,
// built from the Italian long date (weekday, day, month name, year).
struct DateTexts
{
    QString caption;
    QString toolTip;
};

DateTexts dateTexts(const QString& longDate);
DateTexts dateTexts(const QDate& date);

} // namespace pg::core
