#pragma once

#include "core/vouchers/lineentry.h"
#include "core/vouchers/voucher.h"

#include <QTableWidget>

#include <optional>
#include <vector>

namespace stokdepo {

// The line grid of a voucher while one is new or in correction: 250 rows in the layout of its kind —
// entry and exit vouchers (`Layout::Priced`) "-", "Stok Kodu", "Açıklama", "Birim", "KDV%", "Adet",
// "Fiyat", "KDV Tutarı", "Tutarı"; request vouchers (`Layout::Request`) "-", "Stok Kodu", "Açıklama",
// "Birim", "İstek Adeti" (the `Quantity` column) and "Karşılanan" (`Met`). The columns keep their
// numbers in every layout; those a layout does not use are hidden. A row counts once its marker "+"
// is set. The rate, quantity and price cells keep what the user typed (a text that
// cannot be read stays, red, with its message); the VAT and amount cells are computed by core's
// `hesapla` as they change, and `totalsChanged` tells the form. Enter moves to the next cell (after
// the amount, to the code of the next row); a number cell selects its text when its editor opens.
class VoucherLineGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column { Marker, Code, Name, Unit, VatRate, Quantity, Price, VatAmount, Amount, Met, ColumnCount };
    enum class Layout { Priced, Request };

    explicit VoucherLineGrid(QWidget *parent = nullptr, Layout layout = Layout::Priced);
    Layout layout() const { return m_layout; }

    // The rows up to the last one in use, as voucher lines (an unreadable number counts as 0).
    std::vector<VoucherLine> lines() const;
    // The grid row of `lines()[index]`.
    int rowOfLine(int index) const { return index; }
    // Shows a saved voucher's lines from the first row on, every other row empty; the amounts are
    // the stored ones.
    void setLines(const std::vector<VoucherLine> &lines);
    // Writes `lines` over rows 1..n (marker "+", each row computed); the rows after them keep what
    // they hold. Lines past the last row are left out.
    void putLines(const std::vector<VoucherLine> &lines);
    // Puts `lines` into the rows after the last one in use, marked and computed; answers the first
    // row written, or -1 (nothing written) when they do not fit.
    int appendLines(const std::vector<VoucherLine> &lines);
    void clearLines();
    // The column in which a refused line is put right.
    int columnOf(const LineProblem &problem) const;

    // The first row without a stock code; -1 when all 250 are in use.
    int firstEmptyRow() const;
    // Writes a card into `row`: marker, code, name, unit, rate, quantity and, when there is one, price;
    // then computes the row.
    void putStock(int row, const StockCardLine &card, const QString &quantity, std::optional<double> price);
    // Sets the price of `row` and computes it.
    void setPrice(int row, double price);
    // Shows the code of `row` red while no stock card has it (without taking it for a new code).
    void markUnknownCode(int row, bool unknown);
    // Marks `row` as a line ("+", quantity 1 when empty) and computes it.
    void markRow(int row);
    // Recomputes `row` from its cells and then the totals.
    void computeRow(int row);
    VoucherTotals totals() const;
    // Removes `row`; the rows below move up and the last becomes empty.
    void removeLine(int row);

    // The first number cell that cannot be taken: row, column and the message.
    struct BadCell {
        int row;
        int column;
        QString message;
    };
    std::optional<BadCell> firstBadCell() const;

    // Shows on `row` that its quantity takes the depot below zero (a warning, not a refusal).
    void setBelowZero(int row, bool below);
    bool isBelowZero(int row) const;

    // The number text a cell shows for a computed or proposed value: full precision, Turkish comma.
    static QString numberText(double value);

Q_SIGNALS:
    void totalsChanged();
    // The user typed a stock code into `row`.
    void stockCodeEntered(int row);
    // A number cell took a text that cannot be used.
    void badInput(int row, int column, const QString &message);
    // The user came to the code cell of an empty row (Enter, a click, the grid taking the focus), or
    // pressed F9 in the code or name column: the stock picker should come.
    void pickerWanted(int row);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Row `r` as an empty line: a fresh cell in every column, editable where a clerk types.
    void makeEmptyRow(int r);
    void writeLine(int r, const VoucherLine &line);
    void cellChanged(QTableWidgetItem *item);
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    void setAmount(int row, int column, double value);
    void arrivedAt(int row, int column);
    bool isNumberInput(int column) const;
    LineNumber numberOf(int column) const;
    // The last column Enter walks through before the next row's code.
    int lastColumn() const;

    Layout m_layout;
    bool m_writing = false;
};

} // namespace stokdepo
