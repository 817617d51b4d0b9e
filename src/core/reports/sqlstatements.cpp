/*
 * Splits SQL text into statement spans with one forward scan. Lexer::split skips blanks and
 * comments and ends a statement at each ";" it meets between tokens. It moves over whole tokens
 * through tokenEnd, so a ";" inside a string, a quoted name or a dollar quote never splits. A span
 * records where its first token starts and its upper-cased first word. The Engine chooses between
 * PostgreSQL quoting and nesting rules and SQLite's.
 */
#include "core/reports/sqlstatements.h"

namespace stokdepo::reports {

namespace {

bool isAsciiLetter(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Both engines take every character beyond ASCII as a letter of a name.
bool isNameStart(QChar c) { return isAsciiLetter(c) || c == QLatin1Char('_') || c.unicode() >= 0x80; }
// "$" counts here, but nameAt drops it again on SQLite.
bool isNamePart(QChar c) { return isNameStart(c) || isDigit(c) || c == QLatin1Char('$'); }
// A PostgreSQL dollar-quote tag takes no "$" inside.
bool isTagPart(QChar c) { return isNameStart(c) || isDigit(c); }

class Lexer {
public:
    // m_text is a reference, so the text must outlive the Lexer; splitSqlStatements only uses it
    // within one call.
    Lexer(const QString &text, Engine engine) : m_text(text), m_n(int(text.size())), m_postgres(engine == Engine::PostgreSQL) { }

    QList<SqlStatementSpan> split()
    {
        QList<SqlStatementSpan> statements;
        SqlStatementSpan current;
        // Stays false across pieces holding only blanks and comments, so ";;" or "-- x;" yields no
        // span.
        bool hasToken = false;
        int i = 0;
        while (i < m_n) {
            const QChar c = at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
                i = lineCommentEnd(i);
                continue;
            }
            if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                i = blockCommentEnd(i);
                continue;
            }
            if (c == QLatin1Char(';')) {
                if (hasToken) {
                    // The end moves from the last token to the ";" itself, keeping blanks and
                    // comments before it: "SELECT 1 ;" gives begin 0, end 9. A final statement
                    // without ";" ends at its last token.
                    current.end = i;
                    statements << current;
                }
                current = SqlStatementSpan();
                hasToken = false;
                ++i;
                continue;
            }
            const int tokenEnd = this->tokenEnd(i);
            if (!hasToken) {
                hasToken = true;
                current.begin = i;
                // A quoted first token gives only its opening character, e.g. "\"" or "'".
                current.firstWord = isNameStart(c) ? nameAt(i).toUpper() : QString(c);
            }
            current.end = tokenEnd;
            i = tokenEnd;
        }
        if (hasToken)
            statements << current;
        return statements;
    }

private:
    // Past the end it answers a null QChar, which matches no character tested, so lookahead at i +
    // 1 needs no bounds check.
    QChar at(int i) const { return i < m_n ? m_text.at(i) : QChar(); }

    QString nameAt(int i) const
    {
        int j = i;
        // On SQLite "a$b" reads as "a", then "$" and "b" as separate tokens; on PostgreSQL it is
        // one name.
        while (j < m_n && isNamePart(m_text.at(j)) && (m_postgres || m_text.at(j) != QLatin1Char('$')))
            ++j;
        return m_text.mid(i, j - i);
    }

    int lineCommentEnd(int i) const
    {
        // The "\n" is not consumed; split skips it as a blank.
        while (i < m_n && m_text.at(i) != QLatin1Char('\n'))
            ++i;
        return i;
    }

    // PostgreSQL nests block comments; SQLite ends one at the first "*/". Unclosed: to the end.
    int blockCommentEnd(int i) const
    {
        int depth = 1;
        i += 2;
        while (i < m_n) {
            if (m_postgres && at(i) == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                ++depth;
                i += 2;
            } else if (at(i) == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                i += 2;
                if (--depth == 0)
                    return i;
            } else {
                ++i;
            }
        }
        return m_n;
    }

    // A quoted text from its opening character at i; a doubled closing character stays inside.
    int quotedEnd(int i, QChar close, bool doubled, bool backslashes) const
    {
        ++i;
        while (i < m_n) {
            const QChar c = m_text.at(i);
            if (backslashes && c == QLatin1Char('\\')) {
                // A backslash takes the next character with it, so in E'it\'s' the "\'" does not
                // close the text.
                i += 2;
                continue;
            }
            if (c == close) {
                // In 'it''s' the doubled quote stays inside; "[...]" names pass doubled false, so
                // their first "]" always closes.
                if (doubled && at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        // An unclosed quote runs to the end of the text, swallowing every later ";".
        return m_n;
    }

    // The end of the token starting at i (not a blank, comment or ";").
    int tokenEnd(int i) const
    {
        const QChar c = m_text.at(i);
        if (c == QLatin1Char('\''))
            return quotedEnd(i, c, true, false);
        if (c == QLatin1Char('"'))
            return quotedEnd(i, c, true, false);
        if (!m_postgres) {
            if (c == QLatin1Char('`'))
                return quotedEnd(i, c, true, false);
            if (c == QLatin1Char('['))
                return quotedEnd(i, QLatin1Char(']'), false, false);
        }
        if (isNameStart(c)) {
            const QString name = nameAt(i);
            const int end = i + int(name.size());
            // E'...': a PostgreSQL string with backslash escapes.
            if (m_postgres && (name == QLatin1String("E") || name == QLatin1String("e")) && at(end) == QLatin1Char('\''))
                return quotedEnd(end, QLatin1Char('\''), true, true);
            return end;
        }
        if (m_postgres && c == QLatin1Char('$'))
            return dollarEnd(i);
        return i + 1;
    }

    // "$1" is a parameter; "$$" or "$tag$" opens a text that runs to the same tag again.
    int dollarEnd(int i) const
    {
        int j = i + 1;
        // "$12" is one token up to the last digit.
        if (isDigit(at(j))) {
            while (isDigit(at(j)))
                ++j;
            return j;
        }
        if (isNameStart(at(j)))
            while (j < m_n && isTagPart(m_text.at(j)))
                ++j;
        if (at(j) != QLatin1Char('$'))
            return i + 1;
        const QString tag = m_text.mid(i, j - i + 1);
        // The search starts after the opening tag; "$fn$ ... $fn$" ends just past the second
        // "$fn$", and an unclosed tag runs to the end.
        const int close = int(m_text.indexOf(tag, j + 1));
        return close < 0 ? m_n : close + int(tag.size());
    }

    const QString &m_text;
    const int m_n;
    const bool m_postgres;
};

} // namespace

QList<SqlStatementSpan> splitSqlStatements(const QString &text, Engine engine) { return Lexer(text, engine).split(); }

} // namespace stokdepo::reports
