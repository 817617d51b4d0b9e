/*
 * Implements the stock picker. Three search fields each query StockSearch on every user edit and
 * replace the rows of a light table model, and each reset of that model puts the cursor on the
 * first card and shows the card's name and depot balance. Enter in a search field moves to the
 * list, and Enter or a double click there fills the quantity with 1 and focuses it. Enter in the
 * quantity, or "Ak&tar", sends the card, the quantity and the proposed price to the place
 * callback. On success the cursor steps to the next card, so several lines can be added without
 * closing the dialog.
 */
#include "gui/vouchers/stockpickerdialog.h"

#include "core/costing/stockbalance.h"
#include "gui/vouchers/voucherfields.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace stokdepo {

// The found cards, read once per search: a plain table model is what keeps a keystroke quick on
// twenty thousand cards.
class StockRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the whole row set; the reset signal this causes is what the dialog uses to move to
    // the first row and refresh the card name and balance.
    void setRows(std::vector<StockSearchRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // Gives null for any row outside the list, including -1 from an invalid index, so callers test
    // for "no focused card" with a single check.
    const StockSearchRow *at(int row) const { return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr; }

    // A flat table: only the invisible root has rows or columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only display text is supplied; an unknown row gives an empty variant.
        if (role != Qt::DisplayRole || !at(index.row()))
            return {};
        const StockSearchRow &row = m_rows[size_t(index.row())];
        switch (index.column()) {
        case 0: return row.name;
        case 1: return row.code;
        // The VAT rate is the only number here; it goes through the line grid's own number text,
        // so it reads the same as it does on the voucher.
        case 2: return VoucherLineGrid::numberText(row.vatRate);
        case 3: return row.unit;
        default: return row.barcode;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const captions[] = {"STOKADI", "STOKKODU", "KDV", "BIRIM", "BARKOD"};
        // The five captions follow the column order used by data; other sections and the vertical
        // header fall back to the base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < 5)
            return QString::fromLatin1(captions[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::vector<StockSearchRow> m_rows;
};

StockPickerDialog::StockPickerDialog(Connection &books, VoucherKind kind, const QString &depot, Place place, QWidget *parent)
    : QDialog(parent), m_books(books), m_kind(kind), m_depot(depot), m_place(std::move(place)), m_search(books)
{
    setObjectName(QStringLiteral("stockPickerDialog"));
    // The title names the side of the voucher: Çıkış for an exit, Giriş for every other kind.
    setWindowTitle(kind == VoucherKind::Exit ? QStringLiteral("Stok Seçme İşlemi-Çıkış") : QStringLiteral("Stok Seçme İşlemi-Giriş"));

    m_cardName = new QLabel(this);
    m_cardName->setObjectName(QStringLiteral("cardNameLabel"));
    m_cardName->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e79;"));
    auto *depotLabel = new QLabel(depot, this);
    depotLabel->setObjectName(QStringLiteral("depotLabel"));
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(QStringLiteral("quantityEdit"));
    voucherfields::selectOnEntry(m_quantity);
    m_balance = new QLabel(this);
    m_balance->setObjectName(QStringLiteral("balanceLabel"));
    auto *transferButton = new QPushButton(QStringLiteral("Ak&tar"), this);
    transferButton->setObjectName(QStringLiteral("transferButton"));
    // Not auto-default, so Enter in a field does not press Aktar; Enter in the quantity reaches
    // keyPressEvent, which transfers.
    transferButton->setAutoDefault(false);
    connect(transferButton, &QPushButton::clicked, this, &StockPickerDialog::transfer);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Depo :"), this), 0, 0);
    top->addWidget(depotLabel, 0, 1);
    top->addWidget(m_cardName, 0, 2, 1, 3);
    top->addWidget(voucherfields::caption(this, QStringLiteral(" Ad&eti :"), m_quantity, QStringLiteral("Adeti")), 1, 0);
    top->addWidget(m_quantity, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Stok Mevcudu :"), this), 1, 2);
    top->addWidget(m_balance, 1, 3);
    top->addWidget(transferButton, 1, 4);

    auto *searches = new QGroupBox(QStringLiteral("Stok Adı ara  /  Stok Kodu ara  /  Barkod kodu ara"), this);
    // Each search edit routes Enter through this dialog's eventFilter and searches on textEdited,
    // which fires only for user typing, so text set from code starts no query.
    const auto searchEdit = [this, searches](const char *name, const QString &caption, StockSearchField field) {
        auto *edit = new QLineEdit(searches);
        edit->setObjectName(QString::fromLatin1(name));
        voucherfields::name(edit, caption);
        edit->setPlaceholderText(caption);
        edit->setStyleSheet(QStringLiteral("QLineEdit:focus { background: #ffff99; }"));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { guarded([&] { search(field, text); }); });
        return edit;
    };
    m_name = searchEdit("nameSearchEdit", QStringLiteral("Stok Adı ara"), StockSearchField::Name);
    m_code = searchEdit("codeSearchEdit", QStringLiteral("Stok Kodu ara"), StockSearchField::Code);
    m_barcode = searchEdit("barcodeSearchEdit", QStringLiteral("Barkod kodu ara"), StockSearchField::Barcode);
    auto *searchRow = new QHBoxLayout(searches);
    searchRow->addWidget(m_name, 3);
    searchRow->addWidget(m_code, 2);
    searchRow->addWidget(m_barcode, 2);

    m_rows = new StockRowsModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("stocksGrid"));
    m_grid->setAccessibleName(QStringLiteral("Stok Listesi"));
    m_grid->setModel(m_rows);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    // Moving the cursor in the list refreshes the card name and balance shown above it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { focusedCardChanged(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { chooseFocused(); });
    // After every search the first card becomes current; with no rows, the name and balance are
    // cleared.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        if (m_rows->rowCount() > 0)
            m_grid->setCurrentIndex(m_rows->index(0, 0));
        focusedCardChanged();
    });

    auto *allButton = new QPushButton(QStringLiteral("&Tüm Liste"), this);
    allButton->setObjectName(QStringLiteral("allButton"));
    allButton->setAutoDefault(false);
    connect(allButton, &QPushButton::clicked, this, [this] { guarded([this] { showAll(); }); });
    auto *closeButton = new QPushButton(QStringLiteral("Kapat"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(allButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(searches);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    // The whole list is loaded once on opening; the name column is widened only after the model
    // has columns, and the name search then takes the focus.
    showAll();
    m_grid->setColumnWidth(0, 300);
    m_name->setFocus();
}

QStringList StockPickerDialog::shownCodes() const
{
    QStringList codes;
    // Every row below rowCount is valid, so at never gives null inside this loop.
    for (int r = 0; r < m_rows->rowCount(); ++r)
        codes << m_rows->at(r)->code;
    return codes;
}

// Each search uses one field and its text alone; typing in another field starts a fresh search and
// does not narrow the previous one.
void StockPickerDialog::search(StockSearchField field, const QString &text) { m_rows->setRows(m_search.find(field, text)); }

// StockSearchField::All with empty text gives the full card list.
void StockPickerDialog::showAll() { m_rows->setRows(m_search.find(StockSearchField::All, QString())); }

void StockPickerDialog::focusedCardChanged()
{
    // With no current row at gives null; the name is emptied and the balance label cleared.
    const StockSearchRow *row = m_rows->at(m_grid->currentIndex().row());
    m_cardName->setText(row ? row->name : QString());
    if (!row) {
        m_balance->clear();
        return;
    }
    guarded([&] {
        // The balance is read from the database on every cursor move and shown in Turkish form
        // with three decimals, so 1234.5 becomes 1.234,500; if the read throws, the label keeps
        // its previous text.
        const double balance = StockBalance(m_books).of(m_depot, row->code);
        QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        m_balance->setText(turkish.toString(balance, 'f', 3));
    });
}

void StockPickerDialog::chooseFocused()
{
    if (!m_rows->at(m_grid->currentIndex().row()))
        return;
    // Proposes one unit; selectOnEntry on the quantity selects it as the focus arrives, so a typed
    // number replaces it.
    m_quantity->setText(QStringLiteral("1"));
    focusedCardChanged();
    m_quantity->setFocus();
}

void StockPickerDialog::transfer()
{
    const StockSearchRow *row = m_rows->at(m_grid->currentIndex().row());
    if (!row)
        return;
    // An empty quantity is refused before parsing, with its own message.
    if (m_quantity->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("ADET GİRİN"));
        m_quantity->setFocus();
        return;
    }
    // Read with the voucher line rules; the trimmed typed text goes into PickedStock, while the
    // parsed value only feeds the price proposal.
    const LineNumberInput quantity = readLineNumber(LineNumber::Quantity, m_quantity->text());
    if (!quantity.ok()) {
        dialogs().ShowWarning(quantity.error);
        m_quantity->setFocus();
        return;
    }
    guarded([&] {
        PickedStock picked{{row->code, row->name, row->unit, row->vatRate, row->barcode},
                           m_quantity->text().trimmed(),
                           proposedLinePrice(m_books, m_kind, row->code, m_depot, quantity.value)};
        // place answers false when the voucher has no empty row; the cursor then stays on the same
        // card.
        if (!m_place(picked)) {
            dialogs().ShowWarning(voucherFullMessage());
            return;
        }
        // After a line is placed the cursor moves one card down (it stays put on the last card),
        // and the focus returns to the list.
        const int next = m_grid->currentIndex().row() + 1;
        if (next < m_rows->rowCount())
            m_grid->setCurrentIndex(m_rows->index(next, 0));
        m_grid->setFocus();
    });
}

bool StockPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in a search field is consumed here and moves the focus to the list, so the
        // dialog's own Enter handling never sees it.
        if (enter && (watched == m_name || watched == m_code || watched == m_barcode)) {
            m_grid->setFocus();
            return true;
        }
        // Enter in the list chooses the card, in place of the table view's own Enter handling.
        if (enter && watched == m_grid) {
            chooseFocused();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void StockPickerDialog::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter in the quantity transfers; every other key, Esc included, gets QDialog's handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_quantity->hasFocus()) {
        transfer();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace stokdepo
