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

namespace {

// The digits written out by hand: a clock ticking every second formats its time this way, and
// QTime::toString parses its format and goes through the calendar and the locale every time.
QString timeText(const QTime& time, bool seconds)
{
    if (!time.isValid()) {
        return {};
    }
    const int parts[] = {time.hour(), time.minute(), time.second()};
    const int count = seconds ? 3 : 2;
    QString text(count * 3 - 1, QLatin1Char(':'));
    for (int i = 0; i < count; ++i) {
        text[i * 3] = QLatin1Char(char('0' + parts[i] / 10));
        text[i * 3 + 1] = QLatin1Char(char('0' + parts[i] % 10));
    }
    return text;
}

} // namespace

QString hhmm(const QDateTime& when)
{
    return timeText(when.time(), false);
}

QString hhmmss(const QDateTime& when)
{
    return timeText(when.time(), true);
}

QString displayLineBreaks(const QString& body)
{
    QString out = body;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

namespace {

// The code points that Windows-1252 puts at bytes 0x80 to 0x9F; the five bytes it leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) hold nothing.
constexpr char32_t windows1252High[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                        0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};

bool inWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return true;
    }
    for (char32_t high : windows1252High) {
        if (c == high) {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList charactersNotInWindows1252(QStringView text)
{
    QStringList refused;
    for (const char32_t c : text.toUcs4()) {
        if (!inWindows1252(c)) {
            const QString character = QString::fromUcs4(&c, 1);
            if (!refused.contains(character)) {
                refused.append(character);
            }
        }
    }
    return refused;
}

QString namedCharacters(const QStringList& characters)
{
    QStringList named;
    for (const QString& character : characters) {
        const char32_t c = character.toUcs4().value(0);
        const QChar::Category category = QChar::category(c);
        const bool shows = QChar::isPrint(c) && category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing &&
                           category != QChar::Separator_Space;
        named.append(shows ? QString(QLatin1Char('"') + character + QLatin1Char('"'))
                           : QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper());
    }
    return named.join(QLatin1Char(' '));
}

} // namespace pg::text
