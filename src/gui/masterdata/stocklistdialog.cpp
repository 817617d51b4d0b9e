/*
 * Builds the "Stok Listesi" dialog around one DataGrid loaded from StockCardStore::listSql. The
 * search boxes become Like conditions on the grid, and each change replaces all earlier
 * conditions. The card buttons open StockCardDialog modally through openCard, which checks rights,
 * then refreshes the grid and moves to the card the form showed last. Print, export and movement
 * lines work from the grid's current row or its rows. The column layout is saved on request and
 * restored on first show, both only with the DUZELT right.
 */
#include "gui/masterdata/stocklistdialog.h"
#include "gui/widgets/formbutton.h"

#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "core/masterdata/stockcards.h"
#include "gui/masterdata/formparts.h"
#include "gui/masterdata/stockcarddialog.h"
#include "gui/reports/listreportforms.h"
#include "gui/reports/printcommand.h"
#include "gui/reports/reportform.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridparts.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/mnemonics.h"
#include "gui/widgets/modalcommand.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

const QString kCode = QStringLiteral("STOKKODU");
const QString kName = QStringLiteral("STOKADI");

// Each column gets an empty caption and GridFormat::Auto unless given. Only STOKKODU, SFIYAT and
// TARIH get another format.
QList<GridColumn> stockListColumns()
{
    const auto column = [](const char *field, const char *caption = "", GridFormat format = GridFormat::Auto) {
        return GridColumn{QString::fromLatin1(field), QString::fromUtf8(caption), format, 0};
    };
    return {column("STOKKODU", "", GridFormat::StockCode),
            column("SIRA"),
            column("STOKADI"),
            column("BIRIM"),
            column("KDVORAN", "KDV ORAN"),
            column("MUHASEBEKODU", "H KODU"),
            column("HESAPADI", "HESAP ADI"),
            column("HESAPKODU", "HESAP KODU"),
            column("AFIYAT"),
            column("SFIYAT", "", GridFormat::Money),
            column("ID"),
            column("TARIH", "", GridFormat::Date),
            column("KULLANICI"),
            column("DKODU1"),
            column("DKODU2"),
            column("BARKOD")};
}

// Builds a Like pattern from the text: "KAL" gives "KAL%" (starts with), and with anywhere "%KAL%"
// (contains). The raw text is kept beside the pattern.
FilterCondition startsWith(const QString &field, const QString &text, bool anywhere)
{
    const QString pattern = (anywhere ? QStringLiteral("%") : QString()) + text + QStringLiteral("%");
    return FilterCondition{field, FilterOp::Like, pattern, text};
}

} // namespace

