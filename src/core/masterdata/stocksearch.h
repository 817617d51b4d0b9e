#pragma once

#include <QString>

#include <vector>

namespace stokdepo {

class Connection;

// Finding stock cards for a voucher line. The name search knows the Turkish letters (i/İ, ı/I) and
// ignores case; the name, code and barcode searches match from the start of the field, and a "%" in
// the text stands for any run of characters (so "%kalem" finds the names with "kalem" anywhere).
// The barcode search matches barcodes that begin with the text — a scanned barcode is found whole,
// and a typed one narrows the list as it grows. Every text is bound, never spliced; "_" is taken
// literally.
enum class StockSearchField { All, Name, Code, Barcode };

struct StockSearchRow {
    QString code;
    QString name;
    double vatRate = 0;
    QString unit;
    QString barcode;
};

class StockSearch {
public:
    explicit StockSearch(const Connection &books) : m_books(books) { }

    // A search answers at most this many cards: enough to choose from while the text is short, and
    // a keystroke stays quick on tens of thousands of cards. "All" has no limit.
    static constexpr int kMatchLimit = 300;

    // The cards that match, in the field's order: names in Turkish alphabetical order, codes and
    // barcodes as text (at most kMatchLimit); All (or an empty text) gives every card by account code
    // and stock code.
    std::vector<StockSearchRow> find(StockSearchField field, const QString &text) const;

    // The statement and the bound pattern `find` uses (the bench prepares it once).
    static QString sql(const Connection &books, StockSearchField field);
    static QString pattern(const QString &text);

private:
    const Connection &m_books;
};

} // namespace stokdepo
