/*
 * Lets the user set up to kMaxFilterConditions conditions and one sort over a report's fields. The
 * constructor builds one widget row per condition into m_rows. setChoices can then preload earlier
 * choices. report() checks the typed rows through buildFilter and sets m_reported and accepts only
 * when no refusal is thrown. conditions() and sortField() give choices only when m_reported is
 * set, and conditions() drops incomplete rows. edit runs these steps in order: construct, preload,
 * exec, read back.
 */
#include "gui/reports/filterbuilderdialog.h"

#include "gui/widgets/dialogs.h"
#include "gui/widgets/formbutton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// Row indexes start at zero but are shown from one: numbered("Koşul", 2) gives "Koşul 3".
QString numbered(const char *caption, int row) { return QStringLiteral("%1 %2").arg(QString::fromUtf8(caption)).arg(row + 1); }

} // namespace

FilterBuilderDialog::FilterBuilderDialog(const Dialect &dialect, std::vector<reports::ReportField> fields, QWidget *parent)
    : QDialog(parent), m_dialect(dialect), m_fields(std::move(fields))
{
    setObjectName(QStringLiteral("filterBuilderDialog"));
    setWindowTitle(QStringLiteral("Rapor Tasarlayıcı"));

    QStringList names;
    for (const reports::ReportField &field : m_fields)
        names << field.name;

    auto *conditions = new QWidget(this);
    auto *grid = new QGridLayout(conditions);
    grid->addWidget(new QLabel(QStringLiteral("Alan Adı"), conditions), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Koşul"), conditions), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Değeri"), conditions), 0, 2);
    for (int i = 0; i < reports::kMaxFilterConditions; ++i) {
        Row row;
        row.field = new QComboBox(conditions);
        // Editable, so a field name can also be typed. Index -1 starts the box empty.
        row.field->setEditable(true);
        row.field->addItems(names);
        row.field->setCurrentIndex(-1);
        row.field->setObjectName(QStringLiteral("fieldCombo%1").arg(i));
        row.field->setAccessibleName(numbered("Alan Adı", i));
        row.field->setMinimumWidth(180);
        row.op = new QComboBox(conditions);
        row.op->addItems(reports::filterOperators());
        row.op->setObjectName(QStringLiteral("operatorCombo%1").arg(i));
        row.op->setAccessibleName(numbered("Koşul", i));
        row.value = new QLineEdit(conditions);
        row.value->setObjectName(QStringLiteral("valueEdit%1").arg(i));
        row.value->setAccessibleName(numbered("Değeri", i));
        row.value->setMinimumWidth(160);
        auto *connector = new QWidget(conditions);
        auto *connectorRow = new QHBoxLayout(connector);
        connectorRow->setContentsMargins(0, 0, 0, 0);
        row.andButton = new QRadioButton(QStringLiteral("Ve"), connector);
        row.andButton->setObjectName(QStringLiteral("andRadio%1").arg(i));
        row.andButton->setAccessibleName(numbered("Ve", i));
        row.orButton = new QRadioButton(QStringLiteral("Veya"), connector);
        row.orButton->setObjectName(QStringLiteral("orRadio%1").arg(i));
        row.orButton->setAccessibleName(numbered("Veya", i));
        // Each row has its own button group, so "Ve" and "Veya" exclude each other only within
        // that row. "Ve" is checked by default.
        auto *group = new QButtonGroup(connector);
        group->addButton(row.andButton);
        group->addButton(row.orButton);
        row.andButton->setChecked(true);
        connectorRow->addWidget(row.andButton);
        connectorRow->addWidget(row.orButton);
        connector->setEnabled(i > 0); // the first condition joins nothing
        grid->addWidget(row.field, i + 1, 0);
        grid->addWidget(row.op, i + 1, 1);
        grid->addWidget(row.value, i + 1, 2);
        grid->addWidget(connector, i + 1, 3);
        m_rows << row;
    }

    auto *sortBox = new QGroupBox(QStringLiteral("Sıralama"), this);
    m_sort = new QComboBox(sortBox);
    m_sort->setEditable(true);
    m_sort->addItems(names);
    m_sort->setCurrentIndex(-1);
    m_sort->setObjectName(QStringLiteral("sortCombo"));
    m_sort->setAccessibleName(QStringLiteral("Sıralama"));
    m_sortOrder = new QComboBox(sortBox);
    // Index 1 is "Z->A", which sortDescending reads as descending.
    m_sortOrder->addItems({QStringLiteral("A->Z"), QStringLiteral("Z->A")});
    m_sortOrder->setObjectName(QStringLiteral("sortOrderCombo"));
    m_sortOrder->setAccessibleName(QStringLiteral("Sıralama Türü"));
    auto *sortRow = new QHBoxLayout(sortBox);
    sortRow->addWidget(m_sort, 1);
    sortRow->addWidget(m_sortOrder);

    auto *actions = new QGroupBox(QStringLiteral("İşlem"), this);
    auto *actionRow = new QHBoxLayout(actions);
    QPushButton *reportButton = formButton(actions, "reportButton", QStringLiteral("Raporla"));
    QPushButton *closeButton = formButton(actions, "closeButton", QStringLiteral("Kapat"));
    connect(reportButton, &QPushButton::clicked, this, &FilterBuilderDialog::report);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    actionRow->addWidget(reportButton);
    actionRow->addWidget(closeButton);

    auto *below = new QHBoxLayout;
    below->addWidget(sortBox, 1);
    below->addWidget(actions);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addLayout(below);
}