StockListDialog::StockListDialog(Connection &books, const tkullanici &user, QWidget *parent) : QDialog(parent), m_books(books), m_user(user)
{
    setObjectName(QStringLiteral("stockListDialog"));
    setWindowTitle(QStringLiteral("Stok Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu *tools = bar->addMenu(QStringLiteral("     Yardımcı İşlemler     "));
    QAction *saveLayout = tools->addAction(QStringLiteral("Listeyi Kaydet"));
    saveLayout->setObjectName(QStringLiteral("saveLayoutAction"));
    connect(saveLayout, &QAction::triggered, this, &StockListDialog::saveLayout);
    giveMenusMnemonics(bar);

    auto *heading = new QLabel(QStringLiteral("Stok &Listesi"), this);
    heading->setObjectName(QStringLiteral("titlePanel"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; color: #1f4e79;"));

    auto *search = new QWidget(this);
    search->setObjectName(QStringLiteral("searchPanel"));
    m_codeSearch = new QLineEdit(search);
    m_codeSearch->setObjectName(QStringLiteral("codeSearchEdit"));
    m_nameSearch = new QLineEdit(search);
    m_nameSearch->setObjectName(QStringLiteral("nameSearchEdit"));
    m_anywhere = new QCheckBox(QStringLiteral("Stok &Adı (Benzerli)"), search);
    m_anywhere->setObjectName(QStringLiteral("anywhereCheck"));
    auto *codeLabel = new QLabel(QStringLiteral("Stok &kodu"), search);
    codeLabel->setBuddy(m_codeSearch);
    auto *searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(codeLabel);
    searchRow->addWidget(m_codeSearch, 1);
    searchRow->addWidget(m_anywhere);
    searchRow->addWidget(m_nameSearch, 2);
    connect(m_codeSearch, &QLineEdit::textChanged, this, &StockListDialog::codeSearchChanged);
    connect(m_nameSearch, &QLineEdit::textChanged, this, &StockListDialog::nameSearchChanged);
    connect(m_anywhere, &QCheckBox::clicked, this, &StockListDialog::anywhereToggled);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("recordsGrid"));
    heading->setBuddy(m_grid->view()); // Alt+L goes to the list
    m_grid->setColumns(stockListColumns());
    // The count summary sits on the code column. ID is the key field that openCard reads the
    // current card from and locates by.
    m_grid->setSummary(kCode, GridSummary::Count);
    m_grid->setKeyField(QStringLiteral("ID"));
    connect(m_grid, &DataGrid::rowActivated, this, &StockListDialog::showCard);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("buttonPanel"));
    auto *row = new QHBoxLayout(buttons);
    // Makes one button, wires it to its slot when one is given, and appends it to the row left of
    // the stretch.
    const auto add = [&](const char *name, const QString &caption, void (StockListDialog::*slot)()) {
        QPushButton *b = formButton(buttons, name, caption);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    add("newButton", QStringLiteral("Y&eni Stok Kartı"), &StockListDialog::newCard);
    add("showButton", QStringLiteral("Göster"), &StockListDialog::showCard);
    add("copyButton", QStringLiteral("Çoğalt"), &StockListDialog::copyCard);
    add("allButton", QStringLiteral("&Tüm Liste"), &StockListDialog::showAll);
    add("detailButton", QStringLiteral("Detay Göster"), &StockListDialog::showMovements);
    add("printButton", QStringLiteral("&Yazdır Ön İzleme"), &StockListDialog::print);
    add("exportButton", QStringLiteral("Excel Gönder"), &StockListDialog::exportToSpreadsheet);
    row->addStretch();
    QPushButton *close = formButton(buttons, "closeButton", QStringLiteral("Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(heading);
    layout->addWidget(search);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    resize(1000, 620);

    // The grid is filled before the dialog is first shown.
    showAll();
}

void StockListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring runs on the first show only, so a later show does not undo column changes made
    // since.
    if (m_layoutRestored)
        return;
    m_layoutRestored = true;
    // Without DUZELT the built-in column layout stays; saveLayout is blocked by the same right.
    if (hasRight(m_user, Right::Duzelt))
        m_grid->restoreLayout(layoutFile());
}

void StockListDialog::showAll()
{
    guarded([this] { m_grid->setQuery(m_books, StockCardStore::listSql()); });
}

void StockListDialog::codeSearchChanged()
{
    // Clearing first also drops the name condition, so only this box filters. An empty box leaves
    // the grid unfiltered.
    m_grid->clearConditions();
    if (!m_codeSearch->text().isEmpty())
        m_grid->addCondition(startsWith(kCode, m_codeSearch->text(), false));
}

void StockListDialog::nameSearchChanged()
{
    m_grid->clearConditions();
    if (!m_nameSearch->text().isEmpty())
        m_grid->addCondition(startsWith(kName, m_nameSearch->text(), m_anywhere->isChecked()));
}

void StockListDialog::anywhereToggled()
{
    m_grid->clearConditions();
    // The condition is added even when the name box is empty; the pattern is then "%" or "%%". The
    // caption then names whichever of the two modes is on.
    m_grid->addCondition(startsWith(kName, m_nameSearch->text(), m_anywhere->isChecked()));
    m_anywhere->setText(m_anywhere->isChecked() ? QStringLiteral("Stok &Adı İçine Geçen") : QStringLiteral("Stok &Adı (Benzerli)"));
}

void StockListDialog::openCard(CardHint hint)
{
    // A grid with no current row gives ID 0, which stops Show and Copy. New needs no current card.
    const int current = m_grid->currentValue(QStringLiteral("ID")).toInt();
    if (hint != CardHint::New && current == 0)
        return;
    // Starts at the current card. When the form finishes, this is replaced by the form's cardId
    // (e.g. the card saved last), and a 0 there skips the locate below.
    int shownLast = current;
    ModalCommand card = ModalCommand::of<StockCardDialog>([&](QWidget *owner) {
        const StockCardDialog::Hint formHint = hint == CardHint::New ? StockCardDialog::Hint::NewCard
            : hint == CardHint::Copy                                 ? StockCardDialog::Hint::Copy
                                                                     : StockCardDialog::Hint::Show;
        // A new card gets id 0. Show and Copy pass the current card, and Copy asks the form to
        // start a copy of it.
        auto *form = new StockCardDialog(m_books, m_user, hint == CardHint::New ? 0 : current, formHint, owner);
        connect(form, &QDialog::finished, this, [&shownLast, form] { shownLast = form->cardId(); });
        return form;
    });
    // New and Copy require the EKLE right; Show keeps the command's own right setting.
    if (hint != CardHint::Show)
        card.right = Right::Ekle;
    // On NotAllowed the grid is left as it was.
    if (runModal(card, m_user, this) == ModalOutcome::NotAllowed)
        return;
    guarded([&] {
        // Refreshing brings in what the form saved; locate then puts the current row on the card
        // with that ID.
        m_grid->refresh();
        if (shownLast > 0)
            m_grid->locate(QStringLiteral("ID"), shownLast);
    });
}

void StockListDialog::showMovements()
{
    // With no current row the code is empty and no report opens.
    const QString code = m_grid->currentValue(kCode).toString();
    if (code.isEmpty())
        return;
    runModal(ModalCommand::of<ReportForm>([&](QWidget *owner) { return newStockMovementsForm(m_books, code, owner); }), m_user, this);
}

void StockListDialog::newCard() { openCard(CardHint::New); }
void StockListDialog::showCard() { openCard(CardHint::Show); }
void StockListDialog::copyCard() { openCard(CardHint::Copy); }

void StockListDialog::print()
{
    // Prints the "STOKLISTE" report from the grid's rows, passed under the dataset name "dmSTOK".
    guarded([this] { printReport(this, m_books, QStringLiteral("STOKLISTE"), PrintRows::fromGrid(*m_grid, QStringLiteral("dmSTOK"))); });
}

void StockListDialog::exportToSpreadsheet() { ExportGridToXls(*m_grid); }

void StockListDialog::saveLayout()
{
    // Without DUZELT the action does nothing and gives no message.
    if (!hasRight(m_user, Right::Duzelt))
        return;
    guarded([this] { m_grid->saveLayout(layoutFile()); });
}

} // namespace stokdepo
