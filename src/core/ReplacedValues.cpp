/*
 * Formats and journals the values a settings loader had to replace. replacedValueLine builds one
 * readable line per value. journalReplacedValues records them sorted by file line, leaving the
 * caller's list untouched.
 */
#include "core/ReplacedValues.h"

#include "core/Journal.h"

#include <algorithm>
#include <vector>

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
    // An empty optional means the file ended early, so "mancante" is written in place of a quoted
    // value.
    line += value.read ? QStringLiteral("letto ") + quoted(*value.read) : QStringLiteral("mancante");
    line += QStringLiteral(", uso ") + quoted(value.used);
    // The reason in brackets is added only when there is one.
    if (!value.why.isEmpty()) {
        line += QStringLiteral(" (") + value.why + QLatin1Char(')');
    }
    return line;
}

void journalReplacedValues(Journal& journal, const QString& fileName, const QList<ReplacedValue>& values)
{
    // The values stay where they are; sorting them in place makes the Windows compiler see an
    // uninitialised optional in the swap.
    std::vector<const ReplacedValue*> inLineOrder;
    inLineOrder.reserve(std::size_t(values.size()));
    for (const ReplacedValue& value : values) {
        inLineOrder.push_back(&value);
    }
    // Stable, so two values on the same line keep the order in which the loader reported them.
    std::stable_sort(inLineOrder.begin(), inLineOrder.end(),
                     [](const ReplacedValue* a, const ReplacedValue* b) { return a->line < b->line; });
    for (const ReplacedValue* value : inLineOrder) {
        journal.record(replacedValueLine(fileName, *value));
    }
}

} // namespace pg::core
