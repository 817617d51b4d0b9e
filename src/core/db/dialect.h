#pragma once

#include "core/settings/settings.h"

#include <QString>

namespace stokdepo {

// The few places where SQLite and PostgreSQL differ. Every other statement is written once, portably.
class Dialect {
public:
    explicit Dialect(Engine engine) : m_engine(engine) { }

    Engine engine() const { return m_engine; }
    bool isSqlite() const { return m_engine == Engine::SQLite; }
    bool isPostgres() const { return m_engine == Engine::PostgreSQL; }

    // DDL types.
    QString identityColumn() const; // "INTEGER ... PRIMARY KEY" that the server fills
    QString floatType() const;
    QString dateType() const { return QStringLiteral("DATE"); }

    // "... LIMIT n": the statement with at most n rows.
    QString limit(const QString &statement, int rows) const;

    // A case-insensitive, Turkish-aware "contains/starts with" test of a text column against a
    // bound LIKE pattern, e.g. likeInsensitive("STOKADI", ":ara").
    QString likeInsensitive(const QString &column, const QString &patternPlaceholder) const;
    // Turkish upper case of a text expression.
    QString upper(const QString &expression) const;
    // A float expression rounded to `places` decimals, still a float (PostgreSQL rounds only
    // NUMERIC, which the driver would hand back as text).
    QString round(const QString &expression, int places) const;
    // ORDER BY term for Turkish alphabetical order of a text column.
    QString orderText(const QString &column) const;

private:
    Engine m_engine;
};

// The name SQLite connections give their Turkish collation and case-folding functions.
inline constexpr const char *kTurkishCollation = "TURKCE";
inline constexpr const char *kTurkishUpper = "TR_UPPER";
inline constexpr const char *kTurkishLower = "TR_LOWER";

} // namespace stokdepo
