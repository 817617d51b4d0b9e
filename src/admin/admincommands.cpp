#include "admincommands.h"

#include "app/democompany.h"
#include "app/passwords.h"
#include "app/pricemaintenance.h"
#include "app/users.h"
#include "data/apppaths.h"
#include "data/connection.h"
#include "data/databases.h"
#include "data/dberror.h"
#include "data/migrations.h"
#include "data/settings.h"
#include "documents/costing.h"
#include "reportprinter.h"
#include "reports/defaultlayouts.h"
#include "reports/reportdata.h"
#include "reports/reportdefinitions.h"
#include "reports/reportrole.h"
#include "reports/templaterenderer.h"
#include "reports/turkishformat.h"
#include "reports/userreports.h"
#include "tablexlsx.h"

#include <QDate>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include <stdexcept>

namespace stokdepo::admin {

namespace {

const QStringList kFlags{QStringLiteral("--password-stdin"), QStringLiteral("--help"), QStringLiteral("--first-use")};

QString required(const Invocation &invocation, const QString &name)
{
    const QString value = invocation.option(name);
    if (value.trimmed().isEmpty())
        throw std::invalid_argument(QStringLiteral("%1 verilmedi.").arg(name).toStdString());
    return value;
}

QString readPassword(const Invocation &invocation, QTextStream &in)
{
    if (!invocation.has(QStringLiteral("--password-stdin")))
        throw std::invalid_argument("Şifre --password-stdin ile standart girdiden verilmeli.");
    QString line = in.readLine();
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

SettingsFile settingsFileOf(const Invocation &invocation)
{
    const QString file = invocation.option(QStringLiteral("--settings"));
    return SettingsFile(file.isEmpty() ? AppPaths::settingsFilePath() : file);
}

ConnectionSettings settingsOf(const Invocation &invocation)
{
    return ConnectionSettings::read(settingsFileOf(invocation));
}

// PostgreSQL: the login role user reports run as, made (with a fresh random password stored in the
// settings file when none is set) and, for a company's books, given its right to read them.
void prepareReportRole(const Invocation &invocation, const ConnectionSettings &settings, Connection &db, bool books, QTextStream &out)
{
    if (settings.engine != Engine::PostgreSQL)
        return;
    const reports::UserReportSettings report = reports::UserReportSettings::read(settingsFileOf(invocation), reports::UserReportSettings::randomPassword());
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
    Connection books(QStringLiteral("bag"));
    books.arm();
    openCompany(books, settings, dbName);
    prepareReportRole(invocation, settings, books, true, out);
}

// The company-list database, which must already exist unless `create`.
void openList(Connection &list, const ConnectionSettings &settings, bool create)
{
    list.arm();
    if (!create && !databaseExists(settings, settings.companyListDb))
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Şirket listesi veritabanı \"%1\" yok. Önce \"stokdepo-admin init\" ya da "
                                     "\"stokdepo-admin demo\" çalıştırın.").arg(settings.companyListDb));
    openCompanyList(list, settings, create);
    list.ensureWritable();
}

int init(const Invocation &invocation, QTextStream &in, QTextStream &out)
{
    NewUser admin{required(invocation, QStringLiteral("--admin")), required(invocation, QStringLiteral("--name")),
                  readPassword(invocation, in), Rights::all()};
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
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
    const int year = required(invocation, QStringLiteral("--year")).toInt(&yearOk);
    if (!yearOk || year < 1900 || year > 9999)
        throw std::invalid_argument("--year bir yıl olmalı (ör. 2026).");
    const QString dbName = required(invocation, QStringLiteral("--db"));
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false);
    createCompany(list, settings, name, year, dbName);
    prepareReportRoleOn(invocation, settings, dbName, out);
    out << QStringLiteral("\"%1\" (%2) şirketi \"%3\" veritabanında oluşturuldu.\n").arg(name).arg(year).arg(dbName);
    return 0;
}

int userAdd(const Invocation &invocation, QTextStream &in, QTextStream &out)
{
    const QString rights = invocation.option(QStringLiteral("--rights"));
    NewUser user{required(invocation, QStringLiteral("--short")), required(invocation, QStringLiteral("--name")),
                 readPassword(invocation, in), rights.isEmpty() ? Rights::all() : Rights::parse(rights)};
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false);
    addUser(list, user);
    out << QStringLiteral("Kullanıcı \"%1\" eklendi.\n").arg(user.shortName);
    return 0;
}

int demo(const Invocation &invocation, QTextStream &out)
{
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
    const DemoResult result = createDemoCompany(settings, year);
    out << result.message << '\n';
    prepareReportRoleOn(invocation, settings, QStringLiteral("demo") + QString::number(year), out);
    return 0;
}

