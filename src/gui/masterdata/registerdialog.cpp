/*
 * Maintains one simple register (supplier, person or depot) in a dialog that pairs a field panel
 * with a grid listing every row. The edits live in m_edits, keyed by column name. While browsing
 * they mirror the grid's current row. startNew and startEdit switch to New or Edit, which unlocks
 * the edits and locks the grid. save hands editedRecord to RegisterStore and goes back to the list
 * on the saved ID; cancel, discard and mayClose give the row up. The layout must contain a KODU
 * field, because m_oldCode and the focus target are created only for that column.
 */
#include "gui/masterdata/registerdialog.h"
#include "gui/widgets/formbutton.h"

#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "gui/masterdata/formparts.h"
#include "gui/reports/printcommand.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/guarded.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace stokdepo {

namespace {
// Column whose edit sits beside the old-code label and takes the focus when a row is started; its
// stored value is what beginEdit checks.
const QString kCode = QStringLiteral("KODU");
// Key column of the grid: startEdit and remove read it from the current row, and backToList
// locates the saved row by it.
const QString kId = QStringLiteral("ID");
} // namespace

// Only a reference to layout is kept, so the layout must outlive the dialog. The field panel is
// built before the Enter order is resolved because findChild needs the edits to exist. The grid is
// queried before the first showCurrentRow so the edits start with its current row.
RegisterDialog::RegisterDialog(Connection &books, const tkullanici &user, const RegisterDialogLayout &layout, RegisterRole role,
                               QWidget *parent)
    : RecordForm(parent), m_books(books), m_user(user), m_layout(layout), m_store(books, user, layout.kind), m_role(role)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    m_title = formparts::titlePanel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("recordsGrid"));
    m_grid->setColumns(layout.gridColumns);
    // The grid footer shows a count over layout.countField.
    m_grid->setSummary(layout.countField, GridSummary::Count);
    m_grid->setKeyField(kId);

    auto *top = new QHBoxLayout;
    top->addWidget(buildFields(), 1);
    top->addWidget(buildButtons());
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_title);
    main->addLayout(top);
    main->addWidget(m_grid, 1);

    setTitleLabel(m_title);
    // Names in enterOrder that match no QLineEdit child are skipped, so the order holds only the
    // edits that were found.
    if (!layout.enterOrder.isEmpty()) {
        QList<QWidget *> order;
        for (const QString &name : layout.enterOrder)
            if (QLineEdit *edit = findChild<QLineEdit *>(name))
                order << edit;
        setEnterOrder(cycle(order));
    }

    m_grid->setQuery(m_books, m_store.listSql());
    // Only while browsing does a new current row overwrite the edits; in New or Edit the typed
    // values must survive.
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] {
        if (mode() == Mode::Browse)
            showCurrentRow();
    });
    setMode(Mode::Browse, QString());
    showCurrentRow();

    resize(900, 600);
    if (layout.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Builds one edit per layout field, in layout order, through formparts::columnEdit. Each edit is
// stored under its column name. Two fields with the same column would leave only the last one in
// m_edits, because QHash::insert replaces.
QWidget *RegisterDialog::buildFields()
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("fieldsPanel"));
    auto *form = new QFormLayout(m_panel);
    const QString table = registerInfo(m_layout.kind).table;
    for (const RegisterDialogLayout::Field &field : m_layout.fields) {
        const QString column = QString::fromLatin1(field.column);
        QLineEdit *edit = formparts::columnEdit(m_panel, field.objectName, table, column);
        m_edits.insert(column, edit);
        if (column == kCode) {
            // Person codes accept only whole numbers from 0 to 32767.
            if (m_layout.kind == RegisterKind::Person)
                edit->setValidator(new QIntValidator(0, 32767, edit));
            // m_oldCode exists only once the KODU field has been built; startNew, startEdit,
            // discard and backToList all rely on it.
            m_oldCode = formparts::oldCodeLabel(m_panel);
            auto *row = new QHBoxLayout;
            row->addWidget(edit, 1);
            row->addWidget(m_oldCode);
            form->addRow(QString::fromUtf8(field.label), row);
        } else {
            form->addRow(QString::fromUtf8(field.label), edit);
        }
    }
    // Tab follows the designed field order, whatever the names' numbers say.
    for (int i = 1; i < m_layout.fields.size(); ++i)
        setTabOrder(m_edits.value(QString::fromLatin1(m_layout.fields.at(i - 1).column)),
                    m_edits.value(QString::fromLatin1(m_layout.fields.at(i).column)));
    return m_panel;
}

