/*
 * Lists the report definitions of one key, or of every key, in a grid, with an edit row under it
 * and a column of command buttons beside it. The dialog keeps no rows of its own. Each command
 * asks m_definitions to change or reload, then showRows rebuilds the grid from
 * m_definitions.rows() and makes a given ID current again. A pending change lives in m_definitions
 * (isEditing) and is shown in the edit row. startNew, startEdit, showAll and reject store it first
 * through postEdit, while save, preview, copy and remove refuse to run while it is pending.
 * Failures pass through guarded, whose false result stops the steps that follow.
 */
#include "gui/reports/reportdefinitionsdialog.h"

#include "core/auth/rights.h"
#include "core/reports/reportdata.h"
#include "core/schema/schema.h"
#include "gui/reports/reportdesignerdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridparts.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/modalcommand.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace stokdepo {

namespace {

using reports::ReportDefinition;
using reports::ReportDefinitions;

// Field names used for lookups, locate and the count summary; they must match the names showRows
// passes to setRows.
const QString kId = QStringLiteral("ID");
const QString kName = QStringLiteral("RAPORADI");

// Columns in the same order as the values showRows builds for each row: ID, name, contents,
// active, order.
QList<GridColumn> definitionColumns()
{
    return {{QStringLiteral("ID"), QString(), GridFormat::Integer, 60},
            {QStringLiteral("RAPORADI"), QString(), GridFormat::Text, 200},
            {QStringLiteral("RAPORICERIK"), QString(), GridFormat::Text, 320},
            {QStringLiteral("AKTIF"), QString(), GridFormat::Integer, 60},
            {QStringLiteral("SIRA"), QString(), GridFormat::Integer, 60}};
}

// A line edit named after a RAPOR column. When the schema knows the table and the column is
// VarChar, its width caps the text length; otherwise the length is not limited.
QLineEdit *columnEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (const Table *table = companySchema().table(QStringLiteral("RAPOR")))
        if (const Column *column = table->column(QString::fromLatin1(name)); column && column->type == ColumnType::VarChar)
            edit->setMaxLength(column->width);
    return edit;
}

} // namespace

