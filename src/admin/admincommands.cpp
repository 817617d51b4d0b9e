/*
 * Implements the stokdepo-admin command line. parse splits the arguments into command words, flags
 * and option values; run joins the words into a command name and dispatches to one handler per
 * command. Each handler reads the settings file (the one from --settings or the program's own) and
 * opens the company-list database. For commands on books it then opens the company chosen by --db,
 * or the newest working year, and works through the same core modules the desktop forms use. Usage
 * errors travel as std::invalid_argument, which run rethrows; other failures print a "Hata:" line
 * and give exit code 1.
 */
#include "admin/admincommands.h"

#include "core/costing/stockbalance.h"
#include "core/masterdata/stocksearch.h"

#include "core/common/turkishtext.h"

#include "core/auth/passwords.h"
#include "core/auth/users.h"
#include "core/company/databases.h"
#include "core/company/defaultlayouts.h"
#include "core/costing/costing.h"
#include "core/costing/lotcost.h"
#include "core/costing/pricemaintenance.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/reports/reportdata.h"
#include "core/reports/reportdefinitions.h"
#include "core/reports/reportrole.h"
#include "core/reports/templaterenderer.h"
#include "core/reports/turkishformat.h"
#include "core/reports/userreports.h"
#include "core/schema/migrations.h"
#include "core/schema/schema.h"
#include "core/settings/apppaths.h"
#include "core/settings/settings.h"
#include "core/vouchers/lineentry.h"
#include "core/vouchers/voucherkind.h"
#include "core/vouchers/voucherstore.h"
#include "demo/democompany.h"
#include "print/reportprinter.h"
#include "print/tablexlsx.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSqlQuery>

#include <stdexcept>

namespace stokdepo::admin {

namespace {

// These options take no value and parse records them as flags; every other --word takes the next
// argument as its value.
const QStringList kFlags{QStringLiteral("--password-stdin"), QStringLiteral("--help"), QStringLiteral("--first-use"),
                         QStringLiteral("--force")};

// Returns the value untouched, but throws invalid_argument when the option is missing or only
// blanks, so no caller goes on with an empty name or path.
QString required(const Invocation &invocation, const QString &name)
{
    const QString value = invocation.option(name);
    if (value.trimmed().isEmpty())
        throw std::invalid_argument(QStringLiteral("%1 verilmedi.").arg(name).toStdString());
    return value;
}

// The password comes only from the first line of standard input; without the flag the command is
// refused. Trailing carriage returns are stripped, so a Windows line ending does not become part
// of the password.
QString readPassword(const Invocation &invocation, QTextStream &in)
{
    if (!invocation.has(QStringLiteral("--password-stdin")))
        throw std::invalid_argument("Şifre --password-stdin ile standart girdiden verilmeli.");
    QString line = in.readLine();
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// The settings file: the one named with --settings, which must exist (a mistyped path must not
// lead to new, empty books), else the desktop program's own.
SettingsFile settingsFileOf(const Invocation &invocation)
{
    // contains is tested rather than the value, so an explicitly empty --settings still goes
    // through required and fails instead of falling back to the program's own file.
    if (invocation.options.contains(QStringLiteral("--settings")))
        AppPaths::setExplicitSettingsFile(required(invocation, QStringLiteral("--settings")));
    return SettingsFile::ofProgram();
}

ConnectionSettings settingsOf(const Invocation &invocation) { return ConnectionSettings::read(settingsFileOf(invocation)); }

// PostgreSQL: the login role user reports run as, made (with a fresh random password stored in the
// settings file when none is set) and, for a company's books, given its right to read them.
void prepareReportRole(const Invocation &invocation, const ConnectionSettings &settings, Connection &db, bool books, QTextStream &out)
{
    // Only PostgreSQL has a report role; on other engines this does nothing and prints nothing.
    if (settings.engine != Engine::PostgreSQL)
        return;
    const reports::UserReportSettings report =
        reports::UserReportSettings::read(settingsFileOf(invocation), reports::UserReportSettings::randomPassword());
    // prepare is used for a company's books and ensure otherwise. init passes the company list
    // with books false; every other caller passes a company database with true.
    if (books)
        reports::ReportRole::prepare(db, report);
    else
        reports::ReportRole::ensure(db, report);
    out << QStringLiteral("Rapor kullanıcısı \"%1\" hazır.\n").arg(report.roleName);
}

void prepareReportRoleOn(const Invocation &invocation, const ConnectionSettings &settings, const QString &dbName, QTextStream &out)
{
    if (settings.engine != Engine::PostgreSQL)
        return;
    // A separate connection is opened on the named company just for the role setup, armed before
    // opening like every connection in this file.
    Connection books(QStringLiteral("bag"));
    books.arm();
    openCompany(books, settings, dbName);
    prepareReportRole(invocation, settings, books, true, out);
}

// The company-list database, which must already exist unless `create`.
void openList(Connection &list, const ConnectionSettings &settings, bool create)
{
    // databaseExists is asked before opening, so a missing list gives a message pointing to init
    // or demo instead of an engine error.
    list.arm();
    if (!create && !databaseExists(settings, settings.companyListDb))
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Şirket listesi veritabanı \"%1\" yok. Önce \"stokdepo-admin init\" ya da "
                                     "\"stokdepo-admin demo\" çalıştırın.")
                          .arg(settings.companyListDb));
    openCompanyList(list, settings, create);
    // Every caller requires the list to be writable, read-only commands such as stock search
    // included.
    list.ensureWritable();
}

int init(const Invocation &invocation, QTextStream &in, QTextStream &out)
{
    // The password is read while the user is being built, before any database is touched, so a
    // missing --password-stdin fails without creating anything.
    NewUser admin{required(invocation, QStringLiteral("--admin")), required(invocation, QStringLiteral("--name")),
                  readPassword(invocation, in), Rights::all()};
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    // create is true only here: init is the one command that may create the company-list database.
    openList(list, settings, true);
    addUser(list, admin);
    prepareReportRole(invocation, settings, list, false, out);
    out << QStringLiteral("Şirket listesi hazır (%1); yönetici \"%2\" eklendi.\n").arg(settings.companyListDb, admin.shortName);
    return 0;
}

int companyAdd(const Invocation &invocation, QTextStream &out)
{
    const QString name = required(invocation, QStringLiteral("--name"));
    bool yearOk = false;
    // toInt reports a parse failure through yearOk. A year outside 1900–9999, such as 26, is
    // refused as well.
    const int year = required(invocation, QStringLiteral("--year")).toInt(&yearOk);
    if (!yearOk || year < 1900 || year > 9999)
        throw std::invalid_argument("--year bir yıl olmalı (ör. 2026).");
    const QString dbName = required(invocation, QStringLiteral("--db"));
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    // The list must already exist. createCompany registers the new database in it, and
    // prepareReportRoleOn then opens that database to grant the role.
    openList(list, settings, false);
    createCompany(list, settings, name, year, dbName);
    prepareReportRoleOn(invocation, settings, dbName, out);
    out << QStringLiteral("\"%1\" (%2) şirketi \"%3\" veritabanında oluşturuldu.\n").arg(name).arg(year).arg(dbName);
    return 0;
}

int userAdd(const Invocation &invocation, QTextStream &in, QTextStream &out)
{
    // Left out, --rights gives every right; given, it must name at least one (an empty list that
    // silently meant "all" would hand a new user the administrator's rights).
    Rights rights = Rights::all();
    if (invocation.options.contains(QStringLiteral("--rights"))) {
        const QString list = invocation.option(QStringLiteral("--rights"));
        // Splitting on commas and dropping empty parts makes inputs such as "" or "," count as
        // empty and fail, while "ekle," still keeps "ekle" for Rights::parse.
        if (list.split(QLatin1Char(','), Qt::SkipEmptyParts).join(QString()).trimmed().isEmpty())
            throw std::invalid_argument("--rights boş verildi: ekle,sil,duzelt,yonet yetkilerinden en az birini yazın "
                                        "(--rights yazılmazsa dördü de verilir).");
        rights = Rights::parse(list);
    }
    NewUser user{required(invocation, QStringLiteral("--short")), required(invocation, QStringLiteral("--name")),
                 readPassword(invocation, in), rights};
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false);
    addUser(list, user);
    out << QStringLiteral("Kullanıcı \"%1\" eklendi.\n").arg(user.shortName);
    return 0;
}

