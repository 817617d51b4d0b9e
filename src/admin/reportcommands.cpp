// Reports from the command line: a layout of a report key, or a user SQL report.

#include "admin/adminsupport.h"
#include "admin/commandtables.h"

#include "core/auth/rights.h"
#include "core/common/refusal.h"
#include "core/company/defaultlayouts.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/reports/reportdata.h"
#include "core/reports/reportdefinitions.h"
#include "core/reports/templaterenderer.h"
#include "core/reports/userreports.h"
#include "print/reportprinter.h"
#include "print/tablexlsx.h"

#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <stdexcept>

namespace stokdepo::admin {

namespace {

// Runs a user SQL report headlessly as the "Raporlar" form does (the same read-only connection,
// role and limits); --from/--to filter on TARIH as the form's "Uygula". Writes .xlsx like the
// grid's export, or .csv (";" between fields, UTF-8, Turkish dates and decimal comma).
int userReport(const Invocation &invocation, CommandIo &io)
{
    const QString sqlFile = required(invocation, QStringLiteral("--sql"));
    const QString outFile = required(invocation, QStringLiteral("--out"));
    const QString suffix = QFileInfo(outFile).suffix().toLower();
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx"))
        throw UsageError(QStringLiteral("--out .csv ya da .xlsx uzantılı bir dosya olmalı."));
    const bool hasFrom = invocation.options.contains(QStringLiteral("--from"));
    if (hasFrom != invocation.options.contains(QStringLiteral("--to")))
        throw UsageError(QStringLiteral("--from ve --to birlikte verilmeli."));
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
    } catch (const Refusal &error) {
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
    io.out << QStringLiteral("%1: \"%2\" raporunun %3 satırı %4 dosyasına yazıldı.\n")
                  .arg(companyName, report.name)
                  .arg(result.rows.size())
                  .arg(outFile);
    return 0;
}

// Renders a layout of a report key headlessly: the voucher with --fisno for the voucher keys,
// every row for the lists; .html as it is, .pdf on A4 pages.
int layoutReport(const Invocation &invocation, CommandIo &io)
{
    const QString key = required(invocation, QStringLiteral("--key"));
    const QString outFile = required(invocation, QStringLiteral("--out"));
    const QString suffix = QFileInfo(outFile).suffix().toLower();
    if (suffix != QLatin1String("html") && suffix != QLatin1String("htm") && suffix != QLatin1String("pdf"))
        throw UsageError(QStringLiteral("--out .html ya da .pdf uzantılı bir dosya olmalı."));
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    reports::installMissingDefaultTemplates();

    reports::DatasetList datasets;
    try {
        datasets = reports::datasetsForKey(books, key, invocation.option(QStringLiteral("--fisno")));
    } catch (const Refusal &error) {
        throw std::runtime_error(error.what()); // no such voucher, or a key without data: not a usage error
    }

    const reports::ReportDefinitions definitions(books, Rights{});
    int layout = 0;
    if (invocation.options.contains(QStringLiteral("--layout"))) {
        bool ok = false;
        layout = invocation.option(QStringLiteral("--layout")).toInt(&ok);
        const std::optional<reports::ReportDefinition> definition = ok ? definitions.find(layout) : std::nullopt;
        if (!definition || definition->key != key)
            throw UsageError(QStringLiteral("--layout %1, \"%2\" raporunun bir tasarımı değil.")
                                 .arg(invocation.option(QStringLiteral("--layout")), key));
    } else {
        const std::vector<reports::ReportDefinition> active = definitions.activeFitting(key, datasets);
        if (active.empty())
            throw DbError(DbError::Kind::General, reports::ReportDefinitions::noActiveDefinitionMessage(key));
        layout = active.front().id;
    }
    const QString templateText = reports::readTemplate(layout);
    if (templateText.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("Rapor şablonu bulunamadı: %1").arg(reports::templatePath(layout)));
    if (!reports::templateFits(templateText, datasets))
        throw std::runtime_error(QStringLiteral("Tasarım %1 şu verileri ister: %2; \"%3\" bunları vermez.")
                                     .arg(layout)
                                     .arg(reports::datasetsNeededBy(templateText).join(QStringLiteral(", ")), key)
                                     .toStdString());
    const QString html = reports::renderTemplate(templateText, datasets);
    if (suffix == QLatin1String("pdf")) {
        const int pages = print::writePdf(html, outFile);
        io.out << QStringLiteral("%1: %2 (tasarım %3) %4 sayfa olarak %5 dosyasına yazıldı.\n")
                      .arg(companyName, key)
                      .arg(layout)
                      .arg(pages)
                      .arg(outFile);
        return 0;
    }
    QSaveFile file(outFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(outFile, file.errorString()).toStdString());
    io.out << QStringLiteral("%1: %2 (tasarım %3) %4 dosyasına yazıldı.\n").arg(companyName, key).arg(layout).arg(outFile);
    return 0;
}

int report(const Invocation &invocation, CommandIo &io)
{
    const bool sql = invocation.options.contains(QStringLiteral("--sql"));
    if (sql && invocation.options.contains(QStringLiteral("--key")))
        throw UsageError(QStringLiteral("--key ile --sql birlikte verilmez: ya bir rapor tasarımı ya bir kullanıcı raporu."));
    return sql ? userReport(invocation, io) : layoutReport(invocation, io);
}

} // namespace

std::vector<CommandSpec> reportCommands()
{
    return {
        {{QStringLiteral("report")},
         {QStringLiteral("--key RAPORADI [--layout ID] [--fisno FISNO] [--db VERITABANI] --out DOSYA.pdf|DOSYA.html"),
          QStringLiteral("--sql DOSYA.SQL [--from GG.AA.YYYY --to GG.AA.YYYY] [--db VERITABANI] --out DOSYA.csv|DOSYA.xlsx")},
         QStringLiteral("Bir raporu basar: fiş raporları (STOKGIRISFIS, STOKCIKISFIS, ISTEKFIS) --fisno ile verilen fişi,\n"
                        "listeler (STOKLISTE, SATICILISTE) bütün satırları. Tasarım verilmezse sıradaki ilk etkin tasarım.\n"
                        "--sql ile bir kullanıcı raporunu (OzelRapor) \"Raporlar\" penceresi gibi salt okunur çalıştırır;\n"
                        "--from/--to TARIH sütununa göre süzer."),
         {{QStringLiteral("key"), QStringLiteral("RAPORADI"), QStringLiteral("Raporun adı (ör. STOKGIRISFIS, STOKLISTE).")},
          {QStringLiteral("layout"), QStringLiteral("ID"), QStringLiteral("Tasarımın numarası (verilmezse sıradaki ilk etkin tasarım).")},
          {QStringLiteral("fisno"), QStringLiteral("FISNO"), QStringLiteral("Fiş raporlarında basılacak fiş.")},
          {QStringLiteral("sql"), QStringLiteral("DOSYA.SQL"), QStringLiteral("Çalıştırılacak kullanıcı raporu.")},
          {QStringLiteral("from"), QStringLiteral("GG.AA.YYYY"), QStringLiteral("Kullanıcı raporunda TARIH'in başı (--to ile).")},
          {QStringLiteral("to"), QStringLiteral("GG.AA.YYYY"), QStringLiteral("Kullanıcı raporunda TARIH'in sonu (--from ile).")},
          {QStringLiteral("db"), QStringLiteral("VERITABANI"),
           QStringLiteral("Şirketin veritabanı (verilmezse şirket listesindeki en yeni yılın şirketi).")},
          {QStringLiteral("out"), QStringLiteral("DOSYA"), QStringLiteral("Yazılacak dosya; türünü uzantısı söyler.")}},
         report},
    };
}

} // namespace stokdepo::admin
