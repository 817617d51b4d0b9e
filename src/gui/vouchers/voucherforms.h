#pragma once

#include "core/vouchers/numbering.h"

#include <QString>

class QWidget;

namespace stokdepo {

class Connection;
struct tkullanici;

// The one way the voucher lists open a voucher form, modally above `parent`: with an empty `number`
// a new voucher (only with the right to create: otherwise nothing happens and nothing is said),
// otherwise the stored voucher `number`, shown. A voucher another workstation has deleted meanwhile
// is told (storedVoucherGoneMessage) and no form opens.
void openVoucherForm(QWidget *parent, Connection &books, const tkullanici &user, VoucherKind kind, const QString &number);

QString storedVoucherGoneMessage(const QString &number);

} // namespace stokdepo