int demo(const Invocation &invocation, QTextStream &out)
{
    // Without --year the current year is used. A given year must parse and lie between 1900 and
    // the current year, so next year is refused.
    int year = QDate::currentDate().year();
    if (!invocation.option(QStringLiteral("--year")).isEmpty()) {
        bool ok = false;
        year = invocation.option(QStringLiteral("--year")).toInt(&ok);
        if (!ok || year < 1900 || year > QDate::currentDate().year())
            throw std::invalid_argument("--year geçmiş ya da bu yıl olmalı (ör. 2025).");
    }
    const ConnectionSettings settings = settingsOf(invocation);
    // The quick start asks for the demo only on a machine without books, so that it never adds a
    // user with a known password to a real company list.
    if (invocation.has(QStringLiteral("--first-use")) && databaseExists(settings, settings.companyListDb)) {
        out << QStringLiteral("Şirket listesi (%1) zaten var; örnek şirket eklenmedi.\n").arg(settings.companyListDb);
        return 0;
    }
    // --force selects NeverAddToUsedList and its absence RefuseUsedList; how each is applied is
    // left to createDemoCompany.
    const DemoResult result = createDemoCompany(
        settings, year, invocation.has(QStringLiteral("--force")) ? DemoUser::NeverAddToUsedList : DemoUser::RefuseUsedList);
    out << result.message << '\n';
    // The demo database name is "demo" followed by the year, for example demo2025. The role is set
    // up on it after the company is made.
    prepareReportRoleOn(invocation, settings, QStringLiteral("demo") + QString::number(year), out);
    return 0;
}

int migrateAll(const Invocation &invocation, QTextStream &out)
{
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false); // opening brings the list itself up to date
    out << QStringLiteral("Şirket listesi \"%1\": şema %2.\n").arg(settings.companyListDb).arg(readSchemaVersion(list));

    // All company rows are read into names before the loop, so the loop works through a fixed list
    // while it opens other connections.
    QSqlQuery companies = list.exec(QStringLiteral("SELECT SirketAdi, DBAdi FROM sirketler ORDER BY CalismaYili DESC, SirketAdi"));
    QList<QPair<QString, QString>> names;
    while (companies.next())
        names.append({companies.value(0).toString(), companies.value(1).toString()});
    int failures = 0;
    for (const auto &[company, dbName] : names) {
        // Each company gets its own connection and try block: a DbError is counted and printed,
        // and the loop moves on to the next company. Any other exception leaves the loop and the
        // command.
        try {
            Connection books(QStringLiteral("bag"));
            books.arm();
            books.open(settings, dbName);
            // migrate returns the number of steps applied, printed next to the resulting schema
            // version.
            const int steps = migrate(books, SchemaPlan::company());
            out << QStringLiteral("\"%1\" (%2): %3 adım, şema %4.\n").arg(company, dbName).arg(steps).arg(readSchemaVersion(books));
            // The role is prepared only after a successful migration; a DbError from it counts as
            // that company's failure.
            prepareReportRole(invocation, settings, books, true, out);
        } catch (const DbError &error) {
            ++failures;
            out << QStringLiteral("\"%1\" (%2): HATA: %3\n").arg(company, dbName, error.message());
        }
    }
    // Exit code 1 when any company failed, even if all the others were migrated.
    return failures == 0 ? 0 : 1;
}