void FilterBuilderDialog::setChoices(const std::vector<reports::FilterCondition> &conditions, const QString &sortField, bool sortDescending)
{
    // Every row is set. Rows beyond the given conditions are cleared and reset to the first
    // operator and "Ve", so no text from a previous state stays in them.
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        const bool given = i < int(conditions.size());
        row.field->setEditText(given ? conditions.at(size_t(i)).field : QString());
        // An operator text that is not in the list gives findText -1, which qMax turns into the
        // first operator.
        row.op->setCurrentIndex(given ? qMax(0, row.op->findText(conditions.at(size_t(i)).op)) : 0);
        row.value->setText(given ? conditions.at(size_t(i)).value : QString());
        (given && conditions.at(size_t(i)).orWithPrevious ? row.orButton : row.andButton)->setChecked(true);
    }
    m_sort->setEditText(sortField);
    m_sortOrder->setCurrentIndex(sortDescending ? 1 : 0);
}

QString FilterBuilderDialog::canonical(const QString &field) const
{
    // A field that findField recognises comes back in the report's own spelling. Any other text
    // comes back trimmed, as typed.
    const reports::ReportField *found = reports::findField(m_fields, field);
    return found ? found->name : field.trimmed();
}

std::vector<reports::FilterCondition> FilterBuilderDialog::typedConditions() const
{
    std::vector<reports::FilterCondition> typed;
    // Empty rows are included too, so a refusal's condition number indexes m_rows directly.
    for (const Row &row : m_rows)
        typed.push_back({canonical(row.field->currentText()), row.op->currentText(), row.value->text(), row.orButton->isChecked()});
    return typed;
}

void FilterBuilderDialog::report()
{
    try {
        // The built filter is not kept; this call only checks the input. The sort text is passed
        // as typed, not canonical.
        reports::buildFilter(m_dialect, m_fields, typedConditions(), m_sort->currentText(), sortDescending());
    } catch (const reports::FilterRefusal &refusal) {
        dialogs().ShowWarning(refusal.message());
        // A negative condition number points at the sort. Otherwise the focus goes to the value if
        // that row's field is known, and to the field if it is not.
        if (refusal.condition() < 0)
            m_sort->setFocus();
        else {
            const Row &row = m_rows.at(refusal.condition());
            (reports::findField(m_fields, row.field->currentText()) ? static_cast<QWidget *>(row.value) : row.field)->setFocus();
        }
        return;
    }
    // Set before accept so the readers below return the choices.
    m_reported = true;
    accept();
}

std::vector<reports::FilterCondition> FilterBuilderDialog::conditions() const
{
    std::vector<reports::FilterCondition> complete;
    if (!m_reported)
        return complete;
    // Rows missing a field, operator or value are skipped.
    for (reports::FilterCondition condition : typedConditions())
        if (!condition.field.isEmpty() && !condition.op.isEmpty() && !condition.value.isEmpty()) {
            // The first kept row joins nothing: if row 1 is empty and row 2 says "Veya", row 2
            // becomes the first condition with its "Veya" cleared.
            if (complete.empty())
                condition.orWithPrevious = false;
            complete.push_back(condition);
        }
    return complete;
}

// Empty after "Kapat", which means the report's own order.
QString FilterBuilderDialog::sortField() const { return m_reported ? canonical(m_sort->currentText()) : QString(); }

// Read from the combo whether or not "Raporla" was pressed.
bool FilterBuilderDialog::sortDescending() const { return m_sortOrder->currentIndex() == 1; }

void FilterBuilderDialog::edit(const Dialect &dialect, const std::vector<reports::ReportField> &fields, reports::ReportRequest &request,
                               QWidget *parent)
{
    FilterBuilderDialog dialog(dialect, fields, parent);
    dialog.setChoices(request.conditions, request.sortField, request.sortDescending);
    // The result of exec is not checked. After "Kapat" the readers give no conditions and no sort
    // field. The sort direction is still copied from the combo.
    dialog.exec();
    request.conditions = dialog.conditions();
    request.sortField = dialog.sortField();
    request.sortDescending = dialog.sortDescending();
}

} // namespace stokdepo
