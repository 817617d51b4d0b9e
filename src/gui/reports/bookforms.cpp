/*
 * Two master-detail report forms over reports::Dataset results. Each load fetches a dataset and
 * shows its rows in the upper grid. The lower grid shows the detail dataset of the upper grid's
 * current row, found again by matching a key field, and moving the current row repeats that
 * lookup. ConsumablesLedgerForm narrows the ledger by depot and prints only the cards the grid
 * shows. ManagementAccountForm groups a date range and prints its whole table with totals. Both
 * print through printReport, with the shared datasets and the depots dataset placed before their
 * own.
 */
#include "gui/reports/bookforms.h"

#include "gui/reports/printcommand.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/dateedit.h"
#include "gui/widgets/formbutton.h"
#include "gui/widgets/guarded.h"

#include "core/db/connection.h"
#include "core/reports/consumablesledger.h"
#include "core/reports/managementaccount.h"
#include "core/reports/periodreports.h"
#include "core/reports/reportdata.h"
#include "core/schema/sharedstatements.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// The rows of `dataset` into `grid` (details stay with the dataset).
void showDataset(DataGrid *grid, const reports::Dataset &dataset)
{
    // Only each row's values are copied; the grid receives the dataset's field list along with
    // them.
    QVector<QVector<QVariant>> rows;
    rows.reserve(int(dataset.rows.size()));
    for (const reports::DataRow &row : dataset.rows)
        rows << row.values;
    grid->setRows(dataset.fields, std::move(rows));
}

// The dataset row whose `field` equals the grid's current one, or -1.
int currentRowOf(const DataGrid *grid, const reports::Dataset &dataset, const QString &field)
{
    // The key value, not the grid's row number, links the two, since filtering changes which grid
    // row is which.
    const QVariant key = grid->currentValue(field);
    const int column = dataset.fieldIndex(field);
    // Values compare as strings, and the first row whose key text matches wins. With no match,
    // e.g. on an empty grid, the result is -1 and callers clear the lower grid.
    for (int i = 0; i < int(dataset.rows.size()); ++i)
        if (dataset.rows[std::size_t(i)].values.value(column).toString() == key.toString())
            return i;
    return -1;
}

// The caption doubles as placeholder text and accessible name.
QLineEdit *searchBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(caption);
    box->setPlaceholderText(caption);
    return box;
}

