// The company list and its companies: init, company add, user add, demo, migrate, templates.

#include "admin/adminsupport.h"
#include "admin/commandtables.h"

#include "core/auth/passwords.h"
#include "core/auth/users.h"
#include "core/company/databases.h"
#include "core/company/defaultlayouts.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/schema/migrations.h"
#include "core/settings/apppaths.h"
#include "demo/democompany.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>

#include <stdexcept>

namespace stokdepo::admin {

namespace {

// Builds the admin tool's commands that set up the company list and its companies: init, company
// add, user add, demo, migrate and templates. Each handler reads its options from an Invocation
// and gets ConnectionSettings from settingsOf. It then opens the company list or a company's books
// through a named Connection, does its work through core helpers and writes a Turkish status line
// to io.out. migrateAll catches DbError per company, so one failing database does not stop the
// rest. companyCommands binds each handler to its command words, synopsis, help text and options,
// and kPasswordStdin is shared by the two commands that take a password.
const OptionSpec kPasswordStdin{QStringLiteral("password-stdin"), QString(),
                                QStringLiteral("Şifreyi standart girdiden bir satır olarak okur (komut satırında şifre verilmez).")};

// The only command here that passes true to openList, which matches its help text about creating
// the company list if it does not exist; every other command passes false and expects an existing
// list.
int init(const Invocation &invocation, CommandIo &io)
{
    // The password comes from readPassword on io.in, as the --password-stdin help describes, so it
    // never appears among the arguments; the administrator is given Rights::all().
    NewUser admin{required(invocation, QStringLiteral("--admin")), required(invocation, QStringLiteral("--name")),
                  readPassword(invocation, io.in), Rights::all()};
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, true);
    addUser(list, admin);
    // The report role is prepared only after addUser, on the open list connection; init passes
    // false here where migrateAll passes true.
    prepareReportRole(invocation, settings, list, false, io.out);
    io.out << QStringLiteral("Şirket listesi hazır (%1); yönetici \"%2\" eklendi.\n").arg(settings.companyListDb, admin.shortName);
    return 0;
}

// Opens the existing list, creates the company and its database through createCompany, then
// prepares the report role on the new database by name. For example --name "Demo Kurum" --year
// 2026 --db demo2026 ends by printing that company, year and database.
int companyAdd(const Invocation &invocation, CommandIo &io)
{
    const QString name = required(invocation, QStringLiteral("--name"));
    const int year = yearOption(invocation, QStringLiteral("--year"));
    const QString dbName = required(invocation, QStringLiteral("--db"));
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false);
    createCompany(list, settings, name, year, dbName);
    prepareReportRoleOn(invocation, settings, dbName, io.out);
    io.out << QStringLiteral("\"%1\" (%2) şirketi \"%3\" veritabanında oluşturuldu.\n").arg(name).arg(year).arg(dbName);
    return 0;
}

int userAdd(const Invocation &invocation, CommandIo &io)
{
    // Left out, --rights gives every right; given, it must name at least one (an empty list that
    // silently meant "all" would hand a new user the administrator's rights).
    Rights rights = Rights::all();
    // Presence is tested with options.contains, so a --rights given with an empty value reaches
    // the check below instead of falling back to every right.
    if (invocation.options.contains(QStringLiteral("--rights"))) {
        const QString list = invocation.option(QStringLiteral("--rights"));
        // Commas and blanks count as nothing. "--rights ,," leaves no parts after SkipEmptyParts,
        // and " , " joins to a blank string that trims to empty, so both are refused. "ekle,"
        // keeps "ekle" and goes on to Rights::parse.
        if (list.split(QLatin1Char(','), Qt::SkipEmptyParts).join(QString()).trimmed().isEmpty())
            throw UsageError(QStringLiteral("--rights boş verildi: ekle,sil,duzelt,yonet yetkilerinden en az birini yazın "
                                            "(--rights yazılmazsa dördü de verilir)."));
        rights = Rights::parse(list);
    }
    NewUser user{required(invocation, QStringLiteral("--short")), required(invocation, QStringLiteral("--name")),
                 readPassword(invocation, io.in), rights};
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false);
    addUser(list, user);
    io.out << QStringLiteral("Kullanıcı \"%1\" eklendi.\n").arg(user.shortName);
    return 0;
}

