/*
 * Keeps the institution row (SIRKET) in memory, writes the institution constants back, and lists
 * the persons offered as signatories. InstitutionDataset::open reads the first row of the shared
 * institution statement into a map keyed by schema spelling, and close drops that map.
 * saveInstitution checks every key against the editable columns before it touches the database and
 * converts each value to its stored form. It then updates the lowest-ID row, or inserts the first
 * one, in one transaction. listPersons reads ISIM for the signatory pick lists.
 */
#include "core/masterdata/institution.h"

#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/schema/fieldnames.h"
#include "core/schema/sharedstatements.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace stokdepo {

const QStringList &institutionSignatoryColumns()
{
    // A function-local static: the list is built once, on the first call, and the returned
    // reference stays valid for the rest of the run.
    static const QStringList columns{QStringLiteral("KAYITYET"),   QStringLiteral("KOMBASKA"), QStringLiteral("MUHASEBEYET"),
                                     QStringLiteral("HARCAMAYET"), QStringLiteral("UYE1"),     QStringLiteral("UYE2")};
    return columns;
}

const QStringList &institutionEditableColumns()
{
    // The signatories sit between the identity columns and TARIH. storedValue also tests
    // membership through institutionSignatoryColumns, so a column added there becomes editable and
    // numeric at once.
    static const QStringList columns =
        QStringList{QStringLiteral("YILI"),        QStringLiteral("KURUMUNVANI"), QStringLiteral("ILILCEADI"), QStringLiteral("ILILCEKODU"),
                    QStringLiteral("HAR_BIADI"),   QStringLiteral("HAR_BIKODU"),  QStringLiteral("TAMBARADI"), QStringLiteral("TAMBARKODU"),
                    QStringLiteral("MUHASEBAADI"), QStringLiteral("MUHSABEKODU")} +
        institutionSignatoryColumns() + QStringList{QStringLiteral("TARIH")};
    return columns;
}

void InstitutionDataset::open()
{
    // Cleared first so that a reopen after a save never keeps stale fields, and an empty SIRKET
    // leaves hasRow false.
    m_row.clear();
    QSqlQuery query = m_books.exec(statements::institution() + QStringLiteral(" ORDER BY SIRKET.ID"));
    // Only the first row in ID order is kept; any further rows are ignored.
    if (query.next()) {
        const QSqlRecord record = query.record();
        // Field names go through canonicalFieldName, so row() and value() answer under the schema
        // spelling whatever spelling the driver reports.
        for (int i = 0; i < record.count(); ++i)
            m_row.insert(canonicalFieldName(record.fieldName(i)), query.value(i));
    }
    m_open = true;
}

void InstitutionDataset::close()
{
    m_row.clear();
    m_open = false;
}

namespace {

// Turns an edited value into what is bound: TARIH becomes a QDate, signatory columns become int
// person codes and every other column becomes text. Each falls back to a typed null (an invalid
// date, a null or non-numeric code such as "abc", an empty text), so the column is written as NULL
// of the right type.
QVariant storedValue(const QString &column, const QVariant &value)
{
    if (column == QLatin1String("TARIH")) {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
    }
    if (institutionSignatoryColumns().contains(column)) {
        bool isNumber = false;
        const int code = value.toInt(&isNumber);
        // Null is tested apart from the conversion, so a null code is stored as NULL rather than
        // as any number it converts to.
        return !value.isNull() && isNumber ? QVariant(code) : QVariant(QMetaType(QMetaType::Int));
    }
    const QString text = value.toString();
    // Only the empty text becomes NULL; whitespace-only text is not trimmed here and is kept as
    // written.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

void saveInstitution(Connection &books, const QVariantMap &values)
{
    QStringList columns;
    QVariantList bound;
    // Every key is checked before anything is written, so an unknown column throws with the
    // database untouched. Columns and bound values are appended in the same pass and so match
    // index by index.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!institutionEditableColumns().contains(it.key()))
            throw std::logic_error(QStringLiteral("Kurum bilgilerinde \"%1\" alanı düzeltilemez.").arg(it.key()).toStdString());
        columns << it.key();
        bound << storedValue(it.key(), it.value());
    }
    // An empty map writes nothing and does not even require a writable connection.
    if (columns.isEmpty())
        return;

    books.ensureWritable();
    TransactionGuard transaction(books);
    // Only the lowest ID is fetched, so with several rows the one updated is the same row that
    // open() reads.
    const QVariant id = books.scalar(books.dialect().limit(QStringLiteral("SELECT ID FROM SIRKET ORDER BY ID"), 1));
    if (id.isValid() && !id.isNull()) {
        QStringList assignments;
        for (const QString &column : columns)
            assignments << column + QStringLiteral(" = ?");
        // The ID is appended after the column values to match the trailing WHERE placeholder.
        books.exec(QStringLiteral("UPDATE SIRKET SET %1 WHERE ID = ?").arg(assignments.join(QStringLiteral(", "))),
                   bound + QVariantList{id});
    } else {
        // One placeholder per column; for example, three edited columns give "?, ?, ?".
        const QStringList marks(columns.size(), QStringLiteral("?"));
        books.exec(
            QStringLiteral("INSERT INTO SIRKET (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            bound);
    }
    transaction.commit();
}

QList<PersonChoice> listPersons(const Connection &books)
{
    QList<PersonChoice> persons;
    // orderText supplies the dialect's sort expression for ADI, and KODU breaks ties between
    // persons with equal names.
    QSqlQuery rows = books.exec(
        QStringLiteral("SELECT KODU, ADI, UNVAN FROM ISIM ORDER BY %1, KODU").arg(books.dialect().orderText(QStringLiteral("ADI"))));
    while (rows.next())
        persons.append({rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toString()});
    return persons;
}

} // namespace stokdepo
