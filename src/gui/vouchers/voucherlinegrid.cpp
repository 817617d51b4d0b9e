/*
 * The editable line grid of a voucher: kMaxVoucherLines fixed rows whose cells keep what was
 * typed, with each row's VAT and amount cells recomputed from its rate, quantity and price and
 * `totalsChanged` sent after every change. Writes made by the program go through setText,
 * setAmount and writeLine with m_writing set, so cellChanged ignores them and reacts only to the
 * user's own edits, either reporting a typed code or checking a number cell and recomputing its
 * row. Enter is handled inside an editor by the delegate and closeEditor, and outside one by
 * keyPressEvent; both lead to moveCursor, which schedules arrivedAt so an empty code cell can ask
 * for the stock picker. lines() reads the used rows back for saving and for totals.
 */
#include "gui/vouchers/voucherlinegrid.h"

#include "gui/widgets/displayformat.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

namespace stokdepo {

namespace {

// Holds the full-precision double behind a computed amount cell; lines() reads VatAmount and
// Amount from this role and not from their two-decimal text.
constexpr int kValueRole = Qt::UserRole + 1;
// Set on every cell of a row by setBelowZero, but isBelowZero reads it only from the Marker cell.
constexpr int kBelowZeroRole = Qt::UserRole + 2;

// Enter in a cell editor commits and goes on to the next cell; a number editor starts with its text
// selected, so typing replaces it.
class LineCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The default fills the editor first, then Code is limited to 20 characters and Unit to 5;
    // every line-edit editor gets its text selected.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            if (index.column() == VoucherLineGrid::Code)
                edit->setMaxLength(20);
            else if (index.column() == VoucherLineGrid::Unit)
                edit->setMaxLength(5);
            edit->selectAll(); // a key that opened the editor replaces the selection; F2 leaves it for typing over
        }
    }

protected:
    // Return or Enter in an editor commits its text and closes with EditNextItem, so the view
    // moves on; returning true stops the base class from handling the same key its own way.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