// The company a command works on: --db names it, otherwise the newest working year of the list.
void openBooks(Connection &books, const Invocation &invocation, const ConnectionSettings &settings, QString *companyName)
{
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false);
    QString dbName = invocation.option(QStringLiteral("--db"));
    // Without --db, the row with the newest CalismaYili (highest ID on ties) is taken through the
    // dialect's limit. With --db, the row is matched on DBAdi, so a database not registered in the
    // list is refused.
    QSqlQuery company = dbName.isEmpty()
        ? list.exec(list.dialect().limit(QStringLiteral("SELECT SirketAdi, DBAdi FROM sirketler ORDER BY CalismaYili DESC, ID DESC"), 1))
        : list.exec(QStringLiteral("SELECT SirketAdi, DBAdi FROM sirketler WHERE DBAdi = ?"), {dbName});
    if (!company.next())
        throw DbError(DbError::Kind::General,
                      dbName.isEmpty() ? QStringLiteral("Şirket listesinde hiç şirket yok.")
                                       : QStringLiteral("\"%1\" şirket listesinde yok.").arg(dbName));
    *companyName = company.value(0).toString();
    // The database name is taken from the list's row, so the company opened is always one the list
    // knows.
    dbName = company.value(1).toString();
    books.arm();
    openCompany(books, settings, dbName);
    books.ensureWritable();
}

// The shipped default layouts as rapor/<ID>.html in a program folder, where missing; needs no books.
int templates(const Invocation &invocation, QTextStream &out)
{
    const QString folder = invocation.option(QStringLiteral("--dir"));
    // target is used only in messages; the folder, possibly empty, goes to the installer as given.
    const QString target = QDir(folder.isEmpty() ? AppPaths::programFolder() : folder).filePath(QStringLiteral("rapor"));
    const int written = reports::installMissingDefaultTemplates(folder);
    // A negative count from the installer means the layouts could not be written.
    if (written < 0)
        throw std::runtime_error(QStringLiteral("Rapor tasarımları yazılamadı: %1").arg(target).toStdString());
    out << QStringLiteral("%1 varsayılan rapor tasarımı yazıldı (%2).\n").arg(written).arg(target);
    return 0;
}

int recost(const Invocation &invocation, QTextStream &out)
{
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    const QString stock = invocation.option(QStringLiteral("--stock"));
    // With --stock only that stock code's issues are recosted; without it every issue in the books
    // is.
    const CostingResult result = stock.isEmpty() ? recostAllIssues(books) : CikislariDuzenle(books, stock);
    // The five counts from the costing are printed in the order the message's placeholders expect.
    out << QStringLiteral("%1: %2 stok kodu; %3 çıkış satırının fiyatı, %4 giriş satırının çıkan miktarı, %5 satırın lot dağılımı, "
                          "%6 çıkış fişinin toplamı değişti.\n")
               .arg(companyName)
               .arg(result.stockCodes)
               .arg(result.linesRepriced)
               .arg(result.lotsChanged)
               .arg(result.drawsRewritten)
               .arg(result.headersUpdated);
    return 0;
}

QDate parseDate(const QString &text, const QString &what)
{
    // An invalid date from the Turkish parser becomes a usage error naming the option and echoing
    // the text.
    const QDate date = parseTurkishDate(text);
    if (!date.isValid())
        throw std::invalid_argument(QStringLiteral("%1 GG.AA.YYYY biçiminde bir tarih olmalı: \"%2\".").arg(what, text).toStdString());
    return date;
}

// Called only when the option is present; an absent option would reach parseDate as empty text.
QDate dateOption(const Invocation &invocation, const QString &name) { return parseDate(invocation.option(name), name); }

