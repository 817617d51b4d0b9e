/*
 * Installs Qt's Turkish texts on the application and moves LC_TIME to Turkish when the environment
 * leaves dates in the C locale. preferTurkishDates must run before the application object exists;
 * installQtTurkish needs that object.
 */
#include "core/settings/qttranslations.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace stokdepo {

bool installQtTurkish(QCoreApplication &application)
{
    // Parented to the application so it lives as long as the application; if loading fails it is
    // deleted here at once.
    auto *translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool timeLocaleIsC(const QByteArray &lcAll, const QByteArray &lcTime, const QByteArray &lang)
{
    // Any LC_ALL overrides LC_TIME and LANG, so a set LC_ALL counts as the user's choice.
    if (!lcAll.isEmpty())
        return false;
    // LC_TIME outranks LANG. For example, LC_TIME empty and LANG "C.UTF-8" gives true.
    const QByteArray name = !lcTime.isEmpty() ? lcTime : lang;
    return name.isEmpty() || name == "C" || name == "POSIX" || name.startsWith("C.");
}

void preferTurkishDates()
{
    if (timeLocaleIsC(qgetenv("LC_ALL"), qgetenv("LC_TIME"), qgetenv("LANG")))
        qputenv("LC_TIME", "tr_TR.UTF-8");
}

} // namespace stokdepo