// Every layout has all ten columns with the same numbers, and the layout only decides which are
// hidden and what the Quantity header says.
VoucherLineGrid::VoucherLineGrid(QWidget *parent, Layout layout) : QTableWidget(kMaxVoucherLines, ColumnCount, parent), m_layout(layout)
{
    const bool request = layout == Layout::Request;
    setHorizontalHeaderLabels({QStringLiteral("-"), QStringLiteral("Stok Kodu"), QStringLiteral("Açıklama"), QStringLiteral("Birim"),
                               QStringLiteral("KDV%"), request ? QStringLiteral("İstek Adeti") : QStringLiteral("Adet"),
                               QStringLiteral("Fiyat"), QStringLiteral("KDV Tutarı"), QStringLiteral("Tutarı"),
                               QStringLiteral("Karşılanan")});
    // Request hides VatRate, Price, VatAmount and Amount; Priced hides only Met.
    for (int c : {VatRate, Price, VatAmount, Amount})
        setColumnHidden(c, request);
    setColumnHidden(Met, !request);
    setItemDelegate(new LineCellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(true);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setStretchLastSection(false);
    // One width per Column value in enum order, so this needs exactly ColumnCount entries.
    const int widths[] = {20, 110, 260, 55, 50, 70, 90, 90, 100, 70};
    for (int c = 0; c < ColumnCount; ++c)
        setColumnWidth(c, widths[c]);
    setAccessibleName(QStringLiteral("Fiş Satırları"));
    // Fills every row with fresh items before itemChanged is connected, so building the grid never
    // reaches cellChanged.
    clearLines();
    connect(this, &QTableWidget::itemChanged, this, &VoucherLineGrid::cellChanged);
    setCurrentCell(0, Code);
}

// The columns a clerk types a number into: Quantity and Met for requests, VatRate, Quantity and
// Price for priced vouchers. makeEmptyRow makes them editable, and cellChanged and firstBadCell
// check them.
bool VoucherLineGrid::isNumberInput(int column) const
{
    if (m_layout == Layout::Request)
        return column == Quantity || column == Met;
    return column == VatRate || column == Quantity || column == Price;
}

// Gives the LineNumber kind that readLineNumber reads a column as. Quantity, and any column not
// listed, reads as Requested in the request layout and as Quantity otherwise.
LineNumber VoucherLineGrid::numberOf(int column) const
{
    switch (column) {
    case VatRate: return LineNumber::VatRate;
    case Price: return LineNumber::Price;
    case Met: return LineNumber::Met;
    default: return m_layout == Layout::Request ? LineNumber::Requested : LineNumber::Quantity;
    }
}

// Met (9) for requests and Amount (8) for priced vouchers; after it, Enter wraps to the next row's
// code.
int VoucherLineGrid::lastColumn() const { return m_layout == Layout::Request ? int(Met) : int(Amount); }

// A problem with the stock code goes to Code. Otherwise the number kind chooses the column, and
// both Quantity and Requested land in the Quantity column.
int VoucherLineGrid::columnOf(const LineProblem &problem) const
{
    if (problem.stockCode)
        return Code;
    switch (problem.column) {
    case LineNumber::VatRate: return VatRate;
    case LineNumber::Price: return Price;
    case LineNumber::Met: return Met;
    case LineNumber::Quantity:
    case LineNumber::Requested: break;
    }
    return Quantity;
}

QString VoucherLineGrid::numberText(double value)
{
    QLocale locale(QLocale::Turkish, QLocale::Turkey);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

// Puts a new item into every column. Only Code, Unit and this layout's number columns are
// editable, and every column from VatRate onwards is right-aligned.
void VoucherLineGrid::makeEmptyRow(int r)
{
    for (int c = 0; c < ColumnCount; ++c) {
        auto *cell = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (c == Code || c == Unit || isNumberInput(c))
            flags |= Qt::ItemIsEditable;
        cell->setFlags(flags);
        if (c >= VatRate)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(r, c, cell);
    }
}

// Rebuilds every row with m_writing set, so clearing the grid raises no edit handling, then sends
// the totals once.
void VoucherLineGrid::clearLines()
{
    m_writing = true;
    for (int r = 0; r < rowCount(); ++r)
        makeEmptyRow(r);
    m_writing = false;
    Q_EMIT totalsChanged();
}

// A missing item reads as an empty string, which isBelowZero and lines() can rely on.
QString VoucherLineGrid::text(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

// Saves and restores m_writing so it can nest inside writeLine or putStock. It drops kValueRole so
// a stale amount cannot outlive a text write.
void VoucherLineGrid::setText(int row, int column, const QString &value)
{
    const bool writing = m_writing;
    m_writing = true;
    item(row, column)->setText(value);
    item(row, column)->setData(kValueRole, QVariant());
    m_writing = writing;
}

void VoucherLineGrid::setAmount(int row, int column, double value)
{
    const bool writing = m_writing;
    m_writing = true;
    item(row, column)->setText(formatMoney(value));
    item(row, column)->setData(kValueRole, value); // full precision; the cell shows two decimals
    m_writing = writing;
}

// The first pass finds the last row holding a "+" or a code. Every row up to it becomes a line,
// empty rows included, so a line's index equals its row (rowOfLine). For example, codes in rows 0
// and 3 give four lines. An amount cell with no stored value reads as 0.
std::vector<VoucherLine> VoucherLineGrid::lines() const
{
    int last = -1;
    for (int r = 0; r < rowCount(); ++r)
        if (text(r, Marker) == QLatin1String("+") || !text(r, Code).trimmed().isEmpty())
            last = r;
    std::vector<VoucherLine> result;
    for (int r = 0; r <= last; ++r) {
        VoucherLine line;
        line.marked = text(r, Marker) == QLatin1String("+");
        line.stockCode = text(r, Code).trimmed();
        line.stockName = text(r, Name);
        line.unit = text(r, Unit);
        line.vatRate = readLineNumber(LineNumber::VatRate, text(r, VatRate)).value;
        line.quantity = readLineNumber(numberOf(Quantity), text(r, Quantity)).value;
        line.price = readLineNumber(LineNumber::Price, text(r, Price)).value;
        line.met = readLineNumber(LineNumber::Met, text(r, Met)).value;
        line.vatAmount = item(r, VatAmount)->data(kValueRole).toDouble();
        line.amount = item(r, Amount)->data(kValueRole).toDouble();
        result.push_back(line);
    }
    return result;
}

// Writes a stored line as it is: the amounts are the line's own and are not recomputed. Met is
// shown only in the request layout, and the red text left by a bad entry is cleared.
void VoucherLineGrid::writeLine(int r, const VoucherLine &line)
{
    const bool writing = m_writing;
    m_writing = true;
    setText(r, Marker, QStringLiteral("+"));
    setText(r, Code, line.stockCode);
    setText(r, Name, line.stockName);
    setText(r, Unit, line.unit);
    setText(r, VatRate, numberText(line.vatRate));
    setText(r, Quantity, numberText(line.quantity));
    setText(r, Price, numberText(line.price));
    setText(r, Met, m_layout == Layout::Request ? numberText(line.met) : QString());
    for (int c : {Code, VatRate, Quantity, Price, Met})
        item(r, c)->setForeground(QBrush());
    setAmount(r, VatAmount, line.vatAmount);
    setAmount(r, Amount, line.amount);
    m_writing = writing;
}

// Does not call computeRow, so a saved voucher shows its stored amounts. Lines past the last row
// are dropped.
void VoucherLineGrid::setLines(const std::vector<VoucherLine> &lines)
{
    clearLines();
    for (int r = 0; r < int(lines.size()) && r < rowCount(); ++r)
        writeLine(r, lines[size_t(r)]);
    Q_EMIT totalsChanged();
}

// Starts one row past the last used row. If rows 0..4 are used, `first` is 5, and three lines fit
// when 5 + 3 ≤ rowCount. When they do not fit, -1 comes back before anything is written.
int VoucherLineGrid::appendLines(const std::vector<VoucherLine> &lines)
{
    const int first = int(this->lines().size());
    if (first + int(lines.size()) > rowCount())
        return -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        writeLine(first + i, lines[size_t(i)]);
        computeRow(first + i);
    }
    Q_EMIT totalsChanged();
    return first;
}

// Overwrites from row 0, clears each written row's below-zero mark and recomputes it. Rows past
// `lines` are left untouched.
void VoucherLineGrid::putLines(const std::vector<VoucherLine> &lines)
{
    for (int r = 0; r < int(lines.size()) && r < rowCount(); ++r) {
        writeLine(r, lines[size_t(r)]);
        setBelowZero(r, false);
        computeRow(r);
    }
    Q_EMIT totalsChanged();
}

// Looks only at the code: a row with a "+" but no code still counts as empty.
int VoucherLineGrid::firstEmptyRow() const
{
    for (int r = 0; r < rowCount(); ++r)
        if (text(r, Code).trimmed().isEmpty())
            return r;
    return -1;
}

// The quantity text is taken as given and the price is left blank when there is none. The Code
// cell's colour is left to markUnknownCode. computeRow runs after the writes are done.
void VoucherLineGrid::putStock(int row, const StockCardLine &card, const QString &quantity, std::optional<double> price)
{
    m_writing = true;
    setText(row, Marker, QStringLiteral("+"));
    setText(row, Code, card.code);
    setText(row, Name, card.name);
    setText(row, Unit, card.unit);
    setText(row, VatRate, numberText(card.vatRate));
    setText(row, Quantity, quantity);
    setText(row, Price, price ? numberText(*price) : QString());
    for (int c : {VatRate, Quantity, Price})
        item(row, c)->setForeground(QBrush());
    m_writing = false;
    computeRow(row);
}

void VoucherLineGrid::setPrice(int row, double price)
{
    setText(row, Price, numberText(price));
    item(row, Price)->setForeground(QBrush());
    computeRow(row);
}

// The guard matters because changing a cell's colour raises itemChanged; without it cellChanged
// would report the code as newly typed.
void VoucherLineGrid::markUnknownCode(int row, bool unknown)
{
    const bool writing = m_writing;
    m_writing = true;
    item(row, Code)->setForeground(unknown ? QBrush(Qt::red) : QBrush());
    m_writing = writing;
}

// Sets the quantity to "1" only when the cell is blank, so a typed quantity is kept.
void VoucherLineGrid::markRow(int row)
{
    setText(row, Marker, QStringLiteral("+"));
    if (text(row, Quantity).trimmed().isEmpty())
        setText(row, Quantity, QStringLiteral("1"));
    computeRow(row);
}

// Out-of-range rows are ignored. The rate, quantity and price are read with the same parsing that
// lines() uses, and the totals are signalled after every row.
void VoucherLineGrid::computeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const LineAmounts amounts =
        hesapla(readLineNumber(LineNumber::VatRate, text(row, VatRate)).value,
                readLineNumber(numberOf(Quantity), text(row, Quantity)).value, readLineNumber(LineNumber::Price, text(row, Price)).value);
    setAmount(row, VatAmount, amounts.vatAmount);
    setAmount(row, Amount, amounts.amount);
    Q_EMIT totalsChanged();
}

// Recounts from lines() each time; the grid keeps no stored totals.
VoucherTotals VoucherLineGrid::totals() const { return ToplamHesapla(lines()); }

// Removing a row and adding one at the end keeps the row count fixed. The cursor then goes to the
// first empty code cell, with the grid's signals held while it moves.
void VoucherLineGrid::removeLine(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_writing = true;
    removeRow(row);
    insertRow(rowCount());
    makeEmptyRow(rowCount() - 1);
    m_writing = false;
    Q_EMIT totalsChanged();
    const int empty = firstEmptyRow();
    if (empty >= 0) {
        const QSignalBlocker quiet(this);
        setCurrentCell(empty, Code);
    }
}

// Skips rows without both a "+" and a code. Within a row it checks Quantity, Price, VatRate and
// Met in that order, skipping columns this layout does not type. A bad cell in row 2 is therefore
// found before one in row 5.
std::optional<VoucherLineGrid::BadCell> VoucherLineGrid::firstBadCell() const
{
    for (int r = 0; r < rowCount(); ++r) {
        if (text(r, Marker) != QLatin1String("+") || text(r, Code).trimmed().isEmpty())
            continue;
        for (int c : {Quantity, Price, VatRate, Met}) {
            if (!isNumberInput(c))
                continue;
            const LineNumberInput input = readLineNumber(numberOf(c), text(r, c));
            if (!input.ok())
                return BadCell{r, c, input.error};
        }
    }
    return std::nullopt;
}

// Does nothing when the mark is unchanged. Otherwise it colours, flags and adds a tooltip to every
// cell, guarded so cellChanged is not triggered.
void VoucherLineGrid::setBelowZero(int row, bool below)
{
    if (isBelowZero(row) == below)
        return;
    const bool writing = m_writing;
    m_writing = true;
    for (int c = 0; c < ColumnCount; ++c) {
        item(row, c)->setData(kBelowZeroRole, below);
        item(row, c)->setBackground(below ? QBrush(QColor(255, 214, 214)) : QBrush());
        item(row, c)->setToolTip(below ? QStringLiteral("Bu satırla depo mevcudu eksiye düşer.") : QString());
    }
    m_writing = writing;
}

bool VoucherLineGrid::isBelowZero(int row) const { return item(row, Marker) && item(row, Marker)->data(kBelowZeroRole).toBool(); }

// Only the user's edits get here. A code is reported for lookup. A number cell turns red when it
// cannot be read, gives the row its "+" only if the row has a code, recomputes the row and then
// reports the error. Edits to Name and Unit do nothing here.
void VoucherLineGrid::cellChanged(QTableWidgetItem *cell)
{
    if (m_writing)
        return;
    const int row = cell->row();
    const int column = cell->column();
    if (column == Code) {
        Q_EMIT stockCodeEntered(row);
        return;
    }
    if (isNumberInput(column)) {
        const LineNumberInput input = readLineNumber(numberOf(column), cell->text());
        const bool writing = m_writing;
        m_writing = true;
        cell->setForeground(input.ok() ? QBrush() : QBrush(Qt::red));
        m_writing = writing;
        if (text(row, Marker) != QLatin1String("+") && !text(row, Code).trimmed().isEmpty())
            setText(row, Marker, QStringLiteral("+"));
        computeRow(row);
        if (!input.ok())
            Q_EMIT badInput(row, column, input.error);
    }
}

// For Tab and EditNextItem, hidden columns are skipped. In the priced layout, from Amount (8) the
// next column, Met (9), is hidden, so the cursor goes to column 10 (ColumnCount) and wraps to the
// next row's Code. On the last row the cursor stays where it is. arrivedAt runs on the next
// event-loop turn, once the view has finished moving.
QModelIndex VoucherLineGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveNext) {
        const QModelIndex here = currentIndex();
        if (here.isValid()) {
            int column = here.column() + 1;
            while (column < ColumnCount && isColumnHidden(column))
                ++column;
            const bool nextRow = here.column() >= lastColumn() || column >= ColumnCount;
            const int row = nextRow ? here.row() + 1 : here.row();
            if (nextRow)
                column = Code;
            if (row < rowCount()) {
                QTimer::singleShot(0, this, [this, row, column] { arrivedAt(row, column); });
                return model()->index(row, column);
            }
            return here;
        }
    }
    return QTableWidget::moveCursor(action, modifiers);
}

void VoucherLineGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in the last column's editor goes on to the next row's code without opening an editor
    // there, so an empty row can ask for the stock list as it does when Enter is pressed outside one.
    if (hint == QAbstractItemDelegate::EditNextItem && currentColumn() == lastColumn()) {
        // Closing with NoHint keeps the base class from opening an editor at the next cell; the
        // move is then made directly.
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        setCurrentIndex(moveCursor(MoveNext, Qt::NoModifier));
        return;
    }
    QTableWidget::closeEditor(editor, hint);
}

// Checks again when the timer fires, because by then the user may have moved on or started
// editing. Only an empty code cell that is current and not being edited asks for the picker.
void VoucherLineGrid::arrivedAt(int row, int column)
{
    if (column == Code && currentRow() == row && currentColumn() == Code && text(row, Code).trimmed().isEmpty() && state() != EditingState)
        Q_EMIT pickerWanted(row);
}

// Enter outside an editor moves the same way as MoveNext. F9 in the code or name column asks for
// the picker whatever the row holds.
void VoucherLineGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex next = moveCursor(MoveNext, event->modifiers());
        setCurrentIndex(next);
        return;
    }
    if (key == Qt::Key_F9 && (currentColumn() == Code || currentColumn() == Name)) {
        Q_EMIT pickerWanted(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// Focus from a mouse click is left to mousePressEvent. With no current row, row 0 is used, and the
// column is read only when the timer fires.
void VoucherLineGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason || event->reason() == Qt::OtherFocusReason) {
        const int row = currentRow() < 0 ? 0 : currentRow();
        QTimer::singleShot(0, this, [this, row] { arrivedAt(row, currentColumn()); });
    }
}

// Reads the cell after the base class has made the clicked cell current.
void VoucherLineGrid::mousePressEvent(QMouseEvent *event)
{
    QTableWidget::mousePressEvent(event);
    const int row = currentRow();
    const int column = currentColumn();
    QTimer::singleShot(0, this, [this, row, column] { arrivedAt(row, column); });
}

} // namespace stokdepo
