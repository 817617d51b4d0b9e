#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace stokdepo {

class Connection;

// The columns of the institution row (SIRKET) that the institution constants edit: identity texts
// with their codes, the six signatories (person codes, ISIM.KODU) and the report date.
const QStringList &institutionEditableColumns();
// The signatory columns among them, each a person code.
const QStringList &institutionSignatoryColumns();

// The institution row with every signatory's name and title (the shared institution statement),
// read after sign-in and kept for the run; read again after the institution constants are saved, so
// every document printed afterwards carries the new names.
class InstitutionDataset {
public:
    explicit InstitutionDataset(Connection &books) : m_books(books) { }

    void open();
    void close();
    bool isOpen() const { return m_open; }
    bool hasRow() const { return !m_row.isEmpty(); }
    // Columns and aliases under their schema spelling (KURUMUNVANI, KAY_YET_ADI, ...).
    const QVariantMap &row() const { return m_row; }
    QVariant value(const QString &field) const { return m_row.value(field); }
    Connection &connection() { return m_books; }

private:
    Connection &m_books;
    QVariantMap m_row;
    bool m_open = false;
};

// Writes the edited institution columns in one short transaction: the row there is is updated, an
// empty SIRKET gets its first row. Empty texts, a null person code and an invalid date are stored
// as NULL. Throws std::logic_error for a column that is not editable, DbError when the database
// refuses (an overlong text), in which case nothing is written.
void saveInstitution(Connection &books, const QVariantMap &values);

// A person offered by the signatory pick lists.
struct PersonChoice {
    int code = 0;  // ISIM.KODU
    QString name;  // ISIM.ADI
    QString title; // ISIM.UNVAN
};
// Every person, in Turkish alphabetical order of name.
QList<PersonChoice> listPersons(const Connection &books);

} // namespace stokdepo
