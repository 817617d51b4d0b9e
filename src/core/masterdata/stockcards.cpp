/*
 * Keeps stock cards (STOK): it reads a card with its account name, derives the next sequence and
 * stock code under an account, checks code clashes and movements, and saves or deletes cards. Each
 * public action first checks the user's right and then queries STOK and STOKHAREKET with bound
 * values through m_books. save and remove write inside a TransactionGuard that is committed only
 * after every statement has run. A card's movements, looked up by its stored code, decide whether
 * its code may change and whether it may be deleted; a changed or deleted code also rewrites or
 * removes its STOKALT rows.
 */
#include "core/masterdata/stockcards.h"

#include "core/auth/rights.h"
#include "core/common/codes.h"
#include "core/common/stockcode.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/schema/sharedstatements.h"

#include <QDate>
#include <QSqlQuery>

namespace stokdepo {

namespace {

const QString kTable = QStringLiteral("STOK");
const QString kStockCode = QStringLiteral("STOKKODU");
const QString kAccount = QStringLiteral("MUHASEBEKODU");
const QString kName = QStringLiteral("STOKADI");
const QString kSequence = QStringLiteral("SIRA");

} // namespace

// Dots are dropped before slicing, so dotted and plain codes give the same parts; QString::mid
// past the end answers empty, so "1500" gives "150", "0" and "".
AccountCodeParts accountCodeParts(const QString &accountCode)
{
    QString digits = accountCode.trimmed();
    digits.remove(QLatin1Char('.'));
    return {digits.left(3), digits.mid(3, 2), digits.mid(5, 2)};
}

StockCardStore::StockCardStore(Connection &books, const tkullanici &user) : m_books(books), m_user(user) { }

QString StockCardStore::codeTakenOnSaveMessage()
{
    return QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nYeni Kodu girin!");
}
QString StockCardStore::codeTakenOnLeaveMessage()
{
    return QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nS.Kodu Kullanılmış!\r\nYeni Kodu girin!");
}
QString StockCardStore::hasMovementsMessage() { return QStringLiteral("Stok Hareket Görmüş Önce hareketlerini silin"); }
QString StockCardStore::deletedMessage() { return QStringLiteral("Evrak Silindi"); }

QString StockCardStore::listSql() { return statements::stockCards(); }

Record StockCardStore::load(int id) const
{
    // HESAPADI is added only when a card was found, so a missing card stays an empty record.
    Record card = records::read(m_books, kTable, QStringLiteral("ID"), id);
    if (!card.isEmpty())
        card.insert(QStringLiteral("HESAPADI"), accountName(card.value(kAccount).toString()));
    return card;
}

QString StockCardStore::accountName(const QString &accountCode) const
{
    return m_books.scalar(QStringLiteral("SELECT ACIKLAMA FROM M_HESAP WHERE KODU = ?"), {accountCode}).toString();
}

QString StockCardStore::nextSequence(const QString &accountCode) const
{
    // Sequence numbers are fixed-width texts: the highest is the last in plain character order.
    QSqlQuery query = m_books.exec(QStringLiteral("SELECT SIRA FROM STOK WHERE MUHASEBEKODU = ? AND SIRA IS NOT NULL"), {accountCode});
    // Starts empty, so any stored sequence is higher; when no card of the account has a SIRA it
    // stays empty and the answer is "01".
    QString highest;
    while (query.next()) {
        const QString sequence = query.value(0).toString();
        if (sequence > highest)
            highest = sequence;
    }
    return highest.isEmpty() ? QStringLiteral("01") : NextNumber(highest);
}

DerivedStockCode StockCardStore::deriveCode(const QString &accountCode) const
{
    const QString sequence = nextSequence(accountCode);
    return {sequence, storedStockCode(accountCode) + sequence};
}

bool StockCardStore::isCodeTaken(const QString &stockCode, int ownId) const
{
    // A new card passes ownId 0 and an edited card its own ID, so a card does not clash with
    // itself; the typed code goes through storedStockCode first, so it is compared in the form
    // save writes.
    return m_books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE STOKKODU = ? AND ID <> ?"), {storedStockCode(stockCode), ownId})
               .toInt() > 0;
}

bool StockCardStore::hasMovements(const QString &stockCode) const
{
    return m_books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE STOKKODU = ?"), {stockCode}).toInt() > 0;
}

Record StockCardStore::newCard() const
{
    requireRight(m_user, Right::Ekle);
    return Record{{QStringLiteral("TARIH"), QDate::currentDate()}};
}

Record StockCardStore::copyOf(const Record &card) const
{
    requireRight(m_user, Right::Ekle);
    const QString account = records::text(card, kAccount);
    // No sequence can be derived without an account; the Refusal carries no message and only moves
    // the focus to MUHASEBEKODU.
    if (account.isEmpty())
        throw Refusal(QString(), kAccount);
    Record copy;
    for (const char *kept :
         {"TARIH", "KULLANICI", "MUHASEBEKODU", "AFIYAT", "SFIYAT", "KDVORAN", "BIRIM", "TIPI", "GRUP", "SICILNO", "HESAPADI"})
        copy.insert(QString::fromLatin1(kept), card.value(QString::fromLatin1(kept)));
    const DerivedStockCode code = deriveCode(account);
    copy.insert(kSequence, code.sequence);
    copy.insert(kStockCode, code.stockCode);
    copy.insert(kName, QString());
    copy.insert(QStringLiteral("BARKOD"), QString());
    return copy;
}

bool StockCardStore::beginEdit(const QString &storedCode) const
{
    requireRight(m_user, Right::Duzelt);
    return hasMovements(storedCode);
}

QString StockCardStore::storedCode(int id) const
{
    return m_books.scalar(QStringLiteral("SELECT STOKKODU FROM STOK WHERE ID = ?"), {id}).toString();
}

int StockCardStore::save(Record card, RecordMode mode, int id)
{
    requireRight(m_user, mode == RecordMode::New ? Right::Ekle : Right::Duzelt);
    // missing gathers one message per empty required column in check order, and focus keeps the
    // first empty column, so every message is shown while the focus goes to the earliest field.
    QStringList missing;
    QString focus;
    const auto require = [&](const QString &column, const char *message) {
        if (!records::text(card, column).isEmpty())
            return;
        missing << QString::fromUtf8(message);
        if (focus.isEmpty())
            focus = column;
    };
    require(kAccount, "- Sıra No Girin");
    require(kStockCode, "-Stok Kodu Girin");
    require(kName, "-Stok Adını Girin");
    if (!missing.isEmpty())
        throw Refusal(missing.join(QStringLiteral("\r\n")), focus);

    QString previousCode;
    // On edit the code is read from the table, not the form: a card with movements gets its stored
    // code back whatever was typed, and previousCode is the code its STOKALT rows carry.
    if (mode == RecordMode::Edit) {
        previousCode = storedCode(id);
        if (hasMovements(previousCode))
            card.insert(kStockCode, previousCode);
    }
    const QString code = storedStockCode(records::text(card, kStockCode));
    card.insert(kStockCode, code);
    // Checked after the stored code is restored, so a card with movements is only compared under
    // the code it already has.
    if (isCodeTaken(code, mode == RecordMode::Edit ? id : 0))
        throw Refusal(codeTakenOnSaveMessage(), kStockCode);

    const AccountCodeParts parts = accountCodeParts(records::text(card, kAccount));
    card.insert(QStringLiteral("HESAPKODU"), parts.hesapKodu);
    card.insert(QStringLiteral("DKODU1"), parts.dkodu1);
    card.insert(QStringLiteral("DKODU2"), parts.dkodu2);
    if (mode == RecordMode::New && !card.value(QStringLiteral("TARIH")).toDate().isValid())
        card.insert(QStringLiteral("TARIH"), QDate::currentDate());
    // ID is dropped so the key column is not written; the row is named only by the `id` argument.
    card.remove(QStringLiteral("ID"));

    TransactionGuard transaction(m_books);
    if (mode == RecordMode::New) {
        id = records::insert(m_books, kTable, card);
    } else {
        records::update(m_books, kTable, card, id);
        // STOKALT rows are keyed by stock code, so they follow a changed code in the same
        // transaction; an unchanged code skips the update.
        if (previousCode != code)
            m_books.exec(QStringLiteral("UPDATE STOKALT SET STOKKODU = ? WHERE STOKKODU = ?"), {code, previousCode});
    }
    transaction.commit();
    return id;
}

void StockCardStore::remove(int id)
{
    requireRight(m_user, Right::Sil);
    const QString code = storedCode(id);
    if (hasMovements(code))
        throw Refusal(hasMovementsMessage());
    TransactionGuard transaction(m_books);
    // Extra attributes go first and the card second, both in one transaction, so the two deletes
    // are committed together.
    m_books.exec(QStringLiteral("DELETE FROM STOKALT WHERE STOKKODU = ?"), {code});
    m_books.exec(QStringLiteral("DELETE FROM STOK WHERE ID = ?"), {id});
    transaction.commit();
}

} // namespace stokdepo
