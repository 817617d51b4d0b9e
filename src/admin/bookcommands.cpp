// A company's books as a whole: backup, restore, year-end, the running totals.

#include "admin/adminsupport.h"
#include "admin/commandtables.h"

#include "core/auth/users.h"
#include "core/books/backup.h"
#include "core/books/yearend.h"
#include "core/common/refusal.h"
#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/schema/depotstocktotals.h"

#include <QLocale>

#include <stdexcept>

namespace stokdepo::admin {

namespace {

// Shared by backup, restore and totals, where it names an existing company's books; year-end
// declares its own "db" option because there it names the new year's database.
const OptionSpec kDb{QStringLiteral("db"), QStringLiteral("VERITABANI"),
                     QStringLiteral("Şirketin veritabanı (verilmezse şirket listesindeki en yeni yılın şirketi).")};

// Whoever runs this tool on the books is their administrator: every right.
const Rights kAdministrator = Rights::all();

// Resolves the company with companyOf, so without --db the newest working year of the list is
// backed up. Any failure in backupBooks propagates as an exception, which run prints as "Hata:
// ..." with exit code 1.
int backup(const Invocation &invocation, CommandIo &io)
{
    const QString file = required(invocation, QStringLiteral("--out"));
    const ConnectionSettings settings = settingsOf(invocation);
    const CompanyEntry company = companyOf(invocation, settings);
    books::backupBooks(settings, company.dbName, file, kAdministrator);
    io.out << QStringLiteral("%1 (%2): yedek %3 dosyasına yazıldı.\n").arg(company.name, company.dbName, file);
    return 0;
}

int restore(const Invocation &invocation, CommandIo &io)
{
    const QString file = required(invocation, QStringLiteral("--from"));
    const ConnectionSettings settings = settingsOf(invocation);
    const CompanyEntry company = companyOf(invocation, settings);
    // Without --force an existing database refuses the restore before anything is read from the
    // file. The refusal is a std::runtime_error, not a usage error, so it exits with 1 rather than
    // 2.
    const bool force = invocation.has(QStringLiteral("--force"));
    if (!force && databaseExists(settings, company.dbName))
        throw std::runtime_error(QStringLiteral("\"%1\" veritabanında %2 şirketinin kayıtları var; yedeği onların üzerine yazmak için "
                                                "--force verin.")
                                     .arg(company.dbName, company.name)
                                     .toStdString());
    // force is passed on so restoreBooks may overwrite the database whose existence the check
    // above allowed.
    books::restoreBooks(settings, company.dbName, file, force, kAdministrator);
    prepareReportRoleOn(invocation, settings, company.dbName, io.out); // the backup carries no rights
    io.out << QStringLiteral("%1 (%2): %3 yedeğinden dönüldü.\n").arg(company.name, company.dbName, file);
    return 0;
}

int yearEnd(const Invocation &invocation, CommandIo &io)
{
    // All three options are read before any connection opens. A missing --from or --db, or a year
    // outside 1900..9999, is therefore a usage error with nothing done.
    const QString from = required(invocation, QStringLiteral("--from"));
    const int year = yearOption(invocation, QStringLiteral("--year"));
    const QString target = required(invocation, QStringLiteral("--db"));
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    // create is false, so a missing company list fails here instead of a new empty list being
    // made.
    openList(list, settings, false);
    const books::YearEndResult result = books::rollOverYear(list, settings, from, year, target, kAdministrator);
    // Only after rollOverYear returns is the report role prepared, on the target database that the
    // roll-over just created.
    prepareReportRoleOn(invocation, settings, target, io.out);
    io.out << QStringLiteral("\"%1\" %2 yılı \"%3\" veritabanında açıldı: %4 stok kartı, %5 devir satırı, devir değeri %6.\n")
                  .arg(result.companyName)
                  .arg(year)
                  .arg(target)
                  .arg(result.stockCards)
                  .arg(result.openingLines)
                  .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(result.value, 'f', 2));
    return 0;
}

// Checks the depot and stock totals PostgreSQL keeps against the lines; with --rebuild fills them
// anew. Answers 1 when they differ and were left so.
int totals(const Invocation &invocation, CommandIo &io)
{
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    // SQLite books keep no totals, so there is nothing to compare or rebuild and the command
    // succeeds with 0.
    if (!keepsDepotStockTotals(books)) {
        io.out << QStringLiteral("%1: SQLite defterleri ambar ve stok toplamı tutmaz; raporlar satırları toplar.\n").arg(companyName);
        return 0;
    }
    if (invocation.has(QStringLiteral("--rebuild"))) {
        // commit is reached only when rebuildDepotStockTotals returns without throwing.
        TransactionGuard transaction(books);
        rebuildDepotStockTotals(books);
        transaction.commit();
        io.out << QStringLiteral("%1: ambar ve stok toplamları hareket satırlarından yeniden dolduruldu.\n").arg(companyName);
        return 0;
    }
    // An empty list means every total matches the lines. Otherwise each difference is printed on
    // its own line, indented by two spaces, and the exit code is 1, so a script can tell a
    // mismatch from success.
    const QStringList differences = depotStockTotalsDifferences(books);
    if (differences.isEmpty()) {
        io.out << QStringLiteral("%1: ambar ve stok toplamları hareket satırlarıyla aynı.\n").arg(companyName);
        return 0;
    }
    io.out << QStringLiteral("%1: %2 ambar ve stok toplamı hareket satırlarından farklı (\"totals --rebuild\" düzeltir):\n")
                  .arg(companyName)
                  .arg(differences.size());
    for (const QString &difference : differences)
        io.out << QStringLiteral("  ") << difference << '\n';
    return 1;
}

} // namespace