// Turns a value into one CSV field. Null becomes an empty field, dates print as dd.MM.yyyy,
// timestamps add the time, and numbers get up to 15 significant digits with a decimal comma, so
// 1234.5 becomes 1234,5.
QString csvField(const QVariant &value)
{
    QString text;
    if (value.isNull())
        return text;
    if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    else if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    else if (reports::isNumericValue(value))
        text = QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text = value.toString();
    // A field holding the separator, a quote or a line break is wrapped in quotes with inner
    // quotes doubled: a;"b becomes "a;""b".
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

// Finds stock cards as the voucher forms' stock picker does and prints them, one per line:
// code;name;unit;VAT rate;barcode, and with --depot the balance there.
int stockSearch(const Invocation &invocation, QTextStream &out)
{
    // The three search options exclude each other; with none of them the search covers all fields
    // with empty text.
    const std::pair<const char *, StockSearchField> fields[] = {
        {"--name", StockSearchField::Name}, {"--code", StockSearchField::Code}, {"--barcode", StockSearchField::Barcode}};
    StockSearchField field = StockSearchField::All;
    QString text;
    for (const auto &[option, which] : fields)
        if (invocation.options.contains(QString::fromLatin1(option))) {
            // field still being All means no search option has been seen yet, so a second one
            // throws.
            if (field != StockSearchField::All)
                throw std::invalid_argument("--name, --code ve --barcode seçeneklerinden yalnızca biri verilebilir.");
            field = which;
            text = invocation.option(QString::fromLatin1(option));
        }
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    const QString depot = invocation.option(QStringLiteral("--depot"));
    // The balance reader is made once and asked per row, and only when --depot is given.
    const StockBalance balances(books);
    for (const StockSearchRow &row : StockSearch(books).find(field, text)) {
        QStringList cells{csvField(row.code), csvField(row.name), csvField(row.unit), csvField(row.vatRate), csvField(row.barcode)};
        // With --depot each output row gets a sixth field: the card's balance in that depot.
        if (!depot.isEmpty())
            cells << csvField(balances.of(depot, row.code));
        out << cells.join(QLatin1Char(';')) << '\n';
    }
    return 0;
}

// Runs a user SQL report headlessly as the "Raporlar" form does (the same read-only connection,
// role and limits); --from/--to filter on TARIH as the form's "Uygula". Writes .xlsx like the
// grid's export, or .csv (";" between fields, UTF-8, Turkish dates and decimal comma).
int userReport(const Invocation &invocation, QTextStream &out)
{
    const QString sqlFile = required(invocation, QStringLiteral("--sql"));
    const QString outFile = required(invocation, QStringLiteral("--out"));
    // The suffix is lowercased, so OUT.CSV or OUT.XLSX are accepted too.
    const QString suffix = QFileInfo(outFile).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx"))
        throw std::invalid_argument("--out .csv ya da .xlsx uzantılı bir dosya olmalı.");
    const bool hasFrom = invocation.options.contains(QStringLiteral("--from"));
    // The two date options go together; giving exactly one of them is refused.
    if (hasFrom != invocation.options.contains(QStringLiteral("--to")))
        throw std::invalid_argument("--from ve --to birlikte verilmeli.");
    const QDate from = hasFrom ? dateOption(invocation, QStringLiteral("--from")) : QDate();
    const QDate to = hasFrom ? dateOption(invocation, QStringLiteral("--to")) : QDate();

    // The report name is the file name up to its first dot, so stok.ay.sql gives stok.
    const reports::UserReport report{QFileInfo(sqlFile).fileName().section(QLatin1Char('.'), 0, 0), sqlFile};
    // The statement is read before the books are opened, so an unreadable SQL file fails before
    // any connection is made.
    const QString text = reports::UserReports::readStatement(report);
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    reports::UserReportResult result;
    try {
        // The user report settings are read again from the same settings file for the run's role
        // and limits.
        result = reports::UserReports::runStatement(books, text, reports::UserReportSettings::read(settingsFileOf(invocation)));
    } catch (const Refusal &error) {
        throw std::runtime_error(error.what()); // the report's text, not the command line, is at fault
    }
    if (hasFrom) {
        // A negative dateColumn means the result has no TARIH column, so it cannot be filtered by
        // date.
        if (result.dateColumn() < 0)
            throw std::runtime_error("Raporun TARIH sütunu yok; --from/--to ile süzülemez.");
        result = reports::UserReports::filterByDate(result, from, to);
    }

    if (suffix == QLatin1String("xlsx")) {
        QList<print::XlsxColumn> columns;
        for (const QString &name : result.columns)
            columns.append({name});
        // Columns carry only their names; the writer asks the callback for each cell by row and
        // column index.
        print::writeXlsx(outFile, columns, int(result.rows.size()), [&](int row, int column) { return result.rows.at(row).at(column); });
    } else {
        QStringList lines;
        QStringList header;
        for (const QString &name : result.columns)
            header << csvField(name);
        lines << header.join(QLatin1Char(';'));
        for (const QVector<QVariant> &row : result.rows) {
            QStringList fields;
            for (const QVariant &value : row)
                fields << csvField(value);
            lines << fields.join(QLatin1Char(';'));
        }
        QSaveFile file(outFile);
        // Lines end in CRLF, the last one included. QSaveFile replaces the target only on commit,
        // so a failed write leaves any earlier file as it was.
        const QByteArray bytes = "\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
            throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(outFile, file.errorString()).toStdString());
    }
    out << QStringLiteral("%1: \"%2\" raporunun %3 satırı %4 dosyasına yazıldı.\n")
               .arg(companyName, report.name)
               .arg(result.rows.size())
               .arg(outFile);
    return 0;
}

