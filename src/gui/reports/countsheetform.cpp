/*
 * Shows a depot's count or handover sheet and stores each edited row. The constructor picks the
 * columns by kind, and showEvent fills the depot box once. "&Tüm Liste" (fillFromBooks) has
 * CountSheet refill the depot's rows for the chosen date, copies them into m_rows and paints the
 * grid through showRows and showRow. An edit reaches cellEdited, which parses the text and saves a
 * copy of the row through m_sheet; only after that save does it replace the copy in m_rows.
 * Printing uses the depot and date kept by the last fill, not the current box values.
 */
#include "gui/reports/countsheetform.h"

#include "gui/reports/printcommand.h"
#include "gui/widgets/dateedit.h"
#include "gui/widgets/formbutton.h"
#include "gui/widgets/guarded.h"

#include "core/common/refusal.h"
#include "core/common/stockcode.h"
#include "core/common/turkishtext.h"
#include "core/db/connection.h"
#include "core/reports/periodreports.h"
#include "core/reports/reportdata.h"
#include "core/reports/turkishformat.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace stokdepo {

using reports::CountSheetKind;
using reports::CountSheetRow;

namespace {

// M1..M6 are m[0]..m[5].
int numberIndexOf(const QString &field)
{
    // "M3" gives digit 3 minus 1 = 2. "MIKTAR" and other names not two characters long start with
    // no index and give -1.
    return field.startsWith(QLatin1Char('M')) && field.size() == 2 ? field.at(1).digitValue() - 1 : -1;
}

} // namespace

CountSheetForm::CountSheetForm(Connection &books, CountSheetKind kind, std::function<void(QWidget *)> openSigners, QWidget *parent)
    : QDialog(parent), m_books(books), m_sheet(books, kind), m_openSigners(std::move(openSigners))
{
    // The kind sets the dialog's object name, title, column set and, at the end, whether it opens
    // maximized.
    const bool handover = kind == CountSheetKind::Handover;
    setObjectName(handover ? QStringLiteral("handoverForm") : QStringLiteral("countForm"));
    setWindowTitle(handover ? QStringLiteral("Ambar Devir-Teslim Tutanağı") : QStringLiteral("Ambar Sayım Tutanağı"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The editable flag is the only thing that decides which cells take input in showRow. Handover
    // sheets take the counted quantity in M1 and a remark. Count sheets take M2..M4 and a remark;
    // M1, M5 and M6 are read-only there.
    if (handover)
        m_columns = {{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), false},
                     {QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), false},
                     {QStringLiteral("BIRIM"), QStringLiteral("Birim"), false},
                     {QStringLiteral("MIKTAR"), QStringLiteral("K.Miktarı"), false},
                     {QStringLiteral("M1"), QStringLiteral("Sayım Miktarı"), true},
                     {QStringLiteral("M2"), QStringLiteral("Fazla"), false},
                     {QStringLiteral("M3"), QStringLiteral("Eksik"), false},
                     {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), true}};
    else
        m_columns = {{QStringLiteral("DKODU2"), QStringLiteral("D.K.2"), false},
                     {QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), false},
                     {QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), false},
                     {QStringLiteral("BIRIM"), QStringLiteral("Birim"), false},
                     {QStringLiteral("M1"), QStringLiteral("Alınan Mik."), false},
                     {QStringLiteral("MIKTAR"), QStringLiteral("Kalan Mik."), false},
                     {QStringLiteral("M2"), QStringLiteral("K.Ort.K.M"), true},
                     {QStringLiteral("M3"), QStringLiteral("Or.Al.Bul.M."), true},
                     {QStringLiteral("M4"), QStringLiteral("Kişi.V.M."), true},
                     {QStringLiteral("M5"), QStringLiteral("Faz.Mik."), false},
                     {QStringLiteral("M6"), QStringLiteral("Nok.Mik."), false},
                     {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), true}};

    QMenuBar *menu = addSignersMenu(this, m_openSigners);

    m_depotBox = new QComboBox(this);
    m_depotBox->setObjectName(QStringLiteral("depotCombo"));
    m_depotBox->setAccessibleName(QStringLiteral("Depo Kodu :"));
    m_dateEdit = new DateEdit(this);
    m_dateEdit->setObjectName(QStringLiteral("dateEdit"));
    m_dateEdit->setAccessibleName(QStringLiteral("Tarih :"));
    // Defaults to today. The sheet is built for whatever date is set here when "&Tüm Liste" is
    // pressed.
    m_dateEdit->setDate(QDate::currentDate());
    auto *depotLabel = new QLabel(QStringLiteral("Depo Kodu :"), this);
    depotLabel->setBuddy(m_depotBox);
    auto *dateLabel = new QLabel(QStringLiteral("Tarih :"), this);
    dateLabel->setBuddy(m_dateEdit);

    QPushButton *all = formButton(this, "allButton", QStringLiteral("&Tüm Liste"));
    QPushButton *preview = formButton(this, "printButton", QStringLiteral("&Yazdır Ön İzleme"));
    QPushButton *close = formButton(this, "closeButton", QStringLiteral("Kapat"));
    // The actions run inside guarded. cellEdited uses guarded's result to tell whether its call
    // succeeded.
    connect(all, &QPushButton::clicked, this, [this] { guarded([this] { fillFromBooks(); }); });
    connect(preview, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("sheetGrid"));
    m_grid->setColumnCount(int(m_columns.size()));
    QStringList captions;
    for (const Column &c : m_columns)
        captions << c.caption;
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    // columnOf reads m_columns, so the columns must be chosen before this line.
    m_grid->horizontalHeader()->setSectionResizeMode(columnOf(QStringLiteral("STOKADI")), QHeaderView::Stretch);
    // cellChanged also fires for setItem calls made by code. showRows and showRow block it, so
    // only user edits reach cellEdited.
    connect(m_grid, &QTableWidget::cellChanged, this, &CountSheetForm::cellEdited);

    auto *filter = new QHBoxLayout;
    filter->addWidget(depotLabel);
    filter->addWidget(m_depotBox);
    filter->addSpacing(12);
    filter->addWidget(dateLabel);
    filter->addWidget(m_dateEdit);
    filter->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(preview);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(filter);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(1000, 640);
    if (handover)
        setWindowState(Qt::WindowMaximized);
}

