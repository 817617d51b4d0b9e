/*
 * Handles start-up and sign-in against the company-list database. assessCompanyList decides which
 * setup step is needed and opens the company-list connection that the other functions read from,
 * so it runs first. The two listing functions fill the sign-in choices. signIn checks a password
 * and builds the session's tkullanici. openBooks then opens the chosen company's own database on a
 * second connection.
 */
#include "core/auth/signin.h"

#include "core/auth/passwords.h"
#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"

#include <QSqlQuery>
#include <QVariant>

namespace stokdepo {

CompanyListState assessCompanyList(Connection &companyList, const ConnectionSettings &settings)
{
    // Checked before anything is opened, so a first start reports Missing without touching a
    // database.
    if (!databaseExists(settings, settings.companyListDb))
        return CompanyListState::Missing;
    openCompanyList(companyList, settings, false);
    // Users are checked before companies: with no users the answer is NoUsers even if companies
    // exist.
    if (companyList.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt() == 0)
        return CompanyListState::NoUsers;
    if (companyList.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt() == 0)
        return CompanyListState::NoCompanies;
    return CompanyListState::Ready;
}

QList<CompanyEntry> listCompanies(const Connection &companyList)
{
    QList<CompanyEntry> companies;
    QSqlQuery rows = companyList.exec(QStringLiteral("SELECT SirketAdi, CalismaYili, DBAdi FROM sirketler ORDER BY CalismaYili DESC, ID"));
    while (rows.next())
        companies.append({rows.value(0).toString(), rows.value(1).toInt(), rows.value(2).toString()});
    return companies;
}

QStringList listUserShortNames(const Connection &companyList)
{
    QStringList names;
    QSqlQuery rows = companyList.exec(QStringLiteral("SELECT KAdi FROM kullanicilar"));
    while (rows.next())
        names << rows.value(0).toString();
    return names;
}

std::optional<tkullanici> signIn(const Connection &companyList, const QString &shortName, const QString &password,
                                 const QString &companyName, const QDate &today)
{
    QSqlQuery row = companyList.exec(
        QStringLiteral("SELECT ID, Sifre, AdiSoyadi, KAdi, EKLE, SIL, DUZELT, YONET FROM kullanicilar WHERE KAdi = ?"), {shortName});
    // An unknown short name and a wrong password both give nullopt, so the caller cannot tell them
    // apart.
    if (!row.next())
        return std::nullopt;
    const int id = row.value(0).toInt();
    const QString stored = row.value(1).toString();
    if (!Passwords::verify(password, stored))
        return std::nullopt;

    tkullanici user;
    user.GirisTarihi = today.toString(QStringLiteral("dd.MM.yyyy"));
    user.KullaniciTamAdi = row.value(2).toString();
    user.AktifSirket = companyName;
    user.KullaniciKisaAdi = row.value(3).toString();
    user.YetkiEkle = row.value(4).toInt() != 0;
    user.YetkiSil = row.value(5).toInt() != 0;
    user.YetkiDuzelt = row.value(6).toInt() != 0;
    user.YetkiYonet = row.value(7).toInt() != 0;
    // The result set is finished before the update below runs on the same connection.
    row.finish();

    // Replaces a clear-text password with its hash. Matching on the old Sifre value makes the
    // update change nothing if the stored value changed since it was read. On a read-only
    // connection this step is skipped and the sign-in still succeeds.
    if (!Passwords::isHash(stored) && !companyList.isReadOnly())
        companyList.exec(QStringLiteral("UPDATE kullanicilar SET Sifre = ? WHERE ID = ? AND Sifre = ?"),
                         {Passwords::hash(password), id, stored});
    return user;
}

void openBooks(Connection &books, const ConnectionSettings &settings, const CompanyEntry &company)
{
    if (company.databaseName.trimmed().isEmpty())
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("\"%1\" şirketinin veritabanı adı şirket listesinde boş; şirket açılamaz.").arg(company.name));
    books.arm();
    openCompany(books, settings, company.databaseName);
}

} // namespace stokdepo
