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
#include "reports/templaterenderer.h"

#include <QDate>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include <stdexcept>

namespace stokdepo::admin {

namespace {

const QStringList kFlags{QStringLiteral("--password-stdin"), QStringLiteral("--help"), QStringLiteral("--first-use"),
                         QStringLiteral("--force")};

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

// The settings file: the one named with --settings, which must exist (a mistyped path must not
// lead to new, empty books), else the desktop program's own.
ConnectionSettings settingsOf(const Invocation &invocation)
{
    if (invocation.options.contains(QStringLiteral("--settings")))
        AppPaths::setExplicitSettingsFile(required(invocation, QStringLiteral("--settings")));
    return ConnectionSettings::read(SettingsFile::ofProgram());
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
    const DemoResult result = createDemoCompany(settings, year,
                                                invocation.has(QStringLiteral("--force")) ? DemoUser::NeverAddToUsedList
                                                                                          : DemoUser::RefuseUsedList);
    out << result.message << '\n';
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
            return report(invocation, out);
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
        "        Kullanıcı ekler (--rights yazılmazsa dördü de verilir; boş --rights hatadır).\n"
        "  demo [--year YIL] [--first-use] [--force]\n"
        "        Yoksa örnek şirket listesini (kullanıcı demo / şifre demo) ve \"Demo Kurum\" şirketini oluşturur.\n"
        "        Kullanıcısı olan bir şirket listesine eklemez; --force ile yalnızca şirketi ekler, demo kullanıcısını\n"
        "        asla. --first-use ile yalnızca hiç şirket listesi yokken.\n"
        "  recost [--stock STOKKODU] [--db VERITABANI]\n"
        "        Çıkışları ilk giren ilk çıkar kuralıyla yeniden maliyetlendirir (verilmezse en yeni yılın şirketi).\n"
        "  migrate\n"
        "        Şirket listesini ve kayıtlı bütün şirket veritabanlarını güncel şemaya getirir.\n"
        "  report --key RAPORADI [--layout ID] [--fisno FISNO] [--db VERITABANI] --out DOSYA.pdf|DOSYA.html\n"
        "        Bir raporu basar: fiş raporları (STOKGIRISFIS, STOKCIKISFIS, ISTEKFIS) --fisno ile verilen fişi,\n"
        "        listeler (STOKLISTE, SATICILISTE) bütün satırları. Tasarım verilmezse sıradaki ilk etkin tasarım.\n"
        "\n"
        "Ayar dosyası verilmezse programın kendi ayar dosyası (stokdepo.Ini) kullanılır; --settings ile verilen\n"
        "dosya yoksa hata verilir.\n");
}

} // namespace stokdepo::admin
