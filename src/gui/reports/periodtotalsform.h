#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;

namespace stokdepo {

class Connection;
class DataGrid;

// The four totals forms over a period: "Stok Raporu Cari Toplamlı" (receipts or issues per stock,
// supplier, depots and day), "Stok Raporu  Toplamlı ( Cikis-Cikis=Kalan )" (in, out and remaining per
// depot and stock), "Stok Raporu ( Cikis ) Toplamlı" (issues per stock and issuing depot) and "Stok
// Raporu ( Giriş / C.Kodu ) Toplamlı" (receipts per stock, supplier and receiving depot). "&Filtrele"
// takes the period and the depot (and the direction); "&Tüm Liste" drops the depot (in/out/remaining:
// the period). The grid filters, sums, exports ("Excel Gönder") and prints what it shows.
class PeriodTotalsForm : public QDialog {
    Q_OBJECT

public:
    enum class Kind { MovementTotals, InOutRemaining, IssueTotals, ReceiptTotals };

    PeriodTotalsForm(Connection &books, Kind kind, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QString reportKey() const;
    void filter();  // "&Filtrele"
    void showAll(); // "&Tüm Liste"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load(bool whole);
    void print();
    QString selectionText() const;

    Connection &m_books;
    Kind m_kind;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_depot = nullptr;
    QComboBox *m_direction = nullptr;
    DataGrid *m_grid = nullptr;
    bool m_shown = false;
    bool m_whole = false; // the last load was "&Tüm Liste"
};

} // namespace stokdepo