int demo(const Invocation &invocation, CommandIo &io)
{
    // Without --year the demo company takes the current year.
    int year = QDate::currentDate().year();
    if (!invocation.option(QStringLiteral("--year")).isEmpty()) {
        bool ok = false;
        year = invocation.option(QStringLiteral("--year")).toInt(&ok);
        // Accepts 1900 up to the current year inclusive. A non-numeric value fails toInt and is
        // refused, and so is any year after the current one.
        if (!ok || year < 1900 || year > QDate::currentDate().year())
            throw UsageError(QStringLiteral("--year geçmiş ya da bu yıl olmalı (ör. 2025)."));
    }
    const ConnectionSettings settings = settingsOf(invocation);
    // The quick start asks for the demo only on a machine without books, so that it never adds a
    // user with a known password to a real company list.
    if (invocation.has(QStringLiteral("--first-use")) && databaseExists(settings, settings.companyListDb)) {
        io.out << QStringLiteral("Şirket listesi (%1) zaten var; örnek şirket eklenmedi.\n").arg(settings.companyListDb);
        return 0;
    }
    // --force switches the mode from RefuseUsedList to NeverAddToUsedList; by the command's help
    // text, that adds the company to a list that already has users but never the demo user.
    const DemoResult result = createDemoCompany(
        settings, year, invocation.has(QStringLiteral("--force")) ? DemoUser::NeverAddToUsedList : DemoUser::RefuseUsedList);
    io.out << result.message << '\n';
    // The role is prepared on the database named "demo" followed by the year, for example
    // "demo2024" for --year 2024. The name is built here rather than read from result. The
    // --first-use early return above skips this step.
    prepareReportRoleOn(invocation, settings, QStringLiteral("demo") + QString::number(year), io.out);
    return 0;
}

int migrateAll(const Invocation &invocation, CommandIo &io)
{
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    // Prints the list's own schema version before any company is touched.
    openList(list, settings, false); // opening brings the list itself up to date
    io.out << QStringLiteral("Şirket listesi \"%1\": şema %2.\n").arg(settings.companyListDb).arg(readSchemaVersion(list));

    // Newest working year first, then by company name, so the most recent books are migrated
    // first.
    QSqlQuery companies = list.exec(QStringLiteral("SELECT SirketAdi, DBAdi FROM sirketler ORDER BY CalismaYili DESC, SirketAdi"));
    // The rows are copied into a plain list first, so the loop works from a fixed set of (name,
    // database) pairs.
    QList<QPair<QString, QString>> names;
    while (companies.next())
        names.append({companies.value(0).toString(), companies.value(1).toString()});
    int failures = 0;
    for (const auto &[company, dbName] : names) {
        // Each company gets its own try block. A DbError is counted and printed as HATA with the
        // company and database, and the loop goes on to the next company; other exception types
        // are not caught here.
        try {
            // A fresh connection is built for each company and ends with each iteration.
            Connection books(QStringLiteral("bag"));
            books.arm();
            books.open(settings, dbName);
            // migrate returns the number of steps it applied and seedDefaultReportDefinitions the
            // number of layouts it added; both numbers go into the status line with the resulting
            // schema version.
            const int steps = migrate(books, SchemaPlan::company());
            const int layouts = reports::seedDefaultReportDefinitions(books);
            io.out << QStringLiteral("\"%1\" (%2): %3 adım, şema %4, %5 yeni rapor tasarımı.\n")
                          .arg(company, dbName)
                          .arg(steps)
                          .arg(readSchemaVersion(books))
                          .arg(layouts);
            // Runs only after the company's migration and seeding succeeded, on the same books
            // connection.
            prepareReportRole(invocation, settings, books, true, io.out);
        } catch (const DbError &error) {
            ++failures;
            io.out << QStringLiteral("\"%1\" (%2): HATA: %3\n").arg(company, dbName, error.message());
        }
    }
    // Exits with 1 if any company failed. For example, if two of five databases fail, the other
    // three are still migrated and the command returns 1.
    return failures == 0 ? 0 : 1;
}

// The shipped default layouts as rapor/<ID>.html in a program folder, where missing; needs no books.
int templates(const Invocation &invocation, CommandIo &io)
{
    const QString folder = invocation.option(QStringLiteral("--dir"));
    // target only names the folder in the messages. It falls back to the program folder when --dir
    // is empty.
    const QString target = QDir(folder.isEmpty() ? AppPaths::programFolder() : folder).filePath(QStringLiteral("rapor"));
    // The installer receives the raw --dir value, which is empty when the option was left out.
    const int written = reports::installMissingDefaultTemplates(folder);
    // A negative count means the layouts could not be written; zero means nothing was missing and
    // is not an error.
    if (written < 0)
        throw std::runtime_error(QStringLiteral("Rapor tasarımları yazılamadı: %1").arg(target).toStdString());
    io.out << QStringLiteral("%1 varsayılan rapor tasarımı yazıldı (%2).\n").arg(written).arg(target);
    return 0;
}

} // namespace

