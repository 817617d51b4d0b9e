#include "gui/widgets/recordform.h"

#include "core/common/refusal.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/numberfield.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace stokdepo {

RecordForm::RecordForm(QWidget *parent) : QDialog(parent) {}

QString RecordForm::modeCaption() const
{
    return m_title ? m_title->text() : QString();
}

void RecordForm::setMode(Mode mode, const QString &caption)
{
    m_mode = mode;
    if (m_title)
        m_title->setText(caption);
    modeChanged(mode);
}

void RecordForm::bindKey(int key, std::function<void()> command)
{
    m_keys.insert(key, std::move(command));
}

void RecordForm::setEnterOrder(const QList<EnterStep> &steps)
{
    m_enter.clear();
    for (const EnterStep &step : steps) {
        step.from->installEventFilter(this);
        m_enter.insert(step.from, step.next);
    }
}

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

void RecordForm::keyPressEvent(QKeyEvent *event)
{
    if (const auto command = m_keys.constFind(event->key()); command != m_keys.cend()) {
        (*command)();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RecordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (const auto rule = m_exits.constFind(watched); rule != m_exits.cend())
                (*rule)();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const auto step = m_enter.constFind(watched); step != m_enter.cend()) {
                if (QWidget *next = (*step)())
                    next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordForm::tellRefusal(const Refusal &refusal)
{
    if (!refusal.message().isEmpty())
        dialogs().information(refusal.message());
    if (QWidget *field = fieldWidget(refusal.field()))
        field->setFocus();
}

} // namespace stokdepo