// The buddy link lets the label hand focus to its field.
QLabel *captionOf(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ConsumablesLedgerForm::ConsumablesLedgerForm(Connection &books, QWidget *parent) : QDialog(parent), m_books(books)
{
    setObjectName(QStringLiteral("consumablesLedgerForm"));
    setWindowTitle(QStringLiteral("Tüketim Malzeme Defteri"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_depotBox = new QComboBox(this);
    m_depotBox->setObjectName(QStringLiteral("depotCombo"));
    m_depotBox->setAccessibleName(QStringLiteral("Depo Kodu :"));
    QPushButton *depotFilter = formButton(this, "depotFilterButton", QStringLiteral("Depo Kodu Filtrele"));
    QPushButton *all = formButton(this, "allButton", QStringLiteral("&Tüm Liste"));
    m_codeSearch = searchBox(this, "codeSearchEdit", QStringLiteral("Stok Kodu"));
    m_nameSearch = searchBox(this, "nameSearchEdit", QStringLiteral("Stok Adı"));
    QPushButton *preview = formButton(this, "printButton", QStringLiteral("&Yazdır Ön İzleme"));
    QPushButton *close = formButton(this, "closeButton", QStringLiteral("Kapat"));
    // The depot filter reads the item data, which showEvent sets to the depot code. "Tüm Liste"
    // loads with an empty depot instead.
    connect(depotFilter, &QPushButton::clicked, this, [this] { guarded([this] { load(m_depotBox->currentData().toString()); }); });
    connect(all, &QPushButton::clicked, this, [this] { guarded([this] { load(QString()); }); });
    connect(preview, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_cards = new DataGrid(this);
    m_cards->setObjectName(QStringLiteral("cardsGrid"));
    // Upper grid has one row per card with its in, out and remaining totals. Each column's
    // GridFormat picks text, stock code, quantity or money display.
    m_cards->setColumns({{QStringLiteral("HESAPKODU"), QStringLiteral("H.K."), GridFormat::Text, 0},
                         {QStringLiteral("SIRA"), QStringLiteral("Sıra"), GridFormat::Text, 0},
                         {QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), GridFormat::StockCode, 0},
                         {QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), GridFormat::Text, 0},
                         {QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu"), GridFormat::Text, 0},
                         {QStringLiteral("BIRIM"), QStringLiteral("Birim"), GridFormat::Text, 0},
                         {QStringLiteral("GIRENADET"), QStringLiteral("Giren"), GridFormat::Quantity, 0},
                         {QStringLiteral("CIKANADET"), QStringLiteral("Çıkan"), GridFormat::Quantity, 0},
                         {QStringLiteral("KALANADET"), QStringLiteral("Kalan"), GridFormat::Quantity, 0},
                         {QStringLiteral("KALANTUTAR"), QStringLiteral("Kalan Tutar"), GridFormat::Money, 0}});
    // STOKKODU is the key field. currentRowOf and print use the same column to pair grid rows with
    // ledger rows.
    m_cards->setKeyField(QStringLiteral("STOKKODU"));
    m_lines = new DataGrid(this);
    m_lines->setObjectName(QStringLiteral("linesGrid"));
    m_lines->setColumns({{QStringLiteral("TARIH"), QStringLiteral("Tarih"), GridFormat::Date, 0},
                         {QStringLiteral("FISNO"), QStringLiteral("Fiş No"), GridFormat::Text, 0},
                         {QStringLiteral("ISLEM"), QStringLiteral("İşlem"), GridFormat::Text, 0},
                         {QStringLiteral("GIRENADET"), QStringLiteral("Giren"), GridFormat::Quantity, 0},
                         {QStringLiteral("GIRENTUTAR"), QStringLiteral("Giren Tutar"), GridFormat::Money, 0},
                         {QStringLiteral("CIKANADET"), QStringLiteral("Çıkan"), GridFormat::Quantity, 0},
                         {QStringLiteral("CIKANTUTAR"), QStringLiteral("Çıkan Tutar"), GridFormat::Money, 0},
                         {QStringLiteral("KALANADET"), QStringLiteral("Kalan"), GridFormat::Quantity, 0},
                         {QStringLiteral("KALANTUTAR"), QStringLiteral("Kalan Tutar"), GridFormat::Money, 0},
                         {QStringLiteral("T_ADI"), QStringLiteral("Teslim Alan"), GridFormat::Text, 0},
                         {QStringLiteral("UNVAN"), QStringLiteral("Unvanı"), GridFormat::Text, 0}});
    // Each move of the current card swaps the lower grid to that card's lines.
    connect(m_cards, &DataGrid::currentRowChanged, this, [this] { showLinesOfCurrentCard(); });
    // The search boxes are conditions of the cards grid: the code from its start, the name from its start.
    connect(m_codeSearch, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_cards->setFilterRowText(QStringLiteral("STOKKODU"), text); });
    connect(m_nameSearch, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_cards->setFilterRowText(QStringLiteral("STOKADI"), text); });

    auto *top = new QHBoxLayout;
    top->addWidget(captionOf(this, QStringLiteral("Depo Kodu :"), m_depotBox));
    top->addWidget(m_depotBox);
    top->addWidget(depotFilter);
    top->addWidget(all);
    top->addSpacing(16);
    top->addWidget(captionOf(this, QStringLiteral("Stok Kodu"), m_codeSearch));
    top->addWidget(m_codeSearch);
    top->addWidget(captionOf(this, QStringLiteral("Stok Adı"), m_nameSearch));
    top->addWidget(m_nameSearch);
    top->addStretch();
    auto *splitter = new QSplitter(Qt::Vertical, this);
    // Cards go above and their lines below, in a vertical splitter the user can resize.
    splitter->addWidget(m_cards);
    splitter->addWidget(m_lines);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(preview);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The splitter gets stretch 1, so extra height goes to the grids rather than the search row or
    // buttons.
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1100, 720);
}

void ConsumablesLedgerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Depots are added on the first show only, so they are not listed twice.
    guarded([this] {
        QSqlQuery q = m_books.exec(QStringLiteral("SELECT KODU FROM DEPO ORDER BY KODU"));
        while (q.next())
            m_depotBox->addItem(q.value(0).toString(), q.value(0));
        // Empty fields mean nothing has been loaded yet; this first load covers every depot.
        if (m_ledger.fields.isEmpty())
            load(QString());
    });
}