// Each entry gives the command words, the synopsis lines, the description, the option specs and
// the handler. Options are listed without dashes, while the handlers look them up with the leading
// "--". migrate takes no options and has an empty synopsis.
std::vector<CommandSpec> companyCommands()
{
    return {
        {{QStringLiteral("init")},
         {QStringLiteral("--admin KISAAD --name \"AD SOYAD\" --password-stdin")},
         QStringLiteral("Şirket listesi veritabanını (yoksa) oluşturur ve yöneticiyi ekler."),
         {{QStringLiteral("admin"), QStringLiteral("KISAAD"), QStringLiteral("Yöneticinin kısa adı (oturum açarken yazılan).")},
          {QStringLiteral("name"), QStringLiteral("\"AD SOYAD\""), QStringLiteral("Yöneticinin adı soyadı.")},
          kPasswordStdin},
         init},
        {{QStringLiteral("company"), QStringLiteral("add")},
         {QStringLiteral("--name AD --year YIL --db VERITABANI")},
         QStringLiteral("Şirket veritabanını oluşturur ve şirket listesine ekler."),
         {{QStringLiteral("name"), QStringLiteral("AD"), QStringLiteral("Şirketin (kurumun) adı.")},
          {QStringLiteral("year"), QStringLiteral("YIL"), QStringLiteral("Çalışma yılı (ör. 2026).")},
          {QStringLiteral("db"), QStringLiteral("VERITABANI"), QStringLiteral("Yeni veritabanının adı (tek sözcük).")}},
         companyAdd},
        {{QStringLiteral("user"), QStringLiteral("add")},
         {QStringLiteral("--short KISAAD --name \"AD SOYAD\" [--rights ekle,sil,duzelt,yonet] --password-stdin")},
         QStringLiteral("Kullanıcı ekler (--rights yazılmazsa dördü de verilir; boş --rights hatadır)."),
         {{QStringLiteral("short"), QStringLiteral("KISAAD"), QStringLiteral("Kullanıcının kısa adı.")},
          {QStringLiteral("name"), QStringLiteral("\"AD SOYAD\""), QStringLiteral("Kullanıcının adı soyadı.")},
          {QStringLiteral("rights"), QStringLiteral("YETKILER"),
           QStringLiteral("Virgülle yetkiler: ekle, sil, duzelt, yonet (verilmezse dördü de).")},
          kPasswordStdin},
         userAdd},
        {{QStringLiteral("demo")},
         {QStringLiteral("[--year YIL] [--first-use] [--force]")},
         QStringLiteral("Yoksa örnek şirket listesini (kullanıcı demo / şifre demo) ve \"Demo Kurum\" şirketini oluşturur.\n"
                        "Kullanıcısı olan bir şirket listesine eklemez; --force ile yalnızca şirketi ekler, demo kullanıcısını\n"
                        "asla. --first-use ile yalnızca hiç şirket listesi yokken."),
         {{QStringLiteral("year"), QStringLiteral("YIL"), QStringLiteral("Örnek şirketin yılı (geçmiş ya da bu yıl; verilmezse bu yıl).")},
          {QStringLiteral("first-use"), QString(), QStringLiteral("Yalnızca hiç şirket listesi yokken oluşturur.")},
          {QStringLiteral("force"), QString(),
           QStringLiteral("Kullanıcısı olan listeye yalnızca şirketi ekler (demo kullanıcısını asla).")}},
         demo},
        {{QStringLiteral("templates")},
         {QStringLiteral("[--dir KLASÖR]")},
         QStringLiteral("Programla gelen rapor tasarımlarını KLASÖR/rapor/<ID>.html olarak yazar; var olanlara dokunmaz\n"
                        "(verilmezse programın klasörü)."),
         {{QStringLiteral("dir"), QStringLiteral("KLASÖR"), QStringLiteral("Program klasörü (verilmezse bu programın klasörü).")}},
         templates},
        {{QStringLiteral("migrate")},
         {QString()},
         QStringLiteral("Şirket listesini ve kayıtlı bütün şirket veritabanlarını güncel şemaya getirir; PostgreSQL'de\n"
                        "kullanıcı raporlarının salt okur rolünü (RaporUser) hazırlar."),
         {},
         migrateAll},
    };
}

} // namespace stokdepo::admin
