/*
 * Computes line amounts and VAT through money.h, and the voucher totals over marked lines.
 * VoucherStore::save recomputes every entry and exit line through the VoucherLine overload before
 * it sums the saved lines here.
 */
#include "core/vouchers/voucher.h"

#include "core/common/money.h"

namespace stokdepo {

LineAmounts hesapla(double vatRate, double quantity, double price)
{
    const double amount = lineAmount(quantity, price);
    return {vatOf(amount, vatRate), amount};
}

void hesapla(VoucherLine &line)
{
    // The per-line overload writes both results back into the line, so a line's stored VAT always
    // matches its own rate, quantity and price.
    const LineAmounts a = hesapla(line.vatRate, line.quantity, line.price);
    line.vatAmount = a.vatAmount;
    line.amount = a.amount;
}

VoucherTotals ToplamHesapla(const std::vector<VoucherLine> &lines)
{
    VoucherTotals t;
    for (const VoucherLine &line : lines) {
        if (!line.marked)
            continue;
        t.tutar += roundToKurus(line.amount);
        t.tutarKdv += roundToKurus(line.vatAmount);
    }
    // Sums of kuruş amounts; rounding again only clears the binary remainders of the additions.
    t.tutar = roundToKurus(t.tutar);
    t.tutarKdv = roundToKurus(t.tutarKdv);
    // The grand total adds the two already-rounded totals, so the printed tutar plus tutarKdv
    // equals gtoplam to the kuruş.
    t.gtoplam = roundToKurus(t.tutar + t.tutarKdv);
    return t;
}

} // namespace stokdepo
