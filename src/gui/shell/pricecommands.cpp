// The price maintenance commands of "Sistem İşlemleri": each runs over every stock card; the work is
// in core (app/pricemaintenance), the window only asks, shows progress and reports.

#include "core/costing/pricemaintenance.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/waitwindow.h"

namespace stokdepo {

void recostIssues(MainWindow &window)
{
    if (!dialogs().yesNo(QStringLiteral("Dikkat"),
                         QStringLiteral("Bu işlem kayıt sayısına ve bilgisayarın hızına bağlı olarak birkaç dakika sürebilir. "
                                        "Emin misiniz?")))
        return;
    {
        WaitScope wait(&window, WaitScope::Kind::Progress);
        recostAllIssues(window.books(), wait.progress()->reporter());
    }
    dialogs().information(QStringLiteral("İşlem bitti"));
}

void applyLastPurchasePrices(MainWindow &window) { updateLastPurchasePrices(window.books()); }

void applyAveragePurchasePrices(MainWindow &window) { updateAveragePurchasePrices(window.books()); }

} // namespace stokdepo
