/*
 * Reads and writes a stock card's opening transfer lines in STOKHAREKET, which are recognised by
 * FISNO 'DEVIR' and DURUM 'GIRIS'. find and findAll share one query, and start, save and remove
 * first call refuseSeveral, so a card with more than one such line is never changed here. save and
 * remove take the card's costing lock inside their transaction, write, and then re-cost the card
 * before committing, because the entry is a lot its issues are costed from. computeOpeningAmounts
 * recomputes the amounts whenever an entry is started or saved.
 */
#include "core/masterdata/openingentry.h"

#include "core/auth/rights.h"
#include "core/common/money.h"
#include "core/costing/costing.h"
#include "core/costing/costinglocks.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/masterdata/records.h"

#include <QSqlQuery>

namespace stokdepo {

namespace {

// ORDER BY ID makes find answer the line with the lowest ID and findAll list lines by ascending
// ID.
const QString kFind = QStringLiteral("SELECT ID, GDEPO, TARIH, ADET, FIYAT, KDVORAN, KDVTUTAR, TUTAR, BIRIM FROM STOKHAREKET "
                                     "WHERE STOKKODU = ? AND FISNO = 'DEVIR' AND DURUM = 'GIRIS' ORDER BY ID");

QVariant textOrNull(const QString &text)
{
    // A blank or whitespace-only unit becomes a typed string null; any other unit is stored
    // trimmed.
    return text.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text.trimmed());
}

} // namespace

void computeOpeningAmounts(OpeningEntry &entry)
{
    // The amount comes first because the VAT is taken from the rounded amount. For example, 3 x
    // 12.50 gives 37.50, and at a rate of 18 the VAT is 6.75.
    entry.amount = lineAmount(entry.quantity, entry.price);
    entry.vatAmount = vatOf(entry.amount, entry.vatRate);
}

OpeningEntries::OpeningEntries(Connection &books, const tkullanici &user) : m_books(books), m_user(user) { }

QString OpeningEntries::missingDepotMessage() { return QStringLiteral("Depo Seçin"); }

namespace {

OpeningEntry entryFrom(const QSqlQuery &query, const QString &stockCode)
{
    const Record row = records::fromQuery(query);
    OpeningEntry entry;
    entry.id = row.value(QStringLiteral("ID")).toInt();
    entry.stockCode = stockCode;
    entry.depot = row.value(QStringLiteral("GDEPO")).toString();
    const QVariant date = row.value(QStringLiteral("TARIH"));
    // Some drivers hand TARIH back as text. In that case only the leading yyyy-MM-dd part is
    // parsed and any time part is dropped.
    entry.date = date.typeId() == QMetaType::QString ? QDate::fromString(date.toString().left(10), Qt::ISODate) : date.toDate();
    entry.quantity = row.value(QStringLiteral("ADET")).toDouble();
    entry.price = row.value(QStringLiteral("FIYAT")).toDouble();
    entry.vatRate = row.value(QStringLiteral("KDVORAN")).toDouble();
    entry.vatAmount = row.value(QStringLiteral("KDVTUTAR")).toDouble();
    entry.amount = row.value(QStringLiteral("TUTAR")).toDouble();
    entry.unit = row.value(QStringLiteral("BIRIM")).toString();
    return entry;
}

} // namespace

QString OpeningEntries::severalLinesMessage()
{
    return QStringLiteral("Bu kartın yıl devrinden gelen birden çok devir satırı var; devir girişi kartta değiştirilemez.");
}

std::optional<OpeningEntry> OpeningEntries::find(const QString &stockCode) const
{
    // Only the first row is read; refuseSeveral is what keeps the changing callers from acting on
    // a card with several lines.
    QSqlQuery query = m_books.exec(kFind, {stockCode});
    if (!query.next())
        return std::nullopt;
    return entryFrom(query, stockCode);
}

std::vector<OpeningEntry> OpeningEntries::findAll(const QString &stockCode) const
{
    std::vector<OpeningEntry> all;
    QSqlQuery query = m_books.exec(kFind, {stockCode});
    while (query.next())
        all.push_back(entryFrom(query, stockCode));
    return all;
}

void OpeningEntries::refuseSeveral(const QString &stockCode) const
{
    // Counts the lines rather than reading them: more than one means lines carried over per lot,
    // which this card form does not edit.
    if (m_books
            .scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE STOKKODU = ? AND FISNO = 'DEVIR' AND DURUM = 'GIRIS'"),
                    {stockCode})
            .toInt() > 1)
        throw Refusal(severalLinesMessage());
}