// Renders a layout of a report key headlessly: the voucher with --fisno for the voucher keys,
// every row for the lists; .html as it is, .pdf on A4 pages.
int report(const Invocation &invocation, QTextStream &out)
{
    const QString key = required(invocation, QStringLiteral("--key"));
    const QString outFile = required(invocation, QStringLiteral("--out"));
    const QString suffix = QFileInfo(outFile).suffix().toLower();
    // .html, .htm and .pdf are accepted, case-insensitively; every other suffix is a usage error.
    if (suffix != QLatin1String("html") && suffix != QLatin1String("htm") && suffix != QLatin1String("pdf"))
        throw std::invalid_argument("--out .html ya da .pdf uzantılı bir dosya olmalı.");
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    // Missing default layouts are written first, so the layout lookup below can find the shipped
    // ones.
    reports::installMissingDefaultTemplates();

    reports::DatasetList datasets;
    try {
        // Without --fisno an empty number is passed, which the list keys use; for voucher keys a
        // missing voucher comes back as a Refusal.
        datasets = reports::datasetsForKey(books, key, invocation.option(QStringLiteral("--fisno")));
    } catch (const Refusal &error) {
        throw std::runtime_error(error.what()); // no such voucher, or a key without data: not a usage error
    }

    const reports::ReportDefinitions definitions(books, Rights{});
    int layout = 0;
    if (invocation.options.contains(QStringLiteral("--layout"))) {
        bool ok = false;
        layout = invocation.option(QStringLiteral("--layout")).toInt(&ok);
        // A --layout that is not a number, an unknown id, or a layout of another key is refused
        // with the same message.
        const std::optional<reports::ReportDefinition> definition = ok ? definitions.find(layout) : std::nullopt;
        if (!definition || definition->key != key)
            throw std::invalid_argument(QStringLiteral("--layout %1, \"%2\" raporunun bir tasarımı değil.")
                                            .arg(invocation.option(QStringLiteral("--layout")), key)
                                            .toStdString());
    } else {
        // Without --layout, the first active definition that fits the datasets is used; none at
        // all is a DbError.
        const std::vector<reports::ReportDefinition> active = definitions.activeFitting(key, datasets);
        if (active.empty())
            throw DbError(DbError::Kind::General, reports::ReportDefinitions::noActiveDefinitionMessage(key));
        layout = active.front().id;
    }
    const QString templateText = reports::readTemplate(layout);
    if (templateText.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("Rapor şablonu bulunamadı: %1").arg(reports::templatePath(layout)));
    // The chosen layout must need only datasets that the key provides; the message lists what the
    // layout asks for.
    if (!reports::templateFits(templateText, datasets))
        throw std::runtime_error(QStringLiteral("Tasarım %1 şu verileri ister: %2; \"%3\" bunları vermez.")
                                     .arg(layout)
                                     .arg(reports::datasetsNeededBy(templateText).join(QStringLiteral(", ")), key)
                                     .toStdString());
    const QString html = reports::renderTemplate(templateText, datasets);
    if (suffix == QLatin1String("pdf")) {
        // writePdf returns the page count, which is printed in the message.
        const int pages = print::writePdf(html, outFile);
        out << QStringLiteral("%1: %2 (tasarım %3) %4 sayfa olarak %5 dosyasına yazıldı.\n")
                   .arg(companyName, key)
                   .arg(layout)
                   .arg(pages)
                   .arg(outFile);
        return 0;
    }
    QSaveFile file(outFile);
    // The HTML is written as UTF-8 through QSaveFile, so the target changes only when commit
    // succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(outFile, file.errorString()).toStdString());
    out << QStringLiteral("%1: %2 (tasarım %3) %4 dosyasına yazıldı.\n").arg(companyName, key).arg(layout).arg(outFile);
    return 0;
}

// --- voucher add: one voucher saved through VoucherStore, as the voucher forms save it ---

VoucherKind voucherKindOption(const Invocation &invocation)
{
    // The kind is trimmed and lowercased, so " Giris " is read as an entry.
    const QString kind = required(invocation, QStringLiteral("--kind")).trimmed().toLower();
    if (kind == QLatin1String("giris"))
        return VoucherKind::Entry;
    if (kind == QLatin1String("cikis"))
        return VoucherKind::Exit;
    if (kind == QLatin1String("istek"))
        return VoucherKind::Request;
    throw std::invalid_argument("--kind giris, cikis ya da istek olmalı.");
}

// The header column the form's depot field fills: receiving depot, issuing depot, requesting unit.
QString depotColumnOf(VoucherKind kind)
{
    // Request breaks out of the switch and reaches the IDEPO return below.
    switch (kind) {
    case VoucherKind::Entry: return QStringLiteral("GDEPO");
    case VoucherKind::Exit: return QStringLiteral("CDEPO");
    case VoucherKind::Request: break;
    }
    return QStringLiteral("IDEPO");
}

// Stores 0 when the text does not parse and returns whether it did, so callers test the result
// rather than the value.
bool parseNumber(const QString &text, double *value)
{
    const std::optional<double> number = parseTurkishNumber(text);
    *value = number.value_or(0.0);
    return number.has_value();
}

// "--field COLUMN=VALUE": only a header column the kind's form edits, its value typed by the schema.
// The column name is looked up, never put into SQL as typed.
std::pair<QString, QVariant> headerField(const VoucherKindInfo &info, const QString &assignment)
{
    // With no "=", indexOf gives -1, so typed and text are both the whole argument and the equals
    // > 0 test leaves column empty, which throws. "=5", with nothing before the sign, throws the
    // same way.
    const int equals = assignment.indexOf(QLatin1Char('='));
    const QString typed = assignment.left(equals).trimmed();
    const QString text = assignment.mid(equals + 1);
    QString column;
    for (const QString &edited : info.editedColumns)
        if (equals > 0 && edited.compare(typed, Qt::CaseInsensitive) == 0)
            column = edited;
    if (column.isEmpty())
        throw std::invalid_argument(
            QStringLiteral("--field SÜTUN=DEĞER bekleniyordu; \"%1\" %2 fişinin başlık sütunlarından biri değil (%3).")
                .arg(typed, info.headerTable, info.editedColumns.join(QStringLiteral(", ")))
                .toStdString());
    const Column *description = companySchema().table(info.headerTable)->column(column);
    // A blank value, or a column the schema does not describe, is stored as null.
    if (text.trimmed().isEmpty() || !description)
        return {column, QVariant()};
    switch (description->type) {
    // Date columns take GG.AA.YYYY through parseDate, and errors name the column.
    case ColumnType::Date: return {column, parseDate(text, column)};
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    // Integer, small integer and bit columns all go through toInt on the trimmed text; "1,5" is
    // refused there.
    case ColumnType::Bit: {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument(QStringLiteral("%1 bir tam sayı olmalı: \"%2\".").arg(column, text).toStdString());
        return {column, value};
    }
    case ColumnType::Float: {
        double value = 0;
        // Float columns take Turkish number text through parseNumber.
        if (!parseNumber(text, &value))
            throw std::invalid_argument(QStringLiteral("%1 bir sayı olmalı: \"%2\".").arg(column, text).toStdString());
        return {column, value};
    }
    // Every other column type keeps the text exactly as typed, untrimmed.
    default: return {column, text};
    }
}

