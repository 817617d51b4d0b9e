#pragma once

#include "core/vouchers/lineentry.h"

#include <QFrame>

namespace stokdepo {

class Connection;
class DataGrid;

// "S t o k    &L i s t e s i": the request voucher's own stock list, a panel laid over its line grid
// just below the row being filled. Every stock card in the data grid `stocksGrid` (name sorted
// Turkish-wise, code, "KDV", unit, barcode; the grid's filter row and incremental search find a
// card); Enter, a double click or F12 takes the current card (`chosen`), Esc or "Kapat" leaves without
// one (`dismissed`). The panel hides itself either way.
class StockPanel : public QFrame {
    Q_OBJECT
public:
    StockPanel(Connection &books, QWidget *parent);

    // Reads the stock cards again (a card may have been added meanwhile), shows the panel at `topLeft`
    // of its parent and gives the list the focus. Throws DbError.
    void open(const QPoint &topLeft);
    DataGrid *grid() const { return m_grid; }

public Q_SLOTS:
    void chooseCurrent(); // Enter, double click, F12
    void dismiss();       // Esc, "Kapat"

Q_SIGNALS:
    void chosen(const StockCardLine &card);
    void dismissed();

private:
    Connection &m_books;
    DataGrid *m_grid;
};

} // namespace stokdepo