OpeningEntry OpeningEntries::start(const QString &stockCode, const QString &unit, double vatRate) const
{
    // The check comes first, so even opening an existing entry for change is refused on such
    // cards.
    refuseSeveral(stockCode);
    std::optional<OpeningEntry> entry = find(stockCode);
    // Only a card without an entry needs EKLE here. An existing entry is returned without a rights
    // check, and its DUZELT check waits for save.
    if (!entry) {
        requireRight(m_user, Right::Ekle);
        entry = OpeningEntry{};
        entry->stockCode = stockCode;
        entry->date = QDate::currentDate();
    }
    // The unit and rate always come from the card as shown, overriding the stored ones, and the
    // amounts are recomputed from them.
    entry->unit = unit;
    entry->vatRate = vatRate;
    computeOpeningAmounts(*entry);
    return *entry;
}

void OpeningEntries::save(OpeningEntry &entry)
{
    // The right depends on the ID: 0 means an insert, which needs EKLE, and anything else needs
    // DUZELT.
    requireRight(m_user, entry.isNew() ? Right::Ekle : Right::Duzelt);
    refuseSeveral(entry.stockCode);
    // An empty message with column ADET: the form moves the focus to the quantity without showing
    // a text.
    if (entry.quantity == 0)
        throw Refusal(QString(), QStringLiteral("ADET"));
    if (entry.depot.trimmed().isEmpty())
        throw Refusal(missingDepotMessage(), QStringLiteral("GDEPO"));
    // Recomputed so the stored TUTAR and KDVTUTAR always match the quantity, price and rate,
    // whatever the caller set.
    computeOpeningAmounts(entry);
    // An invalid date is bound as a typed null, so TARIH is written as NULL.
    const QVariant date = entry.date.isValid() ? QVariant(entry.date) : QVariant(QMetaType::fromType<QDate>());

    TransactionGuard transaction(m_books);
    lockStockCodesForCosting(m_books, {entry.stockCode}); // the entry is a lot: no costing of the card meanwhile
    if (entry.isNew()) {
        // Checked again inside the transaction, so an entry made since start() is refused rather
        // than duplicated.
        if (find(entry.stockCode))
            throw Refusal(QStringLiteral("Bu kartın devir girişi var."));
        // The fixed values mark the line as an opening entry. The depot is stored trimmed and the
        // unit as text or NULL.
        entry.id = m_books.insertReturningId(
            QStringLiteral("INSERT INTO STOKHAREKET (FISNO, DURUM, ISLEM, CKODU, AYIR, STOKKODU, GDEPO, TARIH, ADET, FIYAT, "
                           "KDVORAN, KDVTUTAR, TUTAR, BIRIM) VALUES ('DEVIR', 'GIRIS', 'DEVIR GIRIS', 'DEVIR', 'DFISI', "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {entry.stockCode, entry.depot.trimmed(), date, entry.quantity, entry.price, entry.vatRate, entry.vatAmount, entry.amount,
             textOrNull(entry.unit)});
    } else {
        m_books.exec(QStringLiteral("UPDATE STOKHAREKET SET GDEPO = ?, TARIH = ?, ADET = ?, FIYAT = ?, KDVORAN = ?, KDVTUTAR = ?, "
                                    "TUTAR = ?, BIRIM = ? WHERE ID = ?"),
                     {entry.depot.trimmed(), date, entry.quantity, entry.price, entry.vatRate, entry.vatAmount, entry.amount,
                      textOrNull(entry.unit), entry.id});
    }
    // Re-costing runs before commit, in the same transaction as the write.
    recostStockCodes(m_books, {entry.stockCode});
    transaction.commit();
}

void OpeningEntries::remove(const QString &stockCode)
{
    requireRight(m_user, Right::Sil);
    refuseSeveral(stockCode);
    TransactionGuard transaction(m_books);
    lockStockCodesForCosting(m_books, {stockCode});
    // Deletes every opening line of the card, although refuseSeveral has already ensured there is
    // at most one.
    m_books.exec(QStringLiteral("DELETE FROM STOKHAREKET WHERE STOKKODU = ? AND FISNO = 'DEVIR' AND DURUM = 'GIRIS'"), {stockCode});
    // Issues that drew on the deleted lot are re-costed before commit.
    recostStockCodes(m_books, {stockCode});
    transaction.commit();
}

} // namespace stokdepo
