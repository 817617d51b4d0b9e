/*
 * Shows the stored vouchers of one kind, either maximised as a list, or through pickLinesToCopy as
 * a modal picker whose chosen voucher's lines are copied into another kind. build puts together
 * the optional menu, the grid, the optional month tabs and the buttons, then loads the data: entry
 * and exit lists open on the current month of the year given by voucherListYear, and the request
 * list loads everything. Database work runs inside guarded. In list mode, activating a row opens
 * the voucher form and refreshes the grid; in transfer mode it takes the lines and accepts. The
 * saved grid layout is restored on first show and saved from the menu.
 */
#include "gui/vouchers/voucherlistdialog.h"

#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "core/reports/voucherlistprint.h"
#include "gui/reports/printcommand.h"
#include "gui/vouchers/voucherforms.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/formbutton.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/mnemonics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace stokdepo {

namespace {

// The grid field whose current value is the voucher number passed to the form, the copy and the
// print.
const QString kNumber = QStringLiteral("FISNO");
const QString kId = QStringLiteral("ID");

// Field names are Latin-1 and captions UTF-8, for Turkish letters such as "İ"; the trailing 0 is
// the same for every column.
GridColumn column(const char *field, const char *caption = "", GridFormat format = GridFormat::Auto)
{
    return GridColumn{QString::fromLatin1(field), QString::fromUtf8(caption), format, 0};
}

// What sets the three lists apart.
struct ListDesign {
    QString caption;
    // When empty there is no menu, no restored layout and no saved layout.
    QString layoutFile;
    bool monthTabs;
    QList<GridColumn> columns;
    // Adds a GTOPLAM sum to the grid summary; a record count on TARIH is always shown.
    bool sumsGrandTotal;
};

// The three designs are function-local statics built on first use. Request, and any kind not
// listed, gets the request design.
const ListDesign &designOf(VoucherKind kind)
{
    static const ListDesign entry{QStringLiteral("Giriş Stok Fiş Listesi"),
                                  QStringLiteral("GirisListe.grid"),
                                  true,
                                  {column("TARIH", "", GridFormat::Date),
                                   column("FISNO"),
                                   column("ISLEMTIPI", "ISLEM TIPI"),
                                   column("GDEPO"),
                                   column("GDEPOADI", "G DEPO ADI"),
                                   column("CARIKODU", "CARI KODU"),
                                   column("CARIUNVAN", "CARI UNVAN"),
                                   column("TUTAR", "", GridFormat::Money),
                                   column("TUTARKDV", "TUTAR KDV", GridFormat::Money),
                                   column("GTOPLAM", "G TOPLAM", GridFormat::Money),
                                   column("DTARIH", "", GridFormat::Date),
                                   column("DNO"),
                                   column("T_ALAN_ADI"),
                                   column("KAYITYEKILISI"),
                                   column("KOMBASKANI"),
                                   column("UYEADI1"),
                                   column("UYEADI2"),
                                   column("MTARIH", "", GridFormat::Date),
                                   column("MFISNO"),
                                   column("ID", "", GridFormat::Integer)},
                                  true};
    static const ListDesign exit{QStringLiteral("Çıkış Stok Fiş Listesi"),
                                 QStringLiteral("CikisListe.grid"),
                                 true,
                                 {column("TARIH", "", GridFormat::Date), column("FISNO"), column("ISLEMTIPI"), column("GDEPO"),
                                  column("GDEPOADI", "G DEPO ADI"), column("CDEPO"), column("CDEPOADI", "C DEPO ADI"),
                                  column("TUTAR", "", GridFormat::Money), column("TUTARKDV", "TUTAR KDV", GridFormat::Money),
                                  column("GTOPLAM", "G TOPLAM", GridFormat::Money), column("T_EDEN_ADI", "TESLİM EDEN "),
                                  column("T_ALAN_ADI", " TESLİM ALAN "), column("KAYITYEKILISI", "KAYIT YEKILISI"),
                                  column("KOMBASKANI", "KOM BASKANI"), column("ID", "", GridFormat::Integer)},
                                 true};
    static const ListDesign request{QStringLiteral("İstek Fişi Listesi"),
                                    QString(),
                                    false,
                                    {column("TARIH", "", GridFormat::Date), column("FISNO"), column("IDEPO"), column("DEPOADI"),
                                     column("KAYITYEKILISI"), column("KAYIT_UNVAN"), column("BIRIMYONET"), column("BIRIM_UNVAN"),
                                     column("KULLANICI"), column("DURUM"), column("ID", "", GridFormat::Integer)},
                                    false};
    switch (kind) {
    case VoucherKind::Entry: return entry;
    case VoucherKind::Exit: return exit;
    case VoucherKind::Request: break;
    }
    return request;
}

} // namespace

// Both static helpers read the same designs as build.
QString VoucherListDialog::layoutFileOf(VoucherKind kind) { return designOf(kind).layoutFile; }
QString VoucherListDialog::captionOf(VoucherKind kind) { return designOf(kind).caption; }

