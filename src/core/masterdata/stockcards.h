#pragma once

#include "core/masterdata/records.h"

#include <QString>

namespace stokdepo {

class Connection;
struct tkullanici;

// The level columns a stock card takes from its account code, read off its characters with the dots
// left out: HESAPKODU the first three, DKODU1 the fourth and fifth, DKODU2 the sixth and seventh
// ("1500201100101" and "150.02.01" both give "150", "02", "01"; "150" gives "150", "", "").
struct AccountCodeParts {
    QString hesapKodu;
    QString dkodu1;
    QString dkodu2;
};
AccountCodeParts accountCodeParts(const QString &accountCode);

// A stock code made from an account code: SIRA, the next sequence number under the account ("01"
// for the first card, then NextNumber of the highest), and STOKKODU = account code + SIRA.
struct DerivedStockCode {
    QString sequence;
    QString stockCode;
};

// Stock cards (STOK). Rights are checked here (Refusal::missingRight); every value is bound.
//
// A card with movement lines (an opening entry counts) keeps its stock code when edited and cannot
// be deleted; the code change moves its movements to another card first.
class StockCardStore {
public:
    StockCardStore(Connection &books, const tkullanici &user);

    // The stock list: every card with its account name (HESAPADI), by account and stock code.
    static QString listSql();
    // The card `id` with HESAPADI; empty when there is none.
    Record load(int id) const;

    // The name (ACIKLAMA) of the account `accountCode`; empty when the plan has no such account.
    QString accountName(const QString &accountCode) const;
    QString nextSequence(const QString &accountCode) const;
    DerivedStockCode deriveCode(const QString &accountCode) const;

    // Is `stockCode` the code of a card other than `ownId`?
    bool isCodeTaken(const QString &stockCode, int ownId = 0) const;
    bool hasMovements(const QString &stockCode) const;

    // A new card (EKLE) dated today.
    Record newCard() const;
    // A copy of `card` (EKLE): the account, unit, VAT rate, prices, date, type, group, registry number
    // and user kept; name and barcode cleared; the next sequence number under the same account and
    // the stock code made from it. A card without an account code is not copied (Refusal
    // without a message).
    Record copyOf(const Record &card) const;
    // Starts editing the card whose stored code is `storedCode` (DUZELT); true when it has movements,
    // so its code stays.
    bool beginEdit(const QString &storedCode) const;

    // Saves a new card (EKLE) or the card `id` (DUZELT) in one short transaction and answers its ID:
    // account code, stock code and name are required (one message naming every missing one); the
    // stock code may not be another card's; a card with movements keeps its stored code; HESAPKODU,
    // DKODU1 and DKODU2 come from the account code. A card whose code changes takes its extra
    // attributes (STOKALT) along.
    int save(Record card, RecordMode mode, int id = 0);

    // Deletes the card `id` and its extra attributes (SIL); refused while any movement line carries
    // its code.
    void remove(int id);

    static QString codeTakenOnSaveMessage();  // "İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nYeni Kodu girin!"
    static QString codeTakenOnLeaveMessage(); // the same with "S.Kodu"
    static QString hasMovementsMessage();     // "Stok Hareket Görmüş Önce hareketlerini silin"
    static QString deletedMessage();          // "Evrak Silindi"

private:
    QString storedCode(int id) const;

    Connection &m_books;
    const tkullanici &m_user;
};

} // namespace stokdepo
