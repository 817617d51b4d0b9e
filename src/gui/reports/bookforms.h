#pragma once

#include "core/reports/dataset.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace stokdepo {

class Connection;
class DataGrid;

// "Tüketim Malzeme Defteri": the stock cards with movements, and under the current card its receipts
// and issues in date order with the running balance and the receiving person. "Depo Kodu Filtrele"
// keeps one depot's cards and lines, "&Tüm Liste" the whole spending unit; the code and name boxes
// search as they are typed. Opens filled.
class ConsumablesLedgerForm : public QDialog {
    Q_OBJECT

public:
    ConsumablesLedgerForm(Connection &books, QWidget *parent = nullptr);

    DataGrid *cards() const { return m_cards; }
    DataGrid *lines() const { return m_lines; }
    void load(const QString &depot); // empty: the whole spending unit

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showLinesOfCurrentCard();
    void print();

    Connection &m_books;
    reports::Dataset m_ledger;
    QString m_depot;
    QComboBox *m_depotBox = nullptr;
    QLineEdit *m_codeSearch = nullptr;
    QLineEdit *m_nameSearch = nullptr;
    DataGrid *m_cards = nullptr;
    DataGrid *m_lines = nullptr;
    bool m_shown = false;
};

// "Harcama Birimi Taşınır Yönetim Hesabı Cetveli": per account and first-level code the opening,
// receipts, issues and closing of the period, and under the current group its second-level rows.
// "&Tüm Liste" loads; the box over "H.Kodu+DK1" searches as it is typed; "İmzalar" opens the
// institution constants (`openSigners`).
class ManagementAccountForm : public QDialog {
    Q_OBJECT

public:
    ManagementAccountForm(Connection &books, std::function<void(QWidget *)> openSigners, QWidget *parent = nullptr);

    DataGrid *groups() const { return m_groups; }
    DataGrid *details() const { return m_details; }
    void load(); // "&Tüm Liste"

private:
    void showDetailsOfCurrentGroup();
    void print();

    Connection &m_books;
    std::function<void(QWidget *)> m_openSigners;
    reports::Dataset m_table;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLineEdit *m_groupSearch = nullptr;
    DataGrid *m_groups = nullptr;
    DataGrid *m_details = nullptr;
};

} // namespace stokdepo
