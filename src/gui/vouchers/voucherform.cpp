/*
 * Implements the base voucher form for every voucher kind. It builds the menu bar, the title, an
 * editable line grid, a read-only view grid and a footer, switches between browsing and entry, and
 * runs loading, new, correction, save, delete, print and line helpers through VoucherStore. A
 * header widget built with makeDateAndNumber's fields is handed to assemble, which lays out the
 * form. Virtual hooks such as showOwnHeader, collectOwnHeader, lineDepot, viewCells, copiedLines
 * and confirmLines let a derived form add its own fields and rules. m_voucher is the voucher on
 * screen: collectHeader copies the widgets into it before a save, and showHeader and showViewLines
 * copy it back.
 */
#include "gui/vouchers/voucherform.h"

#include "core/auth/signedinuser.h"
#include "core/common/numberwords.h"
#include "core/costing/stockbalance.h"
#include "core/vouchers/lineentry.h"
#include "core/vouchers/numbering.h"
#include "core/vouchers/spreadsheetlines.h"
#include "gui/masterdata/registerdialogs.h"
#include "gui/masterdata/stockcarddialog.h"
#include "gui/masterdata/stocklistdialog.h"
#include "gui/reports/printcommand.h"
#include "gui/vouchers/stockpickerdialog.h"
#include "gui/vouchers/unitpricedialog.h"
#include "gui/vouchers/voucherfields.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/vouchers/voucherlistdialog.h"
#include "gui/widgets/dateedit.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/displayformat.h"
#include "gui/widgets/formbutton.h"
#include "gui/widgets/modalcommand.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// Read-only totals that take focus only by click, so Tab passes over them.
QLineEdit *shownTotal(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

} // namespace

