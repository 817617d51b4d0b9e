/*
 * Maintains the three code registers, suppliers (SATICI), persons (ISIM) and depots (DEPO),
 * through one RegisterStore driven by a RegisterInfo for each kind. The RegisterInfo holds the
 * table, the preset column, the required columns with their messages, and the message for a taken
 * code. A row counts as in use while vouchers or movement lines refer to its code; such a row
 * keeps its code on save and cannot be deleted. save checks rights, required fields, the code's
 * form and uniqueness, and then writes in one transaction.
 */
#include "core/masterdata/registers.h"

#include "core/auth/rights.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"

#include <QSqlQuery>

namespace stokdepo {

namespace {

const QString kCode = QStringLiteral("KODU");

// What a new code that is already taken is refused with, naming the register's code.
QString newCodeTaken(const QString &what)
{
    // For suppliers this names "Satıcı Kodu" in the middle line; depots use a fixed text instead.
    return QStringLiteral("İşlem Onaylanmadı Nedeni :\r\n%1 Kullanılmış!\r\nYeni Kodu girin!").arg(what);
}

// "(C1 = ?) OR (C2 = ?) ..." over `columns`, and the code bound once per column.
QString anyColumnIs(const QStringList &columns)
{
    // Two columns, for example, give "(GDEPO = ?) OR (CDEPO = ?)".
    QStringList terms;
    for (const QString &column : columns)
        terms << QStringLiteral("(%1 = ?)").arg(column);
    return terms.join(QStringLiteral(" OR "));
}

int countWhereAny(const Connection &books, const QString &table, const QStringList &columns, const QVariant &code)
{
    // The code is repeated once per column to fill each placeholder.
    return books
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, anyColumnIs(columns)), QVariantList(columns.size(), code))
        .toInt();
}

} // namespace

