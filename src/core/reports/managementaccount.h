#pragma once

#include "core/reports/dataset.h"
#include "core/reports/periodtotals.h"

namespace stokdepo {
class Connection;
}

// The spending unit's management account table ("Harcama Birimi Taşınır Yönetim Hesabı Cetveli"):
// per account and level code, what was carried over from the previous year, received and issued
// during the period, and carried to the next, in quantity and value.
//
// Opening: the opening transfer lines (ISLEM "DEVIR GIRIS") dated up to the period's end, plus, when
// the period starts later, what was received minus issued before its start. Receipts: every other
// receipt line of the period. Issues: the issue lines of the period that leave the books; a transfer
// to another depot of the same books is neither a receipt nor an issue. Closing = opening +
// receipts - issues, for quantity and value (issues at their costed amounts).
namespace stokdepo::reports {

// "QSAYIM": one row per account and first-level code (STK1, the first five characters of the stock
// code) with DKODU1, DUZEYADI (the first level's name), STK2, HESAPKODU and the sums below; each row
// carries, nested, "QALT": one row per seven-character code prefix STK with STK1, DUZEYADI2 (the
// second level's name), STOKX (the prefix dotted by level, "150.01.01"), DGADETTOP/DTUTARTOP
// (opening), GADETTOP/GTUTARTOP (receipts), CADETTOP/CTUTARTOP (issues), KADETTOP/KTUTARTOP
// (closing). Ordered by STK1, then STK. A code shorter than seven characters is its own row.
Dataset managementAccountGroups(const Connection &books, const Period &period);

// "QHESAPTOP": the same sums per account code (HESAPKODU, the first three characters), and one last
// row with an empty HESAPKODU and the grand totals.
Dataset managementAccountTotals(const Dataset &groups);

} // namespace stokdepo::reports
