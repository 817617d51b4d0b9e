// The administrator's commands on the company's books as a whole, in "Sistem İşlemleri": a backup,
// going back to a backup and the new working year. The work and the check of the right are in core
// (core/books); the window asks, waits and reports.

#include "core/books/backup.h"
#include "core/books/yearend.h"
#include "core/company/databases.h"
#include "core/reports/userreports.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/waitwindow.h"

#include <QDate>
#include <QDir>

namespace stokdepo {

// Cancelling the save dialog returns an empty name, and the command then stops without writing
// anything.
void backupBooks(MainWindow &window)
{
    const QString file =
        dialogs().saveFileName(QStringLiteral("Yedek Al"), QStringLiteral("StokDepo Yedeği (*.yedek)"), QStringLiteral("yedek"));
    if (file.isEmpty())
        return;
    {
        // The inner block limits the WaitScope to the backup call, so it ends before the
        // confirmation message opens.
        WaitScope wait(&window);
        books::backupBooks(window.settings(), window.books().databaseName(), file, window.user().rights());
    }
    // The path is shown with the platform's separators, for example backslashes on Windows.
    dialogs().information(QStringLiteral("Yedek alındı: %1").arg(QDir::toNativeSeparators(file)));
}

void restoreBooks(MainWindow &window)
{
    // The extra "all files" filter lets a backup be chosen even when its file lacks the .yedek
    // extension.
    const QString file =
        dialogs().openFileName(QStringLiteral("Yedekten Dön"), QStringLiteral("StokDepo Yedeği (*.yedek);;Bütün Dosyalar (*)"));
    if (file.isEmpty())
        return;
    // The question names the active company, and answering no ends the command before anything is
    // touched.
    if (!dialogs().yesNo(QStringLiteral("Dikkat"),
                         QStringLiteral("\"%1\" şirketinin bütün kayıtları bu yedektekilerle değiştirilecek; yedekten sonra girilen "
                                        "kayıtlar kaybolacak. Emin misiniz?")
                             .arg(window.user().AktifSirket)))
        return;
    // The name is read before the block because the books are closed inside it and then reopened
    // under this same name.
    const QString database = window.books().databaseName();
    {
        WaitScope wait(&window);
        // The report settings are a local of the block, and restoreBooks gets their address, so
        // they stay valid for the whole call.
        const reports::UserReportSettings reportRole = reports::UserReportSettings::fromProgramSettings();
        books::restoreBooks(window.settings(), database, file, true, window.user().rights(), &reportRole);
        // Closing and then reopening the window's books on the same database makes later commands
        // work on the restored records.
        window.books().close();
        openCompany(window.books(), window.settings(), database);
    }
    dialogs().information(QStringLiteral("Yedekten dönüldü."));
}

// "Yeni Çalışma Yılı": next year's company from these books, with what the depots held on
// 31 December as its opening entries.
void newWorkingYear(MainWindow &window)
{
    const QString caption = QStringLiteral("Yeni Çalışma Yılı");
    const QString database = window.books().databaseName();
    // The current working year is looked up in the company list by this company's database name.
    const int oldYear =
        window.companyList().scalar(QStringLiteral("SELECT CalismaYili FROM sirketler WHERE DBAdi = ?"), {database}).toInt();
    // The proposal is the next year; the user may overwrite it in the input box.
    QString yearText = QString::number(oldYear + 1);
    if (!dialogs().inputText(caption, QStringLiteral("Yeni çalışma yılı :"), yearText))
        return;
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    // The check rejects text that is not a number as well as any year that is not later than the
    // current one; for example, with a current year N, entering N or N−1 gets the warning.
    if (!ok || year <= oldYear) {
        dialogs().ShowWarning(QStringLiteral("Yeni çalışma yılı %1 yılından sonra olmalı.").arg(oldYear));
        return;
    }
    // The proposed database name is only a default, and the user can edit it in the next prompt.
    QString target = books::proposedDatabaseName(database, oldYear, year);
    if (!dialogs().inputText(caption, QStringLiteral("Yeni yılın veritabanı adı :"), target))
        return;
    // The message gives year − 1 as the year whose 31 December stock becomes the opening entries.
    if (!dialogs().yesNo(QStringLiteral("Dikkat"),
                         QStringLiteral("%1 yılı \"%2\" veritabanında açılacak; 31.12.%3 günü depolarda kalanlar 1 Ocak tarihli "
                                        "devir girişleri olacak. Emin misiniz?")
                             .arg(year)
                             .arg(target.trimmed())
                             .arg(year - 1)))
        return;
    books::YearEndResult result;
    {
        WaitScope wait(&window);
        const reports::UserReportSettings reportRole = reports::UserReportSettings::fromProgramSettings();
        // The target name is passed trimmed, just as it appears in the confirmation, and the
        // counts returned in the result are reported afterwards.
        result = books::rollOverYear(window.companyList(), window.settings(), database, year, target.trimmed(), window.user().rights(),
                                     &reportRole);
    }
    // Because this window stays on the old year, the message tells the user to reopen the program
    // and choose the company.
    dialogs().information(QStringLiteral("%1 yılı açıldı: %2 stok kartı, %3 devir satırı. Yeni yılda çalışmak için programı yeniden "
                                         "açıp şirketi seçin.")
                              .arg(year)
                              .arg(result.stockCards)
                              .arg(result.openingLines));
}

} // namespace stokdepo
