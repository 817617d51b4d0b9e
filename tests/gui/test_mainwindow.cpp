// The main window opens offscreen and tells the user what to do when there are no books yet.

#include "app/mainwindow.h"
#include "data/apppaths.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace stokdepo;

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutBooksItSaysHowToMakeThem()
    {
        QTemporaryDir dir;
        AppPaths::setSettingsFilePath(dir.filePath(QStringLiteral("stokdepo.Ini")));
        AppPaths::setDefaultDataFolder(dir.filePath(QStringLiteral("veri")));

        Tanaform window;
        QCOMPARE(window.objectName(), QStringLiteral("anaform"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Molvena - Stok / Depo"));
        window.show();
        auto *summary = qobject_cast<QLabel *>(window.centralWidget());
        QVERIFY(summary);
        QTRY_VERIFY(summary->text().contains(QStringLiteral("stokdepo-admin demo")));
        QVERIFY(!window.bag().isOpen());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
