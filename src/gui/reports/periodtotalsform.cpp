#include "gui/reports/periodtotalsform.h"

#include "gui/reports/printcommand.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/dateedit.h"
#include "gui/widgets/formbutton.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/guarded.h"

#include "core/db/connection.h"
#include "core/reports/periodreports.h"
#include "core/reports/periodtotals.h"
#include "core/reports/reportdata.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

QString titleOf(PeriodTotalsForm::Kind kind)
{
    switch (kind) {
    case PeriodTotalsForm::Kind::MovementTotals: return QStringLiteral("Stok Raporu Cari Toplamlı");
    case PeriodTotalsForm::Kind::InOutRemaining: return QStringLiteral("Stok Raporu  Toplamlı ( Cikis-Cikis=Kalan )");
    case PeriodTotalsForm::Kind::IssueTotals: return QStringLiteral("Stok Raporu ( Cikis ) Toplamlı");
    case PeriodTotalsForm::Kind::ReceiptTotals: return QStringLiteral("Stok Raporu ( Giriş / C.Kodu ) Toplamlı");
    }
    return {};
}

QList<GridColumn> columnsOf(PeriodTotalsForm::Kind kind)
{
    const GridColumn code{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), GridFormat::StockCode, 0};
    const GridColumn name{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), GridFormat::Text, 0};
    const GridColumn quantity{QStringLiteral("ADET"), QStringLiteral("Miktar"), GridFormat::Quantity, 0};
    const GridColumn price{QStringLiteral("FIYAT"), QStringLiteral("Ort. Fiyat"), GridFormat::Money, 0};
    const GridColumn amount{QStringLiteral("TUTAR"), QStringLiteral("Tutar"), GridFormat::Money, 0};
    switch (kind) {
    case PeriodTotalsForm::Kind::MovementTotals:
        return {code, name, {QStringLiteral("TARIH"), QStringLiteral("Tarih"), GridFormat::Date, 0},
                {QStringLiteral("DURUM"), QStringLiteral("İşlem"), GridFormat::Text, 0},
                {QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu"), GridFormat::Text, 0},
                {QStringLiteral("GDEPO"), QStringLiteral("G.Depo"), GridFormat::Text, 0},
                {QStringLiteral("CDEPO"), QStringLiteral("Ç.Depo"), GridFormat::Text, 0}, quantity, price, amount};
    case PeriodTotalsForm::Kind::InOutRemaining:
        return {{QStringLiteral("DEPOKODU"), QStringLiteral("Depo"), GridFormat::Text, 0},
                {QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı"), GridFormat::Text, 0}, code, name,
                {QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu"), GridFormat::Text, 0},
                {QStringLiteral("SFIYAT"), QStringLiteral("Son Alış Fiyatı"), GridFormat::Money, 0},
                {QStringLiteral("GIRENADET"), QStringLiteral("Giren Miktar"), GridFormat::Quantity, 0},
                {QStringLiteral("GIRENTUTAR"), QStringLiteral("Giren Tutar"), GridFormat::Money, 0},
                {QStringLiteral("CIKANADET"), QStringLiteral("Çıkan Miktar"), GridFormat::Quantity, 0},
                {QStringLiteral("CIKANTUTAR"), QStringLiteral("Çıkan Tutar"), GridFormat::Money, 0},
                {QStringLiteral("KALANADET"), QStringLiteral("Kalan Miktar"), GridFormat::Quantity, 0},
                {QStringLiteral("KALANTUTAR"), QStringLiteral("Kalan Tutar"), GridFormat::Money, 0}};
    case PeriodTotalsForm::Kind::IssueTotals:
        return {code, name, {QStringLiteral("CDEPO"), QStringLiteral("Ç.Depo"), GridFormat::Text, 0}, quantity, price, amount};
    case PeriodTotalsForm::Kind::ReceiptTotals:
        return {code, name, {QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu"), GridFormat::Text, 0},
                {QStringLiteral("GDEPO"), QStringLiteral("G.Depo"), GridFormat::Text, 0}, quantity, price, amount};
    }
    return {};
}

QDateEdit *dateField(QWidget *parent, const char *name, const QString &caption)
{
    auto *field = new DateEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(caption);
    return field;
}

} // namespace

PeriodTotalsForm::PeriodTotalsForm(Connection &books, Kind kind, QWidget *parent) : QDialog(parent), m_books(books), m_kind(kind)
{
    setObjectName(QStringLiteral("periodTotalsForm"));
    setWindowTitle(titleOf(kind));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_from = dateField(this, "fromDateEdit", QStringLiteral("Başlama Tarihi :"));
    m_to = dateField(this, "toDateEdit", QStringLiteral("Bitiş Tarihi :"));
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    m_depot = new QComboBox(this);
    m_depot->setObjectName(QStringLiteral("depotCombo"));
    m_depot->setAccessibleName(QStringLiteral("Depo Kodu :"));

    auto *filters = new QGridLayout;
    const auto labelled = [&](int row, int column, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        filters->addWidget(label, row, column);
        filters->addWidget(field, row, column + 1);
    };
    labelled(0, 0, QStringLiteral("Başlama Tarihi :"), m_from);
    labelled(1, 0, QStringLiteral("Bitiş Tarihi :"), m_to);
    labelled(0, 2, QStringLiteral("Depo Kodu :"), m_depot);
    if (kind == Kind::MovementTotals) {
        m_direction = new QComboBox(this);
        m_direction->setObjectName(QStringLiteral("directionCombo"));
        m_direction->setAccessibleName(QStringLiteral("İşlem Türü :"));
        m_direction->addItems({QStringLiteral("GIRIS"), QStringLiteral("CIKIS")});
        labelled(1, 2, QStringLiteral("İşlem Türü :"), m_direction);
    }
    filters->setColumnStretch(4, 1);

    QPushButton *filterButton = formButton(this, "filterButton", QStringLiteral("&Filtrele"));
    QPushButton *all = formButton(this, "allButton", QStringLiteral("&Tüm Liste"));
    QPushButton *preview = formButton(this, "printButton", QStringLiteral("&Yazdır Ön İzleme"));
    QPushButton *exportButton = formButton(this, "exportButton", QStringLiteral("Excel Gönder"));
    QPushButton *close = formButton(this, "closeButton", QStringLiteral("Kapat"));
    connect(filterButton, &QPushButton::clicked, this, [this] { guarded([this] { filter(); }); });
    connect(all, &QPushButton::clicked, this, [this] { guarded([this] { showAll(); }); });
    connect(preview, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { ExportGridToXls(*m_grid); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("totalsGrid"));
    m_grid->setColumns(columnsOf(kind));
    if (kind == Kind::MovementTotals || kind == Kind::IssueTotals) {
        m_grid->setSummary(kind == Kind::MovementTotals ? QStringLiteral("STOKADI") : QStringLiteral("STOKKODU"), GridSummary::Count);
        m_grid->setSummary(QStringLiteral("ADET"), GridSummary::Sum);
    } else if (kind == Kind::ReceiptTotals) {
        m_grid->setSummary(QStringLiteral("STOKKODU"), GridSummary::Count);
    }
    if (kind == Kind::MovementTotals)
        connect(m_grid, &DataGrid::rowActivated, this, [this] { guarded([this] { filter(); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(filterButton);
    buttons->addWidget(all);
    buttons->addWidget(preview);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(1100, 680);
}

QString PeriodTotalsForm::reportKey() const
{
    switch (m_kind) {
    case Kind::MovementTotals: return reports::keys::movementTotals();
    case Kind::InOutRemaining: return reports::keys::inOutRemaining();
    case Kind::IssueTotals: return reports::keys::issueTotals();
    case Kind::ReceiptTotals: return reports::keys::receiptTotals();
    }
    return {};
}

void PeriodTotalsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Every depot, nothing chosen.
    guarded([this] {
        m_depot->addItem(QString(), QString());
        QSqlQuery q = m_books.exec(QStringLiteral("SELECT KODU FROM DEPO ORDER BY KODU"));
        while (q.next())
            m_depot->addItem(q.value(0).toString(), q.value(0));
    });
}

void PeriodTotalsForm::filter() { load(false); }
void PeriodTotalsForm::showAll() { load(true); }

void PeriodTotalsForm::load(bool whole)
{
    m_whole = whole;
    const reports::Period period =
        whole && m_kind == Kind::InOutRemaining ? reports::Period{} : reports::Period{m_from->date(), m_to->date()};
    const QString depot = whole ? QString() : m_depot->currentData().toString();
    reports::Dataset rows;
    switch (m_kind) {
    case Kind::MovementTotals: rows = reports::movementTotals(m_books, period, m_direction->currentText(), depot); break;
    case Kind::InOutRemaining: rows = reports::inOutRemaining(m_books, period, depot); break;
    case Kind::IssueTotals: rows = reports::issueTotals(m_books, period, depot); break;
    case Kind::ReceiptTotals: rows = reports::receiptTotals(m_books, period, depot); break;
    }
    QVector<QVector<QVariant>> values;
    values.reserve(int(rows.rows.size()));
    for (reports::DataRow &row : rows.rows)
        values << std::move(row.values);
    m_grid->setRows(rows.fields, std::move(values));
}

QString PeriodTotalsForm::selectionText() const
{
    const QString period = m_whole && m_kind == Kind::InOutRemaining
        ? QString()
        : reports::periodText(reports::Period{m_from->date(), m_to->date()});
    if (m_kind != Kind::MovementTotals)
        return period;
    return QStringLiteral("%1/%2 %3").arg(period, m_whole ? QString() : m_depot->currentData().toString(), m_direction->currentText());
}

void PeriodTotalsForm::print()
{
    const PrintRows shown = PrintRows::fromGrid(*m_grid, QStringLiteral("QSTOKTOP"));
    reports::DatasetList datasets =
        reports::listPrintDatasets(m_books, shown.datasetName, shown.fields, shown.rows, shown.secenek, selectionText());
    datasets.push_back(reports::totalsDataset(*reports::findDataset(datasets, QStringLiteral("QSTOKTOP")), QStringLiteral("QSTOKTOPTOPLAM")));
    datasets.push_back(reports::depotsDataset(m_books, m_whole ? QString() : m_depot->currentData().toString()));
    printReport(this, m_books, reportKey(), datasets);
}

} // namespace stokdepo