const RegisterInfo &registerInfo(RegisterKind kind)
{
    // Each info is built once, on the first call. Depots require both code and name; the other
    // kinds require only the code.
    static const RegisterInfo supplier{RegisterKind::Supplier,
                                       QStringLiteral("SATICI"),
                                       QStringLiteral("MUH_KODU"),
                                       {kCode},
                                       {QStringLiteral("Kodu Belirtin")},
                                       newCodeTaken(QStringLiteral("Satıcı Kodu"))};
    static const RegisterInfo person{RegisterKind::Person,
                                     QStringLiteral("ISIM"),
                                     QStringLiteral("GRUP"),
                                     {kCode},
                                     {QStringLiteral("Kodu Belirtin")},
                                     newCodeTaken(QStringLiteral("Kişi Kodu"))};
    static const RegisterInfo depot{RegisterKind::Depot,
                                    QStringLiteral("DEPO"),
                                    QStringLiteral("H_KODU"),
                                    {kCode, QStringLiteral("ADI")},
                                    {QStringLiteral("Kodu girin"), QStringLiteral("Adını girin")},
                                    QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nYeni Kodu girin!")};
    // Depot, and any value the switch does not name, falls through to the depot info.
    switch (kind) {
    case RegisterKind::Supplier: return supplier;
    case RegisterKind::Person: return person;
    case RegisterKind::Depot: break;
    }
    return depot;
}

RegisterStore::RegisterStore(Connection &books, const tkullanici &user, RegisterKind kind)
    : m_books(books), m_user(user), m_info(registerInfo(kind))
{
}

QString RegisterStore::inUseMessage() { return QStringLiteral("Hareket Görmüş Önce hareketlerini silin"); }
QString RegisterStore::deletedMessage() { return QStringLiteral("Evrak Silindi"); }
QString RegisterStore::alreadySavedMessage() { return QStringLiteral("Kayıtlı !"); }

QString RegisterStore::listSql() const { return QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(m_info.table); }

Record RegisterStore::load(int id) const { return records::read(m_books, m_info.table, QStringLiteral("ID"), id); }

Record RegisterStore::newRecord() const
{
    requireRight(m_user, Right::Ekle);
    // A new row starts with "." in the kind's preset column (MUH_KODU, GRUP or H_KODU).
    return Record{{m_info.presetColumn, QStringLiteral(".")}};
}

bool RegisterStore::beginEdit(const QVariant &storedCode) const
{
    requireRight(m_user, Right::Duzelt);
    // True means save will keep the stored code whatever the form sends.
    return isInUse(storedCode);
}

bool RegisterStore::isInUse(const QVariant &code) const
{
    // A blank code has nothing referring to it, so no query runs.
    if (code.isNull() || code.toString().trimmed().isEmpty())
        return false;
    switch (m_info.kind) {
    case RegisterKind::Supplier: return countWhereAny(m_books, QStringLiteral("STOKFIS"), {QStringLiteral("CARIKODU")}, code) > 0;
    case RegisterKind::Person: {
        // The code is converted to an int and compared as such across every signer column.
        const int person = code.toInt();
        const QStringList signers{QStringLiteral("TESLIMALAN"), QStringLiteral("KAYITYET"), QStringLiteral("KOMBASKAN"),
                                  QStringLiteral("UYE1"), QStringLiteral("UYE2")};
        // The three counts are summed: any reference in STOKFIS, in CSTOKFIS (which also checks
        // TESLIMEDEN) or in ISTEKFIS makes the person in use.
        return countWhereAny(m_books, QStringLiteral("STOKFIS"), signers, person) +
            countWhereAny(m_books, QStringLiteral("CSTOKFIS"), signers + QStringList{QStringLiteral("TESLIMEDEN")}, person) +
            countWhereAny(m_books, QStringLiteral("ISTEKFIS"), {QStringLiteral("KAYITYET"), QStringLiteral("BIRIMYON")}, person) >
            0;
    }
    case RegisterKind::Depot: break;
    }
    // A depot is in use when any movement line names its code in GDEPO or CDEPO.
    return countWhereAny(m_books, QStringLiteral("STOKHAREKET"), {QStringLiteral("GDEPO"), QStringLiteral("CDEPO")}, code) > 0;
}

QVariant RegisterStore::storedCode(int id) const
{
    // save treats an invalid answer as a missing row.
    return m_books.scalar(QStringLiteral("SELECT KODU FROM %1 WHERE ID = ?").arg(m_info.table), {id});
}

void RegisterStore::checkRequired(const Record &record) const
{
    // Required columns are checked in order, so the first missing one (the code before the name,
    // for depots) is the one refused and focused.
    for (int i = 0; i < m_info.required.size(); ++i)
        if (records::text(record, m_info.required.at(i)).isEmpty())
            throw Refusal(m_info.requiredMessages.at(i), m_info.required.at(i));
}

QVariant RegisterStore::codeValue(const Record &record) const
{
    // Supplier and depot codes stay as trimmed text.
    const QString code = records::text(record, kCode);
    if (m_info.kind != RegisterKind::Person)
        return code;
    // Person codes are small whole numbers.
    bool ok = false;
    const int number = code.toInt(&ok);
    // Only whole numbers from 0 to 32767 pass. "40000", "-1" and "ab" are all refused with the
    // kind's first required-field message on KODU.
    if (!ok || number < 0 || number > 32767)
        throw Refusal(m_info.requiredMessages.constFirst(), kCode);
    return number;
}

bool RegisterStore::codeTaken(const QVariant &code, RecordMode mode, int id) const
{
    // A new record compares against ID 0, so every row with this code and a non-zero ID counts as
    // another's.
    const int ownId = mode == RecordMode::Edit ? id : 0;
    const int others =
        m_books.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KODU = ? AND ID <> ?").arg(m_info.table), {code, ownId}).toInt();
    if (others > 0)
        return true;
    if (m_info.kind != RegisterKind::Depot)
        return false;
    // A depot code that movement lines carry belongs to the depot they were made for; a new depot
    // may not inherit them. A depot keeping its own code is not asked.
    if (mode == RecordMode::Edit && storedCode(id).toString() == code.toString())
        return false;
    // Otherwise a code that movement lines carry is taken even when no depot row has it.
    return isInUse(code);
}

int RegisterStore::save(Record record, RecordMode mode, int id)
{
    requireRight(m_user, mode == RecordMode::New ? Right::Ekle : Right::Duzelt);
    // Order matters: rights, then required fields, then the in-use override. A used row's stored
    // code therefore replaces whatever the form sent before the code is validated.
    checkRequired(record);
    if (mode == RecordMode::Edit) {
        // An id with no stored row is refused here, before any write.
        const QVariant stored = storedCode(id);
        if (!stored.isValid())
            throw Refusal(QStringLiteral("Kayıt bulunamadı."));
        if (isInUse(stored))
            record.insert(kCode, stored);
    }
    const QVariant code = codeValue(record);
    // The normalised code (trimmed text, or an int for persons) is what gets written.
    record.insert(kCode, code);
    if (codeTaken(code, mode, id))
        throw Refusal(m_info.codeTakenMessage, kCode);

    // Any ID from the form is removed, so the row written to is chosen only by id.
    record.remove(QStringLiteral("ID"));
    TransactionGuard transaction(m_books);
    if (mode == RecordMode::New)
        id = records::insert(m_books, m_info.table, record);
    else
        records::update(m_books, m_info.table, record, id);
    transaction.commit();
    return id;
}

bool RegisterStore::remove(int id)
{
    requireRight(m_user, Right::Sil);
    // A used row is answered with false rather than a thrown Refusal, and nothing is deleted. An
    // unknown id gives an invalid code, which isInUse treats as not in use, and the DELETE then
    // matches no row.
    if (isInUse(storedCode(id)))
        return false;
    m_books.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(m_info.table), {id});
    return true;
}

} // namespace stokdepo
