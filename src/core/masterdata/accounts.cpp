/*
 * Reads and writes account records in M_HESAP on behalf of one user. save, remove, removeAll,
 * newAccount, copyOf and beginEdit first check that user's right to add, edit or delete. List
 * queries come back as SQL with bound values for the caller to run. Saving checks the required
 * fields and that the code is unique, then inserts or updates inside a transaction. A code that a
 * stock card names through MUHASEBEKODU is kept on edit, and remove refuses to delete it.
 */
#include "core/masterdata/accounts.h"

#include "core/auth/rights.h"
#include "core/common/codes.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"

#include <QSqlQuery>

namespace stokdepo {

namespace {

const QString kTable = QStringLiteral("M_HESAP");
const QString kCode = QStringLiteral("KODU");
const QString kParent = QStringLiteral("KEBIR");

// The highest of `codes` in plain character order (codes are compared exactly, never by a
// language's collation).
QString highest(QSqlQuery &query)
{
    // Starting from an empty string means the first code read always becomes top. With no rows,
    // the empty string is returned.
    QString top;
    while (query.next()) {
        const QString code = query.value(0).toString();
        if (top.isEmpty() || code > top)
            top = code;
    }
    return top;
}

} // namespace

AccountStore::AccountStore(Connection &books, const tkullanici &user) : m_books(books), m_user(user) { }

QString AccountStore::codeTakenMessage() { return QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nNo Kullanılmış!\r\nYeni Kodu girin!"); }
QString AccountStore::inUseMessage()
{
    return QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nÖnce Hareketlerini Silin!");
}

BoundQuery AccountStore::all() { return {QStringLiteral("SELECT * FROM M_HESAP ORDER BY KODU ASC"), {}}; }

BoundQuery AccountStore::byCodePrefix(const QString &prefix)
{
    // A prefix of "120" matches "120" and every code that starts with it, such as "120.001".
    return {QStringLiteral("SELECT * FROM M_HESAP WHERE KODU LIKE ? ORDER BY KODU ASC"), {prefix + QLatin1Char('%')}};
}

BoundQuery AccountStore::byNamePart(const QString &part) const
{
    // The dialect builds a case-insensitive match on ACIKLAMA, and the part is wrapped in % so it
    // matches anywhere in the text.
    return {QStringLiteral("SELECT * FROM M_HESAP WHERE %1 ORDER BY KODU ASC")
                .arg(m_books.dialect().likeInsensitive(QStringLiteral("ACIKLAMA"), QStringLiteral("?"))),
            {QLatin1Char('%') + part + QLatin1Char('%')}};
}

QStringList AccountStore::types() const
{
    QStringList types;
    QSqlQuery query = m_books.exec(QStringLiteral("SELECT TIP FROM M_HESAP WHERE TIP IS NOT NULL GROUP BY TIP ORDER BY %1")
                                       .arg(m_books.dialect().orderText(QStringLiteral("TIP"))));
    while (query.next())
        types << query.value(0).toString();
    return types;
}

Record AccountStore::load(int id) const { return records::read(m_books, kTable, QStringLiteral("ARTAN"), id); }

QString AccountStore::nameOf(const QString &code) const
{
    return m_books.scalar(QStringLiteral("SELECT ACIKLAMA FROM M_HESAP WHERE KODU = ?"), {code}).toString();
}

Record AccountStore::newAccount() const
{
    requireRight(m_user, Right::Ekle);
    // A new account starts with TIP STOK and CSEKLI SERBEST and nothing else.
    return Record{{QStringLiteral("TIP"), QStringLiteral("STOK")}, {QStringLiteral("CSEKLI"), QStringLiteral("SERBEST")}};
}

Record AccountStore::copyOf(const Record &account) const
{
    requireRight(m_user, Right::Ekle);
    Record copy = account;
    // ARTAN is dropped so saving the copy inserts a new row. The code is advanced with NextNumber,
    // M_BIRIM is cleared and the four amount fields are reset to 0.
    copy.remove(QStringLiteral("ARTAN"));
    copy.insert(kCode, NextNumber(records::text(account, kCode)));
    copy.insert(QStringLiteral("M_BIRIM"), QVariant());
    for (const char *amount : {"BORC", "ALACAK", "M_BORC", "M_ALACAK"})
        copy.insert(QString::fromLatin1(amount), 0.0);
    return copy;
}

QString AccountStore::childCode(const QString &parent) const
{
    QSqlQuery query = m_books.exec(QStringLiteral("SELECT KODU FROM M_HESAP WHERE KEBIR = ?"), {parent});
    const QString last = highest(query);
    // The first child of "120" is "120.001". After that, NextNumber is applied to the highest
    // existing child code.
    return last.isEmpty() ? parent + QStringLiteral(".001") : NextNumber(last);
}

bool AccountStore::isCodeTaken(const QString &code, RecordMode mode, int id) const
{
    // In edit mode the record's own ARTAN is excluded, so keeping an unchanged code is allowed. In
    // new mode 0 is passed instead.
    return m_books
               .scalar(QStringLiteral("SELECT COUNT(*) FROM M_HESAP WHERE KODU = ? AND ARTAN <> ?"),
                       {code, mode == RecordMode::Edit ? id : 0})
               .toInt() > 0;
}

bool AccountStore::isInUse(const QString &code) const
{
    // An empty code never counts as in use and skips the query.
    return !code.isEmpty() && m_books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE MUHASEBEKODU = ?"), {code}).toInt() > 0;
}

bool AccountStore::beginEdit(const QString &storedCode) const
{
    requireRight(m_user, Right::Duzelt);
    // Returns true when the stored code is referenced by a stock card; save will then keep that
    // stored code.
    return isInUse(storedCode);
}

QString AccountStore::storedCode(int id) const
{
    return m_books.scalar(QStringLiteral("SELECT KODU FROM M_HESAP WHERE ARTAN = ?"), {id}).toString();
}

QString AccountStore::missingCodeMessage() { return QStringLiteral("Kodu Girin"); }
QString AccountStore::missingParentMessage() { return QStringLiteral("Üst Hesap Girin"); }

int AccountStore::save(Record account, RecordMode mode, int id)
{
    requireRight(m_user, mode == RecordMode::New ? Right::Ekle : Right::Duzelt);
    if (records::text(account, kCode).isEmpty())
        throw Refusal(missingCodeMessage(), kCode);
    if (records::text(account, kParent).isEmpty())
        throw Refusal(missingParentMessage(), kParent);
    if (mode == RecordMode::Edit) {
        const QString stored = storedCode(id);
        // The code is referenced, so any typed code is discarded and the stored one put back.
        if (isInUse(stored))
            account.insert(kCode, stored);
    }
    const QString code = records::text(account, kCode);
    // The code is written back as the text records::text returned, and that text is what the
    // uniqueness check below uses.
    account.insert(kCode, code);
    if (isCodeTaken(code, mode, id))
        throw Refusal(codeTakenMessage(), kCode);

    // ARTAN is removed so neither insert nor update writes the key column; update finds the row by
    // `id`.
    account.remove(QStringLiteral("ARTAN"));
    TransactionGuard transaction(m_books);
    if (mode == RecordMode::New)
        id = records::insert(m_books, kTable, account);
    else
        records::update(m_books, kTable, account, id);
    transaction.commit();
    return id;
}

void AccountStore::remove(int id)
{
    requireRight(m_user, Right::Sil);
    // Refuses to delete an account whose stored code a stock card still uses.
    if (isInUse(storedCode(id)))
        throw Refusal(inUseMessage());
    m_books.exec(QStringLiteral("DELETE FROM M_HESAP WHERE ARTAN = ?"), {id});
}

void AccountStore::removeAll()
{
    requireRight(m_user, Right::Sil);
    // Deletes every account with no in-use check; only the Sil right is required.
    m_books.exec(QStringLiteral("DELETE FROM M_HESAP"));
}

} // namespace stokdepo