// Builds the grid, the hidden edit row and the button panel, then loads the key's definitions (or
// all of them for an empty key) and shows them with no ID to locate.
ReportDefinitionsDialog::ReportDefinitionsDialog(Connection &books, const tkullanici &user, const QString &reportKey,
                                                 std::shared_ptr<const reports::DatasetList> data, QWidget *parent)
    : QDialog(parent), m_books(books), m_user(user), m_key(reportKey), m_data(std::move(data)), m_definitions(books, user.rights())
{
    setObjectName(QStringLiteral("reportDefinitionsDialog"));
    setWindowTitle(QStringLiteral("Rapor  Listesi"));

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("definitionsGrid"));
    m_grid->view()->setObjectName(QStringLiteral("definitionsView"));
    m_grid->setColumns(definitionColumns());
    m_grid->setSummary(kName, GridSummary::Count);
    m_grid->setKeyField(kId);
    // Moving to another grid row is how the user leaves the edit row, so it stores a pending
    // change.
    connect(m_grid, &DataGrid::currentRowChanged, this, &ReportDefinitionsDialog::rowLeft);

    m_editRow = new QWidget(this);
    m_editRow->setObjectName(QStringLiteral("editRow"));
    m_editRow->setAutoFillBackground(true);
    // The selector matches the object name set just above; renaming either one drops the
    // background.
    m_editRow->setStyleSheet(QStringLiteral("#editRow { background: #fff3c4; }"));
    m_name = columnEdit(m_editRow, "RAPORADI");
    m_description = columnEdit(m_editRow, "RAPORICERIK");
    m_order = new QLineEdit(m_editRow);
    m_order->setObjectName(QStringLiteral("SIRA"));
    m_order->setValidator(new QIntValidator(m_order));
    m_order->setMaximumWidth(80);
    m_active = new QCheckBox(QStringLiteral("AKTIF"), m_editRow);
    m_active->setObjectName(QStringLiteral("AKTIF"));
    auto *editLayout = new QHBoxLayout(m_editRow);
    editLayout->addWidget(new QLabel(QStringLiteral("RAPORADI"), m_editRow));
    editLayout->addWidget(m_name, 2);
    editLayout->addWidget(new QLabel(QStringLiteral("RAPORICERIK"), m_editRow));
    editLayout->addWidget(m_description, 3);
    editLayout->addWidget(new QLabel(QStringLiteral("SIRA"), m_editRow));
    editLayout->addWidget(m_order);
    editLayout->addWidget(m_active);
    // Enter in any of the three text fields stores the row; the check box has no such hook.
    for (QLineEdit *edit : {m_name, m_description, m_order})
        connect(edit, &QLineEdit::returnPressed, this, &ReportDefinitionsDialog::postEdit);
    // Hidden until openEditRow shows it for a new or edited definition.
    m_editRow->hide();

    // The panel's title is the key, which is empty when the list shows every definition.
    m_buttonPanel = new QGroupBox(m_key, this);
    m_buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    auto *buttons = new QVBoxLayout(m_buttonPanel);
    // Buttons are not auto-default, so none becomes the dialog's default button and Enter in the
    // edit row reaches returnPressed instead.
    const auto add = [&](const char *name, const QString &caption, void (ReportDefinitionsDialog::*slot)()) {
        auto *b = new QPushButton(caption, m_buttonPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    add("designButton", QStringLiteral("Tasarım Yap"), &ReportDefinitionsDialog::design);
    add("newButton", QStringLiteral("Yeni Kayıt"), &ReportDefinitionsDialog::startNew);
    add("editButton", QStringLiteral("Düzelt"), &ReportDefinitionsDialog::startEdit);
    add("saveButton", QStringLiteral("Kaydet"), &ReportDefinitionsDialog::save);
    add("cancelButton", QStringLiteral("İptal"), &ReportDefinitionsDialog::cancel);
    add("deleteButton", QStringLiteral("Sil"), &ReportDefinitionsDialog::remove);
    add("previewButton", QStringLiteral("Göster"), &ReportDefinitionsDialog::preview);
    add("copyButton", QStringLiteral("Çoğalt"), &ReportDefinitionsDialog::copy);
    add("allButton", QStringLiteral("Tüm Liste"), &ReportDefinitionsDialog::showAll);
    add("exportButton", QStringLiteral("Excel Gönder"), &ReportDefinitionsDialog::exportToSpreadsheet);
    buttons->addStretch();
    // Kapat goes through reject, which stores a pending row before closing.
    QPushButton *close = new QPushButton(QStringLiteral("Kapat"), m_buttonPanel);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &ReportDefinitionsDialog::reject);
    buttons->addWidget(close);

    auto *left = new QVBoxLayout;
    left->addWidget(m_grid, 1);
    left->addWidget(m_editRow);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(m_buttonPanel);
    resize(920, 520);

    if (m_key.isEmpty())
        m_definitions.showAll();
    else
        m_definitions.showKey(m_key);
    // 0 locates nothing, so the grid keeps whichever row setRows leaves current.
    showRows(0);
}

// Turns each definition into grid values in column order: active becomes 1 or 0, and an absent
// order becomes a null QVariant so SIRA shows empty. For example, id 7, key "STOKLISTE", active,
// no order gives {7, "STOKLISTE", description, 1, null}. Only a positive `current` is located
// afterwards.
void ReportDefinitionsDialog::showRows(int current)
{
    QVector<QVector<QVariant>> rows;
    for (const ReportDefinition &d : m_definitions.rows())
        rows << QVector<QVariant>{d.id, d.key, d.description, d.active ? 1 : 0, d.order ? QVariant(*d.order) : QVariant()};
    // Set around the rebuild so that a row change caused by setRows or locate is not taken by
    // rowLeft as the user leaving the edit row.
    m_showingRows = true;
    m_grid->setRows({kId, kName, QStringLiteral("RAPORICERIK"), QStringLiteral("AKTIF"), QStringLiteral("SIRA")}, std::move(rows));
    if (current > 0)
        m_grid->locate(kId, current);
    m_showingRows = false;
}

