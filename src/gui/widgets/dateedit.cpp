#include "gui/widgets/dateedit.h"

#include "gui/widgets/displayformat.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace stokdepo {

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setLocale(turkishLocale());
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (parseDate(input).isValid())
        return QValidator::Acceptable;
    for (const QChar c : input)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return QValidator::Invalid;
    return input.size() <= 10 ? QValidator::Intermediate : QValidator::Invalid;
}

QDateTime DateEdit::dateTimeFromText(const QString &text) const
{
    const QDate date = parseDate(text);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime(this->date(), QTime(0, 0));
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    // Digits and dots go into the text as typed; the sections of the display format would otherwise
    // take "1.3.2016" apart digit by digit. Other letters are no part of a date.
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && text.size() == 1) {
        const QChar c = text.at(0);
        if (c.isDigit() || c == QLatin1Char('.')) {
            if (!m_typing) { // the first key after the focus came in starts a new date
                m_typing = true;
                const QSignalBlocker quiet(lineEdit());
                lineEdit()->clear();
            }
            // Past the spin box, whose section logic would put its own text back.
            const QSignalBlocker quiet(lineEdit());
            lineEdit()->insert(text);
            return;
        }
        if (c.isPrint()) {
            event->accept();
            return;
        }
    }
    if (plain && event->key() == Qt::Key_Backspace && m_typing) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->backspace();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commitTyped();
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_typing = false;
    QDateEdit::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    commitTyped();
    QDateEdit::focusOutEvent(event);
}

void DateEdit::commitTyped()
{
    if (!m_typing)
        return;
    m_typing = false;
    const QDate typed = parseDate(lineEdit()->text());
    const QDate kept = date();
    setDate(typed.isValid() ? typed : kept);
    lineEdit()->setText(textFromDateTime(QDateTime(date(), QTime(0, 0)))); // the whole date, as shown
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the field, as in every other field, instead of walking the day, month and year.
    return QWidget::focusNextPrevChild(next);
}

void DateEdit::fixup(QString &input) const
{
    const QDate date = parseDate(input);
    if (date.isValid())
        input = date.toString(displayFormat());
}

} // namespace stokdepo
