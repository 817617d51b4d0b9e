/*
 * Implements the Dialogs interface with real windows. Warnings and questions use MessageDialog, a
 * QDialog built here. Information, yes/no questions and errors go to QMessageBox, while file names
 * and text input use QFileDialog and QInputDialog. Each dialog is parented on ownerWindow and runs
 * modally through exec, so each call returns only once the user has answered. Each dialog gets a
 * fixed object name.
 */
#include "gui/widgets/screendialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// The active modal dialog comes first, so a box opened from inside another modal dialog stacks
// over that dialog. If there is neither a modal nor an active window, the parent is null and the
// box is top-level.
QWidget *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString programTitle() { return QCoreApplication::applicationName(); }

void centreOnScreen(QDialog &dialog)
{
    // The size is fixed first so that rect() is the laid-out size. With a 1920×1040 available area
    // at 0,0 and a 400×200 dialog, the centres are (959,519) and (199,99), so the dialog moves to
    // (760,420).
    dialog.adjustSize();
    // A dialog not yet placed on a screen falls back to the primary screen.
    if (const QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

// The program's own message dialog: an icon, the text in a large caption area, a row of buttons.
// done(n) ends it with the number of the button; closing it otherwise ends it with 0.
class MessageDialog : public QDialog {
public:
    MessageDialog(const QString &objectName, const QString &caption, const QString &text, QStyle::StandardPixmap icon)
        : QDialog(ownerWindow())
    {
        setObjectName(objectName);
        setWindowTitle(caption);
        setModal(true);
        auto *iconLabel = new QLabel(this);
        iconLabel->setPixmap(style()->standardIcon(icon).pixmap(40, 40));
        iconLabel->setAlignment(Qt::AlignTop);
        auto *textLabel = new QLabel(text, this);
        textLabel->setObjectName(QStringLiteral("messageLabel"));
        textLabel->setWordWrap(true);
        textLabel->setMinimumWidth(280);
        textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont large = textLabel->font();
        // The text is shown 1.25 times larger than the label font and in bold; for example, 9
        // points becomes 11.25.
        large.setPointSizeF(large.pointSizeF() * 1.25);
        large.setBold(true);
        textLabel->setFont(large);
        auto *top = new QHBoxLayout;
        top->addWidget(iconLabel);
        top->addWidget(textLabel, 1);
        m_buttons = new QHBoxLayout;
        // The stretch goes in before any button, so the buttons added later line up at the right.
        m_buttons->addStretch();
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addSpacing(8);
        layout->addLayout(m_buttons);
    }

    QPushButton *addButton(const QString &objectName, const QString &caption, int result)
    {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(objectName);
        button->setMinimumWidth(90);
        // Each button ends exec with its own number. Closing by Esc or the title bar rejects the
        // dialog, which gives 0.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        m_buttons->addWidget(button);
        return button;
    }

    int run()
    {
        centreOnScreen(*this);
        return exec();
    }

private:
    QHBoxLayout *m_buttons;
};

} // namespace

void ScreenDialogs::ShowWarning(const QString &message)
{
    MessageDialog dialog(QStringLiteral("warningDialog"), QStringLiteral("Uyarı"), message, QStyle::SP_MessageBoxWarning);
    // One button, which is also the default, so Enter dismisses the warning.
    dialog.addButton(QStringLiteral("firstButton"), QStringLiteral("Tamam"), 1)->setDefault(true);
    dialog.run();
}

int ScreenDialogs::Ask(const QString &question, const QString &button1, bool button3Enabled, const QString &button2)
{
    MessageDialog dialog(QStringLiteral("questionDialog"), programTitle(), question, QStyle::SP_MessageBoxQuestion);
    dialog.addButton(QStringLiteral("firstButton"), button1, 1)->setDefault(true);
    dialog.addButton(QStringLiteral("secondButton"), button2, 2);
    // The third button is always shown, and is only disabled when button3Enabled is false.
    dialog.addButton(QStringLiteral("cancelButton"), QStringLiteral("Vazgec"), 3)->setEnabled(button3Enabled);
    const int result = dialog.run();
    // Any other result, such as 0 from closing the box, is answered as 0.
    return result >= 1 && result <= 3 ? result : 0;
}

void ScreenDialogs::information(const QString &message) { QMessageBox::information(ownerWindow(), programTitle(), message); }

bool ScreenDialogs::yesNo(const QString &title, const QString &question)
{
    // No is the default button, so pressing Enter without choosing answers false.
    return QMessageBox::question(ownerWindow(), title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void ScreenDialogs::error(const QString &message) { QMessageBox::critical(ownerWindow(), programTitle(), message); }

QString ScreenDialogs::saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(ownerWindow(), caption, QString(), filter);
    dialog.setObjectName(QStringLiteral("Kaydet"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix gets defaultSuffix appended.
    dialog.setDefaultSuffix(defaultSuffix);
    // A cancelled dialog, or one with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString ScreenDialogs::openFileName(const QString &caption, const QString &filter)
{
    QFileDialog dialog(ownerWindow(), caption, QString(), filter);
    dialog.setObjectName(QStringLiteral("Ac"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile only accepts a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool ScreenDialogs::inputText(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(ownerWindow());
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    // On cancel, value keeps what the caller passed in. On OK, it takes the edited text.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

} // namespace stokdepo