// m_store is built with the user's rights, which mayRemove and mayDeleteLines consult; the form
// deletes itself once closed.
VoucherForm::VoucherForm(Connection &books, const tkullanici &user, VoucherKind kind, QWidget *parent)
    : RecordForm(parent), m_books(books), m_user(user), m_kind(kind), m_store(books, kind, user.rights())
{
    setAttribute(Qt::WA_DeleteOnClose);

    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("menuBar"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titlePanel"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMinimumHeight(26);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: white; background: #1f4e79;"));

    m_lines = new VoucherLineGrid(this, kind == VoucherKind::Request ? VoucherLineGrid::Layout::Request : VoucherLineGrid::Layout::Priced);
    m_lines->setObjectName(QStringLiteral("linesGrid"));
    m_view = new QTableWidget(this); // its columns come with assemble(), from the form of the kind
    m_view->setObjectName(QStringLiteral("viewGrid"));
    m_view->setAccessibleName(QStringLiteral("Fiş Satırları"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->verticalHeader()->setDefaultSectionSize(22);

    connect(m_lines, &VoucherLineGrid::totalsChanged, this, [this] { updateTotals(); });
    // A code typed into the grid is looked up inside run, like the form's other commands.
    connect(m_lines, &VoucherLineGrid::stockCodeEntered, this, [this](int row) { run([&] { stockCodeEntered(row); }); });
    connect(m_lines, &VoucherLineGrid::badInput, this, [this](int, int, const QString &message) { dialogs().ShowWarning(message); });
    // The grid's request for the picker is honoured only while a voucher is being entered.
    connect(m_lines, &VoucherLineGrid::pickerWanted, this, [this] {
        if (editing())
            pickStock();
    });
    setTitleLabel(m_title);
    bindKey(Qt::Key_F9, [this] { pickStock(); });
}

void VoucherForm::makeDateAndNumber(QWidget *header)
{
    // Made with the header's other fields, so that Tab walks them in the order they were made.
    m_date = new DateEdit(header);
    m_date->setObjectName(QStringLiteral("dateEdit"));
    m_number = new QLineEdit(header);
    m_number->setObjectName(QStringLiteral("numberEdit"));
    m_number->setMaxLength(20);
    voucherfields::selectOnEntry(m_number);
}

QWidget *VoucherForm::dateAndNumberSideBySide(QWidget *header) const { return voucherfields::sideBySide(header, m_date, m_number); }

void VoucherForm::assemble(QWidget *header)
{
    // The number's exit rule checks it against saved vouchers whenever the field is left.
    setExitRule(m_number, [this] { numberLeft(); });
    // viewCaptions is virtual; it is read here and not in the constructor because a base
    // constructor only reaches VoucherForm's own version, never an override.
    const QStringList captions = viewCaptions();
    m_view->setColumnCount(int(captions.size()));
    m_view->setHorizontalHeaderLabels(captions);
    m_view->setColumnWidth(1, 260);
    m_header = header;
    m_header->setObjectName(QStringLiteral("headerPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menu);
    layout->addWidget(m_title);
    layout->addWidget(m_header);
    layout->addWidget(m_lines, 1);
    layout->addWidget(m_view, 1);
    layout->addWidget(buildFooter());
    // Starting in Browse hides the line grid and shows the view grid through modeChanged;
    // modeChanged needs m_closeButton, which buildFooter has just made, so the footer must come
    // first.
    setMode(Mode::Browse, QString());
    resize(1000, 680);
}

// Every kind but Request gets the priced layout in the constructor.
bool VoucherForm::priced() const { return m_lines->layout() == VoucherLineGrid::Layout::Priced; }

QWidget *VoucherForm::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footerPanel"));

    auto *buttons = new QHBoxLayout;
    const auto add = [&](const char *name, const QString &caption, void (VoucherForm::*slot)()) {
        QPushButton *b = formButton(footer, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    add("newButton", QStringLiteral("Yeni Fiş"), &VoucherForm::startNew);
    // The priced layout puts Düzelt before Kaydet and gives Kaydet its Alt+K mnemonic; the request
    // layout swaps the two and drops the mnemonic.
    if (priced()) {
        add("editButton", QStringLiteral("Düzelt"), &VoucherForm::startCorrection);
        add("saveButton", QStringLiteral("&Kaydet"), &VoucherForm::save);
    } else {
        add("saveButton", QStringLiteral("Kaydet"), &VoucherForm::save);
        add("editButton", QStringLiteral("Düzelt"), &VoucherForm::startCorrection);
    }
    add("deleteLineButton", QStringLiteral("Satır Sil Stok"), &VoucherForm::deleteLine);
    if (m_kind != VoucherKind::Exit) // an exit's prices come from its lots, not from a file
        add("importLinesButton", QStringLiteral("Excel'den Satır Al"), &VoucherForm::importLines);
    add("cancelButton", QStringLiteral("İptal"), &VoucherForm::cancel);
    add("printButton", QStringLiteral("Ö&n İzleme"), &VoucherForm::print);
    buttons->addStretch();
    m_closeButton = formButton(footer, "closeButton", QStringLiteral("Kapat"));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(m_closeButton);

    // Without prices the footer is only the button row; m_totals and the other total fields stay
    // null, which is why later code checks priced() or m_totals before touching them.
    if (!priced()) {
        buttons->setContentsMargins(4, 2, 4, 2);
        footer->setLayout(buttons);
        return footer;
    }

    m_totals = new QWidget(footer);
    m_totals->setObjectName(QStringLiteral("totalsPanel"));
    m_amount = shownTotal(m_totals, "amountEdit");
    m_vat = shownTotal(m_totals, "vatTotalEdit");
    m_grandTotal = shownTotal(m_totals, "grandTotalEdit");
    m_words = shownTotal(footer, "amountInWordsEdit");
    m_lineCount = shownTotal(footer, "lineCountEdit");
    m_quantityWords = shownTotal(footer, "quantityInWordsEdit");
    // The money totals are right-aligned; the words, item count and quantity fields are not.
    for (QLineEdit *total : {m_amount, m_vat, m_grandTotal})
        total->setAlignment(Qt::AlignRight);
    namespace vf = voucherfields;
    auto *totals = new QGridLayout(m_totals);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->addWidget(vf::caption(m_totals, QStringLiteral("Tutarı :"), m_amount, QStringLiteral("Tutarı")), 0, 0);
    totals->addWidget(m_amount, 0, 1);
    totals->addWidget(vf::caption(m_totals, QStringLiteral("Kdv Tutar :"), m_vat, QStringLiteral("Kdv Tutar")), 1, 0);
    totals->addWidget(m_vat, 1, 1);
    totals->addWidget(vf::caption(m_totals, QStringLiteral("Genel Toplam :"), m_grandTotal, QStringLiteral("Genel Toplam")), 2, 0);
    totals->addWidget(m_grandTotal, 2, 1);
    vf::name(m_words, QStringLiteral("Yazı ile"));
    vf::name(m_lineCount, QStringLiteral("Kalem"));
    vf::name(m_quantityWords, QStringLiteral("Adet"));

    auto *words = new QVBoxLayout;
    words->addWidget(m_words);
    words->addWidget(m_lineCount);
    words->addWidget(m_quantityWords);
    words->addLayout(buttons);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(4, 2, 4, 2);
    row->addLayout(words, 3);
    row->addWidget(m_totals, 1);
    return footer;
}

QMenu *VoucherForm::addPersonsAndHelperMenus()
{
    QMenu *persons = m_menu->addMenu(QStringLiteral("&3 İsim Listesi"));
    menuItem(persons, "personsAction", QStringLiteral("İsim Listesi"), [this] { openPersons(); });
    // The helper menu is returned empty, for the caller to fill.
    return m_menu->addMenu(QStringLiteral("&4 Yardımcı İşlemler"));
}

QAction *VoucherForm::menuItem(QMenu *menu, const char *name, const QString &caption, std::function<void()> action)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    // The function object is copied into the lambda, so it lives as long as the connection.
    connect(a, &QAction::triggered, this, [action] { action(); });
    return a;
}

void VoucherForm::openFromMenu(const ModalCommand &command, QWidget *focusAfter)
{
    // Registers may change in the modal window, so the header lookups are reloaded afterwards,
    // before the focus goes back to focusAfter.
    runModal(command, m_user, this);
    reloadLookups();
    if (focusAfter)
        focusAfter->setFocus();
}

void VoucherForm::openPersons()
{
    openFromMenu(ModalCommand::of<PersonDialog>([this](QWidget *o) { return new PersonDialog(m_books, m_user, RegisterRole::List, o); }));
}

void VoucherForm::openNewStockCard()
{
    // Opens the card dialog for a new card, with Right::Ekle passed to the command.
    openFromMenu(ModalCommand::of<StockCardDialog>(
        [this](QWidget *o) { return new StockCardDialog(m_books, m_user, 0, StockCardDialog::Hint::NewCard, o); }, Right::Ekle));
}

void VoucherForm::openStockList()
{
    openFromMenu(ModalCommand::of<StockListDialog>([this](QWidget *o) { return new StockListDialog(m_books, m_user, o); }));
}

void VoucherForm::modeChanged(Mode mode)
{
    // New and Edit both count as editing: the header, totals and line grid are enabled or shown,
    // and the read-only view grid is shown only in Browse.
    const bool edit = mode != Mode::Browse;
    if (m_header)
        m_header->setEnabled(edit);
    if (m_totals)
        m_totals->setEnabled(edit);
    m_lines->setVisible(edit);
    m_view->setVisible(!edit);
    // Kapat is never the default button, so Enter in a field does not close the form.
    m_closeButton->setDefault(false);
}

void VoucherForm::keyPressEvent(QKeyEvent *event)
{
    // "Kapat" answers Esc only while viewing; a voucher being entered is left through "İptal".
    if (event->key() == Qt::Key_Escape && editing())
        return;
    RecordForm::keyPressEvent(event);
}

void VoucherForm::showHeader()
{
    // A missing or unreadable TARIH shows as an empty date.
    m_date->setDateOrEmpty(m_voucher.field(QStringLiteral("TARIH")).toDate());
    m_number->setText(m_voucher.number);
    showOwnHeader(m_voucher);
    if (priced()) {
        // The item count and the quantity in words come from the saved header fields KALEM and
        // ADET, not from the grid.
        m_lineCount->setText(m_voucher.field(QStringLiteral("KALEM")).toString());
        m_quantityWords->setText(m_voucher.field(QStringLiteral("ADET")).toString());
    }
}

void VoucherForm::collectHeader()
{
    m_voucher.number = m_number->text();
    const QDate date = m_date->dateOrEmpty();
    // An empty or invalid date is stored as a null value, not as an invalid QDate.
    m_voucher.setField(QStringLiteral("TARIH"), date.isValid() ? QVariant(date) : QVariant());
    collectOwnHeader(m_voucher);
    m_voucher.lines = m_lines->lines();
}

QStringList VoucherForm::viewCaptions() const
{
    // Exit captions are in title case and all others in capitals; both lists have eight columns,
    // in the order viewCells fills them.
    if (m_kind == VoucherKind::Exit)
        return {QStringLiteral("Stok Kodu"), QStringLiteral("Stok Adı"), QStringLiteral("Birim"),     QStringLiteral("KDV%"),
                QStringLiteral("Adet"),      QStringLiteral("Fiyat"),    QStringLiteral("KDV Tutar"), QStringLiteral("Tutarı")};
    return {QStringLiteral("STOK KODU"), QStringLiteral("STOK ADI"), QStringLiteral("BIRIM"),    QStringLiteral("KDV%"),
            QStringLiteral("ADET"),      QStringLiteral("FIYAT"),    QStringLiteral("KDVTUTAR"), QStringLiteral("TUTARI")};
}

QStringList VoucherForm::viewCells(const VoucherLine &line) const
{
    return {line.stockCode,
            line.stockName,
            line.unit,
            VoucherLineGrid::numberText(line.vatRate),
            formatQuantity(line.quantity),
            formatMoney(line.price),
            formatMoney(line.vatAmount),
            formatMoney(line.amount)};
}

void VoucherForm::showViewLines()
{
    // Clearing to zero rows first drops the previous voucher's items before the new row count is
    // set.
    m_view->setRowCount(0);
    m_view->setRowCount(int(m_voucher.lines.size()));
    int r = 0;
    for (const VoucherLine &line : m_voucher.lines) {
        const QStringList cells = viewCells(line);
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            // Cells from the fourth column on are numbers and are right-aligned; this applies to
            // whatever cells an override returns.
            if (c >= 3)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_view->setItem(r, c, cell);
        }
        ++r;
    }
    if (!priced())
        return;
    // In Browse the totals are computed from the saved lines, whereas during entry updateTotals
    // takes them from the grid.
    const VoucherTotals totals = ToplamHesapla(m_voucher.lines);
    m_amount->setText(formatMoney(totals.tutar));
    m_vat->setText(formatMoney(totals.tutarKdv));
    m_grandTotal->setText(formatMoney(totals.gtoplam));
    m_words->setText(AmountInWords(totals.gtoplam));
}

void VoucherForm::updateTotals()
{
    // Only the priced layout has total fields, and only entry changes them.
    if (!editing() || !priced())
        return;
    const VoucherTotals totals = m_lines->totals();
    m_amount->setText(formatMoney(totals.tutar));
    m_vat->setText(formatMoney(totals.tutarKdv));
    m_grandTotal->setText(formatMoney(totals.gtoplam));
    m_words->setText(AmountInWords(totals.gtoplam));
}

void VoucherForm::showVoucher(int headerId)
{
    // The form is marked as used before loading, so a later startNew does not count as the form
    // having been opened for a new voucher.
    m_used = true;
    run([&] {
        m_voucher = m_store.load(headerId);
        showLoaded();
    });
}

void VoucherForm::showVoucher(const QString &number)
{
    m_used = true;
    run([&] {
        m_voucher = m_store.loadByNumber(number);
        showLoaded();
    });
}

void VoucherForm::showLoaded()
{
    showHeader();
    setMode(Mode::Browse, QString());
    showViewLines();
}

void VoucherForm::startNew()
{
    if (editing())
        return;
    // m_openedForNew is set only when this is the form's first action: opened for a new voucher it
    // becomes true, and after showVoucher it stays false.
    if (!m_used)
        m_openedForNew = true;
    m_used = true;
    run([&] {
        // The store supplies the fresh voucher; lookups are reloaded before showHeader so that
        // registers added meanwhile can be chosen.
        m_voucher = m_store.startNew();
        reloadLookups();
        showHeader();
        m_lines->clearLines();
        if (priced()) {
            m_lineCount->clear();
            m_quantityWords->clear();
        }
        setMode(Mode::New, QStringLiteral("Yeni"));
        {
            // Signals are blocked while the cursor goes to the first code cell, so placing it
            // triggers none of the grid's handlers; the date then takes the focus.
            const QSignalBlocker quiet(m_lines);
            m_lines->setCurrentCell(0, VoucherLineGrid::Code);
        }
        updateTotals();
        m_date->setFocus();
    });
}

void VoucherForm::startCorrection()
{
    // Only a saved voucher can be corrected, and only while browsing.
    if (editing() || m_voucher.isNew())
        return;
    run([&] {
        m_voucher = m_store.beginCorrection(m_voucher.id);
        reloadLookups();
        showHeader();
        setMode(Mode::Edit, QStringLiteral("Düzeltme"));
        m_lines->setLines(m_voucher.lines);
        // Every loaded line is checked against the depot balance, so lines already going below
        // zero are marked at once.
        for (int r = 0; r < int(m_voucher.lines.size()); ++r)
            markBalance(r);
        {
            const QSignalBlocker quiet(m_lines);
            // The cursor starts on the first line's quantity, quietly.
            m_lines->setCurrentCell(0, VoucherLineGrid::Quantity);
        }
        updateTotals();
        m_lines->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void VoucherForm::save()
{
    if (!editing())
        return;
    run([&] {
        // Dates that cannot be read are told before anything else: nothing typed is thrown away.
        QList<std::pair<DateEdit *, QString>> dates{{m_date, QStringLiteral("Tarih")}};
        // ownDates adds the derived form's date fields; the main date must hold a date, while the
        // others only need to be readable.
        dates << ownDates();
        for (const auto &[field, caption] : dates) {
            if (!field->isReadable() || (field == m_date && !field->dateOrEmpty().isValid())) {
                dialogs().ShowWarning(unreadableDateMessage(caption));
                field->setFocus();
                return;
            }
        }
        collectHeader();
        // After the dates come, in order: required header fields, header rules, unreadable grid
        // cells, line rules against the database, the derived form's confirmation and the working
        // year; the first failure stops the save and leaves the form in entry mode.
        const QString missing = m_store.missingFields(m_voucher);
        if (!missing.isEmpty()) {
            dialogs().information(missing);
            return;
        }
        m_store.checkHeader(m_voucher);
        if (const auto bad = m_lines->firstBadCell()) {
            dialogs().ShowWarning(bad->message);
            m_lines->setCurrentCell(bad->row, bad->column);
            m_lines->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
        if (const auto problem = checkLines(m_books, m_voucher.lines, m_kind)) {
            dialogs().ShowWarning(problem->message);
            // The problem names a line of m_voucher.lines; rowOfLine and columnOf turn it into the
            // grid cell that gets the focus.
            m_lines->setCurrentCell(m_lines->rowOfLine(problem->line), m_lines->columnOf(*problem));
            m_lines->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
        if (!confirmLines())
            return;
        const QDate date = m_date->dateOrEmpty();
        const int year = workingYear(m_books);
        // A date outside the working year is accepted only after the user confirms it.
        if (isOutsideWorkingYear(date, year) && !dialogs().Confirm(outsideWorkingYearQuestion(date, year))) {
            m_date->setFocus();
            return;
        }
        // Called before saving, as before every other wholesale change to the lines.
        leaveStockChoice();
        Voucher saving = m_voucher;
        m_store.save(saving); // writes all or nothing; on failure the form keeps what the user entered
        m_voucher = saving;
        setMode(Mode::Browse, QString());
        // Read back: an exit's prices and totals are what the costing of the save made of them. Should
        // that fail, the saved voucher stays shown as it was typed.
        if (m_kind == VoucherKind::Exit)
            guarded([&] { m_voucher = m_store.load(saving.id); });
        showHeader();
        showViewLines();
        m_view->setFocus();
    });
}

void VoucherForm::deleteLine()
{
    // Needs both entry mode and the right to delete lines; if either is missing the command does
    // nothing.
    if (!editing() || !m_store.mayDeleteLines())
        return;
    leaveStockChoice();
    m_lines->removeLine(m_lines->currentRow());
}

// Lines from an .xlsx or .csv file (stock code or barcode, quantity and, on an entry, price) after
// those in the grid; with any unknown code or bad number nothing is taken and the rows at fault are
// told.
void VoucherForm::importLines()
{
    if (!editing())
        return;
    const QString path =
        dialogs().openFileName(QStringLiteral("Excel'den Satır Al"), QStringLiteral("Tablolar (*.xlsx *.csv);;Bütün Dosyalar (*)"));
    if (path.isEmpty())
        return;
    leaveStockChoice();
    run([&] {
        const SheetLines read = voucherLinesFromSheet(m_books, m_kind, readSheet(path));
        if (!read.problems.isEmpty()) {
            // At most 15 problems are listed: with 20, the message shows the first 15 followed by
            // "... ve 5 sorun daha.".
            QStringList told = read.problems.mid(0, 15);
            if (read.problems.size() > told.size())
                told << QStringLiteral("... ve %1 sorun daha.").arg(read.problems.size() - told.size());
            throw Refusal(QStringLiteral("Satırlar alınmadı:\n") + told.join(QLatin1Char('\n')));
        }
        // appendLines answers -1 when the lines do not fit after those already in the grid; the
        // message then gives the grid's row count as the limit.
        const int first = m_lines->appendLines(read.lines);
        if (first < 0)
            throw Refusal(
                QStringLiteral("Fişe en çok %1 satır girilebilir; dosyada %2 satır var.").arg(m_lines->rowCount()).arg(read.lines.size()));
        if (m_kind != VoucherKind::Request) // a request moves no stock
            for (int row = first; row < first + int(read.lines.size()); ++row)
                markBalance(row);
    });
    // The focus returns to the grid whether or not the lines were taken.
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

void VoucherForm::copyFromList(VoucherKind listed)
{
    if (!editing())
        return;
    // pickLinesToCopy gives nothing when the list is closed without a choice, so the grid is left
    // alone.
    if (const std::optional<std::vector<VoucherLine>> lines = VoucherListDialog::pickLinesToCopy(this, m_books, m_user, listed, m_kind))
        takeCopiedLines(*lines);
}

void VoucherForm::takeCopiedLines(const std::vector<VoucherLine> &lines)
{
    if (!editing() || lines.empty())
        return;
    // copiedLines lets the derived form reshape the lines; an empty result leaves the grid
    // unchanged.
    const std::vector<VoucherLine> copied = copiedLines(lines);
    if (copied.empty())
        return;
    leaveStockChoice();
    m_lines->putLines(copied);
    // Only as many lines as the grid has rows are counted: 40 copied lines into a 30-row grid give
    // last 29, so rows 0 to 29 are checked and the cursor ends on row 29.
    const int last = qMin(int(copied.size()), m_lines->rowCount()) - 1;
    for (int r = 0; r <= last; ++r)
        run([&] { markBalance(r); });
    {
        const QSignalBlocker quiet(m_lines);
        m_lines->setCurrentCell(last, VoucherLineGrid::Quantity);
    }
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

void VoucherForm::cancel()
{
    if (!editing())
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt İptali\nSon Değişikliği İptal Etmek İstiyormusunuz...!")))
        return;
    setMode(Mode::Browse, QString());
    // m_closing lets askToLeave pass without asking again; QDialog::reject is called directly,
    // bypassing this form's reject.
    m_closing = true;
    QDialog::reject();
}

bool VoucherForm::askToLeave()
{
    // Leaving while browsing, or after cancel or delete, needs no question; during entry the
    // changes are dropped only after the user confirms.
    if (!editing() || m_closing)
        return true;
    if (!dialogs().Confirm(QStringLiteral("Değişiklikleri kaydetmeden çıkmak istediğinize emin misiniz?")))
        return false;
    setMode(Mode::Browse, QString());
    return true;
}

void VoucherForm::reject()
{
    if (askToLeave())
        QDialog::reject();
}

void VoucherForm::closeEvent(QCloseEvent *event)
{
    if (!askToLeave()) {
        event->ignore();
        return;
    }
    RecordForm::closeEvent(event);
}

void VoucherForm::print()
{
    // Printing needs a saved voucher on screen and no entry in progress; the report is found by
    // the voucher's number.
    if (editing() || m_voucher.isNew())
        return;
    printReport(this, m_books, m_kind, m_voucher.number);
}

void VoucherForm::removeVoucher()
{
    if (!m_store.mayRemove() || editing() || m_voucher.isNew())
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt Silmek\nKaydı Silmek İstiyormusunuz")))
        return;
    // removed is set only when m_store.remove returns normally, so a thrown error leaves the form
    // open on the voucher.
    bool removed = false;
    run([&] {
        m_store.remove(m_voucher);
        removed = true;
    });
    if (!removed)
        return;
    setMode(Mode::Browse, QString());
    dialogs().ShowWarning(QStringLiteral("Evrak Silindi"));
    m_closing = true;
    QDialog::reject();
}

void VoucherForm::pickStock()
{
    if (!editing())
        return;
    StockPickerDialog picker(
        m_books, m_kind, lineDepot(),
        [this](const PickedStock &picked) {
            // Each card the picker sends takes the first empty grid row; with none left the picker
            // gets false and warns that the voucher is full.
            const int row = m_lines->firstEmptyRow();
            if (row < 0)
                return false;
            m_lines->putStock(row, picked.card, picked.quantity, picked.price);
            markBalance(row);
            // The blocker lives to the end of the callback and so covers only the cursor move.
            const QSignalBlocker quiet(m_lines);
            m_lines->setCurrentCell(row, VoucherLineGrid::Quantity);
            return true;
        },
        this);
    // The picker runs modally with lineDepot as its depot until it is closed; the focus then
    // returns to the grid.
    picker.exec();
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

void VoucherForm::findUnitPrice()
{
    if (!editing())
        return;
    const int row = m_lines->currentRow();
    // The calculator opens only when the cursor is in the Price column, and its result replaces
    // that row's price only when Aktar was used.
    if (m_lines->currentColumn() == VoucherLineGrid::Price && row >= 0) {
        UnitPriceDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted && dialog.price())
            m_lines->setPrice(row, *dialog.price());
    }
    // The current row is recomputed whether or not a price was taken.
    m_lines->computeRow(row);
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

void VoucherForm::recomputeLine()
{
    if (editing())
        m_lines->computeRow(m_lines->currentRow());
}

void VoucherForm::stockCodeEntered(int row)
{
    const QString code = m_lines->item(row, VoucherLineGrid::Code)->text().trimmed();
    if (code.isEmpty())
        return;
    const std::optional<StockCardLine> card = findStockCard(m_books, code);
    if (!card) {
        // The code stays as typed, so the user can put it right.
        m_lines->markUnknownCode(row, true);
        dialogs().ShowWarning(unknownStockCodeMessage(code));
        return;
    }
    m_lines->markUnknownCode(row, false);
    const QString quantity = m_lines->item(row, VoucherLineGrid::Quantity)->text();
    const QString price = m_lines->item(row, VoucherLineGrid::Price)->text();
    const LineNumberInput typedQuantity = readLineNumber(LineNumber::Quantity, quantity);
    // An empty quantity becomes 1 and an empty price becomes the proposed price for that quantity:
    // a typed quantity of 5 asks for the price of 5, an unreadable one for the price of 1; a typed
    // price is kept as read.
    m_lines->putStock(row, *card, quantity.trimmed().isEmpty() ? QStringLiteral("1") : quantity,
                      price.trimmed().isEmpty()
                          ? proposedLinePrice(m_books, m_kind, card->code, lineDepot(), typedQuantity.ok() ? typedQuantity.value : 1)
                          : readLineNumber(LineNumber::Price, price).value);
    markBalance(row);
}

void VoucherForm::markBalance(int row)
{
    const QString code = m_lines->item(row, VoucherLineGrid::Code)->text().trimmed();
    if (code.isEmpty())
        return;
    const QString depot = lineDepot();
    // The quantities of every row with the same code are summed, since the balance is checked per
    // code and not per row: rows holding 3 and 4 give 7.
    double gridQuantity = 0;
    QList<int> rows;
    for (int r = 0; r < m_lines->rowCount(); ++r)
        if (m_lines->item(r, VoucherLineGrid::Code)->text().trimmed() == code) {
            gridQuantity += readLineNumber(LineNumber::Quantity, m_lines->item(r, VoucherLineGrid::Quantity)->text()).value;
            rows << r;
        }
    // The saved lines of a voucher in correction are in the balance already, if they moved this depot.
    const QString depotColumn = m_kind == VoucherKind::Exit ? QStringLiteral("CDEPO") : QStringLiteral("GDEPO");
    double saved = 0;
    if (!depot.isEmpty() && !m_voucher.isNew() && m_voucher.field(depotColumn).toString() == depot)
        for (const VoucherLine &line : m_store.load(m_voucher.id).lines)
            if (line.stockCode == code)
                saved += line.quantity;
    // goesBelowZero weighs the depot balance, the saved quantity and the grid total; with no depot
    // nothing is marked, and the result is set on every row that holds the code.
    const bool below = !depot.isEmpty() && goesBelowZero(m_kind, StockBalance(m_books).of(depot, code), saved, gridQuantity);
    for (int r : rows)
        m_lines->setBelowZero(r, below);
}

void VoucherForm::numberLeft()
{
    if (!editing())
        return;
    run([&] {
        // The voucher's own id is passed so that its saved number does not count as taken; on a
        // clash the focus goes back to the number.
        if (VoucherNumbering(m_books, m_kind).isTakenOnLeave(m_number->text().trimmed(), m_voucher.id)) {
            dialogs().information(VoucherNumbering::takenOnLeaveMessage());
            m_number->setFocus();
        }
    });
}

} // namespace stokdepo