// The lines file: "stock code;quantity;price" per line; the price may be left out where the kind
// does not take it from the file (exits are priced by the costing). A request's line is "stock
// code;quantity requested;quantity met", the quantity met 0 when left out. Each code must have a
// stock card, whose name, unit and VAT rate the line takes, as the stock picker gives them.
std::vector<VoucherLine> readVoucherLines(const Connection &books, VoucherKind kind, const QString &depot, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString()).toStdString());
    // The file is split on newlines. Each row is trimmed, which also drops a carriage return, and
    // blank rows are skipped further down.
    const QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    std::vector<VoucherLine> lines;
    for (int i = 0; i < rows.size(); ++i) {
        const QString row = rows.at(i).trimmed();
        if (row.isEmpty())
            continue;
        const auto fail = [&](const QString &why) {
            // Messages carry the 1-based row in the file, counting blank rows, so they match what
            // an editor shows.
            return std::runtime_error(QStringLiteral("%1, satır %2: %3").arg(path).arg(i + 1).arg(why).toStdString());
        };
        const QStringList cells = row.split(QLatin1Char(';'));
        const bool needsPrice = kind == VoucherKind::Entry;
        const bool request = kind == VoucherKind::Request;
        // Entries need exactly three cells; exits and requests take two or three; more than three
        // is always refused. For example, "A1;5" fails for an entry but passes for an exit.
        if (cells.size() > 3 || cells.size() < (needsPrice ? 3 : 2))
            throw fail(needsPrice    ? QStringLiteral("\"stok kodu;miktar;fiyat\" bekleniyordu.")
                           : request ? QStringLiteral("\"stok kodu;istenen miktar[;karşılanan miktar]\" bekleniyordu.")
                                     : QStringLiteral("\"stok kodu;miktar[;fiyat]\" bekleniyordu."));
        VoucherLine line;
        line.stockCode = cells.at(0).trimmed();
        // !(quantity > 0) refuses zero, negatives and NaN alike.
        if (!parseNumber(cells.at(1), &line.quantity) || !(line.quantity > 0))
            throw fail(QStringLiteral("miktar sıfırdan büyük bir sayı olmalı: \"%1\".").arg(cells.at(1)));
        // Only entries read a price from the file. An exit's third cell is accepted but not read;
        // its price comes from LotCost below.
        if (needsPrice && (!parseNumber(cells.at(2), &line.price) || line.price < 0))
            throw fail(QStringLiteral("fiyat bir sayı olmalı: \"%1\".").arg(cells.at(2)));
        // A request's third cell is optional; left blank or missing, met keeps its default.
        if (request && cells.size() == 3 && !cells.at(2).trimmed().isEmpty() && (!parseNumber(cells.at(2), &line.met) || line.met < 0))
            throw fail(QStringLiteral("karşılanan miktar eksi olmayan bir sayı olmalı: \"%1\".").arg(cells.at(2)));
        // Each line costs one card lookup; an unknown code fails with that row's number.
        QSqlQuery card = books.exec(QStringLiteral("SELECT STOKADI, BIRIM, KDVORAN FROM STOK WHERE STOKKODU = ?"), {line.stockCode});
        if (!card.next())
            throw fail(QStringLiteral("\"%1\" stok kartı yok.").arg(line.stockCode));
        line.stockName = card.value(0).toString();
        line.unit = card.value(1).toString();
        // Request lines take only the name and unit; the VAT rate, price and hesapla apply to
        // entries and exits.
        if (kind != VoucherKind::Request) {
            line.vatRate = card.value(2).toDouble();
            if (kind == VoucherKind::Exit) // the picker's proposal; the costing of the save sets the price
                line.price = LotCost(books, QStringLiteral("GIRIS"), line.stockCode, false, depot, line.quantity);
            hesapla(line);
        }
        lines.push_back(line);
    }
    // A file of only blank rows is refused, so a voucher is never saved without lines.
    if (lines.empty())
        throw std::runtime_error(QStringLiteral("%1 içinde fiş satırı yok.").arg(path).toStdString());
    return lines;
}

// "--from-voucher giris:FISNO" or "cikis:FISNO": the lines of that saved voucher as request lines,
// its quantity both requested and met, as the request form copies them.
std::vector<VoucherLine> copiedVoucherLines(Connection &books, const QString &source)
{
    // Split at the first colon, so "cikis:12" gives kind cikis and number 12, and everything after
    // that colon is the number.
    const QString kindText = source.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    const QString number = source.section(QLatin1Char(':'), 1).trimmed();
    if ((kindText != QLatin1String("giris") && kindText != QLatin1String("cikis")) || number.isEmpty())
        throw std::invalid_argument("--from-voucher giris:FISNO ya da cikis:FISNO olmalı.");
    const VoucherKind kind = kindText == QLatin1String("giris") ? VoucherKind::Entry : VoucherKind::Exit;
    // The saved voucher is loaded with every right, and copiedRequestLines turns its lines into
    // request lines.
    const std::vector<VoucherLine> lines = copiedRequestLines(VoucherStore(books, kind, Rights::all()).loadByNumber(number).lines);
    if (lines.empty())
        throw std::runtime_error(QStringLiteral("\"%1\" numaralı fişin satırı yok.").arg(number).toStdString());
    return lines;
}

