#pragma once

#include "core/reports/filterbuilder.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace stokdepo {

class Dialect;

// "Rapor Tasarlayıcı": up to seven conditions (field, operator, value, "Ve"/"Veya") and one sort over
// the fields a report offers. "Raporla" checks the conditions through core's buildFilter — a field
// the report does not offer, or a value its field cannot take, is told and the dialog stays open
// with the focus on that condition; "Kapat" (or the close box) asks for the whole list.
// Rows are `fieldCombo0`..6, `operatorCombo0`..6, `valueEdit0`..6, `andRadio0`..6 / `orRadio0`..6;
// then `sortCombo`, `sortOrderCombo`, `reportButton`, `closeButton`.
class FilterBuilderDialog : public QDialog {
    Q_OBJECT
public:
    FilterBuilderDialog(const Dialect &dialect, std::vector<reports::ReportField> fields, QWidget *parent = nullptr);

    // Starts from an earlier run's choices.
    void setChoices(const std::vector<reports::FilterCondition> &conditions, const QString &sortField, bool sortDescending);

    // After "Raporla": the complete conditions and the sort, field names in the report's spelling.
    // After "Kapat": none (the whole list).
    std::vector<reports::FilterCondition> conditions() const;
    QString sortField() const;
    bool sortDescending() const;

    // Runs the dialog on `request`'s conditions and sort and writes the outcome back: "Raporla" its
    // choices, "Kapat" none (the whole list in the report's own order).
    static void edit(const Dialect &dialect, const std::vector<reports::ReportField> &fields, reports::ReportRequest &request,
                     QWidget *parent);

public Q_SLOTS:
    void report(); // "Raporla"

private:
    struct Row {
        QComboBox *field;
        QComboBox *op;
        QLineEdit *value;
        QRadioButton *andButton;
        QRadioButton *orButton;
    };
    std::vector<reports::FilterCondition> typedConditions() const;
    QString canonical(const QString &field) const;

    const Dialect &m_dialect;
    std::vector<reports::ReportField> m_fields;
    QList<Row> m_rows;
    QComboBox *m_sort;
    QComboBox *m_sortOrder;
    bool m_reported = false;
};

} // namespace stokdepo