// Linear search over the current kind's columns. It gives -1 for a field the kind lacks, such as
// "DKODU2" on a handover sheet.
int CountSheetForm::columnOf(const QString &field) const
{
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[std::size_t(i)].field == field)
            return i;
    return -1;
}

void CountSheetForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Depots are read on the first show only, so showing the dialog again does not add the items
    // twice. Each item's data is KODU, which fillFromBooks reads back.
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] {
        QSqlQuery q = m_books.exec(QStringLiteral("SELECT KODU, ADI FROM DEPO ORDER BY KODU"));
        while (q.next())
            m_depotBox->addItem(QStringLiteral("%1  %2").arg(q.value(0).toString(), q.value(1).toString()), q.value(0));
    });
}

// Ctrl+Delete is swallowed here. Every other key goes to QDialog.
void CountSheetForm::keyPressEvent(QKeyEvent *event)
{
    // Rows are never deleted from the keyboard.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier))
        return;
    QDialog::keyPressEvent(event);
}

void CountSheetForm::fillFromBooks()
{
    const QString depot = m_depotBox->currentData().toString();
    // If refill throws, the lines below do not run. m_depot, m_date and the grid then keep the
    // previous fill, and print still uses it.
    m_sheet.refill(depot, m_dateEdit->date());
    m_depot = depot;
    m_date = m_dateEdit->date();
    m_rows = m_sheet.rows(depot);
    showRows();
}

void CountSheetForm::showRows()
{
    // Setting the row count and items must not trigger cellEdited, which would save every row as
    // it is painted.
    const QSignalBlocker quiet(m_grid);
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r)
        showRow(r);
    m_grid->resizeColumnsToContents();
    // Applied again after resizing to contents, so the stock name column takes the spare width.
    m_grid->horizontalHeader()->setSectionResizeMode(columnOf(QStringLiteral("STOKADI")), QHeaderView::Stretch);
}

