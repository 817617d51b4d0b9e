/*
 * Implements the record form base. Key bindings, the Enter order, field exit rules, number fields
 * and refusal messages all run through two paths: the dialog's own keyPressEvent, and an event
 * filter the form installs on each field named in an Enter step or an exit rule. A field's filter
 * sees its keys before the key can reach the dialog, so a field named in the Enter order handles
 * Enter there and never reaches enterMovesOn. keyPressEvent tries a bound key first, then the
 * general Enter-moves-on, then QDialog's own handling.
 */
#include "gui/widgets/recordform.h"

#include "core/common/refusal.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/numberfield.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace stokdepo {

RecordForm::RecordForm(QWidget *parent) : QDialog(parent) { }

QString RecordForm::modeCaption() const { return m_title ? m_title->text() : QString(); }

// The mode is stored before modeChanged is called, so an override that reads mode() sees the new
// mode.
void RecordForm::setMode(Mode mode, const QString &caption)
{
    m_mode = mode;
    if (m_title)
        m_title->setText(caption);
    modeChanged(mode);
}

void RecordForm::bindKey(int key, std::function<void()> command) { m_keys.insert(key, std::move(command)); }

// Replaces the whole table. A field dropped from it keeps the filter installed earlier, but
// finding no step there, Enter simply passes on.
void RecordForm::setEnterOrder(const QList<EnterStep> &steps)
{
    m_enter.clear();
    for (const EnterStep &step : steps) {
        step.from->installEventFilter(this);
        m_enter.insert(step.from, step.next);
    }
}

// With (i + 1) % size, [a, b, c] gives a→b, b→c and c→a. An empty list gives no steps, and a
// single widget steps to itself.
QList<RecordForm::EnterStep> RecordForm::cycle(const QList<QWidget *> &fields)
{
    QList<EnterStep> steps;
    for (int i = 0; i < fields.size(); ++i) {
        QWidget *next = fields.at((i + 1) % fields.size());
        steps.append({fields.at(i), [next] { return next; }});
    }
    return steps;
}

void RecordForm::setExitRule(QWidget *field, std::function<void()> rule)
{
    field->installEventFilter(this);
    m_exits.insert(field, std::move(rule));
}

void RecordForm::setNumberFields(const QList<QLineEdit *> &fields)
{
    for (QLineEdit *field : fields)
        makeNumberField(field);
}

bool RecordForm::enterMovesOn(QWidget *form, QKeyEvent *event)
{
    // Only a bare Return or Enter counts. The keypad modifier is masked out so the number pad's
    // Enter works, but Shift or Ctrl with Enter is left to the dialog.
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    QWidget *field = QApplication::focusWidget();
    if (!field || !form->isAncestorOf(field))
        return false;
    // When a combo or spin box has the focus, focusWidget may be its inner line edit. The parent
    // is used instead, so the search below starts from the whole control.
    if (auto *edit = qobject_cast<QLineEdit *>(field);
        edit && (qobject_cast<QComboBox *>(edit->parentWidget()) || qobject_cast<QAbstractSpinBox *>(edit->parentWidget())))
        field = edit->parentWidget(); // the edit inside a combo or spin box
    const bool input = qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field) || qobject_cast<QAbstractSpinBox *>(field) ||
        qobject_cast<QCheckBox *>(field);
    if (!input)
        return false;
    // The next widget in tab order that takes the focus, past the parts of this one.
    QWidget *next = field->nextInFocusChain();
    // Skips widgets without Tab focus, hidden or disabled ones, those outside the form and the
    // field's own children. It stops after wrapping back round to the field.
    while (next && next != field &&
           (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled() || !form->isAncestorOf(next) ||
            field->isAncestorOf(next)))
        next = next->nextInFocusChain();
    if (next && next != field)
        next->setFocus(Qt::TabFocusReason);
    // The key is taken even when no other field qualifies, and the focus then stays where it is.
    event->accept();
    return true;
}

void RecordForm::keyPressEvent(QKeyEvent *event)
{
    if (const auto command = m_keys.constFind(event->key()); command != m_keys.cend()) {
        (*command)();
        return;
    }
    if (enterMovesOn(this, event))
        return;
    QDialog::keyPressEvent(event);
}

bool RecordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // These reasons mean another window or a popup took the focus, so opening a message box or
        // a combo's list does not run the rule.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (const auto rule = m_exits.constFind(watched); rule != m_exits.cend())
                (*rule)();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const auto step = m_enter.constFind(watched); step != m_enter.cend()) {
                if (QWidget *next = (*step)())
                    next->setFocus();
                // Enter is swallowed even when the step answers nullptr, so the field keeps both
                // the focus and the key.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordForm::tellRefusal(const Refusal &refusal)
{
    // The message box is shown first and the focus set afterwards. With the default fieldWidget
    // answering nullptr, the focus does not move.
    if (!refusal.message().isEmpty())
        dialogs().information(refusal.message());
    if (QWidget *field = fieldWidget(refusal.field()))
        field->setFocus();
}

} // namespace stokdepo
