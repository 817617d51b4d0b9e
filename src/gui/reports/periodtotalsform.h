#pragma once

#include "gui/reports/reportform.h"

namespace stokdepo {

// The four totals forms over a period, on the report form base: "Stok Raporu Cari Toplamlı"
// (receipts and issues per stock, supplier, depots and day; the grid starts filtered to "GIRIS" in
// its İşlem column, a condition the user may change), "Stok Raporu  Toplamlı ( Cikis-Cikis=Kalan )"
// (in, out and remaining per depot and stock), "Stok Raporu ( Cikis ) Toplamlı" (issues per stock and
// issuing depot) and "Stok Raporu ( Giriş / C.Kodu ) Toplamlı" (receipts per stock, supplier and
// receiving depot). "&Filtrele" lists the period for the depot tab ("Hepsi": every depot); the grid
// filters, sums, exports and prints what it shows, with the totals line "QSTOKTOPTOPLAM".
enum class PeriodTotalsKind { MovementTotals, InOutRemaining, IssueTotals, ReceiptTotals };

ReportFormSetup periodTotalsSetup(PeriodTotalsKind kind);

} // namespace stokdepo