void ConsumablesLedgerForm::load(const QString &depot)
{
    // The depot is kept for print, which passes it to the shared datasets and the depots dataset.
    m_depot = depot;
    // The two empty strings leave the filter's other fields empty, so only the depot narrows the
    // ledger.
    m_ledger = reports::consumablesLedger(m_books, reports::LedgerFilter{depot, QString(), QString()});
    showDataset(m_cards, m_ledger);
    // Called directly so the lower grid matches the new ledger rather than keeping the previous
    // one's lines.
    showLinesOfCurrentCard();
}

void ConsumablesLedgerForm::showLinesOfCurrentCard()
{
    const int row = currentRowOf(m_cards, m_ledger, QStringLiteral("STOKKODU"));
    // When no row matches or the card has no "QDEFTER" detail, the lines grid is emptied of both
    // fields and rows.
    const reports::Dataset *lines = row >= 0 ? m_ledger.detail(row, QStringLiteral("QDEFTER")) : nullptr;
    if (lines)
        showDataset(m_lines, *lines);
    else
        m_lines->setRows({}, {});
}

void ConsumablesLedgerForm::print()
{
    // The cards the user sees, each with its lines.
    reports::Dataset shown;
    shown.name = m_ledger.name;
    shown.fields = m_ledger.fields;
    // Index of STOKKODU in the ledger, used to read each ledger row's code.
    const int code = m_ledger.fieldIndex(QStringLiteral("STOKKODU"));
    QSet<QString> visible;
    // rowsUserSees gives the rows left after the search filters; their codes go into a set for
    // quick lookups.
    for (const int row : m_cards->rowsUserSees())
        visible.insert(m_cards->value(row, QStringLiteral("STOKKODU")).toString());
    // Whole ledger rows are copied in ledger order. If the grid shows 3 of 10 cards, `shown` holds
    // those 3 rows with the ledger's name and fields.
    for (const reports::DataRow &row : m_ledger.rows)
        if (visible.contains(row.values.value(code).toString()))
            shown.rows.push_back(row);
    // The grid's filter text and the depot go to the shared datasets. The list order is then
    // shared datasets, depots, and the visible cards last.
    reports::DatasetList datasets = reports::sharedDatasets(m_books, m_cards->filterText(), m_depot);
    datasets.push_back(reports::depotsDataset(m_books, m_depot));
    datasets.push_back(std::move(shown));
    printReport(this, m_books, reports::keys::consumablesLedger(), datasets);
}

