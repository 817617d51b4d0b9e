#include "demo/democompany.h"

#include "core/auth/users.h"
#include "core/company/databases.h"
#include "core/costing/costing.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "demo/demodata.h"

#include <QDate>
#include <QFile>

#include <stdexcept>

namespace stokdepo {

namespace {

const QString kDemoCompany = QStringLiteral("Demo Kurum");
const QString kDemoUser = QStringLiteral("demo");

// Removes the demo database this very run created, when filling it failed.
void dropDemoDatabase(const ConnectionSettings &settings, const QString &databaseName)
{
    try {
        Connection::checkDatabaseName(databaseName); // a plain word: safe to name in DROP DATABASE
        if (settings.engine == Engine::SQLite) {
            const QString path = Connection::sqliteFilePath(settings.server, databaseName);
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(path + suffix);
        } else {
            Connection server(QStringLiteral("sunucu"));
            server.arm();
            server.open(settings, QStringLiteral("postgres"));
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(databaseName));
        }
    } catch (...) {
        // the error that made the demo fail matters more
    }
}

} // namespace

DemoResult createDemoCompany(const ConnectionSettings &settings, int year, DemoUser usedList)
{
    if (year < 1900 || year > 9999)
        throw std::invalid_argument(QStringLiteral("Demo için geçersiz yıl: %1.").arg(year).toStdString());
    const QString dbName = QStringLiteral("demo") + QString::number(year);
    const QString label = QStringLiteral("%1 (%2), veritabanı %3").arg(kDemoCompany).arg(year).arg(dbName);

    // Look before writing anything: an existing demo is left exactly as it is.
    Connection list(QStringLiteral("qsirket"));
    list.arm();
    const bool listExists = databaseExists(settings, settings.companyListDb);
    const bool dbExists = databaseExists(settings, dbName);
    bool registered = false;
    if (listExists) {
        openCompanyList(list, settings, false);
        registered = list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler WHERE DBAdi = ?"), {dbName}).toInt() > 0;
    }
    if (registered && dbExists)
        return {false, QStringLiteral("Demo zaten var: %1. Hiçbir şey değiştirilmedi.").arg(label)};
    if (registered)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("\"%1\" şirket listesinde kayıtlı, ama veritabanı bulunamadı. Demo yeniden "
                                     "oluşturulmadı; önce bu kaydı şirket listesinden silin ya da veritabanını geri yükleyin.")
                          .arg(dbName));
    if (dbExists)
        throw DbError(DbError::Kind::DuplicateKey,
                      QStringLiteral("\"%1\" veritabanı var, ama şirket listesinde kayıtlı değil. İçindeki kayıtlar "
                                     "silinmesin diye demo oluşturulmadı; veritabanını kaldırın ya da başka bir adla saklayın.")
                          .arg(dbName));

    if (!listExists)
        openCompanyList(list, settings, true);
    list.ensureWritable();

    // A list with users belongs to an institution: a user with a known password and every right
    // never goes into it, and without being told so the demo company does not either.
    const bool listHasUsers = list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt() > 0;
    if (listHasUsers && usedList == DemoUser::RefuseUsedList)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Şirket listesi \"%1\" kullanılıyor (kullanıcıları var); demo eklenmedi. Yalnızca demo "
                                     "şirketini eklemek için --force verin (demo kullanıcısı eklenmez).")
                          .arg(settings.companyListDb));

    bool userAdded = false;
    if (!listHasUsers) {
        addUser(list, {kDemoUser, QStringLiteral("Demo Kullanıcı"), QStringLiteral("demo"), Rights::all()});
        userAdded = true;
    }

    DemoCounts counts;
    bool companyCreated = false;
    try {
        createCompany(list, settings, kDemoCompany, year, dbName);
        companyCreated = true;
        // Nothing dated after today when the demo is for the running year.
        const QDate today = QDate::currentDate();
        const QDate lastDay = today.year() == year ? today : QDate(year, 12, 31);
        Connection books(QStringLiteral("demo"));
        books.arm();
        openCompany(books, settings, dbName);
        TransactionGuard transaction(books);
        counts = fillDemoBooks(books, year, lastDay);
        ButunCikislariDuzenle(books); // the prices agree already; this records which lots each issue drew from
        transaction.commit();
    } catch (...) {
        // No half demo stays behind: neither its registration nor its database nor a user made for it.
        try {
            if (companyCreated) {
                list.exec(QStringLiteral("DELETE FROM sirketler WHERE DBAdi = ?"), {dbName});
                dropDemoDatabase(settings, dbName);
            }
            if (userAdded)
                list.exec(QStringLiteral("DELETE FROM kullanicilar WHERE KAdi = ?"), {kDemoUser});
        } catch (...) {
        }
        throw;
    }

    const QString signIn =
        userAdded ? QStringLiteral("kullanıcı demo / şifre demo") : QStringLiteral("şirket listesinin kendi kullanıcılarıyla girilir");
    return {true,
            QStringLiteral("Demo şirketi oluşturuldu: %1; %2. %3 stok kartı, %4 giriş, %5 çıkış, %6 istek fişi.")
                .arg(label, signIn)
                .arg(counts.cards)
                .arg(counts.entries)
                .arg(counts.exits)
                .arg(counts.requests)};
}

} // namespace stokdepo
