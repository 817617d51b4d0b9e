#pragma once

#include "core/db/boundquery.h"
#include "core/masterdata/records.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace stokdepo {

class Connection;
struct tkullanici;

// The account plan M_HESAP: the accounting codes stock cards are filed under. A child account's code
// is its parent's code followed by ".001", ".002", ...; the parent (KEBIR) is the three-character
// main account.
//
// An account is in use while a stock card carries its code (STOK.MUHASEBEKODU): it cannot be deleted
// and keeps its stored code when edited. Rights are checked here (Refusal::missingRight).
class AccountStore {
public:
    AccountStore(Connection &books, const tkullanici &user);

    // The list: every account, those whose code starts with `prefix`, or those whose name contains
    // `part` (case folded the Turkish way); by code.
    static BoundQuery all();
    static BoundQuery byCodePrefix(const QString &prefix);
    BoundQuery byNamePart(const QString &part) const;
    // The account types (TIP) in use, in order; the list's tabs.
    QStringList types() const;

    Record load(int id) const;
    // The name (ACIKLAMA) of the account `code`; empty when there is none.
    QString nameOf(const QString &code) const;

    // A new account (EKLE): TIP "STOK", CSEKLI "SERBEST".
    Record newAccount() const;
    // A copy of `account` (EKLE) with the next code after its own and no unit or amounts.
    Record copyOf(const Record &account) const;
    // The code of a new child of `parent`: the next after the highest code filed under it, or
    // parent + ".001" for the first.
    QString childCode(const QString &parent) const;

    // Leaving the code field: a new account may not take a used code; an edited one (`id`) may not
    // take another account's.
    bool isCodeTaken(const QString &code, RecordMode mode, int id = 0) const;
    bool isInUse(const QString &code) const;
    // Starts editing an account (DUZELT); true when it is in use, so its code stays.
    bool beginEdit(const QString &storedCode) const;

    // Saves a new account (EKLE) or the account `id` (DUZELT) and answers its ID. A missing code or
    // parent code is refused without a word (the field takes the focus); a used code with the code
    // check's message. An account in use keeps its stored code.
    int save(Record account, RecordMode mode, int id = 0);

    // Deletes the account `id` (SIL); refused (Refusal) while it is in use.
    void remove(int id);
    // Empties the account plan (SIL). Stock cards keep their account codes.
    void removeAll();

    static QString codeTakenMessage();     // "İşlem Onaylanmadı Nedeni :\r\nNo Kullanılmış!\r\nYeni Kodu girin!"
    static QString missingCodeMessage();   // "Kodu Girin"
    static QString missingParentMessage(); // "Üst Hesap Girin"
    static QString inUseMessage();         // "İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nÖnce Hareketlerini Silin!"

private:
    QString storedCode(int id) const;

    Connection &m_books;
    const tkullanici &m_user;
};

} // namespace stokdepo
