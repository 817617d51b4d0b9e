/*
 * Builds the password-change dialog around a PasswordChange that it owns, which is created for the
 * given short name, supplies the names shown and does the checks and the storing. Checks run at
 * two moments: when the user leaves the old-password or repetition field (through the event
 * filter), for early feedback, and on save, where the full change runs and its result decides the
 * message and the focus. The dialog deletes itself when closed, so a caller must not use its
 * pointer afterwards. Enter moves between fields through RecordForm::enterMovesOn.
 */
#include "gui/auth/passwordchangedialog.h"

#include "gui/widgets/recordform.h"

#include "gui/widgets/dialogs.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace stokdepo {

namespace {
// Masked edit with an object name, without a length cap.
QLineEdit *passwordEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Leaving a field by the keyboard or the mouse counts; the window losing the focus to another
// window does not.
bool leftByTheUser(const QFocusEvent &event)
{
    // Reasons such as a window or popup taking the focus are left out, so a message box opened by
    // a check does not fire the check again.
    return event.reason() == Qt::TabFocusReason || event.reason() == Qt::BacktabFocusReason || event.reason() == Qt::MouseFocusReason ||
        event.reason() == Qt::ShortcutFocusReason || event.reason() == Qt::OtherFocusReason;
}
} // namespace

PasswordChangeDialog::PasswordChangeDialog(Connection &companyList, const QString &shortName, QWidget *parent)
    : QDialog(parent), m_change(std::make_unique<PasswordChange>(companyList, shortName))
{
    setObjectName(QStringLiteral("passwordChangeDialog"));
    setWindowTitle(QStringLiteral("Kullanıcı  Şifresi  Değiştir"));
    // The dialog is deleted after it closes; callers need not delete it.
    setAttribute(Qt::WA_DeleteOnClose);

    m_fullName = new QLabel(m_change->fullName(), this);
    m_fullName->setObjectName(QStringLiteral("fullNameLabel"));
    m_shortName = new QLabel(m_change->shortName(), this);
    m_shortName->setObjectName(QStringLiteral("shortNameLabel"));
    for (QLabel *label : {m_fullName, m_shortName}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    m_old = passwordEdit(this, "oldPasswordEdit");
    m_new = passwordEdit(this, "newPasswordEdit");
    m_again = passwordEdit(this, "newPasswordRepeatEdit");
    // Only the old password and the repetition are watched; leaving the new password field checks
    // nothing.
    m_old->installEventFilter(this);
    m_again->installEventFilter(this);

    m_save = new QPushButton(QStringLiteral("Kullanıcı Şifre Değiştir"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    // Not being auto-default, the button never becomes the dialog's default, so Enter stays with
    // keyPressEvent's moving on.
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &PasswordChangeDialog::save);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı : "), m_fullName);
    form->addRow(QStringLiteral("Kısa Adı : "), m_shortName);
    form->addRow(QStringLiteral("Eski Şifresi : "), m_old);
    form->addRow(QStringLiteral("Yeni Şifresi : "), m_new);
    form->addRow(QStringLiteral("Tekrar Yeni Şifresi : "), m_again);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    m_old->setFocus();
}

bool PasswordChangeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The visibility test keeps focus changes during setup or closing from running a check.
    if (event->type() == QEvent::FocusOut && isVisible() && leftByTheUser(*static_cast<QFocusEvent *>(event))) {
        if (watched == m_old)
            oldPasswordLeft();
        else if (watched == m_again)
            repeatLeft();
    }
    // The event is always passed on; the filter only watches and never swallows it.
    return QDialog::eventFilter(watched, event);
}

void PasswordChangeDialog::keyPressEvent(QKeyEvent *event)
{
    // When enterMovesOn does not take the key, the usual dialog handling runs, such as Escape
    // closing the dialog.
    if (!RecordForm::enterMovesOn(this, event))
        QDialog::keyPressEvent(event);
}

QString PasswordChangeDialog::wrongOldPasswordMessage() { return QStringLiteral("Eski Şifre Yanlış Tekrar Deneyiniz"); }

void PasswordChangeDialog::oldPasswordLeft()
{
    // The focus is put back through a zero-delay timer because setting it inside the FocusOut
    // would be undone by the focus change still under way; no message is shown until save.
    if (!m_change->isCurrentPassword(m_old->text()))
        QTimer::singleShot(0, m_old, [old = m_old] { old->setFocus(); });
}

void PasswordChangeDialog::repeatLeft()
{
    // This only informs: the focus moves on, and save checks the repetition again.
    if (m_again->text() != m_new->text())
        dialogs().information(QStringLiteral("Yeni Şifreler Farklı Tekrar Deneyiniz"));
}

void PasswordChangeDialog::save()
{
    try {
        // change gets all three texts and reports which check failed; nothing is stored unless it
        // returns Changed.
        switch (m_change->change(m_old->text(), m_new->text(), m_again->text())) {
        case PasswordChangeResult::Changed: break;
        case PasswordChangeResult::WrongOldPassword:
            dialogs().information(wrongOldPasswordMessage());
            m_old->setFocus();
            return;
        case PasswordChangeResult::NewPasswordsDiffer: // said when the repetition was left
            m_again->setFocus();
            return;
        }
    } catch (const std::exception &) {
        dialogs().information(QStringLiteral("Hata Oluştu"));
        return;
    }
    dialogs().information(QStringLiteral("Kullanıcı Şifresi Değiştirildi"));
    // Accepting closes the dialog, which the delete-on-close attribute then deletes.
    accept();
}

} // namespace stokdepo
