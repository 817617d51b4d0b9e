/*
 * Evaluates an arithmetic expression typed as text to a double by recursive descent.
 * evaluateArithmetic turns blank text away and hands the rest to a Calculator, whose readers all
 * move one shared position forward: sum calls product, product calls factor, and factor reads
 * signs, parentheses and numbers, so * and / bind tighter than + and -. A failure at any level
 * comes back as an empty optional and empties every level above it.
 */
#include "core/common/arithmetic.h"

#include "core/common/turkishtext.h"

#include <cmath>

namespace stokdepo {

namespace {

// A small recursive-descent reader: sum := product (('+'|'-') product)*;
// product := factor (('*'|'/') factor)*; factor := ('+'|'-') factor | '(' sum ')' | number.
class Calculator {
public:
    explicit Calculator(const QString &text) : m_text(text) { }

    // The whole text must be read: "2 3" stops after 2 with "3" left over and gives nothing, as
    // does a result that overflowed to infinity.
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
    // Moves past `c` only when it is the next character after any spaces; otherwise the position
    // rests after those spaces.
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
        // Read left to right, so "8-3-2" is (8-3)-2 = 3. A failed right operand empties the value
        // and ends the loop.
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
                // A zero divisor fails the whole expression instead of giving infinity.
                value = right && *right != 0 ? std::optional<double>(*value / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }
    std::optional<double> factor()
    {
        // Signs recurse and bind tighter than * and /: "--2" is 2 and "-2*3" is (-2)*3.
        if (take(QLatin1Char('-'))) {
            const auto value = factor();
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (take(QLatin1Char('+')))
            return factor();
        if (take(QLatin1Char('('))) {
            const auto value = sum();
            // Without its closing parenthesis the factor fails, so "(1+2" gives nothing.
            return value && take(QLatin1Char(')')) ? value : std::nullopt;
        }
        skipSpaces();
        const int start = m_pos;
        // The run of digits, '.' and ',' goes whole to parseTurkishNumber, which decides how the
        // separators read.
        while (m_pos < m_text.size() &&
               (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.') || m_text.at(m_pos) == QLatin1Char(',')))
            ++m_pos;
        // No digit where a number must stand, as in "2+*3" or "x", fails.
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
