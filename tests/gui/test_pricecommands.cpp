// The price maintenance commands of the main window: the question, the progress window, the report.

#include "core/company/databases.h"
#include "dialogsfixture.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/scripteddialogs.h"
#include "shellfixture.h"

#include <QAction>

using namespace stokdepo;
using namespace stokdepo::testing;

// Each test builds its own Window, so the single stock card and its two movements start fresh
// every time.
class TestPriceCommands : public DialogsFixture {
    Q_OBJECT

    // A signed-in window (not shown) over one stock card with an entry and an issue at price 0.
    struct Window : SignedInWindow {
        // Rights{} is an empty set of rights, so these tests also show that the price commands run
        // for a user who holds none.
        Window() : SignedInWindow(Rights{}, 2026, false)
        {
            // Both price columns of card 'A' start at 0, so a 4 read back later can only have been
            // written by the commands.
            books().exec(QStringLiteral("INSERT INTO STOK (STOKKODU, SFIYAT, AFIYAT) VALUES ('A', 0, 0)"));
            // The entry brings 10 units into depot '01' at price 4. It is the only purchase, so it
            // is the only price the commands can derive.
            books().exec(QStringLiteral(
                             "INSERT INTO STOKHAREKET (STOKKODU, DURUM, GDEPO, TARIH, ADET, FIYAT) VALUES ('A', 'GIRIS', '01', ?, 10, 4)"),
                         {QDate(2026, 1, 1)});
            // The issue takes 3 units out of the same depot at price 0. Re-costing must replace
            // that 0 with the entry's 4.
            books().exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, DURUM, CDEPO, TARIH, ADET, FIYAT, KDVORAN) VALUES ('A', "
                                        "'CIKIS', '01', ?, 3, 0, 0)"),
                         {QDate(2026, 1, 2)});
        }
        void trigger(Command command) { action(command)->trigger(); }
        double scalar(const char *sql) { return books().scalar(QString::fromLatin1(sql)).toDouble(); }
    };

private Q_SLOTS:

    // No right is needed; "No" changes nothing and says nothing more; "Yes" re-costs and reports.
    void recostingAsksFirst()
    {
        Window w;
        // Scripts "No" as the answer to the next yes/no question.
        m_dialogs.answer(false);
        w.trigger(Command::RecostIssues);
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")).size(), 1);
        QVERIFY(m_dialogs.texts(QStringLiteral("information")).isEmpty());
        QCOMPARE(w.scalar("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS'"), 0.0);

        m_dialogs.clear();
        m_dialogs.answer(true);
        w.trigger(Command::RecostIssues);
        // After "Yes" the command reports "İşlem bitti". The issue now carries the entry's price
        // 4, and the entry's E_CIKAN holds the 3 units issued from it.
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{QStringLiteral("İşlem bitti")});
        QCOMPARE(w.scalar("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS'"), 4.0);
        QCOMPARE(w.scalar("SELECT E_CIKAN FROM STOKHAREKET WHERE DURUM = 'GIRIS'"), 3.0);
    }

    void purchasePricesWithoutAWord()
    {
        Window w;
        // Both commands run with no answers scripted. The empty shown list at the next line proves
        // that neither one asks or reports.
        w.trigger(Command::ApplyLastPurchasePrices);
        w.trigger(Command::ApplyAveragePurchasePrices);
        QVERIFY(m_dialogs.shown().isEmpty());
        // With a single entry at price 4, the last and the average purchase price are both 4, so
        // both price columns read 4.
        QCOMPARE(w.scalar("SELECT SFIYAT FROM STOK"), 4.0);
        QCOMPARE(w.scalar("SELECT AFIYAT FROM STOK"), 4.0);
        // The average-price action is not visible in the window, yet triggering it directly still
        // runs the command.
        QVERIFY(!w.action(Command::ApplyAveragePurchasePrices)->isVisible());
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestPriceCommands)
#include "test_pricecommands.moc"