VoucherListDialog::VoucherListDialog(Connection &books, const tkullanici &user, VoucherKind kind, QWidget *parent)
    : QDialog(parent), m_books(books), m_user(user), m_kind(kind)
{
    build();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The transfer-mode constructor rejects a pair canCopyLines refuses before building anything. It
// opens at 1000×600 instead of maximised.
VoucherListDialog::VoucherListDialog(Connection &books, const tkullanici &user, VoucherKind kind, VoucherKind target, QWidget *parent)
    : QDialog(parent), m_books(books), m_user(user), m_kind(kind), m_target(target)
{
    if (!canCopyLines(kind, target))
        throw std::logic_error("VoucherListDialog: this list does not copy lines into that voucher kind");
    build();
    resize(1000, 600);
}

void VoucherListDialog::build()
{
    const ListDesign &design = designOf(m_kind);
    setObjectName(QStringLiteral("voucherListDialog"));
    setWindowTitle(design.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    QMenuBar *bar = nullptr;
    if (!design.layoutFile.isEmpty()) { // the request list keeps no layout and has no menu
        bar = new QMenuBar(this);
        bar->setObjectName(QStringLiteral("menuBar"));
        QMenu *tools = bar->addMenu(QStringLiteral("     Yardımcı İşlemler     "));
        QAction *keep = tools->addAction(QStringLiteral("Listeyi Kaydet"));
        keep->setObjectName(QStringLiteral("saveLayoutAction"));
        connect(keep, &QAction::triggered, this, &VoucherListDialog::saveLayout);
        giveMenusMnemonics(bar);
    }

    auto *heading = new QLabel(design.caption, this);
    heading->setObjectName(QStringLiteral("titlePanel"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; color: #1f4e79;"));

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("vouchersGrid"));
    m_grid->setAccessibleName(design.caption);
    m_grid->setColumns(design.columns);
    m_grid->setKeyField(kId);
    m_grid->setSummary(QStringLiteral("TARIH"), GridSummary::Count);
    if (design.sumsGrandTotal)
        m_grid->setSummary(QStringLiteral("GTOPLAM"), GridSummary::Sum);
    // A double-click or Enter on a row does the dialog's main job: copy lines in transfer mode,
    // open the voucher otherwise.
    connect(m_grid, &DataGrid::rowActivated, this, [this] { transferMode() ? transferLines() : showVoucher(); });

    if (design.monthTabs) {
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(QStringLiteral("monthTabs"));
        m_tabs->setShape(QTabBar::RoundedSouth);
        m_tabs->setToolTip(QStringLiteral("Seçil ay kayıtlarını listeler."));
        m_tabs->setAccessibleName(QStringLiteral("Seçil ay kayıtlarını listeler."));
        // "Tümü" is tab 0, so tabs 1..12 are the months in order; selectTab and tabChanged rely on
        // this numbering.
        m_tabs->addTab(QStringLiteral("Tümü"));
        for (const QString &month : monthNames())
            m_tabs->addTab(month);
    }

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("buttonPanel"));
    auto *row = new QHBoxLayout(buttons);
    // Each button is connected to a member slot and added to the row in call order, which sets the
    // left-to-right order.
    const auto add = [&](const char *name, const QString &caption, void (VoucherListDialog::*slot)()) {
        QPushButton *b = formButton(buttons, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    // Transfer mode gets only the transfer button; new, show and the F2 shortcut exist only in
    // list mode.
    if (m_target) {
        add("transferButton", *m_target == VoucherKind::Exit ? QStringLiteral("&Aktar") : QStringLiteral("İstek Fişine Aktar"),
            &VoucherListDialog::transferLines);
    } else {
        add("newButton", QStringLiteral("F2 Yeni Fiş"), &VoucherListDialog::newVoucher);
        add("showButton", QStringLiteral("Göster"), &VoucherListDialog::showVoucher);
        auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
        f2->setContext(Qt::WindowShortcut);
        connect(f2, &QShortcut::activated, this, &VoucherListDialog::newVoucher);
    }
    add("allButton", QStringLiteral("&Tüm Liste"), &VoucherListDialog::showAll);
    add("printButton", QStringLiteral("&Yazdır Ön İzleme"), &VoucherListDialog::print);
    add("exportButton", QStringLiteral("Excel Gönder"), &VoucherListDialog::exportToSpreadsheet);
    row->addStretch();
    QPushButton *close = formButton(buttons, "closeButton", QStringLiteral("Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    if (bar)
        layout->setMenuBar(bar);
    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    if (m_tabs)
        layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    // When the query fails or gives 0, the list uses the calendar year.
    m_year = 0;
    guarded([this] { m_year = voucherListYear(m_books); });
    if (m_year == 0)
        m_year = QDate::currentDate().year();
    if (m_tabs) {
        // The list opens on this month of the books' year.
        m_tabs->setCurrentIndex(QDate::currentDate().month());
        // Loads directly, because currentChanged is connected only afterwards and the index change
        // above raised no load.
        tabChanged(m_tabs->currentIndex());
        connect(m_tabs, &QTabBar::currentChanged, this, &VoucherListDialog::tabChanged);
    } else {
        load(std::nullopt);
    }
}

// The layout is restored only on the first show, guarded by m_layoutRestored.
void VoucherListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_layoutRestored)
        return;
    m_layoutRestored = true;
    const QString file = layoutFileOf(m_kind);
    if (!file.isEmpty())
        m_grid->restoreLayout(file);
}

int VoucherListDialog::selectedTab() const { return m_tabs ? m_tabs->currentIndex() : -1; }

// Accepts 0 (all) to 12; clicking the tab already selected reloads it.
void VoucherListDialog::selectTab(int tab)
{
    if (!m_tabs || tab < 0 || tab > 12)
        return;
    if (m_tabs->currentIndex() == tab)
        tabChanged(tab); // a click on the selected tab reads its month again
    else
        m_tabs->setCurrentIndex(tab);
}

// Tab 0 gives no period (everything); tab n gives monthPeriod(m_year, n). The grid's filter
// conditions are cleared first.
void VoucherListDialog::tabChanged(int tab)
{
    m_grid->clearConditions();
    load(tab >= 1 && tab <= 12 ? std::optional<DatePeriod>(monthPeriod(m_year, tab)) : std::nullopt);
}

// Transfer mode lists newest first. m_period changes only after setQuery succeeds, so print names
// the period that is actually shown.
void VoucherListDialog::load(const std::optional<DatePeriod> &period)
{
    guarded([&] {
        const BoundQuery query =
            voucherListQuery(m_kind, period, transferMode() ? VoucherListOrder::NewestFirst : VoucherListOrder::OldestFirst);
        m_grid->setQuery(m_books, query.sql, query.values);
        m_period = period;
    });
}

// m_period becomes empty while the month tab stays selected, so print gets no month heading.
void VoucherListDialog::showAll()
{
    m_grid->clearConditions();
    load(std::nullopt); // the tab stays as it was
}

QString VoucherListDialog::currentNumber() const { return m_grid->currentValue(kNumber).toString().trimmed(); }

void VoucherListDialog::afterVoucherForm()
{
    // What the form saved, corrected or deleted shows at once; the current row stays.
    guarded([this] { m_grid->refresh(); });
}

// Needs the Ekle right here as well, so F2 does nothing without it.
void VoucherListDialog::newVoucher()
{
    if (transferMode() || !hasRight(m_user, Right::Ekle))
        return;
    openVoucherForm(this, m_books, m_user, m_kind, QString());
    afterVoucherForm();
}

void VoucherListDialog::showVoucher()
{
    if (transferMode())
        return;
    const QString number = currentNumber();
    if (number.isEmpty()) // an empty list: nothing to show
        return;
    openVoucherForm(this, m_books, m_user, m_kind, number);
    afterVoucherForm();
}

// accept() runs only when linesToCopy returns, so a failed copy leaves the list open.
void VoucherListDialog::transferLines()
{
    if (!m_target)
        return;
    guarded([&] {
        m_copied = linesToCopy(m_books, m_kind, *m_target, currentNumber());
        accept();
    });
}

// With a month loaded, the heading is that month's name and the year; otherwise it is empty.
void VoucherListDialog::print()
{
    const QString selection = m_period ? QStringLiteral("%1 %2").arg(monthNames().at(m_period->first.month() - 1)).arg(m_year) : QString();
    reports::DatasetList datasets;
    // Stops without printing when reading the grid or building the datasets fails.
    if (!guarded([&] {
            const PrintRows shown = PrintRows::fromGrid(*m_grid, reports::voucherListDataset(m_kind));
            datasets = reports::voucherListPrintDatasets(m_books, m_kind, shown.fields, shown.rows, shown.secenek, selection);
        }))
        return;
    printReport(this, m_books, reports::voucherListReportKey(m_kind), datasets);
}

void VoucherListDialog::exportToSpreadsheet() { ExportGridToXls(*m_grid); }

// Needs a layout file and the Duzelt right; otherwise it does nothing.
void VoucherListDialog::saveLayout()
{
    const QString file = layoutFileOf(m_kind);
    if (file.isEmpty() || !hasRight(m_user, Right::Duzelt))
        return;
    guarded([&] { m_grid->saveLayout(file); });
}

std::optional<std::vector<VoucherLine>> VoucherListDialog::pickLinesToCopy(QWidget *parent, Connection &books, const tkullanici &user,
                                                                           VoucherKind listed, VoucherKind target)
{
    VoucherListDialog list(books, user, listed, target, parent);
    // The dialog lives on the stack, so the delete-on-close set in build is turned off. Qt must
    // not delete it. Its copied lines are read after exec returns, and a cancel gives nullopt.
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    if (list.exec() != QDialog::Accepted)
        return std::nullopt;
    return list.copiedLines();
}

} // namespace stokdepo
