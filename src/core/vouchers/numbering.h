#pragma once

#include "core/common/codes.h"

#include <QString>

namespace stokdepo {

class Connection;

// The three kinds of voucher, each with its own numbers.
enum class VoucherKind { Entry, Exit, Request };

// The first number ever proposed.
inline QString firstVoucherNumber() { return QStringLiteral("0000001"); }

// Numbering of one voucher kind on a company database.
class VoucherNumbering {
public:
    VoucherNumbering(const Connection &books, VoucherKind kind);

    // The header table of the kind ("STOKFIS", "CSTOKFIS", "ISTEKFIS").
    QString headerTable() const;
    // The last-voucher statement: the header inserted last (highest ID) comes first.
    QString lastVoucherSql() const;
    // The number a new voucher proposes: the next after the last saved voucher's, or "0000001".
    QString proposeNumber() const;

    // Leaving the number field: is the number used by another voucher of this table (whatever its
    // direction)? `ownId` is the voucher being corrected (0 for a new one); its own number is fine.
    bool isTakenOnLeave(const QString &number, int ownId = 0) const;
    // Before saving: the same, counting only vouchers of this kind's direction.
    bool isTakenBeforeSave(const QString &number, int ownId = 0) const;

    static QString takenOnLeaveMessage();
    static QString takenBeforeSaveMessage();

private:
    int countOthers(const QString &number, int ownId, bool directionOnly) const;

    const Connection &m_books;
    VoucherKind m_kind;
};

} // namespace stokdepo