ManagementAccountForm::ManagementAccountForm(Connection &books, std::function<void(QWidget *)> openSigners, QWidget *parent)
    : QDialog(parent), m_books(books), m_openSigners(std::move(openSigners))
{
    setObjectName(QStringLiteral("managementAccountForm"));
    setWindowTitle(QStringLiteral("Harcama Birimi Taşınır Yönetim Hesabı Cetveli"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The signers menu gets the openSigners callback kept by the form.
    QMenuBar *menu = addSignersMenu(this, m_openSigners);

    m_from = new DateEdit(this);
    m_from->setObjectName(QStringLiteral("fromDateEdit"));
    m_from->setAccessibleName(QStringLiteral("Başlama Tarihi :"));
    // The range defaults to the whole current year, from 1 January to 31 December.
    m_from->setDate(QDate(QDate::currentDate().year(), 1, 1));
    m_to = new DateEdit(this);
    m_to->setObjectName(QStringLiteral("toDateEdit"));
    m_to->setAccessibleName(QStringLiteral("Bitiş Tarihi :"));
    m_to->setDate(QDate(QDate::currentDate().year(), 12, 31));
    m_groupSearch = searchBox(this, "groupSearchEdit", QStringLiteral("H.Kodu+DK1"));
    QPushButton *all = formButton(this, "allButton", QStringLiteral("&Tüm Liste"));
    QPushButton *preview = formButton(this, "printButton", QStringLiteral("&Yazdır Ön İzleme"));
    QPushButton *close = formButton(this, "closeButton", QStringLiteral("Kapat"));
    // "Tüm Liste" reloads using both dates as they stand when it is pressed.
    connect(all, &QPushButton::clicked, this, [this] { guarded([this] { load(); }); });
    connect(preview, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_groups = new DataGrid(this);
    m_groups->setObjectName(QStringLiteral("groupsGrid"));
    m_groups->setColumns({{QStringLiteral("STK1"), QStringLiteral("H.Kodu+DK1"), GridFormat::Text, 0},
                          {QStringLiteral("DKODU1"), QStringLiteral("D.K.1"), GridFormat::Text, 0},
                          {QStringLiteral("DUZEYADI"), QStringLiteral("Düzey Adı 1"), GridFormat::Text, 0},
                          {QStringLiteral("DTUTARTOP"), QStringLiteral("Devreden"), GridFormat::Money, 0},
                          {QStringLiteral("GTUTARTOP"), QStringLiteral("Giren"), GridFormat::Money, 0},
                          {QStringLiteral("CTUTARTOP"), QStringLiteral("Çıkan"), GridFormat::Money, 0},
                          {QStringLiteral("KTUTARTOP"), QStringLiteral("Gelecek Yıla Devreden"), GridFormat::Money, 0}});
    m_details = new DataGrid(this);
    m_details->setObjectName(QStringLiteral("detailsGrid"));
    m_details->setColumns({{QStringLiteral("STOKX"), QStringLiteral("Kod"), GridFormat::Text, 0},
                           {QStringLiteral("DUZEYADI2"), QStringLiteral("Düzey Adı 2"), GridFormat::Text, 0},
                           {QStringLiteral("DGADETTOP"), QStringLiteral("Devreden Miktar"), GridFormat::Quantity, 0},
                           {QStringLiteral("DTUTARTOP"), QStringLiteral("Devreden Tutar"), GridFormat::Money, 0},
                           {QStringLiteral("GADETTOP"), QStringLiteral("Giren Miktar"), GridFormat::Quantity, 0},
                           {QStringLiteral("GTUTARTOP"), QStringLiteral("Giren Tutar"), GridFormat::Money, 0},
                           {QStringLiteral("CADETTOP"), QStringLiteral("Çıkan Miktar"), GridFormat::Quantity, 0},
                           {QStringLiteral("CTUTARTOP"), QStringLiteral("Çıkan Tutar"), GridFormat::Money, 0},
                           {QStringLiteral("KADETTOP"), QStringLiteral("Kalan Miktar"), GridFormat::Quantity, 0},
                           {QStringLiteral("KTUTARTOP"), QStringLiteral("Kalan Tutar"), GridFormat::Money, 0}});
    // As in the ledger, moving the current group swaps the lower grid, here to the group's "QALT"
    // detail.
    connect(m_groups, &DataGrid::currentRowChanged, this, [this] { showDetailsOfCurrentGroup(); });
    // The search text becomes a filter on the STK1 column only.
    connect(m_groupSearch, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_groups->setFilterRowText(QStringLiteral("STK1"), text); });

    auto *top = new QHBoxLayout;
    top->addWidget(captionOf(this, QStringLiteral("Başlama Tarihi :"), m_from));
    top->addWidget(m_from);
    top->addWidget(captionOf(this, QStringLiteral("Bitiş Tarihi :"), m_to));
    top->addWidget(m_to);
    top->addWidget(all);
    top->addSpacing(16);
    top->addWidget(captionOf(this, QStringLiteral("H.Kodu+DK1"), m_groupSearch));
    top->addWidget(m_groupSearch);
    top->addStretch();
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_groups);
    splitter->addWidget(m_details);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(preview);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1100, 720);
}

void ManagementAccountForm::load()
{
    // Each load replaces the whole table for the period between the two dates.
    m_table = reports::managementAccountGroups(m_books, reports::Period{m_from->date(), m_to->date()});
    showDataset(m_groups, m_table);
    showDetailsOfCurrentGroup();
}

void ManagementAccountForm::showDetailsOfCurrentGroup()
{
    // STK1 pairs the grid's current group with its table row.
    const int row = currentRowOf(m_groups, m_table, QStringLiteral("STK1"));
    const reports::Dataset *details = row >= 0 ? m_table.detail(row, QStringLiteral("QALT")) : nullptr;
    if (details)
        showDataset(m_details, *details);
    else
        m_details->setRows({}, {});
}

void ManagementAccountForm::print()
{
    const reports::Period period{m_from->date(), m_to->date()};
    // The period text takes the place that the ledger gives to the depot, and no filter text is
    // passed.
    reports::DatasetList datasets = reports::sharedDatasets(m_books, QString(), reports::periodText(period));
    datasets.push_back(reports::depotsDataset(m_books, QString()));
    // Unlike the ledger, the whole table is printed, including rows hidden by the search. The
    // totals are computed from that same table.
    datasets.push_back(m_table);
    datasets.push_back(reports::managementAccountTotals(m_table));
    printReport(this, m_books, reports::keys::managementAccount(), datasets);
}

} // namespace stokdepo
