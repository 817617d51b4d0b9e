#pragma once

#include <QDialog>
#include <QHash>

#include <functional>

class QLabel;
class QKeyEvent;
class QLineEdit;

namespace stokdepo {

class Refusal;

// The base of the forms that enter one record at a time (the account, the stock card, the supplier,
// person and depot registers; the vouchers next):
//  - a mode (browsing, a new record, a record being changed) whose caption the title label shows;
//  - keys bound to the form's commands (F2 new, F5 save, ...), whichever field has the focus;
//  - an Enter order: Enter in a field moves the focus to the next one the table names;
//  - field exit rules: leaving a field for another field runs its rule; a window coming up in front
//    (a message, a picker) does not.
// A form builds its widgets, then declares its title label, keys, Enter order and exit rules.
class RecordForm : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, New, Edit };

    Mode mode() const { return m_mode; }
    // The caption the title label shows: "Yeni", "Düzeltme", ... or empty.
    QString modeCaption() const;

    // Enter in an input field of `form` (an edit, a combo box, a date or number spin box, a check
    // box) moves the focus on to the next field in tab order, as Tab does. Answers whether the key
    // was taken. Every record form does this for the fields its Enter order does not name; other
    // forms call it from their keyPressEvent.
    static bool enterMovesOn(QWidget *form, QKeyEvent *event);

protected:
    explicit RecordForm(QWidget *parent);

    void setTitleLabel(QLabel *label) { m_title = label; }
    void setMode(Mode mode, const QString &caption);
    // What a form changes with the mode (panels enabled, edits read-only, ...).
    virtual void modeChanged(Mode mode) { Q_UNUSED(mode); }

    void bindKey(int key, std::function<void()> command);

    // One step of the Enter order: Enter in `from` moves the focus to what `next` answers; a field
    // whose step answers nothing keeps the focus and the key.
    struct EnterStep {
        QWidget *from;
        std::function<QWidget *()> next;
    };
    void setEnterOrder(const QList<EnterStep> &steps);
    // The simple case: each widget hands on to the one after it, the last to the first.
    static QList<EnterStep> cycle(const QList<QWidget *> &fields);

    void setExitRule(QWidget *field, std::function<void()> rule);

    // The form's number fields (gui/widgets/numberfield.h): right aligned, selected on entry; show
    // and read them with showNumber / numberOf.
    void setNumberFields(const QList<QLineEdit *> &fields);

    // The input of a stored column, for a refusal to focus; none by default.
    virtual QWidget *fieldWidget(const QString &column) const
    {
        Q_UNUSED(column);
        return nullptr;
    }
    // Tells a refused save or delete the record forms' way: its message (if any) in a plain message
    // box, then the focus on the refused field. Pass it to guarded().
    void tellRefusal(const Refusal &refusal);

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Mode m_mode = Mode::Browse;
    QLabel *m_title = nullptr;
    QHash<int, std::function<void()>> m_keys;
    QHash<QObject *, std::function<QWidget *()>> m_enter;
    QHash<QObject *, std::function<void()>> m_exits;
};

} // namespace stokdepo
