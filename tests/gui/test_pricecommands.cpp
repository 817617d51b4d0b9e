// The price maintenance commands of the main window: the question, the progress window, the report.

#include "gui/shell/mainwindow.h"
#include "gui/widgets/scripteddialogs.h"
#include "data/databases.h"
#include "shellfixture.h"

#include <QAction>

using namespace stokdepo;
using namespace stokdepo::testing;

class TestPriceCommands : public QObject {
    Q_OBJECT

    ScriptedDialogs m_dialogs;
    std::unique_ptr<DialogsOverride> m_override;

    struct Window {
        ShellFixture fixture;
        std::unique_ptr<MainWindow> window;

        Window()
        {
            const CompanyEntry company = fixture.addCompany(QStringLiteral("Deneme Kurumu"), 2026);
            fixture.addUser(QStringLiteral("ali"), QStringLiteral("Ali Veli"), QStringLiteral("a"), Rights{});
            window = std::make_unique<MainWindow>();
            window->qsirket().arm();
            openCompanyList(window->qsirket(), fixture.settings());
            openBooks(window->bag(), fixture.settings(), company);
            window->signedIn(fixture.user(QStringLiteral("ali"), QStringLiteral("a"), company.name), fixture.settings());
            Connection &books = window->bag();
            books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, SFIYAT, AFIYAT) VALUES ('A', 0, 0)"));
            books.exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, DURUM, GDEPO, TARIH, ADET, FIYAT) VALUES ('A', 'GIRIS', '01', ?, 10, 4)"),
                       {QDate(2026, 1, 1)});
            books.exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, DURUM, CDEPO, TARIH, ADET, FIYAT, KDVORAN) VALUES ('A', 'CIKIS', '01', ?, 3, 0, 0)"),
                       {QDate(2026, 1, 2)});
        }
        void trigger(const char *action) { window->findChild<QAction *>(QString::fromLatin1(action))->trigger(); }
        double scalar(const char *sql) { return window->bag().scalar(QString::fromLatin1(sql)).toDouble(); }
    };

private Q_SLOTS:
    void init()
    {
        m_dialogs.clear();
        m_override = std::make_unique<DialogsOverride>(m_dialogs);
    }
    void cleanup() { m_override.reset(); }

    // No right is needed; "No" changes nothing and says nothing more; "Yes" re-costs and reports.
    void recostingAsksFirst()
    {
        Window w;
        m_dialogs.answer(false);
        w.trigger("Arlklortalamamaliyettablosunudzenle1");
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")).size(), 1);
        QVERIFY(m_dialogs.texts(QStringLiteral("information")).isEmpty());
        QCOMPARE(w.scalar("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS'"), 0.0);

        m_dialogs.clear();
        m_dialogs.answer(true);
        w.trigger("Arlklortalamamaliyettablosunudzenle1");
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{QStringLiteral("İşlem bitti")});
        QCOMPARE(w.scalar("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS'"), 4.0);
        QCOMPARE(w.scalar("SELECT E_CIKAN FROM STOKHAREKET WHERE DURUM = 'GIRIS'"), 3.0);
    }

    void purchasePricesWithoutAWord()
    {
        Window w;
        w.trigger("SonAlFiyatlarnle1");
        w.trigger("OrtalaFiyatle1");
        QVERIFY(m_dialogs.shown().isEmpty());
        QCOMPARE(w.scalar("SELECT SFIYAT FROM STOK"), 4.0);
        QCOMPARE(w.scalar("SELECT AFIYAT FROM STOK"), 4.0);
        QVERIFY(!w.window->findChild<QAction *>(QStringLiteral("OrtalaFiyatle1"))->isVisible());
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestPriceCommands)
#include "test_pricecommands.moc"
