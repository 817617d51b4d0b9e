#pragma once

// Helpers for the master data form tests: users with chosen rights, forms shown and active so that
// focus and field exits behave as on screen, and typing into fields.

#include "core/auth/signedinuser.h"
#include "guitest.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace stokdepo::testing {

// A clerk: every right but the administrator's.
inline tkullanici clerk() { return userWith(Rights::parse(QStringLiteral("ekle,sil,duzelt"))); }

// Shows a form made by the test (it is freed by the test, not when closed) and waits until it is the
// active window.
template <typename Form> std::unique_ptr<Form> shown(Form *form)
{
    std::unique_ptr<Form> owned(form);
    owned->setAttribute(Qt::WA_DeleteOnClose, false);
    owned->show();
    if (!QTest::qWaitForWindowActive(owned.get()))
        qWarning("the form did not become active");
    QApplication::processEvents();
    return owned;
}

template <typename T = QWidget> T *child(const QWidget &parent, const char *name)
{
    return parent.findChild<T *>(QString::fromLatin1(name));
}

inline void click(const QWidget &parent, const char *button)
{
    QPushButton *b = child<QPushButton>(parent, button);
    QVERIFY2(b, button);
    b->click();
    QApplication::processEvents();
}

// Focuses `field`, selects what it holds and types `text` over it, one character at a time.
inline void typeInto(QWidget *field, const QString &text)
{
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    typeText(field, text);
    QApplication::processEvents();
}

// Moves the focus on to `next`, as Tab does: the field left runs its exit rule.
inline void moveTo(QWidget *next)
{
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Presses a print button and closes the output choice it opens. Answers the class of the window
// that opened, or an empty text when none did (printing said why through the dialogs instead).
inline QString pressPrint(const QWidget &form, const char *button)
{
    QString opened;
    ModalHandler<QDialog> closer([&opened](QDialog &dialog) {
        opened = QString::fromLatin1(dialog.metaObject()->className());
        dialog.reject();
    });
    click(form, button); // returns once the window it opened is closed
    return opened;
}

inline void pressKey(QWidget *widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    QApplication::processEvents();
}

} // namespace stokdepo::testing
