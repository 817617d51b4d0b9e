// Reports from the command line: a layout of a report key, or a user SQL report.

#include "admin/adminsupport.h"
#include "admin/commandtables.h"

#include "core/auth/rights.h"
#include "core/common/refusal.h"
#include "core/common/stockcode.h"
#include "core/company/defaultlayouts.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/reports/filterbuilder.h"
#include "core/reports/listreports.h"
#include "core/reports/reportdata.h"
#include "core/reports/reportdefinitions.h"
#include "core/reports/tablefile.h"
#include "core/reports/templaterenderer.h"
#include "core/reports/userreports.h"
#include "print/datasetfile.h"
#include "print/reportprinter.h"
#include "print/tablexlsx.h"

#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace stokdepo::admin {

namespace {

// Runs a user SQL report headlessly as the "Raporlar" form does (the same read-only connection,
// role and limits); --from/--to filter on TARIH as the form's "Uygula". Writes .xlsx like the
// grid's export, or .csv (";" between fields, UTF-8, Turkish dates and decimal comma).
int userReport(const Invocation &invocation, CommandIo &io)
{
    // Implements the report command, which either runs a user SQL report or renders a report key's
    // layout, and supplies that command's help and spec. report chooses userReport or layoutReport
    // by whether --sql is present. Both open the books through openBooks and write a file of rows
    // or a rendered layout to --out. layoutReport relies on requestOf to check the command-line
    // parameters against the key's catalog entry, and on rowsDataset to pick the table written to
    // .csv or .xlsx. reportDescription runs when reportCommands builds the table, so the help
    // lists every catalog key and the --where fields of each printable key.
    const QString sqlFile = required(invocation, QStringLiteral("--sql"));
    const QString outFile = required(invocation, QStringLiteral("--out"));
    // The suffix is lowercased, so "OUT.XLSX" is accepted like "out.xlsx".
    const QString suffix = QFileInfo(outFile).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx"))
        throw UsageError(QStringLiteral("--out .csv ya da .xlsx uzantılı bir dosya olmalı."));
    const bool hasFrom = invocation.options.contains(QStringLiteral("--from"));
    // --from and --to must both be present or both absent; giving only one is a usage error.
    if (hasFrom != invocation.options.contains(QStringLiteral("--to")))
        throw UsageError(QStringLiteral("--from ve --to birlikte verilmeli."));
    // Without --from/--to both dates stay invalid and are never used.
    const QDate from = hasFrom ? dateOption(invocation, QStringLiteral("--from")) : QDate();
    const QDate to = hasFrom ? dateOption(invocation, QStringLiteral("--to")) : QDate();

    // The report's name is the file name up to its first dot, without directories:
    // "/x/aylik.stok.sql" gives "aylik".
    const reports::UserReport report{QFileInfo(sqlFile).fileName().section(QLatin1Char('.'), 0, 0), sqlFile};
    const QString text = reports::UserReports::readStatement(report);
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    // openBooks also fills companyName, which is used only in the final message.
    openBooks(books, invocation, settings, &companyName);
    // The run's settings are read from the settings file named by the invocation and passed to
    // runStatement.
    reports::UserReportResult result =
        reports::UserReports::runStatement(books, text, reports::UserReportSettings::read(settingsFileOf(invocation)));
    if (hasFrom) {
        // The TARIH check comes after the statement has run, because only the result knows its
        // columns; a negative index means there is none.
        if (result.dateColumn() < 0)
            throw std::runtime_error("Raporun TARIH sütunu yok; --from/--to ile süzülemez.");
        // The result is replaced by its filtered copy, so the row count printed below is the count
        // after filtering.
        result = reports::UserReports::filterByDate(result, from, to);
    }

    if (suffix == QLatin1String("xlsx")) {
        // Xlsx columns carry only their names here.
        QList<print::XlsxColumn> columns;
        for (const QString &name : result.columns)
            columns.append({name});
        // The writer gets the row count and a callback that reads each cell from result by row and
        // column index.
        print::writeXlsx(outFile, columns, int(result.rows.size()), [&](int row, int column) { return result.rows.at(row).at(column); });
    } else {
        // The CSV is the header line of column names, then one line per row, each field passed
        // through csvField and joined with ";"; csvBytes turns the lines into the file's bytes.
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
        reports::writeFileBytes(outFile, reports::csvBytes(lines));
    }
    io.out << QStringLiteral("%1: \"%2\" raporunun %3 satırı %4 dosyasına yazıldı.\n")
                  .arg(companyName, report.name)
                  .arg(result.rows.size())
                  .arg(outFile);
    return 0;
}

// The parameters of one run of `key`, read from the command line: each one the key declares in the
// catalog; any other is a usage error, as is a date that cannot be read.
reports::ReportRequest requestOf(const Invocation &invocation, const QString &key)
{
    // The catalog loop has no break, so if a key appeared twice its last entry's parameters would
    // be used.
    QStringList declared;
    bool known = false;
    for (const reports::ReportKeyInfo &info : reports::reportKeyCatalog())
        if (info.key == key) {
            declared = info.parameters;
            known = true;
        }
    // An unknown key is a usage error that lists printableKeys.
    if (!known)
        throw UsageError(
            QStringLiteral("\"%1\" diye bir rapor yok; raporlar: %2.").arg(key, reports::printableKeys().join(QStringLiteral(", "))));
    // Every parameter given must be declared by the key. --sort is checked against "--where", so a
    // key that takes conditions also takes sorting, and a key without --where refuses --sort.
    for (const QString &parameter :
         {QStringLiteral("--fisno"), QStringLiteral("--date"), QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--depot"),
          QStringLiteral("--stock"), QStringLiteral("--where"), QStringLiteral("--sort")})
        if (invocation.options.contains(parameter) &&
            !declared.contains(parameter == QLatin1String("--sort") ? QStringLiteral("--where") : parameter))
            throw UsageError(QStringLiteral("%1, \"%2\" raporunun bir parametresi değil; parametreleri: %3.")
                                 .arg(parameter, key, declared.isEmpty() ? QStringLiteral("yok") : declared.join(QLatin1Char(' '))));
    // --desc only makes sense with a sort field.
    if (invocation.has(QStringLiteral("--desc")) && !invocation.options.contains(QStringLiteral("--sort")))
        throw UsageError(QStringLiteral("--desc yalnızca --sort ile verilir."));

    reports::ReportRequest request;
    request.number = invocation.option(QStringLiteral("--fisno")).trimmed();
    if (invocation.options.contains(QStringLiteral("--date")))
        request.date = dateOption(invocation, QStringLiteral("--date"));
    if (invocation.options.contains(QStringLiteral("--from")))
        request.from = dateOption(invocation, QStringLiteral("--from"));
    if (invocation.options.contains(QStringLiteral("--to")))
        request.to = dateOption(invocation, QStringLiteral("--to"));
    request.depot = invocation.option(QStringLiteral("--depot")).trimmed();
    request.stock = storedStockCode(invocation.option(QStringLiteral("--stock")).trimmed());
    // --where takes three words per use, and each group becomes one condition (field, operator,
    // value); value() yields an empty string for any missing word.
    for (const QStringList &where : invocation.valueGroups(QStringLiteral("--where")))
        request.conditions.push_back({where.value(0), where.value(1), where.value(2), false});
    request.sortField = invocation.option(QStringLiteral("--sort"));
    request.sortDescending = invocation.has(QStringLiteral("--desc"));
    return request;
}

// The dataset whose rows a .csv or .xlsx holds: a list report's own rows, otherwise the first
// dataset beyond the heading and the institution.
const reports::Dataset &rowsDataset(const reports::DatasetList &datasets, const QString &key)
{
    // A list report's catalog entry names its own rows dataset; it is used when that dataset is
    // among the results.
    for (const reports::ReportKeyInfo &info : reports::reportKeyCatalog())
        if (info.key == key)
            if (const reports::Dataset *own = reports::findDataset(datasets, info.rowsDataset))
                return *own;
    // Otherwise the first dataset that is neither DMTBLBASLIK nor DMSIRKET is taken, in the order
    // datasetsForKey returned them.
    for (const reports::Dataset &dataset : datasets)
        if (dataset.name != QLatin1String("DMTBLBASLIK") && dataset.name != QLatin1String("DMSIRKET"))
            return dataset;
    // Reached when every dataset is a heading or institution one, or there are none.
    throw std::runtime_error(QStringLiteral("\"%1\" raporunun satırları yok.").arg(key).toStdString());
}

// Renders a report key headlessly with its own parameters: .csv and .xlsx hold the rows of its
// dataset, .html the layout as it is, .pdf the layout on A4 pages.
int layoutReport(const Invocation &invocation, CommandIo &io)
{
    const QString key = required(invocation, QStringLiteral("--key"));
    const QString outFile = required(invocation, QStringLiteral("--out"));
    const QString suffix = QFileInfo(outFile).suffix().toLower();
    // isTableFile decides .csv and .xlsx output; of the other suffixes only html, htm and pdf are
    // accepted.
    const bool table = print::isTableFile(outFile);
    if (!table && suffix != QLatin1String("html") && suffix != QLatin1String("htm") && suffix != QLatin1String("pdf"))
        throw UsageError(QStringLiteral("--out .pdf, .html, .csv ya da .xlsx uzantılı bir dosya olmalı."));
    // The parameters are checked before the books are opened, so a usage error comes out without
    // any database connection.
    const reports::ReportRequest request = requestOf(invocation, key);
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    // Missing default templates are written before any layout is read, so readTemplate below can
    // find a shipped layout.
    reports::installMissingDefaultTemplates();

    reports::DatasetList datasets;
    try {
        datasets = reports::datasetsForKey(books, key, request);
    } catch (const reports::FilterRefusal &error) {
        throw UsageError(
            QStringLiteral("--where: %1").arg(error.message())); // the command line named a field or value the report cannot take
    } // a Refusal (no such voucher, a key without data) is no usage error: it fails as "Hata:"
    // Table outputs write the rows and return here, so --layout is not used for .csv or .xlsx.
    if (table) {
        const reports::Dataset &rows = rowsDataset(datasets, key);
        print::writeDatasetFile(outFile, rows);
        io.out << QStringLiteral("%1: %2 raporunun %3 satırı %4 dosyasına yazıldı.\n")
                      .arg(companyName, key)
                      .arg(rows.rows.size())
                      .arg(outFile);
        return 0;
    }

    const reports::ReportDefinitions definitions(books, Rights{});
    int layout = 0;
    // An explicit --layout must be an integer naming a definition of this same key. A non-number,
    // an unknown number or another key's layout are all usage errors.
    if (invocation.options.contains(QStringLiteral("--layout"))) {
        bool ok = false;
        layout = invocation.option(QStringLiteral("--layout")).toInt(&ok);
        // When toInt fails, no lookup is made and definition stays empty.
        const std::optional<reports::ReportDefinition> definition = ok ? definitions.find(layout) : std::nullopt;
        if (!definition || definition->key != key)
            throw UsageError(QStringLiteral("--layout %1, \"%2\" raporunun bir tasarımı değil.")
                                 .arg(invocation.option(QStringLiteral("--layout")), key));
    } else {
        // Without --layout the first active definition that fits the datasets is used; none at all
        // is a DbError carrying the definitions' own message.
        const std::vector<reports::ReportDefinition> active = definitions.activeFitting(key, datasets);
        if (active.empty())
            throw DbError(DbError::Kind::General, reports::ReportDefinitions::noActiveDefinitionMessage(key));
        layout = active.front().id;
    }
    // An empty template text is treated as a missing file and reported with its path.
    const QString templateText = reports::readTemplate(layout);
    if (templateText.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("Rapor şablonu bulunamadı: %1").arg(reports::templatePath(layout)));
    // The fit is checked even for an explicit --layout, so a layout that needs datasets this key
    // does not give is refused before rendering.
    if (!reports::templateFits(templateText, datasets))
        throw std::runtime_error(QStringLiteral("Tasarım %1 şu verileri ister: %2; \"%3\" bunları vermez.")
                                     .arg(layout)
                                     .arg(reports::datasetsNeededBy(templateText).join(QStringLiteral(", ")), key)
                                     .toStdString());
    const QString html = reports::renderTemplate(templateText, datasets);
    // For PDF, writePdf returns the number of pages, which the message reports.
    if (suffix == QLatin1String("pdf")) {
        const int pages = print::writePdf(html, outFile);
        io.out << QStringLiteral("%1: %2 (tasarım %3) %4 sayfa olarak %5 dosyasına yazıldı.\n")
                      .arg(companyName, key)
                      .arg(layout)
                      .arg(pages)
                      .arg(outFile);
        return 0;
    }
    // html and htm get the rendered text as UTF-8 bytes.
    reports::writeFileBytes(outFile, html.toUtf8());
    io.out << QStringLiteral("%1: %2 (tasarım %3) %4 dosyasına yazıldı.\n").arg(companyName, key).arg(layout).arg(outFile);
    return 0;
}

int report(const Invocation &invocation, CommandIo &io)
{
    // --sql selects the user report; any other case goes to layoutReport, which requires --key.
    const bool sql = invocation.options.contains(QStringLiteral("--sql"));
    if (sql && invocation.options.contains(QStringLiteral("--key")))
        throw UsageError(QStringLiteral("--key ile --sql birlikte verilmez: ya bir rapor tasarımı ya bir kullanıcı raporu."));
    return sql ? userReport(invocation, io) : layoutReport(invocation, io);
}

// The command's help: what it does, then every report key with its title and parameters.
QString reportDescription()
{
    // The fixed part of the help comes first, then the catalog lines appended below.
    QString text =
        QStringLiteral("Bir raporu basar ya da satırlarını yazar. Fiş raporları --fisno ile verilen fişi, listeler ve raporlar kendi\n"
                       "parametreleriyle bütün satırları verir. .pdf ve .html tasarımı basar (tasarım verilmezse sıradaki ilk etkin\n"
                       "tasarım); .csv (UTF-8, \";\" ayraçlı, ondalık virgüllü) ve .xlsx raporun satırlarını yazar.\n"
                       "--sql ile bir kullanıcı raporunu (OzelRapor) \"Raporlar\" penceresi gibi salt okunur çalıştırır;\n"
                       "--from/--to TARIH sütununa göre süzer.\n\nRaporlar ve parametreleri:");
    // Each key is left-aligned in a 16-character column (arg with width -16), followed by its
    // title and, when it has any, its parameters in parentheses.
    for (const reports::ReportKeyInfo &info : reports::reportKeyCatalog())
        text += QStringLiteral("\n  %1  %2%3")
                    .arg(info.key, -16)
                    .arg(info.title)
                    .arg(info.parameters.isEmpty() ? QString()
                                                   : QStringLiteral(" (") + info.parameters.join(QLatin1Char(' ')) + QLatin1Char(')'));
    // Keys whose list has no report fields are skipped, so only keys that take --where get a
    // fields line.
    for (const QString &key : reports::printableKeys()) {
        const std::vector<reports::ReportField> fields = reports::listReportFields(key);
        if (fields.empty())
            continue;
        QStringList names;
        for (const reports::ReportField &field : fields)
            names << field.name;
        text += QStringLiteral("\n  %1 --where alanları: %2").arg(key, names.join(QLatin1Char(' ')));
    }
    return text;
}

} // namespace

