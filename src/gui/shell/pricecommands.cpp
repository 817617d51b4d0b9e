// The price maintenance commands of "Sistem İşlemleri": each runs over every stock card; the work is
// in core (app/pricemaintenance), the window only asks, shows progress and reports.

#include "app/pricemaintenance.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/waitwindow.h"
#include "gui/shell/mainwindow.h"

namespace stokdepo {

void MainWindow::wirePriceCommands()
{
    wireAction(QStringLiteral("Arlklortalamamaliyettablosunudzenle1Click"), [this] {
        if (!dialogs().yesNo(QStringLiteral("Dikkat"),
                             QStringLiteral("Bu işlem kayıt sayısına ve bilgisayarın hızına bağlı olarak birkaç dakika sürebilir. "
                                            "Emin misiniz?")))
            return;
        {
            WaitScope wait(this, WaitScope::Kind::Progress);
            recostAllIssues(m_bag, wait.progress()->reporter());
        }
        dialogs().information(QStringLiteral("İşlem bitti"));
    });
    wireAction(QStringLiteral("SonAlFiyatlarnle1Click"), [this] { updateLastPurchasePrices(m_bag); });
    wireAction(QStringLiteral("OrtalaFiyatle1Click"), [this] { updateAveragePurchasePrices(m_bag); });
}

} // namespace stokdepo
