#pragma once

#include "core/masterdata/records.h"

#include <QString>
#include <QStringList>

namespace stokdepo {

class Connection;
struct tkullanici;

// The three small master tables kept on one pattern: suppliers (SATICI), persons with their titles
// (ISIM) and depots (DEPO).
enum class RegisterKind { Supplier, Person, Depot };

// What sets the three apart in the books.
struct RegisterInfo {
    RegisterKind kind;
    QString table;                // "SATICI", "ISIM", "DEPO"
    QString presetColumn;         // set to "." on a new row: MUH_KODU, GRUP, H_KODU
    QStringList required;         // columns a save needs, in the order they are checked
    QStringList requiredMessages; // what a missing one says, in the same order
    QString codeTakenMessage;     // a new row's code that may not be used
};

const RegisterInfo &registerInfo(RegisterKind kind);

// The rules of one register: new rows, the code checks, the in-use protection and deletion, with the
// rights checked here (Refusal::missingRight). Every code is bound, never spliced.
//
// A row is in use when the books refer to its code:
//  - a supplier when an entry voucher names it (STOKFIS.CARIKODU);
//  - a person when a voucher names them as a signatory (TESLIMALAN, KAYITYET, KOMBASKAN, UYE1, UYE2
//    of entry and exit vouchers; TESLIMEDEN of exit vouchers; KAYITYET, BIRIMYON of requests);
//  - a depot when a movement line enters or leaves it (STOKHAREKET.GDEPO or CDEPO).
// A row in use cannot be deleted, and its stored code does not change when it is edited.
class RegisterStore {
public:
    RegisterStore(Connection &books, const tkullanici &user, RegisterKind kind);

    const RegisterInfo &info() const { return m_info; }
    // Every row, in the order they were added.
    QString listSql() const;
    Record load(int id) const;

    // A new row (EKLE): the preset column holds ".".
    Record newRecord() const;
    // Starts editing the row with stored code `storedCode` (DUZELT); true when the row is in use, so
    // its code stays what it is.
    bool beginEdit(const QVariant &storedCode) const;
    bool isInUse(const QVariant &code) const;

    // Saves a new row (EKLE) or the row `id` (DUZELT) in one short transaction and answers its ID.
    // Refuses (Refusal) a missing required field, a new code the register may not take (an
    // existing code; for a depot also a code that movement lines already carry) and an edited code
    // that another row has. An edited row in use keeps its stored code whatever was typed.
    int save(Record record, RecordMode mode, int id = 0);

    // Deletes the row `id` (SIL); false, and nothing deleted, when it is in use.
    bool remove(int id);

    static QString inUseMessage();        // "Hareket Görmüş Önce hareketlerini silin"
    static QString deletedMessage();      // "Evrak Silindi"
    static QString alreadySavedMessage(); // "Kayıtlı !"

private:
    QVariant storedCode(int id) const;
    void checkRequired(const Record &record) const;
    bool codeTaken(const QVariant &code, RecordMode mode, int id) const;
    QVariant codeValue(const Record &record) const;

    Connection &m_books;
    const tkullanici &m_user;
    const RegisterInfo &m_info;
};

} // namespace stokdepo
