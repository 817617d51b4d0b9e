#pragma once

#include <QString>

namespace stokdepo {

class Connection;

// What depots hold of a stock code: the quantities received into them minus those issued from them,
// over every movement line. The stock picker shows it and the bench measures it.
class StockBalance {
public:
    explicit StockBalance(const Connection &books) : m_books(books) { }

    // The balance as one SQL expression; bind :depo (a LIKE pattern: "%" takes every depot) and
    // :stok. Put "SELECT " in front to read it alone, or use it inside a larger statement.
    static QString expressionSql();

    // The balance of `stockCode` in the depots matching `depotPattern`.
    double of(const QString &depotPattern, const QString &stockCode) const;

private:
    const Connection &m_books;
};

} // namespace stokdepo
