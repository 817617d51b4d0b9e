#pragma once

class QByteArray;
class QCoreApplication;

namespace stokdepo {

// Loads Qt's own Turkish texts (qtbase_tr: the standard buttons "Tamam", "Evet", "Hayır", the file
// and print dialogs, error texts of Qt) from Qt's translations folder and installs them on the
// application. Answers false when they are not installed (Debian: qt6-translations-l10n); Qt's
// English texts then stay.
bool installQtTurkish(QCoreApplication &application);

// Whether a process started with these locale variables would show Qt's own dates (the file
// dialog's "Değiştirilme" column) the C way ("13 Dec 2026"): no locale, "C" or "POSIX", and no
// LC_ALL that names one deliberately.
bool timeLocaleIsC(const QByteArray &lcAll, const QByteArray &lcTime, const QByteArray &lang);

// Before the application object exists: where the environment leaves dates the C way, sets
// LC_TIME to Turkish, so Qt's own dialogs show dates as "13.12.2026". A locale the user chose stays.
void preferTurkishDates();

} // namespace stokdepo