int voucherAdd(const Invocation &invocation, QTextStream &out)
{
    const VoucherKind kind = voucherKindOption(invocation);
    const VoucherKindInfo &info = VoucherKindInfo::of(kind);
    const QString depot = required(invocation, QStringLiteral("--depot")).trimmed();
    const QString linesFile = invocation.option(QStringLiteral("--lines"));
    const QString fromVoucher = invocation.option(QStringLiteral("--from-voucher")).trimmed();
    // --from-voucher is refused on entries and exits before any database is opened.
    if (!fromVoucher.isEmpty() && kind != VoucherKind::Request)
        throw std::invalid_argument("--from-voucher yalnızca istek fişinde verilir.");
    // Exactly one line source is allowed: giving both, or neither, is refused.
    if (linesFile.isEmpty() == fromVoucher.isEmpty())
        throw std::invalid_argument(kind == VoucherKind::Request ? "--lines ya da --from-voucher (ikisinden biri) gerekli."
                                                                 : "--lines gerekli.");
    const QString toDepot = invocation.option(QStringLiteral("--to-depot")).trimmed();
    // --to-depot is refused for entries and requests; on exits it fills GDEPO below.
    if (!toDepot.isEmpty() && kind != VoucherKind::Exit)
        throw std::invalid_argument("--to-depot yalnızca çıkış fişinde (nakil) verilir.");
    // Date and depots have options of their own, which the lines' prices and checks follow.
    const QMap<QString, QString> ownOption{{QStringLiteral("TARIH"), QStringLiteral("--date")},
                                           {depotColumnOf(kind), QStringLiteral("--depot")},
                                           {kind == VoucherKind::Exit ? QStringLiteral("GDEPO") : QString(), QStringLiteral("--to-depot")}};
    // Each --field is checked against the kind's edited columns. Columns with their own option are
    // refused: TARIH, the kind's depot column, and GDEPO for an exit. For other kinds the third
    // map entry has an empty key, which no column matches.
    std::vector<std::pair<QString, QVariant>> fields;
    for (const QString &assignment : invocation.values(QStringLiteral("--field"))) {
        fields.push_back(headerField(info, assignment));
        if (ownOption.contains(fields.back().first))
            throw std::invalid_argument(QStringLiteral("%1 --field ile değil, %2 ile verilir.")
                                            .arg(fields.back().first, ownOption.value(fields.back().first))
                                            .toStdString());
    }
    const QString dateText = invocation.option(QStringLiteral("--date"));
    // The date is parsed before the books are opened, so a bad --date fails without any
    // connection.
    const QDate date = dateText.isEmpty() ? QDate() : parseDate(dateText, QStringLiteral("--date"));

    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    // Both depot codes are checked to exist; an empty --to-depot is skipped.
    for (const QString &code : QStringList{depot, toDepot})
        if (!code.isEmpty() && books.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO WHERE KODU = ?"), {code}).toInt() == 0)
            throw std::runtime_error(QStringLiteral("\"%1\" kodlu depo yok.").arg(code).toStdString());

    // Whoever runs this tool on the books is their administrator: every right.
    const VoucherStore store(books, kind, Rights::all());
    Voucher voucher = store.startNew(); // the proposed number and the defaults of the last voucher
    // A non-blank --number replaces the proposed number; otherwise the store's proposal stands.
    if (!invocation.option(QStringLiteral("--number")).trimmed().isEmpty())
        voucher.number = invocation.option(QStringLiteral("--number")).trimmed();
    if (date.isValid())
        voucher.setField(QStringLiteral("TARIH"), date);
    voucher.setField(depotColumnOf(kind), depot);
    // For an exit GDEPO is always set, to null without --to-depot, so a value carried from the
    // last voucher's defaults is cleared.
    if (kind == VoucherKind::Exit)
        voucher.setField(QStringLiteral("GDEPO"), toDepot.isEmpty() ? QVariant() : QVariant(toDepot));
    // --field values come last; they cannot override the date or depots, since those columns were
    // refused above.
    for (const auto &[column, value] : fields)
        voucher.setField(column, value);
    // The lines are read after the header is set up, and the --depot code prices exit lines
    // through LotCost.
    voucher.lines = fromVoucher.isEmpty() ? readVoucherLines(books, kind, depot, linesFile) : copiedVoucherLines(books, fromVoucher);
    try {
        store.save(voucher);
    } catch (const Refusal &refused) {
        throw std::runtime_error(refused.message().toStdString()); // the form's own texts
    }
    // The voucher's number is printed after save.
    out << voucher.number << '\n';
    return 0;
}

} // namespace

Invocation parse(const QStringList &arguments)
{
    Invocation invocation;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Any argument not starting with -- is a command word, wherever it stands, so "--db x user
        // add" still gives the words user and add.
        if (!argument.startsWith(QLatin1String("--"))) {
            invocation.words << argument;
        } else if (kFlags.contains(argument)) {
            invocation.flags << argument;
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value even when it starts with --. given also
            // records each option and value in order, repeats included.
            invocation.options.insert(argument, arguments.at(++i));
            invocation.given.append({argument, arguments.at(i)});
        } else {
            // An option that is the last argument has no value and is a usage error.
            throw std::invalid_argument(QStringLiteral("%1 için bir değer bekleniyordu.").arg(argument).toStdString());
        }
    }
    return invocation;
}

