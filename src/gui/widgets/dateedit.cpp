#include "gui/widgets/dateedit.h"

#include "gui/widgets/displayformat.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace stokdepo {

namespace {

// The value an empty field holds: far below any date a clerk types, shown as no text.
const QDate kNoDate(100, 1, 1);

} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setLocale(turkishLocale());
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

void DateEdit::setEmptyAllowed(bool allowed)
{
    if (allowed == m_emptyAllowed)
        return;
    m_emptyAllowed = allowed;
    if (allowed) {
        setMinimumDate(kNoDate);
        setDate(kNoDate);
    } else {
        const QDate shown = date();
        clearMinimumDate();
        if (shown == kNoDate)
            setDate(QDate::currentDate());
    }
    lineEdit()->setText(textFromDateTime(QDateTime(date(), QTime(0, 0))));
}

bool DateEdit::isEmptyText(const QString &text) const { return m_emptyAllowed && text.trimmed().isEmpty(); }

QDate DateEdit::dateOrEmpty() const
{
    if (m_typing) {
        const QString typed = lineEdit()->text();
        if (isEmptyText(typed))
            return QDate();
        const QDate date = parseDate(typed);
        if (date.isValid())
            return date;
    }
    return m_emptyAllowed && date() == kNoDate ? QDate() : date();
}

void DateEdit::setDateOrEmpty(const QDate &date)
{
    m_typing = false;
    if (date.isValid())
        setDate(date);
    else if (m_emptyAllowed)
        setDate(kNoDate);
    lineEdit()->setText(textFromDateTime(QDateTime(this->date(), QTime(0, 0))));
}

bool DateEdit::isReadable() const
{
    if (!m_typing)
        return true;
    const QString typed = lineEdit()->text();
    return isEmptyText(typed) || parseDate(typed).isValid();
}

QString DateEdit::textFromDateTime(const QDateTime &dateTime) const
{
    if (m_emptyAllowed && dateTime.date() == kNoDate)
        return QString();
    return QDateEdit::textFromDateTime(dateTime);
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (parseDate(input).isValid() || isEmptyText(input))
        return QValidator::Acceptable;
    for (const QChar c : input)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return QValidator::Invalid;
    return input.size() <= 10 ? QValidator::Intermediate : QValidator::Invalid;
}

QDateTime DateEdit::dateTimeFromText(const QString &text) const
{
    if (isEmptyText(text))
        return QDateTime(kNoDate, QTime(0, 0));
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
    if (plain && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && (m_typing || m_emptyAllowed)) {
        // Rubbing out is typing too: a field that may be empty is emptied this way.
        m_typing = true;
        const QSignalBlocker quiet(lineEdit());
        if (event->key() == Qt::Key_Backspace)
            lineEdit()->backspace();
        else
            lineEdit()->del();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commitTyped();
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_typing = false;
    if (m_emptyAllowed && date() == kNoDate) {
        // Nothing shown, so no day, month or year section to select.
        QAbstractSpinBox::focusInEvent(event);
        return;
    }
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
    const QDate typed = isEmptyText(lineEdit()->text()) ? kNoDate : parseDate(lineEdit()->text());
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
