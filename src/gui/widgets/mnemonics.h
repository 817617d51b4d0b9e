#pragma once

#include <QString>

class QApplication;
class QMenuBar;
class QWidget;

namespace stokdepo {

// `caption` with a mnemonic (Alt + letter) on its first letter not in `taken` (letters folded the
// Turkish way), which then holds it too; a caption that brings its own "&" keeps it.
QString withMnemonic(const QString &caption, QString &taken);

// Gives every menu on `bar` that has none a letter of its own, so Alt + letter opens it.
void giveMenusMnemonics(QMenuBar *bar);

// Gives every push button of `form` that has no mnemonic one of its own, skipping the letters its
// labels, buttons and menus already use, so Alt + letter presses it.
void giveButtonsMnemonics(QWidget *form);

// Watches the program's dialogs: each gets its button mnemonics when it is first shown. Qt's own
// message, file, progress and print dialogs keep their buttons as Qt's translation has them.
void installButtonMnemonics(QApplication &application);

} // namespace stokdepo
