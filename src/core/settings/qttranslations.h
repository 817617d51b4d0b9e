#pragma once

class QCoreApplication;

namespace stokdepo {

// Loads Qt's own Turkish texts (qtbase_tr: the standard buttons "Tamam", "Evet", "Hayır", the file
// and print dialogs, error texts of Qt) from Qt's translations folder and installs them on the
// application. Answers false when they are not installed (Debian: qt6-translations-l10n); Qt's
// English texts then stay.
bool installQtTurkish(QCoreApplication &application);

} // namespace stokdepo