void CountSheetForm::showRow(int r)
{
    // Also blocked here because cellEdited calls showRow on its own while the cellChanged signal
    // is still being handled.
    const QSignalBlocker quiet(m_grid);
    const CountSheetRow &row = m_rows[std::size_t(r)];
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const Column &column = m_columns[std::size_t(c)];
        QString text;
        bool number = true;
        // Text columns stay left-aligned; the stock code is shown dotted. MIKTAR and the M columns
        // are right-aligned.
        if (column.field == QLatin1String("STOKKODU")) {
            text = dottedStockCode(row.stockCode);
            number = false;
        } else if (column.field == QLatin1String("STOKADI") || column.field == QLatin1String("BIRIM") ||
                   column.field == QLatin1String("DKODU2") || column.field == QLatin1String("ACIKLAMA")) {
            text = column.field == QLatin1String("STOKADI") ? row.stockName
                : column.field == QLatin1String("BIRIM")    ? row.unit
                : column.field == QLatin1String("DKODU2")   ? row.levelCode
                                                            : row.remark;
            number = false;
        } else if (column.field == QLatin1String("MIKTAR")) {
            text = reports::formatQuantity(row.bookQuantity);
        } else {
            // An absent value shows as an empty cell, which is not the same as a zero quantity.
            const std::optional<double> value = row.m[std::size_t(numberIndexOf(column.field))];
            text = value ? reports::formatQuantity(*value) : QString();
        }
        auto *item = new QTableWidgetItem(text);
        if (number)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!column.editable) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Read-only cells lose the editable flag and get the alternate background, so they
            // look different from the cells that take input.
            item->setBackground(palette().alternateBase());
        }
        m_grid->setItem(r, c, item);
    }
}

void CountSheetForm::cellEdited(int r, int c)
{
    if (r < 0 || r >= int(m_rows.size()))
        return;
    // Works on a copy, so m_rows changes only after the save succeeds.
    CountSheetRow row = m_rows[std::size_t(r)];
    const Column &column = m_columns[std::size_t(c)];
    const QString text = m_grid->item(r, c)->text().trimmed();
    if (column.field == QLatin1String("ACIKLAMA")) {
        row.remark = text;
    } else {
        const int index = numberIndexOf(column.field);
        // A column that is neither ACIKLAMA nor an M column is ignored.
        if (index < 0)
            return;
        // Clearing the cell stores an absent value, not zero. Deleting "5" from "Sayım Miktarı"
        // leaves M1 empty.
        if (text.isEmpty()) {
            row.m[std::size_t(index)].reset();
        } else {
            const std::optional<double> value = parseTurkishNumber(text);
            // Unparsable or negative input raises a warning. showRow then puts the stored value
            // back into the cell.
            if (!value || *value < 0) {
                dialogs().ShowWarning(QStringLiteral("%1: sayı girin.").arg(column.caption));
                showRow(r);
                return;
            }
            row.m[std::size_t(index)] = *value;
        }
    }
    // The row is repainted either way. m_rows holds the saved row on success and the old row on
    // failure, so the grid never keeps text that was not stored.
    if (guarded([&] { m_sheet.save(row); }))
        m_rows[std::size_t(r)] = row;
    showRow(r);
}

void CountSheetForm::print()
{
    // m_depot stays empty until a fill has succeeded, so nothing is printed before "&Tüm Liste" is
    // pressed.
    if (m_depot.isEmpty())
        throw Refusal(QStringLiteral("Önce \"&Tüm Liste\" ile listeyi doldurun."));
    // The selection text is the fill date in quotes as dd.MM.yyyy, a space, then the depot code.
    const QString selection = QStringLiteral("'%1' %2").arg(m_date.toString(QStringLiteral("dd.MM.yyyy")), m_depot);
    reports::DatasetList datasets = reports::sharedDatasets(m_books, QString(), selection);
    // The report gets its datasets in this order: the shared ones, the depot's own record, then
    // the sheet rows of the filled depot.
    datasets.push_back(reports::depotsDataset(m_books, m_depot));
    datasets.push_back(m_sheet.dataset(m_depot));
    printReport(this, m_books, m_sheet.reportKey(), datasets);
}

} // namespace stokdepo