int migrateAll(const Invocation &invocation, QTextStream &out)
{
    const ConnectionSettings settings = settingsOf(invocation);
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false); // opening brings the list itself up to date
    out << QStringLiteral("Şirket listesi \"%1\": şema %2.\n").arg(settings.companyListDb).arg(readSchemaVersion(list));

    QSqlQuery companies = list.exec(QStringLiteral("SELECT SirketAdi, DBAdi FROM sirketler ORDER BY CalismaYili DESC, SirketAdi"));
    QList<QPair<QString, QString>> names;
    while (companies.next())
        names.append({companies.value(0).toString(), companies.value(1).toString()});
    int failures = 0;
    for (const auto &[company, dbName] : names) {
        try {
            Connection books(QStringLiteral("bag"));
            books.arm();
            books.open(settings, dbName);
            const int steps = migrate(books, SchemaPlan::company());
            out << QStringLiteral("\"%1\" (%2): %3 adım, şema %4.\n").arg(company, dbName).arg(steps).arg(readSchemaVersion(books));
            prepareReportRole(invocation, settings, books, true, out);
        } catch (const DbError &error) {
            ++failures;
            out << QStringLiteral("\"%1\" (%2): HATA: %3\n").arg(company, dbName, error.message());
        }
    }
    return failures == 0 ? 0 : 1;
}

// The company a command works on: --db names it, otherwise the newest working year of the list.
void openBooks(Connection &books, const Invocation &invocation, const ConnectionSettings &settings, QString *companyName)
{
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false);
    QString dbName = invocation.option(QStringLiteral("--db"));
    QSqlQuery company = dbName.isEmpty()
                            ? list.exec(list.dialect().limit(QStringLiteral("SELECT SirketAdi, DBAdi FROM sirketler ORDER BY CalismaYili DESC, ID DESC"), 1))
                            : list.exec(QStringLiteral("SELECT SirketAdi, DBAdi FROM sirketler WHERE DBAdi = ?"), {dbName});
    if (!company.next())
        throw DbError(DbError::Kind::General, dbName.isEmpty() ? QStringLiteral("Şirket listesinde hiç şirket yok.")
                                                               : QStringLiteral("\"%1\" şirket listesinde yok.").arg(dbName));
    *companyName = company.value(0).toString();
    dbName = company.value(1).toString();
    books.arm();
    openCompany(books, settings, dbName);
    books.ensureWritable();
}

