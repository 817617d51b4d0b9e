#pragma once

#include "core/vouchers/numbering.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace stokdepo {

// What sets one kind of voucher apart: its tables, the direction and origin of its lines, the header
// columns its form edits, its required fields and the defaults a new voucher takes over from the
// last one.
struct VoucherKindInfo {
    VoucherKind kind;
    QString headerTable;                               // STOKFIS, CSTOKFIS, ISTEKFIS
    QString lineTable;                                 // STOKHAREKET, ISTEKHAREKET
    QString direction;                                 // DURUM of header and lines: GIRIS, CIKIS; empty for requests
    QString origin;                                    // AYIR of the lines: GFISI, CFISI; empty for requests
    QStringList editedColumns;                         // header columns the form edits
    std::vector<std::pair<QString, QString>> required; // column (or "FISNO" for the number field), message
    QStringList defaultsFromLast;                      // copied from the voucher inserted last
    bool deletionNeedsRight;                           // the request voucher's deletion needs none
    bool lineDeletionNeedsRight;                       // only the request voucher's "Satır Sil Stok" needs it

    static const VoucherKindInfo &of(VoucherKind kind);
};

} // namespace stokdepo
