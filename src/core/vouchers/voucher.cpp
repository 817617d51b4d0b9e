#include "core/vouchers/voucher.h"

namespace stokdepo {

LineAmounts hesapla(double vatRate, double quantity, double price)
{
    const double amount = price * quantity;
    return {amount * vatRate / 100.0, amount};
}

void hesapla(VoucherLine &line)
{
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
        t.tutar += line.amount;
        t.tutarKdv += line.vatAmount;
    }
    t.gtoplam = t.tutar + t.tutarKdv;
    return t;
}

} // namespace stokdepo
