#include "core/common/turkishinput.h"

#include <QRegularExpression>

#include <cmath>

namespace stokdepo {

std::optional<double> parseTurkishNumber(const QString &text)
{
    const QString t = text.trimmed();
    // The integer part is either dot-grouped threes or bare digits. "1.234" matches as 1234, but
    // "1.23" does not, so it falls to the point pattern and reads 1.23.
    static const QRegularExpression turkish(QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d+))?$"));
    static const QRegularExpression point(QStringLiteral("^([+-]?)(\\d+)\\.(\\d+)$"));
    QRegularExpressionMatch m = turkish.match(t);
    if (!m.hasMatch())
        m = point.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // Group dots are dropped and the comma becomes a point, so "-1.234,5" becomes "-1234.5". In
    // the point pattern capture 3 also holds the decimals, so "12.5" stays "12.5".
    QString plain = m.captured(1) + QString(m.captured(2)).remove(QLatin1Char('.'));
    if (!m.captured(3).isEmpty())
        plain += QLatin1Char('.') + m.captured(3);
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QDate parseTurkishDate(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    // QDate built from out-of-range parts is invalid, so "31.02.2026" comes back invalid instead
    // of rolling over into March.
    if (const QRegularExpressionMatch m = dotted.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const QRegularExpressionMatch m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

namespace {

// A small recursive-descent reader: sum := product (('+'|'-') product)*;
// product := factor (('*'|'/') factor)*; factor := ('+'|'-') factor | '(' sum ')' | number.
class Calculator {
public:
    explicit Calculator(const QString &text) : m_text(text) {}

    // The whole text must be used: in "2+3)" the sum reads 5, but the ")" left over makes the
    // result nothing.
    std::optional<double> run()
    {
        std::optional<double> value = sum();
        skipSpaces();
        if (!value || m_pos != m_text.size() || !std::isfinite(*value))
            return std::nullopt;
        return value;
    }

private:
    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool take(QChar c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    std::optional<double> sum()
    {
        std::optional<double> value = product();
        // Operators of one level apply left to right, so "10-2-3" is (10-2)-3 = 5. A failed
        // operand turns the value into nothing, which ends the loop.
        while (value) {
            if (take(QLatin1Char('+'))) {
                const auto right = product();
                value = right ? std::optional<double>(*value + *right) : std::nullopt;
            } else if (take(QLatin1Char('-'))) {
                const auto right = product();
                value = right ? std::optional<double>(*value - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }
    std::optional<double> product()
    {
        std::optional<double> value = factor();
        while (value) {
            if (take(QLatin1Char('*'))) {
                const auto right = factor();
                value = right ? std::optional<double>(*value * *right) : std::nullopt;
            } else if (take(QLatin1Char('/'))) {
                const auto right = factor();
                // A zero divisor makes the whole expression nothing instead of infinity.
                value = right && *right != 0 ? std::optional<double>(*value / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }
    std::optional<double> factor()
    {
        // Unary signs bind tighter than * and / and can nest, so "--2" is 2.
        if (take(QLatin1Char('-'))) {
            const auto value = factor();
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (take(QLatin1Char('+')))
            return factor();
        if (take(QLatin1Char('('))) {
            const auto value = sum();
            return value && take(QLatin1Char(')')) ? value : std::nullopt;
        }
        skipSpaces();
        const int start = m_pos;
        // A number is the longest run of digits, dots and commas, and parseTurkishNumber reads it
        // whole. "1.2.3" is therefore one token, which fails.
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.') || m_text.at(m_pos) == QLatin1Char(',')))
            ++m_pos;
        if (start == m_pos)
            return std::nullopt;
        return parseTurkishNumber(m_text.mid(start, m_pos - start));
    }

    QString m_text;
    int m_pos = 0;
};

} // namespace

std::optional<double> evaluateArithmetic(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return Calculator(text).run();
}

} // namespace stokdepo
