#pragma once

#include "core/auth/signedinuser.h"
#include "core/reports/dataset.h"
#include "core/reports/reportdefinitions.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace stokdepo {

class Connection;
class DataGrid;

// "Rapor  Listesi": the report definitions (table RAPOR) a report key offers. It starts on the
// active definitions of the key the output choice showed (`buttonPanel`) until "Tüm Liste". The rules
// and rights are ReportDefinitions' (core); a command whose right is missing does nothing and says
// nothing, and the commands that need no pending change do nothing while one is pending.
//
// "Yeni Kayıt" (EKLE) and "Düzelt" (DUZELT) open the edit row `editRow` under the grid with
// RAPORADI, RAPORICERIK, SIRA and AKTIF; the row is stored when the user leaves it: Enter, another
// row of the grid, another command that starts a change, or closing the list. "İptal" (SIL) drops
// it after asking. "Kaydet" renames, "Göster" makes passive, "Çoğalt" (EKLE) copies, "Sil" (SIL)
// deletes and closes the list; "Tasarım Yap" (DUZELT) opens the designer on rapor/<ID>.html with a
// live preview over the print's data.
class ReportDefinitionsDialog : public QDialog {
    Q_OBJECT
public:
    // `reportKey` empty: every definition. `data`: the datasets of the print the list was opened
    // from, for the designer's preview (may be null).
    ReportDefinitionsDialog(Connection &books, const tkullanici &user, const QString &reportKey,
                            std::shared_ptr<const reports::DatasetList> data, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    const reports::ReportDefinitions &definitions() const { return m_definitions; }
    bool isEditing() const { return m_definitions.isEditing(); }
    // The ID of the current row; 0 when there is none.
    int currentId() const;
    // Makes the row of definition `id` current.
    bool locate(int id);
    // The data the designer previews layout `definition` with: the print's own when the keys match,
    // otherwise what the key prints unfiltered where that needs no choice, else the shared datasets.
    reports::DatasetList designData(const reports::ReportDefinition &definition) const;

public Q_SLOTS:
    // Kapat, Esc and the close box.
    void reject() override;
    void design();              // "Tasarım Yap"
    void startNew();            // "Yeni Kayıt"
    void save();                // "Kaydet"
    void startEdit();           // "Düzelt"
    void remove();              // "Sil"
    void preview();             // "Göster"
    void copy();                // "Çoğalt"
    void showAll();             // "Tüm Liste"
    void cancel();              // "İptal"
    void exportToSpreadsheet(); // "Excel Gönder"
    // Stores the edit row; true when nothing is pending any more.
    bool postEdit();

private:
    void showRows(int current);
    void openEditRow(const reports::ReportDefinition &row);
    void closeEditRow();
    void rowLeft();

    Connection &m_books;
    tkullanici m_user;
    QString m_key;
    std::shared_ptr<const reports::DatasetList> m_data;
    reports::ReportDefinitions m_definitions;
    int m_editedId = 0;
    bool m_showingRows = false;

    QGroupBox *m_buttonPanel;
    DataGrid *m_grid;
    QWidget *m_editRow;
    QLineEdit *m_name;
    QLineEdit *m_description;
    QLineEdit *m_order;
    QCheckBox *m_active;
};

} // namespace stokdepo
