/*
 * Builds the request voucher window on VoucherForm: a header of requesting unit, recording officer
 * and unit head with each person's title shown read-only, a view grid of requested and met
 * quantities, and a stock panel that floats under the current row. Choosing from the panel or
 * typing a known code fills the row from the stock card, using the typed quantity or 1 when none
 * was typed; closing the panel returns the cursor to the row's quantity cell. Before lines are
 * accepted, confirmLines asks about the first line whose met quantity is above the requested one.
 * A request gives VoucherForm an empty depot for its lines.
 */
#include "gui/vouchers/requestvoucherform.h"

#include "core/masterdata/registerchoices.h"
#include "core/vouchers/lineentry.h"
#include "gui/vouchers/stockpanel.h"
#include "gui/vouchers/voucherfields.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/widgets/dateedit.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/displayformat.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace stokdepo {

namespace {

// Title fields only display a person's title: read-only and taking no focus, so neither typing nor
// focus movement lands on them.
QLineEdit *shownTitle(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    voucherfields::name(edit, accessibleName);
    return edit;
}

} // namespace

RequestVoucherForm::RequestVoucherForm(Connection &books, const tkullanici &user, QWidget *parent)
    : VoucherForm(books, user, VoucherKind::Request, parent)
{
    setObjectName(QStringLiteral("requestVoucherForm"));
    setWindowTitle(QStringLiteral("İstek Fişi İşlemleri"));
    // The panel is a hidden child of the form until openStockPanel places it. A choice goes to
    // takeStock, and a dismissal to backToQuantity.
    m_panel = new StockPanel(m_books, this);
    m_panel->hide();
    connect(m_panel, &StockPanel::chosen, this, &RequestVoucherForm::takeStock);
    connect(m_panel, &StockPanel::dismissed, this, &RequestVoucherForm::backToQuantity);
    buildMenu();
    assemble(buildHeader());
    // Column 1 of the view is STOK ADI, following viewCaptions, so names get the room.
    viewGrid()->setColumnWidth(1, 300);

    const auto to = [](QWidget *next) { return [next] { return next; }; };
    // The Enter chain runs date, number, unit, recorder, unit head, then the grid; the two title
    // fields are left out.
    setEnterOrder({{dateField(), to(numberField())},
                   {numberField(), to(m_unit)},
                   {m_unit, to(m_recorder)},
                   {m_recorder, to(m_unitHead)},
                   {m_unitHead, to(linesGrid())}});
    resize(900, 620);
}