int recost(const Invocation &invocation, QTextStream &out)
{
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    const QString stock = invocation.option(QStringLiteral("--stock"));
    const CostingResult result = stock.isEmpty() ? recostAllIssues(books) : CikislariDuzenle(books, stock);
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

QDate dateOption(const Invocation &invocation, const QString &name)
{
    const QDate date = QDate::fromString(invocation.option(name), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        throw std::invalid_argument(QStringLiteral("%1 GG.AA.YYYY biçiminde bir tarih olmalı.").arg(name).toStdString());
    return date;
}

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
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

// Runs a user SQL report headlessly as the "Raporlar" form does (the same read-only connection,
// role and limits); --from/--to filter on TARIH as the form's "Uygula". Writes .xlsx like the
// grid's export, or .csv (";" between fields, UTF-8, Turkish dates and decimal comma).
int userReport(const Invocation &invocation, QTextStream &out)
{
    const QString sqlFile = required(invocation, QStringLiteral("--sql"));
    const QString outFile = required(invocation, QStringLiteral("--out"));
    const QString suffix = QFileInfo(outFile).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx"))
        throw std::invalid_argument("--out .csv ya da .xlsx uzantılı bir dosya olmalı.");
    const bool hasFrom = invocation.options.contains(QStringLiteral("--from"));
    if (hasFrom != invocation.options.contains(QStringLiteral("--to")))
        throw std::invalid_argument("--from ve --to birlikte verilmeli.");
    const QDate from = hasFrom ? dateOption(invocation, QStringLiteral("--from")) : QDate();
    const QDate to = hasFrom ? dateOption(invocation, QStringLiteral("--to")) : QDate();

    const reports::UserReport report{QFileInfo(sqlFile).fileName().section(QLatin1Char('.'), 0, 0), sqlFile};
    const QString text = reports::UserReports::readStatement(report);
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    reports::UserReportResult result;
    try {
        result = reports::UserReports::runStatement(books, text, reports::UserReportSettings::read(settingsFileOf(invocation)));
    } catch (const std::invalid_argument &error) {
        throw std::runtime_error(error.what()); // the report's text, not the command line, is at fault
    }
    if (hasFrom) {
        if (result.dateColumn() < 0)
            throw std::runtime_error("Raporun TARIH sütunu yok; --from/--to ile süzülemez.");
        result = reports::UserReports::filterByDate(result, from, to);
    }

    if (suffix == QLatin1String("xlsx")) {
        QList<print::XlsxColumn> columns;
        for (const QString &name : result.columns)
            columns.append({name});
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
        const QByteArray bytes = "\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
            throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(outFile, file.errorString()).toStdString());
    }
    out << QStringLiteral("%1: \"%2\" raporunun %3 satırı %4 dosyasına yazıldı.\n").arg(companyName, report.name).arg(result.rows.size()).arg(outFile);
    return 0;
}

// Renders a layout of a report key headlessly: the voucher with --fisno for the voucher keys,
// every row for the lists; .html as it is, .pdf on A4 pages.
int report(const Invocation &invocation, QTextStream &out)
{
    const QString key = required(invocation, QStringLiteral("--key"));
    const QString outFile = required(invocation, QStringLiteral("--out"));
    const QString suffix = QFileInfo(outFile).suffix().toLower();
    if (suffix != QLatin1String("html") && suffix != QLatin1String("htm") && suffix != QLatin1String("pdf"))
        throw std::invalid_argument("--out .html ya da .pdf uzantılı bir dosya olmalı.");
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    reports::installMissingDefaultTemplates();

    const reports::ReportDefinitions definitions(books, Rights{});
    int layout = 0;
    if (invocation.options.contains(QStringLiteral("--layout"))) {
        bool ok = false;
        layout = invocation.option(QStringLiteral("--layout")).toInt(&ok);
        const std::optional<reports::ReportDefinition> definition = ok ? definitions.find(layout) : std::nullopt;
        if (!definition || definition->key != key)
            throw std::invalid_argument(QStringLiteral("--layout %1, \"%2\" raporunun bir tasarımı değil.")
                                            .arg(invocation.option(QStringLiteral("--layout")), key).toStdString());
    } else {
        const std::vector<reports::ReportDefinition> active = definitions.activeOf(key);
        if (active.empty())
            throw DbError(DbError::Kind::General, reports::ReportDefinitions::noActiveDefinitionMessage(key));
        layout = active.front().id;
    }
    const QString templateText = reports::readTemplate(layout);
    if (templateText.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("Rapor şablonu bulunamadı: %1").arg(reports::templatePath(layout)));

    reports::DatasetList datasets;
    try {
        datasets = reports::datasetsForKey(books, key, invocation.option(QStringLiteral("--fisno")));
    } catch (const std::invalid_argument &error) {
        throw std::runtime_error(error.what()); // no such voucher, or a key without data: not a usage error
    }
    const QString html = reports::renderTemplate(templateText, datasets);
    if (suffix == QLatin1String("pdf")) {
        const int pages = print::writePdf(html, outFile);
        out << QStringLiteral("%1: %2 (tasarım %3) %4 sayfa olarak %5 dosyasına yazıldı.\n").arg(companyName, key).arg(layout).arg(pages).arg(outFile);
        return 0;
    }
    QSaveFile file(outFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(outFile, file.errorString()).toStdString());
    out << QStringLiteral("%1: %2 (tasarım %3) %4 dosyasına yazıldı.\n").arg(companyName, key).arg(layout).arg(outFile);
    return 0;
}

} // namespace

Invocation parse(const QStringList &arguments)
{
    Invocation invocation;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--"))) {
            invocation.words << argument;
        } else if (kFlags.contains(argument)) {
            invocation.flags << argument;
        } else if (i + 1 < arguments.size()) {
            invocation.options.insert(argument, arguments.at(++i));
        } else {
            throw std::invalid_argument(QStringLiteral("%1 için bir değer bekleniyordu.").arg(argument).toStdString());
        }
    }
    return invocation;
}

int run(const Invocation &invocation, QTextStream &in, QTextStream &out, QTextStream &err)
{
    AppPaths::setProgramName(QStringLiteral("stokdepo")); // the desktop program's settings file
    const QString command = invocation.words.join(QLatin1Char(' '));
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
    } catch (const std::invalid_argument &) {
        throw;
    } catch (const std::exception &error) {
        err << QStringLiteral("Hata: ") << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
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
        "        Kullanıcı ekler (yetki verilmezse dördü de verilir).\n"
        "  demo [--year YIL] [--first-use]\n"
        "        Yoksa örnek şirket listesini (kullanıcı demo / şifre demo) ve \"Demo Kurum\" şirketini oluşturur.\n"
        "        --first-use ile yalnızca hiç şirket listesi yokken.\n"
        "  recost [--stock STOKKODU] [--db VERITABANI]\n"
        "        Çıkışları ilk giren ilk çıkar kuralıyla yeniden maliyetlendirir (verilmezse en yeni yılın şirketi).\n"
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
        "Ayar dosyası verilmezse programın kendi ayar dosyası (stokdepo.Ini) kullanılır.\n");
}

} // namespace stokdepo::admin
