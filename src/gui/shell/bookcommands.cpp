// The administrator's commands on the company's books as a whole, in "Sistem İşlemleri": a backup,
// going back to a backup and the new working year. The work and the check of the right are in core
// (core/books); the window asks, waits and reports.

#include "core/books/backup.h"
#include "core/company/databases.h"
#include "core/reports/userreports.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/waitwindow.h"

#include <QDate>
#include <QDir>

namespace stokdepo {

void backupBooks(MainWindow &window)
{
    const QString file = dialogs().saveFileName(QStringLiteral("Yedek Al"), QStringLiteral("StokDepo Yedeği (*.yedek)"), QStringLiteral("yedek"));
    if (file.isEmpty())
        return;
    {
        WaitScope wait(&window);
        books::backupBooks(window.settings(), window.books().databaseName(), file, window.user().rights());
    }
    dialogs().information(QStringLiteral("Yedek alındı: %1").arg(QDir::toNativeSeparators(file)));
}

void restoreBooks(MainWindow &window)
{
    const QString file = dialogs().openFileName(QStringLiteral("Yedekten Dön"), QStringLiteral("StokDepo Yedeği (*.yedek);;Bütün Dosyalar (*)"));
    if (file.isEmpty())
        return;
    if (!dialogs().yesNo(QStringLiteral("Dikkat"),
                         QStringLiteral("\"%1\" şirketinin bütün kayıtları bu yedektekilerle değiştirilecek; yedekten sonra girilen "
                                        "kayıtlar kaybolacak. Emin misiniz?")
                             .arg(window.user().AktifSirket)))
        return;
    const QString database = window.books().databaseName();
    {
        WaitScope wait(&window);
        const reports::UserReportSettings reportRole = reports::UserReportSettings::fromProgramSettings();
        books::restoreBooks(window.settings(), database, file, true, window.user().rights(), &reportRole);
        window.books().close();
        openCompany(window.books(), window.settings(), database);
    }
    dialogs().information(QStringLiteral("Yedekten dönüldü."));
}

} // namespace stokdepo
