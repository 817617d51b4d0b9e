#pragma once

#include "core/masterdata/stocksearch.h"
#include "core/vouchers/lineentry.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace stokdepo {

class Connection;
class StockRowsModel;

// A card chosen in the picker, with the quantity typed and the price it proposes.
struct PickedStock {
    StockCardLine card;
    QString quantity;            // as typed
    std::optional<double> price; // nothing when the card has no price history in the depot
};

// "Stok Seçme İşlemi-Giriş" / "-Çıkış": finds stock cards by name, code or barcode (StockSearch, on
// every keystroke), shows the focused card's balance in the voucher's depot and sends the card with
// a quantity to the voucher (`place`, which answers false when the voucher has no free line; the
// picker then says so). It stays open for further choices until closed.
class StockPickerDialog : public QDialog {
    Q_OBJECT
public:
    using Place = std::function<bool(const PickedStock &)>;
    StockPickerDialog(Connection &books, VoucherKind kind, const QString &depot, Place place, QWidget *parent = nullptr);

    // The codes of the cards the list shows, in order.
    QStringList shownCodes() const;

public Q_SLOTS:
    void search(StockSearchField field, const QString &text);
    void showAll();
    void transfer(); // "Ak&tar"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusedCardChanged();
    void chooseFocused();

    Connection &m_books;
    VoucherKind m_kind;
    QString m_depot;
    Place m_place;
    StockSearch m_search;
    StockRowsModel *m_rows;
    QTableView *m_grid;
    QLineEdit *m_name;
    QLineEdit *m_code;
    QLineEdit *m_barcode;
    QLineEdit *m_quantity;
    QLabel *m_cardName;
    QLabel *m_balance;
};

} // namespace stokdepo
