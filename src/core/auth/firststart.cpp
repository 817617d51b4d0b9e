/*
 * Carries out a first start. runFirstStart opens the company list, decides from its sirketler
 * table whether a company must also be made, checks the input with firstStartProblem, and refuses
 * when any user already exists. It then adds the administrator and, only when needed, a company
 * database named from the working year together with its SIRKET row. Any failure after the user is
 * added deletes the rows this call wrote and drops the database it made before rethrowing. Finally
 * it signs the new administrator in to the first listed company.
 */
#include "core/auth/firststart.h"

#include "core/auth/users.h"
#include "core/common/refusal.h"
#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"

#include <QDate>

#include <stdexcept>

namespace stokdepo {

namespace {

bool listHasCompany(const Connection &companyList)
{
    return companyList.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt() > 0;
}

// "kurum2026", or "kurum2026_2" and so on when that name is taken.
QString freeDatabaseName(const ConnectionSettings &settings, int year)
{
    const QString base = QStringLiteral("kurum%1").arg(year);
    QString name = base;
    // n starts at 2, so the first suffixed name is _2, and each try is rebuilt from base, so
    // suffixes never stack into names like kurum2026_2_3.
    for (int n = 2; databaseExists(settings, name); ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    return name;
}

void dropMadeDatabase(const ConnectionSettings &settings, const QString &name)
{
    try {
        dropDatabase(settings, name);
    } catch (...) {
        // the error that stopped the set-up matters more
    }
}

} // namespace

QString firstStartProblem(const FirstStartInput &input, bool needsCompany)
{
    // The institution checks run only when a company will be made; for example, a year of 1899 or
    // 10000 is refused, while 1900 and 9999 pass.
    if (needsCompany) {
        if (input.institutionName.trimmed().isEmpty())
            return QStringLiteral("Kurum adını yazınız.");
        if (input.workingYear < 1900 || input.workingYear > 9999)
            return QStringLiteral("Çalışma yılı 1900 ile 9999 arasında olmalıdır.");
    }
    if (input.adminFullName.trimmed().isEmpty())
        return QStringLiteral("Yöneticinin adını ve soyadını yazınız.");
    if (input.adminShortName.trimmed().isEmpty())
        return QStringLiteral("Yöneticinin kısa adını (giriş adını) yazınız.");
    // The password is not trimmed, so a password made only of spaces passes, and the two entries
    // must match exactly.
    if (input.password.isEmpty())
        return QStringLiteral("Yönetici için bir şifre yazınız.");
    if (input.password != input.passwordAgain)
        return QStringLiteral("Şifreler aynı değil; şifreyi iki kez aynı yazınız.");
    return QString();
}

FirstStartResult runFirstStart(Connection &companyList, const ConnectionSettings &settings, const FirstStartInput &input)
{
    companyList.arm();
    openCompanyList(companyList, settings, true);
    // This is decided before validation so that the institution fields are demanded only while the
    // list has no company.
    const bool needsCompany = !listHasCompany(companyList);
    const QString problem = firstStartProblem(input, needsCompany);
    if (!problem.isEmpty())
        throw Refusal(problem);
    // A first start is allowed only while kullanicilar is empty, so this path can never add a
    // second administrator to a list that already has users.
    if (companyList.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt() > 0)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Şirket listesinde kullanıcı var; ilk kurulum yapılamaz. Tanımlı bir kullanıcı ile giriş yapınız."));

    // The trimmed short name is kept because the rollback deletes the user by it and signIn uses
    // it.
    const QString shortName = input.adminShortName.trimmed();
    addUser(companyList, {shortName, input.adminFullName.trimmed(), input.password, Rights::all()});

    // This stays empty until createCompany returns, so the rollback deletes and drops only a
    // database this call made.
    QString createdDatabase;
    try {
        if (needsCompany) {
            const QString databaseName = freeDatabaseName(settings, input.workingYear);
            // A company that could not be made has been removed by createCompany itself; from here
            // on the database and its row are this call's own.
            createCompany(companyList, settings, input.institutionName.trimmed(), input.workingYear, databaseName);
            createdDatabase = databaseName;
            // A separate connection writes the SIRKET row into the new database, so companyList
            // stays on the company list.
            Connection books(QStringLiteral("kurulum"));
            books.arm();
            openCompany(books, settings, createdDatabase);
            books.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI) VALUES (?, ?)"),
                       {QString::number(input.workingYear), input.institutionName.trimmed()});
        }
    } catch (...) {
        // Errors raised during cleanup are swallowed so that the exception rethrown below is the
        // one the caller sees.
        try {
            if (!createdDatabase.isEmpty())
                companyList.exec(QStringLiteral("DELETE FROM sirketler WHERE DBAdi = ?"), {createdDatabase});
            companyList.exec(QStringLiteral("DELETE FROM kullanicilar WHERE KAdi = ?"), {shortName});
        } catch (...) {
        }
        if (!createdDatabase.isEmpty())
            dropMadeDatabase(settings, createdDatabase);
        throw;
    }

    const QList<CompanyEntry> companies = listCompanies(companyList);
    FirstStartResult result;
    // value(0) gives a default entry instead of failing on an empty list; the first listed company
    // is the one signed into.
    result.company = companies.value(0);
    const auto user = signIn(companyList, shortName, input.password, result.company.name);
    if (!user)
        throw DbError(DbError::Kind::General, QStringLiteral("Yönetici oluşturuldu ama giriş yapılamadı."));
    result.user = *user;
    return result;
}

} // namespace stokdepo