// A missing or null ID converts to 0, which every command treats as "no row".
int ReportDefinitionsDialog::currentId() const { return m_grid->currentValue(kId).toInt(); }

bool ReportDefinitionsDialog::locate(int id) { return m_grid->locate(kId, id); }

// Uses the print's own datasets only when the list was opened with data and the definition's key
// equals m_key. Otherwise it asks datasetsForKey; a Refusal falls back to the shared datasets, and
// any other exception reaches the caller.
reports::DatasetList ReportDefinitionsDialog::designData(const ReportDefinition &definition) const
{
    if (m_data && definition.key == m_key)
        return *m_data;
    try {
        return reports::datasetsForKey(m_books, definition.key);
    } catch (const Refusal &) {
        return reports::sharedDatasets(m_books); // a voucher key wants its voucher, or the key prints nothing yet
    }
}

// Remembers which definition is being edited (cancel relocates it) and fills the four fields. The
// name gets focus with its text selected, so typing replaces it.
void ReportDefinitionsDialog::openEditRow(const ReportDefinition &row)
{
    m_editedId = row.id;
    m_name->setText(row.key);
    m_description->setText(row.description);
    m_order->setText(row.order ? QString::number(*row.order) : QString());
    m_active->setChecked(row.active);
    m_editRow->show();
    m_name->setFocus();
    m_name->selectAll();
}

// Only the widgets are reset here; the caller must already have posted or cancelled the change in
// m_definitions.
void ReportDefinitionsDialog::closeEditRow()
{
    m_editRow->hide();
    m_editedId = 0;
}

// With nothing pending it reports true at once. The four fields are read trimmed; an empty order
// stays absent, and text toInt cannot read becomes 0. When post fails, the row stays open and
// false stops the caller. On success the grid is rebuilt on the ID post returns.
bool ReportDefinitionsDialog::postEdit()
{
    if (!isEditing())
        return true;
    // A fresh value; post applies it to whichever row m_definitions has pending.
    ReportDefinition values;
    values.key = m_name->text().trimmed();
    values.description = m_description->text().trimmed();
    values.active = m_active->isChecked();
    if (!m_order->text().trimmed().isEmpty())
        values.order = m_order->text().trimmed().toInt();
    int id = 0;
    if (!guarded([&] { id = m_definitions.post(values); }))
        return false;
    closeEditRow();
    showRows(id);
    return true;
}

// Ignores row changes while showRows is rebuilding the grid.
void ReportDefinitionsDialog::rowLeft()
{
    if (isEditing() && !m_showingRows)
        postEdit();
}

// Does nothing without the EKLE right, or when a pending row cannot be stored. The list is
// reloaded on the current ID so the grid shows others' changes. The new row starts active and
// keyed to the list's key.
void ReportDefinitionsDialog::startNew()
{
    if (!hasRight(m_user, Right::Ekle) || !postEdit())
        return;
    guarded([this] {
        const int current = currentId();
        m_definitions.reload();
        showRows(current);
        ReportDefinition row = m_definitions.startNew();
        row.active = true;
        row.key = m_key; // a new layout of the key the list was opened for, unless the user names another
        openEditRow(row);
    });
}

// The ID is read after postEdit, because posting rebuilds the grid. A reload before startEdit
// makes the edit start from the stored values.
void ReportDefinitionsDialog::startEdit()
{
    if (!hasRight(m_user, Right::Duzelt) || !postEdit())
        return;
    const int id = currentId();
    if (id == 0)
        return;
    guarded([&] {
        m_definitions.reload();
        showRows(id);
        openEditRow(m_definitions.startEdit(id));
    });
}

// Renames through an input dialog prefilled with the current name; cancelling it changes nothing.
void ReportDefinitionsDialog::save()
{
    if (isEditing())
        return;
    const int id = currentId();
    if (id == 0)
        return;
    QString name = m_grid->currentValue(kName).toString();
    if (!dialogs().inputText(ReportDefinitions::nameInputTitle(), ReportDefinitions::nameInputPrompt(), name))
        return;
    guarded([&] {
        m_definitions.rename(id, name);
        showRows(id);
    });
}

