/*
 * Assigns Alt + letter mnemonics by inserting "&" before a letter of menu and button captions,
 * keeping the letters already used in a folded string `taken`. withMnemonic keeps a caption's own
 * mnemonic and records its letter; otherwise it marks the first letter not yet taken. A menu bar
 * is done in two passes, so letters chosen by hand are reserved before any others are assigned. A
 * form first gathers the letters its labels, menu items and buttons already mark. An
 * application-wide event filter gives each QDialog its button mnemonics the first time it is shown
 * and marks it with a dynamic property.
 */
#include "gui/widgets/mnemonics.h"

#include "gui/widgets/displayformat.h"

#include <QAbstractPrintDialog>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace stokdepo {

QString withMnemonic(const QString &caption, QString &taken)
{
    const qsizetype own = caption.indexOf(QLatin1Char('&'));
    if (own >= 0) {
        // The caption is returned unchanged; only the letter after its "&" is recorded as taken.
        taken += foldTurkish(caption.mid(own + 1, 1));
        return caption;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QString letter = foldTurkish(caption.mid(i, 1));
        // Only letters qualify. If the folded form of the first letter is already taken, the next
        // is tried, so "Stok" becomes "S&tok"; with every letter taken the caption comes back
        // unchanged.
        if (caption.at(i).isLetter() && !taken.contains(letter)) {
            taken += letter;
            return QString(caption).insert(i, QLatin1Char('&'));
        }
    }
    return caption;
}

void giveMenusMnemonics(QMenuBar *bar)
{
    QString taken;
    const QList<QAction *> items = bar->actions();
    // The first pass only reserves letters of captions that carry their own "&"; its result is
    // thrown away.
    for (QAction *item : items)
        if (item->text().contains(QLatin1Char('&')))
            withMnemonic(item->text(), taken);
    for (QAction *item : items)
        if (item->menu() && !item->text().contains(QLatin1Char('&')))
            item->setText(withMnemonic(item->text(), taken));
}

namespace {

// The letter a caption marks with "&" ("&&" is a plain ampersand); empty when it marks none.
QString markedLetter(const QString &caption)
{
    // Stops before the last character, since a trailing "&" marks nothing; "&&" is stepped over as
    // a plain ampersand.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return foldTurkish(caption.mid(i + 1, 1));
        ++i;
    }
    return QString();
}

bool isQtsOwnDialog(const QWidget *dialog)
{
    return qobject_cast<const QMessageBox *>(dialog) || qobject_cast<const QFileDialog *>(dialog) ||
        qobject_cast<const QProgressDialog *>(dialog) || qobject_cast<const QAbstractPrintDialog *>(dialog);
}

const char *const mnemonicsGiven = "stokdepoMnemonicsGiven";

class ButtonMnemonicWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            // The property makes this run once per dialog however often it is shown; Qt's own
            // dialogs are left alone.
            if (dialog && !dialog->property(mnemonicsGiven).toBool() && !isQtsOwnDialog(dialog)) {
                dialog->setProperty(mnemonicsGiven, true);
                giveButtonsMnemonics(dialog);
            }
        }
        // Events are never consumed; the filter only watches.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void giveButtonsMnemonics(QWidget *form)
{
    QString taken;
    for (const QLabel *label : form->findChildren<QLabel *>())
        taken += markedLetter(label->text());
    for (const QMenuBar *bar : form->findChildren<QMenuBar *>())
        for (const QAction *item : bar->actions())
            taken += markedLetter(item->text());
    const QList<QPushButton *> buttons = form->findChildren<QPushButton *>();
    for (const QPushButton *button : buttons)
        taken += markedLetter(button->text());
    for (QPushButton *button : buttons)
        if (markedLetter(button->text()).isEmpty() && !button->text().contains(QLatin1Char('&')))
            button->setText(withMnemonic(button->text(), taken));
}

// The watcher is parented to the application, which frees it, and as an application filter it sees
// events of every object.
void installButtonMnemonics(QApplication &application) { application.installEventFilter(new ButtonMnemonicWatcher(&application)); }

} // namespace stokdepo
