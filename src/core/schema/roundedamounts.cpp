/*
 * Recomputes the amount and VAT of every receipt line (DURUM 'GIRIS') with lineAmount and vatOf,
 * and the totals and amount in words of every voucher header from its GFISI lines, then writes
 * back only the rows whose stored values differ. All reading finishes before either BulkWriter
 * runs, lines first and headers after.
 */
#include "core/schema/roundedamounts.h"

#include "core/common/money.h"
#include "core/common/numberwords.h"
#include "core/db/bulkwriter.h"
#include "core/db/connection.h"
#include "core/db/rowcursor.h"
#include "core/schema/schema.h"

#include <QHash>

#include <vector>

#include <cmath>

namespace stokdepo {

namespace {

// A tolerance of 1e-9 keeps floating-point noise, such as 0.1 + 0.2 against 0.3, from counting as
// a change.
bool differs(double a, double b) { return std::fabs(a - b) > 1e-9; }

} // namespace

void roundReceiptAmountsToKurus(Connection &books)
{
    using T = BulkWriter::Type;
    struct Sums {
        double amount = 0;
        double vat = 0;
    };
    // Everything is read before anything is written: no cursor stays open over a table being changed.
    QHash<QString, Sums> voucherSums;
    std::vector<QVariantList> changedLines;
    {
        RowCursor rows(books,
                       QStringLiteral("SELECT ID, ADET, FIYAT, KDVORAN, TUTAR, KDVTUTAR, FISNO, AYIR FROM STOKHAREKET "
                                      "WHERE DURUM = 'GIRIS'"));
        while (rows.next()) {
            const double amount = lineAmount(rows.real(1), rows.real(2));
            const double vat = vatOf(amount, rows.real(3));
            // A missing TUTAR or KDVTUTAR forces a rewrite; the row lists ID, amount and VAT in
            // the order of the lines writer's columns.
            if (rows.isNull(4) || rows.isNull(5) || differs(amount, rows.real(4)) || differs(vat, rows.real(5)))
                changedLines.push_back({rows.integer(0), amount, vat});
            // Only GFISI lines feed the header sums, keyed by FISNO, and they are summed
            // unrounded.
            if (rows.utf8(7) == "GFISI") {
                Sums &sums = voucherSums[rows.text(6)];
                sums.amount += amount;
                sums.vat += vat;
            }
        }
    }
    std::vector<QVariantList> changedHeaders;
    {
        RowCursor rows(books, QStringLiteral("SELECT ID, FISNO, TUTAR, TUTARKDV, GTOPLAM, YAZI FROM STOKFIS"));
        while (rows.next()) {
            // A header with no GFISI lines gets zero sums, so any nonzero stored total is
            // rewritten to zero.
            const Sums sums = voucherSums.value(rows.text(1));
            const double amount = roundToKurus(sums.amount);
            const double vat = roundToKurus(sums.vat);
            const double total = roundToKurus(amount + vat);
            // The wording is cut to fit STOKFIS.YAZI before comparing, so stored text already cut
            // the same way is left alone.
            const QString words = fitToColumn(QStringLiteral("STOKFIS"), QStringLiteral("YAZI"), AmountInWords(total));
            if (differs(amount, rows.real(2)) || differs(vat, rows.real(3)) || differs(total, rows.real(4)) || words != rows.text(5))
                changedHeaders.push_back({rows.integer(0), amount, vat, total, words});
        }
    }

    BulkWriter lines(books, BulkWriter::Operation::Update, QStringLiteral("STOKHAREKET"),
                     {QStringLiteral("ID"), QStringLiteral("TUTAR"), QStringLiteral("KDVTUTAR")}, {T::Int, T::Float, T::Float});
    for (const QVariantList &row : changedLines)
        lines.add(row);
    lines.flush();
    BulkWriter headers(
        books, BulkWriter::Operation::Update, QStringLiteral("STOKFIS"),
        {QStringLiteral("ID"), QStringLiteral("TUTAR"), QStringLiteral("TUTARKDV"), QStringLiteral("GTOPLAM"), QStringLiteral("YAZI")},
        {T::Int, T::Float, T::Float, T::Float, T::Text});
    for (const QVariantList &row : changedHeaders)
        headers.add(row);
    headers.flush();
}

} // namespace stokdepo