// Despite the button's caption, this asks the user and then makes the current definition passive
// through makePassive, keeping that row current.
void ReportDefinitionsDialog::preview()
{
    if (isEditing())
        return;
    const int id = currentId();
    if (id == 0 || !dialogs().yesNo(ReportDefinitions::passiveCaption(), ReportDefinitions::passiveQuestion()))
        return;
    guarded([&] {
        m_definitions.makePassive(id);
        showRows(id);
    });
}

// Needs EKLE and a current row with a name. The name is proposed by the core. Cancelling the input
// still copies, under the old name. When copy returns no ID, the grid stays on the source row.
void ReportDefinitionsDialog::copy()
{
    if (isEditing() || !hasRight(m_user, Right::Ekle))
        return;
    const int id = currentId();
    const QString oldName = m_grid->currentValue(kName).toString();
    if (id == 0 || oldName.isEmpty())
        return;
    guarded([&] {
        QString name = m_definitions.proposedCopyName(id);
        if (!dialogs().inputText(ReportDefinitions::nameInputTitle(), ReportDefinitions::nameInputPrompt(), name))
            name = oldName;
        const std::optional<int> copy = m_definitions.copy(id, name);
        showRows(copy.value_or(id));
    });
}

// Needs SIL and a confirmation. On success accept() closes the list with Accepted, unlike Kapat,
// which rejects.
void ReportDefinitionsDialog::remove()
{
    if (isEditing() || !hasRight(m_user, Right::Sil))
        return;
    const int id = currentId();
    if (id == 0 || !dialogs().yesNo(ReportDefinitions::deleteCaption(), ReportDefinitions::deleteQuestion()))
        return;
    if (guarded([&] { m_definitions.remove(id); }))
        accept(); // the list closes after a deletion
}

// Needs SIL and a pending change, then asks before dropping it.
void ReportDefinitionsDialog::cancel()
{
    if (!hasRight(m_user, Right::Sil) || !isEditing())
        return;
    if (!dialogs().yesNo(ReportDefinitions::cancelCaption(), ReportDefinitions::cancelQuestion()))
        return;
    // Saved first because closeEditRow zeroes m_editedId. A non-positive value falls back to the
    // current row.
    const int edited = m_editedId;
    if (guarded([this] { m_definitions.cancel(); })) {
        closeEditRow();
        showRows(edited > 0 ? edited : currentId());
    }
}

// Stores a pending row first, then lists every definition and relocates the current ID. m_key
// still keys new rows afterwards.
void ReportDefinitionsDialog::showAll()
{
    if (!postEdit())
        return;
    const int current = currentId();
    guarded([&] {
        m_definitions.showAll();
        showRows(current);
    });
}

void ReportDefinitionsDialog::exportToSpreadsheet() { ExportGridToXls(*m_grid); }

// Re-reads the definition after templateFileForDesign, so one removed meanwhile ends in a Refusal
// that guarded shows. The designer then opens modally over this list with the chosen data.
void ReportDefinitionsDialog::design()
{
    const int id = currentId();
    if (id == 0)
        return;
    guarded([&] {
        m_definitions.templateFileForDesign(id); // DUZELT, or nothing happens
        const std::optional<ReportDefinition> definition = m_definitions.find(id);
        if (!definition)
            throw Refusal(QStringLiteral("Rapor tanımı bulunamadı; başka bir kullanıcı silmiş olabilir."));
        reports::DatasetList data = designData(*definition);
        runModal(ModalCommand::of<ReportDesignerDialog>(
                     [&](QWidget *owner) { return new ReportDesignerDialog(*definition, std::move(data), m_user, owner); }),
                 m_user, this);
    });
}

// Closing the list (Kapat, Esc, the close box) leaves the edit row too.
void ReportDefinitionsDialog::reject()
{
    if (!postEdit())
        return; // the row could not be stored: the list stays open with it
    // Reached only when nothing is pending any more.
    QDialog::reject();
}

} // namespace stokdepo
