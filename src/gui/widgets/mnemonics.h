#pragma once

#include <QString>

class QMenuBar;

namespace stokdepo {

// `caption` with a mnemonic (Alt + letter) on its first letter not in `taken` (letters folded the
// Turkish way), which then holds it too; a caption that brings its own "&" keeps it.
QString withMnemonic(const QString &caption, QString &taken);

// Gives every menu on `bar` that has none a letter of its own, so Alt + letter opens it.
void giveMenusMnemonics(QMenuBar *bar);

} // namespace stokdepo
