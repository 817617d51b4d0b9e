#pragma once

#include "core/common/refusal.h"

#include "core/auth/users.h"
#include "core/costing/costing.h"
#include "core/vouchers/voucher.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace stokdepo {

class Connection;

// Why a voucher operation did not happen. A missing right carries no text: the command does
// nothing and says nothing.
struct SaveOutcome {
    int id = 0;
    CostingResult costing; // exit vouchers: what the costing of their stock codes changed
};

// New, load, save, correct and delete entry, exit and request vouchers. Each save and deletion is
// one transaction: it commits whole or leaves the database as it was, and the caller keeps its
// voucher to try again. The user's rights are checked here. Entry and exit saves and deletions
// first lock their stock codes against costings on other workstations (costinglocks.h); when
// another one holds them past the lock timeout the save fails with DbError::Kind::Locked.
class VoucherStore {
public:
    VoucherStore(Connection &books, VoucherKind kind, Rights rights);

    // A new voucher: today's date, the proposed number, and the defaults of the voucher inserted
    // last. Needs the right to create.
    Voucher startNew() const;
    // A saved voucher with its lines, ready to be shown or corrected.
    Voucher load(int headerId) const;
    Voucher loadByNumber(const QString &number) const;
    // The same voucher put into correction: needs the right to change.
    Voucher beginCorrection(int headerId) const;

    // The joined messages of the missing required fields, in order; empty when nothing is missing.
    QString missingFields(const Voucher &voucher) const;

    // The rules of the header beyond its required fields: an exit that names a receiving depot (a
    // transfer) must name another depot than the issuing one. Throws Refusal with the column to put
    // right; save checks it too.
    void checkHeader(const Voucher &voucher) const;
    static QString sameDepotMessage();

    // Saves a new voucher or a correction. Throws Refusal (right, fields, number) before
    // writing anything, or DbError after rolling back.
    SaveOutcome save(Voucher &voucher) const;

    // Deletes a saved voucher: its lines, then its header; an exit's stock codes are costed again.
    // Entry and exit vouchers need the right to delete; a request voucher needs none.
    void remove(const Voucher &voucher) const;

    // Whether the user may delete a saved voucher of this kind, and a line from the grid of one being
    // entered (only the request voucher asks the right to delete for that): a form whose command is
    // not allowed does nothing and says nothing.
    bool mayRemove() const;
    bool mayDeleteLines() const;

    // "3( üç ) Kalem" and "12( oniki ) Adet": the entry voucher's line count and quantity in words.
    static QString lineCountText(int count);
    static QString quantityText(int count, double sum);

private:
    void requireRight(bool granted) const;
    void writeHeader(Voucher &voucher) const;
    void deleteLines(const QString &number, bool forCorrection) const;
    void insertLines(const Voucher &voucher) const;
    QStringList stockCodesOf(const QString &number) const;
    void lockStockCodes(const QStringList &codes) const;
    QStringList lockedStockCodesOf(const QString &number, const QStringList &alsoLock) const;
    // The depot the exit's lines leave for no other depot, empty for a transfer or none.
    static QString soleIssuingDepot(const Voucher &voucher);
    // The issue lines a correction (or a deletion) of exit `number` removes: their IDs, and whether
    // each leaves `depot` for no other depot.
    struct RemovedIssues {
        std::vector<int> ids;
        bool onlyLeave = true;
    };
    RemovedIssues removedIssues(const QString &number, bool forCorrection, const QString &depot) const;

    Connection &m_books;
    VoucherKind m_kind;
    Rights m_rights;
};

} // namespace stokdepo
