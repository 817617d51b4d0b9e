#pragma once

namespace stokdepo {

class Connection;

// Brings the stored amounts of receipts to the kuruş: every receipt line (entry vouchers, opening
// entries) gets TUTAR = quantity x price and KDVTUTAR = TUTAR x rate, each rounded (money.h), and
// every entry voucher header the sums of its lines, its grand total and the total in words. Only
// rows whose values change are written. Exit lines get theirs from the next re-cost. Runs in the
// caller's transaction.
void roundReceiptAmountsToKurus(Connection &books);

} // namespace stokdepo