// The command has two synopsis lines, one for --key and one for --sql. The where option's extra 3
// matches the three words ALAN İŞLEÇ DEĞER that requestOf reads from each group. reportDescription
// is evaluated each time this table is built.
std::vector<CommandSpec> reportCommands()
{
    return {
        {{QStringLiteral("report")},
         {QStringLiteral("--key RAPORADI [--layout ID] [--fisno FISNO] [--date GG.AA.YYYY] [--from GG.AA.YYYY --to GG.AA.YYYY] "
                         "[--depot KOD] [--stock KOD] [--where ALAN İŞLEÇ DEĞER]... [--sort ALAN [--desc]] [--db VERITABANI] "
                         "--out DOSYA.pdf|.html|.csv|.xlsx"),
          QStringLiteral("--sql DOSYA.SQL [--from GG.AA.YYYY --to GG.AA.YYYY] [--db VERITABANI] --out DOSYA.csv|DOSYA.xlsx")},
         reportDescription(),
         {{QStringLiteral("key"), QStringLiteral("RAPORADI"), QStringLiteral("Raporun adı (ör. STOKGIRISFIS, STOKLISTE).")},
          {QStringLiteral("layout"), QStringLiteral("ID"), QStringLiteral("Tasarımın numarası (verilmezse sıradaki ilk etkin tasarım).")},
          {QStringLiteral("fisno"), QStringLiteral("FISNO"), QStringLiteral("Fiş raporlarında basılacak fiş.")},
          {QStringLiteral("date"), QStringLiteral("GG.AA.YYYY"),
           QStringLiteral("Bir tarihteki durumu veren raporlarda tarih (verilmezse bugün).")},
          {QStringLiteral("depot"), QStringLiteral("KOD"), QStringLiteral("Tek bir deponun satırları (verilmezse bütün depolar).")},
          {QStringLiteral("stock"), QStringLiteral("KOD"),
           QStringLiteral("Tek bir stok kodunun satırları (150.01.01.18 ya da 150010118).")},
          {QStringLiteral("where"), QStringLiteral("ALAN İŞLEÇ DEĞER"),
           QStringLiteral("Bir koşul, \"Rapor Tasarlayıcı\" gibi: ALAN raporun alanlarından biri, İŞLEÇ = > >= < <= <> LIKE; "
                          "tekrarlanabilir, koşullar \"ve\" ile bağlanır."),
           3},
          {QStringLiteral("sort"), QStringLiteral("ALAN"), QStringLiteral("Satırların sırası (raporun alanlarından biri).")},
          {QStringLiteral("desc"), QString(), QStringLiteral("--sort ile: Z'den A'ya.")},
          {QStringLiteral("sql"), QStringLiteral("DOSYA.SQL"), QStringLiteral("Çalıştırılacak kullanıcı raporu.")},
          {QStringLiteral("from"), QStringLiteral("GG.AA.YYYY"),
           QStringLiteral("Dönemin başı (dönem raporları; kullanıcı raporunda TARIH, --to ile).")},
          {QStringLiteral("to"), QStringLiteral("GG.AA.YYYY"),
           QStringLiteral("Dönemin sonu (dönem raporları; kullanıcı raporunda TARIH, --from ile).")},
          {QStringLiteral("db"), QStringLiteral("VERITABANI"),
           QStringLiteral("Şirketin veritabanı (verilmezse şirket listesindeki en yeni yılın şirketi).")},
          {QStringLiteral("out"), QStringLiteral("DOSYA"), QStringLiteral("Yazılacak dosya; türünü uzantısı söyler.")}},
         report},
    };
}

} // namespace stokdepo::admin
