#pragma once

// A voucher line as the grid holds one after the clerk typed code, quantity and price.

#include "core/vouchers/voucher.h"

namespace stokdepo::testing {

inline VoucherLine voucherLine(const QString &code, double quantity, double price, double rate = 20)
{
    VoucherLine l;
    l.stockCode = code;
    l.unit = QStringLiteral("ADET");
    l.quantity = quantity;
    l.price = price;
    l.vatRate = rate;
    hesapla(l);
    return l;
}

} // namespace stokdepo::testing