int run(const Invocation &invocation, QTextStream &in, QTextStream &out, QTextStream &err)
{
    // The program name is set before any handler looks up the settings file.
    AppPaths::setProgramName(QStringLiteral("stokdepo")); // the desktop program's settings file
    const QString command = invocation.words.join(QLatin1Char(' '));
    // No command prints the usage and exits 2; --help prints it and exits 0, even when a command
    // is given.
    if (command.isEmpty() || invocation.has(QStringLiteral("--help"))) {
        out << usage();
        return command.isEmpty() && !invocation.has(QStringLiteral("--help")) ? 2 : 0;
    }
    try {
        if (command == QLatin1String("init"))
            return init(invocation, in, out);
        if (command == QLatin1String("company add"))
            return companyAdd(invocation, out);
        if (command == QLatin1String("user add"))
            return userAdd(invocation, in, out);
        if (command == QLatin1String("demo"))
            return demo(invocation, out);
        if (command == QLatin1String("migrate"))
            return migrateAll(invocation, out);
        if (command == QLatin1String("recost"))
            return recost(invocation, out);
        if (command == QLatin1String("report"))
            return invocation.options.contains(QStringLiteral("--sql")) ? userReport(invocation, out) : report(invocation, out);
        if (command == QLatin1String("voucher add"))
            return voucherAdd(invocation, out);
        if (command == QLatin1String("stock search"))
            return stockSearch(invocation, out);
        if (command == QLatin1String("templates"))
            return templates(invocation, out);
    } catch (const std::invalid_argument &) {
        // Usage errors go back to the caller unchanged; every other std::exception is printed
        // after "Hata:" and gives exit code 1.
        throw;
    } catch (const std::exception &error) {
        err << QStringLiteral("Hata: ") << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
    // Reached only when no command matched; it is thrown outside the try, so it too reaches the
    // caller as a usage error.
    throw std::invalid_argument(QStringLiteral("Bilinmeyen komut: \"%1\".").arg(command).toStdString());
}

QString usage()
{
    return QStringLiteral(
        "Kullanım: stokdepo-admin [--settings DOSYA] KOMUT [SEÇENEKLER]\n"
        "\n"
        "  init --admin KISAAD --name \"AD SOYAD\" --password-stdin\n"
        "        Şirket listesi veritabanını (yoksa) oluşturur ve yöneticiyi ekler.\n"
        "  company add --name AD --year YIL --db VERITABANI\n"
        "        Şirket veritabanını oluşturur ve şirket listesine ekler.\n"
        "  user add --short KISAAD --name \"AD SOYAD\" [--rights ekle,sil,duzelt,yonet] --password-stdin\n"
        "        Kullanıcı ekler (--rights yazılmazsa dördü de verilir; boş --rights hatadır).\n"
        "  demo [--year YIL] [--first-use] [--force]\n"
        "        Yoksa örnek şirket listesini (kullanıcı demo / şifre demo) ve \"Demo Kurum\" şirketini oluşturur.\n"
        "        Kullanıcısı olan bir şirket listesine eklemez; --force ile yalnızca şirketi ekler, demo kullanıcısını\n"
        "        asla. --first-use ile yalnızca hiç şirket listesi yokken.\n"
        "  stock search [--name METIN | --code METIN | --barcode METIN] [--depot DEPO] [--db VERITABANI]\n"
        "        Stok kartlarını fişlerin stok seçme penceresi gibi arar (baştan; \"%\" her yerde); --depot ile mevcudu da yazar.\n"
        "  recost [--stock STOKKODU] [--db VERITABANI]\n"
        "        Çıkışları ilk giren ilk çıkar kuralıyla yeniden maliyetlendirir (verilmezse en yeni yılın şirketi).\n"
        "  voucher add --kind giris|cikis|istek --depot DEPO [--to-depot DEPO] [--date GG.AA.YYYY] [--number FISNO]\n"
        "              [--field SÜTUN=DEĞER]... --lines SATIRLAR.csv | --from-voucher giris|cikis:FISNO [--db VERITABANI]\n"
        "        Bir fişi formun kaydettiği gibi kaydeder ve numarasını yazar. Satırlar: stok kodu;miktar;fiyat\n"
        "        (çıkışta fiyatı maliyetlendirme bulur; istekte stok kodu;istenen;karşılanan). --field başlığın diğer\n"
        "        alanları (ör. TESLIMEDEN=5). --from-voucher istek fişinin satırlarını kayıtlı bir giriş ya da çıkış\n"
        "        fişinden alır (istenen ve karşılanan o fişin miktarı).\n"
        "  templates [--dir KLASÖR]\n"
        "        Programla gelen rapor tasarımlarını KLASÖR/rapor/<ID>.html olarak yazar; var olanlara dokunmaz\n"
        "        (verilmezse programın klasörü).\n"
        "  migrate\n"
        "        Şirket listesini ve kayıtlı bütün şirket veritabanlarını güncel şemaya getirir; PostgreSQL'de\n"
        "        kullanıcı raporlarının salt okur rolünü (RaporUser) hazırlar.\n"
        "  report --key RAPORADI [--layout ID] [--fisno FISNO] [--db VERITABANI] --out DOSYA.pdf|DOSYA.html\n"
        "        Bir raporu basar: fiş raporları (STOKGIRISFIS, STOKCIKISFIS, ISTEKFIS) --fisno ile verilen fişi,\n"
        "        listeler (STOKLISTE, SATICILISTE) bütün satırları. Tasarım verilmezse sıradaki ilk etkin tasarım.\n"
        "  report --sql DOSYA.SQL [--from GG.AA.YYYY --to GG.AA.YYYY] [--db VERITABANI] --out DOSYA.csv|DOSYA.xlsx\n"
        "        Bir kullanıcı raporunu (OzelRapor) \"Raporlar\" penceresi gibi salt okunur çalıştırır; --from/--to\n"
        "        TARIH sütununa göre süzer.\n"
        "\n"
        "Ayar dosyası verilmezse programın kendi ayar dosyası (stokdepo.Ini) kullanılır; --settings ile verilen\n"
        "dosya yoksa hata verilir.\n");
}

} // namespace stokdepo::admin
