#pragma once

#include "core/settings/settings.h"

#include <QString>
#include <QStringList>

namespace stokdepo::reports {

// One statement of a SQL text as an engine reads it: where it starts and ends in the text, and
// its first word (upper case; "(" when it opens with a parenthesis).
struct SqlStatementSpan {
    int begin = 0;
    int end = 0;
    QString firstWord;
};

// Splits a SQL text at the semicolons the engine would treat as statement ends, following that
// engine's own quoting: PostgreSQL '' and E'' strings, "" names, $tag$ quotes (a tag of letters,
// any non-ASCII letter included, digits and "_"; a "$" inside a name is part of the name), nested
// /* */ comments; SQLite '' strings, "" ``, [] names and non-nesting comments. Pieces holding only
// blanks and comments are left out.
QList<SqlStatementSpan> splitSqlStatements(const QString &text, Engine engine);

} // namespace stokdepo::reports
