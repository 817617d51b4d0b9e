#pragma once

#include "core/auth/signedinuser.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace stokdepo {

class Connection;
struct ConnectionSettings;

// One row of the company list: a company and the database that holds its books.
struct CompanyEntry {
    QString name;         // SirketAdi
    int workingYear = 0;  // CalismaYili
    QString databaseName; // DBAdi
};

// What the company list offers at start-up.
enum class CompanyListState {
    Missing,     // no company-list database yet: the first-start setup makes one
    NoUsers,     // nobody could sign in: the first-start setup makes the administrator
    NoCompanies, // users but no company to open
    Ready,
};

// Opens the company list when it exists (the connection must be armed) and says what it holds.
CompanyListState assessCompanyList(Connection &companyList, const ConnectionSettings &settings);

// The companies, newest working year first.
QList<CompanyEntry> listCompanies(const Connection &companyList);
// The users' short names in the order the database returns them.
QStringList listUserShortNames(const Connection &companyList);

// Checks `password` against the stored hash of user `shortName` and answers the user record for
// `companyName`, or nothing when the user or the password is wrong. A password an older database
// kept in the clear is accepted once and replaced by its hash here.
std::optional<tkullanici> signIn(const Connection &companyList, const QString &shortName, const QString &password,
                                 const QString &companyName, const QDate &today = QDate::currentDate());

// Arms the company connection and opens the chosen company's database (same server and login as the
// company list). Throws DbError with a clear message when the company names no database or it
// cannot be opened.
void openBooks(Connection &books, const ConnectionSettings &settings, const CompanyEntry &company);

} // namespace stokdepo
