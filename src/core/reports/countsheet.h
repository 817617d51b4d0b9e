#pragma once

#include "core/reports/dataset.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace stokdepo {
class Connection;
}

// The warehouse handover ("Ambar Devir-Teslim Tutanağı", work table DEVIR) and count ("Ambar Sayım
// Tutanağı", work table SAYIM) sheets: filled from the book balances of one depot on one date, then
// the counted quantities are typed in and the surplus and shortage derived.
//
// Each depot has its own rows in the work table (column DEPO): a refill replaces only the rows of its
// depot, in one transaction that PostgreSQL workstations take turns at (an advisory lock per table
// and depot; SQLite admits one writer anyway). Two workstations filling the sheets of two depots
// keep their own rows; two filling the same depot at once end with one whole list, the later one, and
// a typed row saved against a list that was refilled meanwhile is refused, never written elsewhere.
namespace stokdepo::reports {

enum class CountSheetKind {
    Handover, // DEVIR: MIKTAR book, M1 counted, M2 surplus, M3 shortage
    Count,    // SAYIM: M1 received, MIKTAR remaining, M2 and M3 typed, M4 given to persons, M5 surplus, M6 shortage
};

// One row of a sheet. M1..M6 are m[0]..m[5]; an empty value was never filled or typed.
struct CountSheetRow {
    int id = 0;
    QString depot;
    QString stockCode;
    QString stockName;
    QString unit;
    QString levelCode;       // DKODU2, count sheet only
    double bookQuantity = 0; // MIKTAR
    std::array<std::optional<double>, 6> m{};
    QString remark; // ACIKLAMA
};

// Handover: with the count M1 typed, M2 = the surplus M1 - MIKTAR and M3 = the shortage MIKTAR - M1,
// each a positive quantity or 0 (both 0 when the count agrees with the books); without a count both
// stay empty.
void deriveHandover(CountSheetRow &row);
// Count: with K = MIKTAR, A = M1, B = M2, C = M3 (empty counts as 0): when K + B < A + C the surplus
// M5 = B + (A + C - K) and M6 = 0; when K + B > A + C the shortage M6 = C + (K + B - A) and M5 = 0;
// when they agree both are 0.
void deriveCount(CountSheetRow &row);

class CountSheet {
public:
    CountSheet(Connection &books, CountSheetKind kind) : m_books(books), m_kind(kind) { }

    QString table() const { return tableOf(m_kind); }
    QString datasetName() const { return datasetNameOf(m_kind); }
    QString reportKey() const { return reportKeyOf(m_kind); }
    static QString tableOf(CountSheetKind kind);       // "DEVIR", "SAYIM"
    static QString datasetNameOf(CountSheetKind kind); // "QDEVIR", "QSAYIM"
    static QString reportKeyOf(CountSheetKind kind);   // "DEVIRTESLIM", "AMBARSAYIMTUT"

    // "&Tüm Liste": replaces the depot's rows by one row per stock card that has any movement line,
    // in Turkish order of the name: MIKTAR the quantity the depot holds on `date` (received up to it
    // minus issued up to it), and on the count sheet M1 the quantity received up to it and DKODU2
    // from the card; rounded to three decimals. Typed counts of the depot go. Refuses an empty depot.
    void refill(const QString &depot, const QDate &date);

    // The depot's rows in their order.
    std::vector<CountSheetRow> rows(const QString &depot) const;
    // Derives the surplus and shortage of `row` and stores its typed and derived values. Refuses a
    // row that is no longer in the work table (the depot's list was filled again meanwhile).
    void save(CountSheetRow &row) const;

    Dataset dataset(const QString &depot) const;

    static QString refilledElsewhereMessage();

private:
    Connection &m_books;
    CountSheetKind m_kind;
};

// The depot's stored rows as the sheet prints them ("QDEVIR" / "QSAYIM", every column plus
// TASINIRKODU, the dotted stock code).
Dataset countSheetDataset(const Connection &books, CountSheetKind kind, const QString &depot);
// The rows a refill would write, without storing them (a blank sheet for counting by hand).
Dataset freshCountSheetDataset(const Connection &books, CountSheetKind kind, const QString &depot, const QDate &date);

} // namespace stokdepo::reports