QWidget *RequestVoucherForm::buildHeader()
{
    auto *h = new QWidget(this);
    makeDateAndNumber(h);
    DateEdit *date = dateField();
    QLineEdit *number = numberField();
    m_unit = new RegisterLookup(m_books, RegisterKind::Depot, h);
    m_unit->setObjectName(QStringLiteral("unitLookup"));
    m_recorder = new RegisterLookup(m_books, RegisterKind::Person, h);
    m_recorder->setObjectName(QStringLiteral("recorderLookup"));
    m_unitHead = new RegisterLookup(m_books, RegisterKind::Person, h);
    m_unitHead->setObjectName(QStringLiteral("unitHeadLookup"));
    m_recorderTitle = shownTitle(h, "recorderTitleEdit", QStringLiteral("Kayıt Yetkilisi Ünvanı"));
    m_unitHeadTitle = shownTitle(h, "unitHeadTitleEdit", QStringLiteral("Birim Yönetici Ünvanı"));
    // Changing either person refreshes both titles, through run.
    for (RegisterLookup *person : {m_recorder, m_unitHead})
        connect(person, &QComboBox::currentIndexChanged, this, [this] { run([&] { showTitles(); }); });

    QWidget *dateAndNumber = dateAndNumberSideBySide(h);

    namespace vf = voucherfields;
    auto *grid = new QGridLayout(h);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    grid->addWidget(vf::caption(h, QStringLiteral("&Tarih / Fiş No ................"), date, QStringLiteral("Tarih")), 0, 0);
    vf::name(number, QStringLiteral("Fiş No"));
    grid->addWidget(dateAndNumber, 0, 1);
    grid->addWidget(vf::caption(h, QStringLiteral("İstek Yapan Birim ......"), m_unit, QStringLiteral("İstek Yapan Birim")), 1, 0);
    // The unit spans columns 1 and 2 because its row has no title column.
    grid->addWidget(m_unit, 1, 1, 1, 2);
    auto *nameHeading = new QLabel(QStringLiteral("Adı"), h);
    auto *titleHeading = new QLabel(QStringLiteral("Ünvanı"), h);
    for (QLabel *heading : {nameHeading, titleHeading})
        heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(nameHeading, 2, 1);
    grid->addWidget(titleHeading, 2, 2);
    grid->addWidget(vf::caption(h, QStringLiteral("Kayıt Yetkilisi ...."), m_recorder, QStringLiteral("Kayıt Yetkilisi")), 3, 0);
    grid->addWidget(m_recorder, 3, 1);
    grid->addWidget(m_recorderTitle, 3, 2);
    grid->addWidget(vf::caption(h, QStringLiteral("Birim Yönetici ....."), m_unitHead, QStringLiteral("Birim Yönetici")), 4, 0);
    grid->addWidget(m_unitHead, 4, 1);
    grid->addWidget(m_unitHeadTitle, 4, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    return h;
}

void RequestVoucherForm::buildMenu()
{
    QMenuBar *bar = menu();
    QMenu *helpers = addPersonsAndHelperMenus();
    menuItem(helpers, "copyFromEntryListAction", QStringLiteral("Giriş Fişleri Listesi (Fiş seçerek içerik doldurma)"),
             [this] { copyFromEntryList(); });
    menuItem(helpers, "copyFromExitListAction", QStringLiteral("Çıkış Fişleri Listesi (Fiş seçerek içerik doldurma)"),
             [this] { copyFromExitList(); });
    helpers->addSeparator();
    menuItem(helpers, "deleteVoucherAction", QStringLiteral("Sil"), [this] { removeVoucher(); });
    QMenu *stocks = bar->addMenu(QStringLiteral("&8 Stok"));
    menuItem(stocks, "newStockCardAction", QStringLiteral("&8 Yeni Stok Kartı"), [this] { openNewStockCard(); });
    menuItem(stocks, "stockListAction", QStringLiteral("&9 Stok Listesi"), [this] { openStockList(); });
}

QWidget *RequestVoucherForm::fieldWidget(const QString &column) const
{
    const QHash<QString, QWidget *> fields{{QStringLiteral("TARIH"), dateField()},
                                           {QStringLiteral("FISNO"), numberField()},
                                           {QStringLiteral("IDEPO"), m_unit},
                                           {QStringLiteral("KAYITYET"), m_recorder},
                                           {QStringLiteral("BIRIMYON"), m_unitHead}};
    return fields.value(column);
}

void RequestVoucherForm::modeChanged(Mode mode)
{
    VoucherForm::modeChanged(mode);
    // Returning to viewing (after a save or cancel) also hides the panel so it does not stay over
    // the form; m_panel is tested before use.
    if (mode == Mode::Browse && m_panel)
        m_panel->hide();
}

void RequestVoucherForm::changeEvent(QEvent *event)
{
    VoucherForm::changeEvent(event);
    // Opened for a new voucher, the form is ready for the next one whenever it comes back to the
    // front while viewing (after the print preview of the voucher just saved, say).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && openedForNew() && !editing() && !closing() && isVisible())
        startNew();
}

void RequestVoucherForm::showOwnHeader(const Voucher &v)
{
    m_unit->setCode(v.field(QStringLiteral("IDEPO")));
    m_recorder->setCode(v.field(QStringLiteral("KAYITYET")));
    m_unitHead->setCode(v.field(QStringLiteral("BIRIMYON")));
    // The titles follow the codes that were just set.
    showTitles();
}

void RequestVoucherForm::showTitles()
{
    m_recorderTitle->setText(personTitle(m_books, m_recorder->code()));
    m_unitHeadTitle->setText(personTitle(m_books, m_unitHead->code()));
}

void RequestVoucherForm::collectOwnHeader(Voucher &v) const
{
    v.setField(QStringLiteral("IDEPO"), m_unit->code());
    v.setField(QStringLiteral("KAYITYET"), m_recorder->code());
    v.setField(QStringLiteral("BIRIMYON"), m_unitHead->code());
}

QStringList RequestVoucherForm::viewCaptions() const
{
    return {QStringLiteral("STOK KODU"), QStringLiteral("STOK ADI"), QStringLiteral("BIRIM"), QStringLiteral("İSTEK ADETİ"),
            QStringLiteral("KARŞILANAN")};
}

QStringList RequestVoucherForm::viewCells(const VoucherLine &line) const
{
    // Cells in the order of viewCaptions, with requested and met quantities formatted.
    return {line.stockCode, line.stockName, line.unit, formatQuantity(line.quantity), formatQuantity(line.met)};
}

// A request moves no stock: no depot's balance is shown and no price proposed.
QString RequestVoucherForm::lineDepot() const { return QString(); }

void RequestVoucherForm::reloadLookups()
{
    for (RegisterLookup *lookup : {m_unit, m_recorder, m_unitHead})
        lookup->reload();
}

// Returns true when no line's met quantity exceeds its request, or when the user accepts the first
// one found. If the user refuses, the cursor goes to that line's Met cell, mapped from line index
// to grid row by rowOfLine, and false is returned. For example, a line at index 2 requesting 5
// with 7 met gets asked about, and on refusal its Met cell is selected.
bool RequestVoucherForm::confirmLines()
{
    const std::optional<int> above = firstMetAboveRequested(m_voucher.lines);
    if (!above || dialogs().Confirm(metAboveRequestedQuestion(*above, m_voucher.lines[size_t(*above)])))
        return true;
    linesGrid()->setCurrentCell(linesGrid()->rowOfLine(*above), VoucherLineGrid::Met);
    linesGrid()->setFocus(Qt::ActiveWindowFocusReason);
    return false;
}

// Hides the panel when VoucherForm leaves stock choice.
void RequestVoucherForm::leaveStockChoice() { m_panel->hide(); }

// Lines copied from another voucher list pass through copiedRequestLines before they reach this
// form.
std::vector<VoucherLine> RequestVoucherForm::copiedLines(const std::vector<VoucherLine> &lines) const { return copiedRequestLines(lines); }

void RequestVoucherForm::copyFromEntryList() { copyFromList(VoucherKind::Entry); }

void RequestVoucherForm::copyFromExitList() { copyFromList(VoucherKind::Exit); }

// With no current row, currentRow gives -1 and qMax turns it into row 0. pickStock below does the
// same, but only when the cursor is in the Code column.
void RequestVoucherForm::showStockPanel()
{
    if (editing())
        openStockPanel(qMax(0, linesGrid()->currentRow()));
}

void RequestVoucherForm::pickStock()
{
    if (editing() && linesGrid()->currentColumn() == VoucherLineGrid::Code)
        openStockPanel(qMax(0, linesGrid()->currentRow()));
}

void RequestVoucherForm::openStockPanel(int row)
{
    // If the panel is already open, m_panelRow keeps the row of the pending choice instead of
    // being overwritten.
    if (!editing() || m_panel->isVisible())
        return;
    m_panelRow = row;
    // Just below the row, from the end of the marker column; pulled up where the form ends.
    const QRect cell = linesGrid()->visualRect(linesGrid()->model()->index(row, VoucherLineGrid::Code));
    // The code cell's bottom-left is mapped into form coordinates, then y is held between 0 and
    // height − 200. For example, with a form 620 high and a cell bottom at 540, y becomes 420. On
    // a form lower than 200, y becomes 0.
    QPoint topLeft = linesGrid()->viewport()->mapTo(this, cell.bottomLeft());
    topLeft.setY(qMax(0, qMin(topLeft.y(), height() - 200)));
    run([&] { m_panel->open(topLeft); });
}

void RequestVoucherForm::takeStock(const StockCardLine &card)
{
    // Uses the row saved when the panel opened, not the current one, since the cursor may have
    // moved since then.
    const int row = m_panelRow;
    const QString quantity = linesGrid()->item(row, VoucherLineGrid::Quantity)->text();
    linesGrid()->markUnknownCode(row, false);
    linesGrid()->putStock(row, card, quantity.trimmed().isEmpty() ? QStringLiteral("1") : quantity, std::nullopt);
    backToQuantity();
}

void RequestVoucherForm::backToQuantity()
{
    {
        // The grid's signals are blocked only while the cursor moves, so handlers tied to cell
        // changes do not run for this move; focus is set after the blocker ends.
        const QSignalBlocker quiet(linesGrid());
        linesGrid()->setCurrentCell(m_panelRow, VoucherLineGrid::Quantity);
    }
    linesGrid()->setFocus(Qt::ActiveWindowFocusReason);
}

void RequestVoucherForm::stockCodeEntered(int row)
{
    const QString code = linesGrid()->item(row, VoucherLineGrid::Code)->text().trimmed();
    // An empty code leaves the row untouched.
    if (code.isEmpty())
        return;
    std::optional<StockCardLine> card = findStockCard(m_books, code);
    if (!card) {
        // The code stays as typed, red, so the user can put it right; the save refuses it meanwhile.
        linesGrid()->markUnknownCode(row, true);
        // If the user declines, or the new card still cannot be found after the stock card form,
        // the row keeps its red mark and nothing is filled.
        if (!dialogs().yesNo(QStringLiteral("Stok Bulunamadı"), QStringLiteral("Seçtiğiniz Stok Kodu Bulunamadı. Eklensinmi?")))
            return;
        openNewStockCard();
        card = findStockCard(m_books, code);
        if (!card)
            return;
    }
    linesGrid()->markUnknownCode(row, false);
    const QString quantity = linesGrid()->item(row, VoucherLineGrid::Quantity)->text();
    // Same fill as takeStock: the typed quantity is kept, and a blank one becomes 1.
    linesGrid()->putStock(row, *card, quantity.trimmed().isEmpty() ? QStringLiteral("1") : quantity, std::nullopt);
}

} // namespace stokdepo
