#include "core/ReplacedValues.h"

#include "core/Journal.h"

#include <algorithm>

namespace pg::core {

namespace {
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
} // namespace

QString replacedValueLine(const QString& fileName, const ReplacedValue& value)
{
    QString line = fileName + QStringLiteral(", riga ") + QString::number(value.line) + QStringLiteral(": ");
    line += value.read ? QStringLiteral("letto ") + quoted(*value.read) : QStringLiteral("mancante");
    line += QStringLiteral(", uso ") + quoted(value.used);
    if (!value.why.isEmpty()) {
        line += QStringLiteral(" (") + value.why + QLatin1Char(')');
    }
    return line;
}

void journalReplacedValues(Journal& journal, const QString& fileName, QList<ReplacedValue> values)
{
    std::stable_sort(values.begin(), values.end(),
                     [](const ReplacedValue& a, const ReplacedValue& b) { return a.line < b.line; });
    for (const ReplacedValue& value : values) {
        journal.record(replacedValueLine(fileName, value));
    }
}

} // namespace pg::core
