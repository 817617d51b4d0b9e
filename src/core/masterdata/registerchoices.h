#pragma once

#include "core/masterdata/registers.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace stokdepo {

class Connection;

// One row of a register as a voucher's lookup offers it: the code stored in the voucher and the
// name the user sees.
struct RegisterChoice {
    QVariant code;
    QString name;
};

// The rows of a register for a lookup, in Turkish alphabetical order of the shown name (suppliers
// by UNVANI, persons by ADI); depots by code.
std::vector<RegisterChoice> registerChoices(const Connection &books, RegisterKind kind);

// The title (ISIM.UNVAN) of the person `code`; empty for no person or an unknown code.
QString personTitle(const Connection &books, const QVariant &code);

} // namespace stokdepo