// Option names here have no dashes; the handlers read them back as "--out", "--from" and so on.
// force and rebuild have an empty value name, so the parser treats them as flags that take no
// value.
std::vector<CommandSpec> bookCommands()
{
    return {
        {{QStringLiteral("backup")},
         {QStringLiteral("--out DOSYA [--db VERITABANI]")},
         QStringLiteral("Şirketin defterlerinin yedeğini alır; iş istasyonları çalışırken de tutarlı bir an yedeklenir\n"
                        "(SQLite: SQLite dosyası; PostgreSQL: pg_dump özel biçimi, postgresql-client gerekir)."),
         {{QStringLiteral("out"), QStringLiteral("DOSYA"), QStringLiteral("Yedek dosyası; varsa yedek tamamlanınca yerine konur.")}, kDb},
         backup},
        {{QStringLiteral("restore")},
         {QStringLiteral("--from DOSYA [--db VERITABANI] [--force]")},
         QStringLiteral("Şirketin defterlerini yedekten geri yükler: ya hepsi ya hiçbiri. Var olan defterlerin üzerine\n"
                        "yalnızca --force ile yazar. Şirket şirket listesinde kayıtlı olmalı (yeni bir makinede önce\n"
                        "\"company add\", sonra \"restore --force\")."),
         {{QStringLiteral("from"), QStringLiteral("DOSYA"), QStringLiteral("\"backup\" ile alınmış yedek dosyası.")},
          kDb,
          {QStringLiteral("force"), QString(), QStringLiteral("Var olan defterlerin üzerine yazar.")}},
         restore},
        {{QStringLiteral("year-end")},
         {QStringLiteral("--from VERITABANI --year YIL --db YENIVERITABANI")},
         QStringLiteral("Yeni çalışma yılını açar: şirketin adıyla YIL için yeni bir şirket veritabanı oluşturur; kurum bilgilerini,\n"
                        "hesap planını, stok kartlarını, depoları, personeli, firmaları ve rapor tasarımlarını aktarır; önceki\n"
                        "yılın 31 Aralık günü her depoda kalan her lotu kendi fiyatıyla 1 Ocak tarihli devir girişi yapar.\n"
                        "Hedef varsa reddeder; ya hepsi ya hiçbiri."),
         {{QStringLiteral("from"), QStringLiteral("VERITABANI"), QStringLiteral("Kapanan yılın şirket veritabanı.")},
          {QStringLiteral("year"), QStringLiteral("YIL"), QStringLiteral("Yeni çalışma yılı (ör. 2027).")},
          {QStringLiteral("db"), QStringLiteral("YENIVERITABANI"), QStringLiteral("Yeni yılın veritabanının adı (tek sözcük).")}},
         yearEnd},
        {{QStringLiteral("totals")},
         {QStringLiteral("[--db VERITABANI] [--rebuild]")},
         QStringLiteral("PostgreSQL'in ambar ve stok başına tuttuğu hareket toplamlarını (stok değer raporu bunları okur)\n"
                        "hareket satırlarıyla karşılaştırır; farkları yazar ve 1 ile döner. --rebuild ile toplamları satırlardan\n"
                        "yeniden doldurur (bu arada yazanlar bekler)."),
         {kDb, {QStringLiteral("rebuild"), QString(), QStringLiteral("Toplamları hareket satırlarından yeniden doldurur.")}},
         totals},
    };
}

} // namespace stokdepo::admin
