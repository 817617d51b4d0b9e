#pragma once

#include "core/masterdata/registers.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/recordform.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace stokdepo {

class Connection;
struct tkullanici;

// The role a register form is opened in. The main window's definitions menu opens the list; the entry
// voucher's menus open the supplier and person forms either as the list or, with `New`, on a new
// row started as the form is shown (the user saves or cancels it and goes on in the list).
enum class RegisterRole { List, New };

// How one of the three register forms looks and where it differs from the others.
struct RegisterDialogLayout {
    struct Field {
        const char *objectName; // "codeEdit", ...
        const char *column;
        const char *label;
    };
    enum class Cancel {
        CloseForm,        // asks, gives up the row and closes the form (supplier)
        OnlyWhileEditing, // asks only in "Yeni" or "Düzeltme", then back to the list (person)
        Always,           // asks in any mode, then back to the list (depot)
    };

    RegisterKind kind;
    QString objectName;
    QString caption;
    QList<Field> fields;
    QList<GridColumn> gridColumns;
    QString countField;
    bool maximized = false;
    bool newClearsFilter = false;       // a new row switches the grid's filter off first
    bool refusalsAsWarnings = false;    // ShowWarning instead of a plain message box
    bool saveWhileBrowsingSays = false; // "Kaydet" while browsing says "Kayıtlı !"
    Cancel cancel = Cancel::Always;
    QStringList enterOrder; // Enter moves the focus along these edits (empty: no handling)
    QString printKey;       // "SATICILISTE"; empty: no print button
    QString printDataset;   // "DMADOTSATICI"
};

// The shared pattern of `SupplierDialog`, `PersonDialog` and `DepotDialog`: the top panel `titlePanel` shows the
// mode ("Yeni", "Düzeltme", empty while browsing); the edits of `fieldsPanel` show the grid's current row
// and are enabled only while a row is being entered; the grid `recordsGrid` lists every row with a
// filter row and a footer count. Rules and rights live in RegisterStore; a missing right makes a
// button do nothing. A row in use keeps its code: `oldCodeLabel` shows it while the row is edited.
// The edited row stays in the form until "Kaydet" writes it in one short transaction.
class RegisterDialog : public RecordForm {
    Q_OBJECT
public:
    DataGrid *grid() const { return m_grid; }
    QLineEdit *edit(const QString &column) const { return m_edits.value(column); }
    RegisterRole role() const { return m_role; }

public Q_SLOTS:
    void startNew();
    void save();
    void startEdit();
    void remove();
    void cancel();
    void print();
    void exportToSpreadsheet();

protected:
    RegisterDialog(Connection &books, const tkullanici &user, const RegisterDialogLayout &layout, RegisterRole role, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void reject() override;
    void modeChanged(Mode mode) override;

private:
    QWidget *buildFields();
    QWidget *buildButtons();
    void showCurrentRow();
    Record editedRecord() const;
    void refused(const Refusal &refusal);
    void backToList(int locateId);
    void discard();
    bool mayClose();

    Connection &m_books;
    const tkullanici &m_user;
    const RegisterDialogLayout &m_layout;
    RegisterStore m_store;
    RegisterRole m_role;
    int m_editedId = 0;
    bool m_started = false;

    QLabel *m_title;
    QWidget *m_panel;
    QLabel *m_oldCode;
    DataGrid *m_grid;
    QHash<QString, QLineEdit *> m_edits;
};

} // namespace stokdepo
