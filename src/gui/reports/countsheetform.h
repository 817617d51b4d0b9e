#pragma once

#include "core/reports/countsheet.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QTableWidget;

namespace stokdepo {

class Connection;

// "Ambar Devir-Teslim Tutanağı" and "Ambar Sayım Tutanağı": a depot and a date, "&Tüm Liste" fills the
// depot's sheet from the books (CountSheet::refill), the counted quantities are typed into the grid
// and each edited row is stored at once with its surplus and shortage derived by core; "&Yazdır Ön
// İzleme" prints the depot's sheet with the institution's signers; the menu "İmzalar" opens the
// institution constants (`openSigners`, given by the main window).
class CountSheetForm : public QDialog {
    Q_OBJECT

public:
    CountSheetForm(Connection &books, reports::CountSheetKind kind, std::function<void(QWidget *)> openSigners, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    // "&Tüm Liste".
    void fillFromBooks();
    // The column of the grid that shows field `field` ("M1", "MIKTAR", ...), or -1.
    int columnOf(const QString &field) const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Column {
        QString field;
        QString caption;
        bool editable;
    };

    void showRows();
    void showRow(int row);
    void cellEdited(int row, int column);
    void print();

    Connection &m_books;
    reports::CountSheet m_sheet;
    std::function<void(QWidget *)> m_openSigners;
    std::vector<Column> m_columns;
    std::vector<reports::CountSheetRow> m_rows;
    QString m_depot; // the depot whose rows the grid shows
    QDate m_date;
    QComboBox *m_depotBox = nullptr;
    QDateEdit *m_dateEdit = nullptr;
    QTableWidget *m_grid = nullptr;
    bool m_filling = false;
    bool m_shown = false;
};

} // namespace stokdepo
