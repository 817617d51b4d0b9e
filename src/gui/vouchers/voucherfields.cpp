/*
 * Implements the small header helpers and RegisterLookup. The helpers only wire labels, accessible
 * names, a focus filter and a row layout. RegisterLookup fills a combo box from registerChoices,
 * with an empty first item and each code stored as item data, so index 0 always means no choice.
 */
#include "gui/vouchers/voucherfields.h"

#include "core/masterdata/registerchoices.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace stokdepo {

namespace voucherfields {

QLabel *caption(QWidget *parent, const QString &text, QWidget *field, const QString &name)
{
    // setBuddy makes the caption's Alt+letter move the focus to field.
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    voucherfields::name(field, name);
    return label;
}

void name(QWidget *field, const QString &name) { field->setAccessibleName(name); }

namespace {

class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    // Returns false in every case, so the focus event still reaches the edit.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                    // After the click has placed the cursor, which would otherwise undo the selection.
                    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
                else
                    edit->selectAll(); // at once: keys already on their way replace the text
            }
        }
        return false;
    }
};

} // namespace

// The filter is parented to edit, so it is deleted together with it.
void selectOnEntry(QLineEdit *edit) { edit->installEventFilter(new SelectAllOnFocus(edit)); }

QWidget *sideBySide(QWidget *parent, QWidget *first, QWidget *second)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(first, 1);
    row->addWidget(second, 1);
    return box;
}

} // namespace voucherfields

RegisterLookup::RegisterLookup(Connection &books, RegisterKind kind, QWidget *parent) : QComboBox(parent), m_books(books), m_kind(kind)
{
    setMaxVisibleItems(12);
    reload();
}

void RegisterLookup::reload()
{
    // The current code is taken before clear, so the same entry can be chosen again after the list
    // is rebuilt; a code no longer in the register falls back to the empty row.
    const QVariant chosen = code();
    clear();
    addItem(QString(), QVariant());
    for (const RegisterChoice &choice : registerChoices(m_books, m_kind))
        addItem(choice.name, choice.code);
    setCode(chosen);
}

// The empty first row and no selection at all (-1) both read as a null QVariant.
QVariant RegisterLookup::code() const { return currentIndex() > 0 ? currentData() : QVariant(); }

void RegisterLookup::setCode(const QVariant &code)
{
    // Codes are compared as strings; a null, invalid or empty code selects the empty row, and when
    // codes repeat the last match wins.
    int found = 0;
    if (!code.isNull() && code.isValid() && !code.toString().isEmpty())
        for (int i = 1; i < count(); ++i)
            if (itemData(i).toString() == code.toString())
                found = i;
    setCurrentIndex(found);
}

void RegisterLookup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        // Delete selects the empty row, giving a null code, and the key goes no further.
        setCurrentIndex(0);
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace stokdepo
