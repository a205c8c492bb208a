#include "text/TextRules.h"

#include <cmath>
#include <limits>

namespace pg::text {

double leadingNumber(QStringView text)
{
    // Blanks anywhere are skipped, then an optional sign, digits and an optional fraction.
    QString digits;
    bool seenPoint = false;
    bool seenDigit = false;
    bool seenSign = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t') {
            continue;
        }
        if ((c == u'-' || c == u'+') && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            digits.append(c);
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            digits.append(c);
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            digits.append(c);
        } else {
            break;
        }
    }
    if (!seenDigit) {
        return 0.0;
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<qint16> numberOfText(QStringView text)
{
    const double rounded = std::nearbyint(leadingNumber(text)); // default rounding mode: half to even
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max()) {
        return std::nullopt;
    }
    return static_cast<qint16>(rounded);
}

QString numberAsText(qint64 value)
{
    return QString::number(value);
}

QString numberInMessage(qint64 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString hhmm(const QDateTime& when)
{
    return when.time().toString(QStringLiteral("HH:mm"));
}

QString hhmmss(const QDateTime& when)
{
    return when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString displayLineBreaks(const QString& body)
{
    QString out = body;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace pg::text