// Stacks the command buttons in one column and pushes "Kapat" to the bottom with a stretch. The
// add lambda captures panel and column by reference, so it is only usable during this call.
QWidget *RegisterDialog::buildButtons()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("buttonPanel"));
    auto *column = new QVBoxLayout(panel);
    const auto add = [&](const char *name, const QString &caption, void (RegisterDialog::*slot)()) {
        QPushButton *b = formButton(panel, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        column->addWidget(b);
        return b;
    };
    add("newButton", QStringLiteral(" Yeni Kayıt"), &RegisterDialog::startNew);
    add("saveButton", QStringLiteral("Kaydet"), &RegisterDialog::save);
    add("editButton", QStringLiteral("Düzelt"), &RegisterDialog::startEdit);
    add("deleteButton", QStringLiteral("Sil"), &RegisterDialog::remove);
    add("cancelButton", QStringLiteral("İptal"), &RegisterDialog::cancel);
    // A print button appears only for layouts with a report key; print() checks the key again.
    if (!m_layout.printKey.isEmpty())
        add("printButton", QStringLiteral("&Yazdır Ön İzleme"), &RegisterDialog::print);
    add("exportButton", QStringLiteral("Excel Gönder"), &RegisterDialog::exportToSpreadsheet);
    column->addStretch();
    QPushButton *close = formButton(panel, "closeButton", QStringLiteral("Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    column->addWidget(close);
    return panel;
}

void RegisterDialog::modeChanged(Mode mode)
{
    // The edits accept input only in New or Edit.
    m_panel->setEnabled(mode != Mode::Browse);
    // The row being entered stays the grid's current row until it is saved or given up.
    m_grid->setEnabled(mode == Mode::Browse);
}

// Copies each column's value from the grid's current row into its edit, converted with toString.
void RegisterDialog::showCurrentRow()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(m_grid->currentValue(it.key()).toString());
}

// Collects every edit's raw text under its column. Conversion and checks are left to
// RegisterStore::save.
Record RegisterDialog::editedRecord() const
{
    Record record;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        record.insert(it.key(), it.value()->text());
    return record;
}

// Works only from Browse. All edits are cleared first, so a column that newRecord leaves out ends
// up empty. Keys in the fresh record that have no edit are ignored. m_editedId 0 marks that no
// stored row is being changed.
void RegisterDialog::startNew()
{
    if (mode() != Mode::Browse)
        return;
    guarded([this] {
        const Record fresh = m_store.newRecord();
        // Some layouts switch the grid's filter off so the new row can be located after saving.
        if (m_layout.newClearsFilter)
            m_grid->clearConditions();
        for (QLineEdit *edit : std::as_const(m_edits))
            edit->clear();
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
            if (QLineEdit *edit = m_edits.value(it.key()))
                edit->setText(it.value().toString());
        m_editedId = 0;
        m_oldCode->hide();
        setMode(Mode::New, QStringLiteral("Yeni"));
        m_edits.value(kCode)->setFocus();
    });
}

// In Browse there is nothing to save; only layouts with saveWhileBrowsingSays answer with a
// message. Otherwise the mode picks RecordMode, and m_editedId is 0 for a new row or the grid's ID
// for an edited one. A Refusal goes to refused() and leaves the form in its mode with the typed
// values intact.
void RegisterDialog::save()
{
    if (mode() == Mode::Browse) {
        if (m_layout.saveWhileBrowsingSays)
            dialogs().information(RegisterStore::alreadySavedMessage());
        return;
    }
    guarded(
        [this] {
            // The ID returned by the store is the one backToList locates, so a new row becomes the
            // current row after saving.
            backToList(m_store.save(editedRecord(), mode() == Mode::New ? RecordMode::New : RecordMode::Edit, m_editedId));
            // The depot form marks a save with a single blank.
            if (m_layout.kind == RegisterKind::Depot)
                m_title->setText(QStringLiteral(" "));
        },
        [this](const Refusal &refusal) { refused(refusal); });
}

// An empty message shows no box. The focus then moves to the edit of the column the refusal names;
// if no edit has that column, the focus stays where it is.
void RegisterDialog::refused(const Refusal &refusal)
{
    if (!refusal.message().isEmpty()) {
        if (m_layout.refusalsAsWarnings)
            dialogs().ShowWarning(refusal.message());
        else
            dialogs().information(refusal.message());
    }
    if (QLineEdit *edit = m_edits.value(refusal.field()))
        edit->setFocus();
}

// Needs Browse and a current row (currentRow of 0 or more). beginEdit reports whether the stored
// code is in use; only then is the old code shown beside the edit.
void RegisterDialog::startEdit()
{
    if (mode() != Mode::Browse || m_grid->currentRow() < 0)
        return;
    guarded([this] {
        const QVariant storedCode = m_grid->currentValue(kCode);
        const bool inUse = m_store.beginEdit(storedCode);
        m_oldCode->setText(storedCode.toString());
        m_oldCode->setVisible(inUse);
        m_editedId = m_grid->currentValue(kId).toInt();
        setMode(Mode::Edit, QStringLiteral("Düzeltme"));
        m_edits.value(kCode)->setFocus();
    });
}

// Without a current row or the Sil right the button does nothing. When the store refuses because
// the row is in use, the grid and edits stay as they are.
void RegisterDialog::remove()
{
    if (mode() != Mode::Browse || m_grid->currentRow() < 0 || !hasRight(m_user, Right::Sil))
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt Silmek\r\nKaydı Silmek İstiyormusunuz")))
        return;
    guarded([this] {
        if (!m_store.remove(m_grid->currentValue(kId).toInt())) {
            m_title->clear();
            dialogs().ShowWarning(RegisterStore::inUseMessage());
            return;
        }
        dialogs().ShowWarning(RegisterStore::deletedMessage());
        m_grid->refresh();
        showCurrentRow();
    });
}

// CloseForm asks in any mode, then discards and closes. OnlyWhileEditing does nothing in Browse.
// Always asks even in Browse, where discard simply reloads the current row.
void RegisterDialog::cancel()
{
    using Cancel = RegisterDialogLayout::Cancel;
    if (m_layout.cancel == Cancel::OnlyWhileEditing && mode() == Mode::Browse)
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt İptali\r\nSon Değişikliği İptal Etmek İstiyormusunuz...!")))
        return;
    discard();
    if (m_layout.cancel == Cancel::CloseForm)
        close();
}

// The grid stayed on its row during entry, so reloading from it throws away the typed text.
void RegisterDialog::discard()
{
    setMode(Mode::Browse, QString());
    m_oldCode->hide();
    showCurrentRow();
}

// The mode goes back to Browse before refresh and locate, so the grid is enabled again. The
// explicit showCurrentRow fills the edits even when locate leaves the current row unchanged.
void RegisterDialog::backToList(int locateId)
{
    setMode(Mode::Browse, QString());
    m_oldCode->hide();
    m_grid->refresh();
    m_grid->locate(kId, locateId);
    showCurrentRow();
}

void RegisterDialog::print()
{
    if (m_layout.printKey.isEmpty())
        return;
    // The grid's rows are handed to the report as the dataset named printDataset.
    guarded([this] { printReport(this, m_books, m_layout.printKey, PrintRows::fromGrid(*m_grid, m_layout.printDataset)); });
}

void RegisterDialog::exportToSpreadsheet() { ExportGridToXls(*m_grid); }

// Decides whether the dialog may close. Browse closes at once; otherwise the user must agree to
// drop the row, and answering no keeps the dialog open.
bool RegisterDialog::mayClose()
{
    if (mode() == Mode::Browse)
        return true;
    if (!dialogs().Confirm(QStringLiteral("Değişiklikleri kaydetmeden çıkmak istediğinize emin misiniz?")))
        return false;
    discard();
    return true;
}

void RegisterDialog::reject()
{
    // Esc, "Kapat" and the close box all end here.
    if (mayClose())
        QDialog::reject();
}

void RegisterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_started limits the role handling to the first show; later shows do nothing more.
    if (m_started)
        return;
    m_started = true;
    // For the New role, startNew is queued so it runs after the show event has been handled, once
    // the dialog is on screen to take the focus.
    if (m_role == RegisterRole::New)
        QTimer::singleShot(0, this, &RegisterDialog::startNew);
}

} // namespace stokdepo
