// The program's own message dialogs behind the Dialogs interface, and the wait window.

#include "gui/widgets/dialogs.h"
#include "gui/widgets/screendialogs.h"
#include "gui/widgets/waitwindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace stokdepo;

namespace {

// Acts on the next modal dialog named `name` once it is up.
void onDialog(const QString &name, std::function<void(QWidget &)> act)
{
    // The timer has no parent and is polled every 10 ms because the dialog opens a modal event
    // loop inside the call under test; only timer events delivered inside that loop can reach the
    // dialog while it is up.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget *modal = QApplication::activeModalWidget();
        // Any other modal widget, or none yet, is ignored and polling continues, so the action
        // runs only on the dialog whose objectName matches.
        if (!modal || modal->objectName() != name)
            return;
        // The timer is stopped and scheduled for deletion before act runs, so a nested event loop
        // started by act cannot fire it again; deleteLater is used because the timer is still
        // inside its own slot.
        timer->stop();
        timer->deleteLater();
        act(*modal);
    });
    // Started before the dialog is opened; the first tick arrives only once the code under test
    // enters the dialog's event loop.
    timer->start();
}

// Looks a push button up by objectName and returns null when none matches; the callers dereference
// the result without checking.
QPushButton *button(QWidget &dialog, const char *name) { return dialog.findChild<QPushButton *>(QString::fromLatin1(name)); }

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // press is a button objectName, or "close" or "Esc"; answer is 1, 2 or 3 for the first, second
    // and cancel buttons, and 0 when the dialog ends any other way.
    void askAnswersTheButtonPressed_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("thirdEnabled");
        QTest::addColumn<int>("answer");
        QTest::newRow("button 1") << "firstButton" << false << 1;
        QTest::newRow("button 2") << "secondButton" << false << 2;
        QTest::newRow("Vazgec") << "cancelButton" << true << 3;
        // Clicking a disabled cancel button does nothing, so the dialog is closed by the check
        // further down and Ask returns 0, not 3.
        QTest::newRow("Vazgec while disabled") << "cancelButton" << false << 0;
        QTest::newRow("closed") << "close" << true << 0;
        QTest::newRow("Esc") << "Esc" << false << 0;
    }
    void askAnswersTheButtonPressed()
    {
        QFETCH(QString, press);
        QFETCH(bool, thirdEnabled);
        QFETCH(int, answer);
        ScreenDialogs screen;
        QStringList captions;
        bool thirdWasEnabled = false;
        QString question;
        // The lambda runs during screen.Ask's modal loop, so the captured locals are filled before
        // the QCOMPARE calls that follow Ask.
        onDialog(QStringLiteral("questionDialog"), [&](QWidget &dialog) {
            for (const char *name : {"firstButton", "secondButton", "cancelButton"})
                captions << button(dialog, name)->text();
            thirdWasEnabled = button(dialog, "cancelButton")->isEnabled();
            question = dialog.findChild<QLabel *>(QStringLiteral("messageLabel"))->text();
            if (press == QLatin1String("close"))
                dialog.close();
            else if (press == QLatin1String("Esc"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                button(dialog, qPrintable(press))->click();
            if (dialog.isVisible()) // a disabled button does nothing: close it another way
                dialog.close();
        });
        // The arguments are the question, the first caption, whether the third button is enabled,
        // and the second caption; with "Sil" and "Silme" the buttons read Sil, Silme, Vazgec.
        QCOMPARE(screen.Ask(QStringLiteral("Kayıt silinsin mi?"), QStringLiteral("Sil"), thirdEnabled, QStringLiteral("Silme")), answer);
        QCOMPARE(captions, (QStringList{"Sil", "Silme", "Vazgec"}));
        QCOMPARE(thirdWasEnabled, thirdEnabled);
        QCOMPARE(question, QStringLiteral("Kayıt silinsin mi?"));
    }

    void confirmIsTrueOnlyForEvet_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        // Only firstButton, captioned "Evet", makes Confirm return true; "Hayır" and closing the
        // window both give false.
        QTest::newRow("Evet") << "firstButton" << true;
        QTest::newRow("Hayır") << "secondButton" << false;
        QTest::newRow("closed") << "close" << false;
    }
    void confirmIsTrueOnlyForEvet()
    {
        QFETCH(QString, press);
        QFETCH(bool, answer);
        ScreenDialogs screen;
        QStringList captions;
        onDialog(QStringLiteral("questionDialog"), [&](QWidget &dialog) {
            captions << button(dialog, "firstButton")->text() << button(dialog, "secondButton")->text();
            if (press == QLatin1String("close"))
                dialog.close();
            else
                button(dialog, qPrintable(press))->click();
        });
        QCOMPARE(screen.Confirm(QStringLiteral("Cikmak istediginizden emin misiniz?")), answer);
        QCOMPARE(captions, (QStringList{"Evet", "Hayır"}));
    }

    void showWarningHasItsCaptionAndOneButton()
    {
        ScreenDialogs screen;
        QString caption, text;
        QStringList buttons;
        onDialog(QStringLiteral("warningDialog"), [&](QWidget &dialog) {
            caption = dialog.windowTitle();
            text = dialog.findChild<QLabel *>(QStringLiteral("messageLabel"))->text();
            // Every push button in the dialog is collected, so a second button would make the
            // comparison against the single "Tamam" fail.
            for (QPushButton *b : dialog.findChildren<QPushButton *>())
                buttons << b->text();
            button(dialog, "firstButton")->click();
        });
        screen.ShowWarning(QStringLiteral("İki KOD seçili olmalıdır."));
        QCOMPARE(caption, QStringLiteral("Uyarı"));
        QCOMPARE(text, QStringLiteral("İki KOD seçili olmalıdır."));
        QCOMPARE(buttons, QStringList{QStringLiteral("Tamam")});
    }

    void waitWindowSwallowsKeys()
    {
        // message() is called without a window, and the text carries a "\r\n" line break between
        // its two sentences.
        QCOMPARE(WaitWindow::message(), QStringLiteral("Lütfen bekleyin\r\nBu işlem birkaç dakika sürebilir"));
        WaitWindow wait;
        QCOMPARE(wait.objectName(), QStringLiteral("waitWindow"));
        QVERIFY(wait.windowFlags() & Qt::FramelessWindowHint);
        wait.showNow();
        QVERIFY(wait.isVisible());
        // Escape, Return, Space and a letter are each sent; the window must still be visible after
        // all four.
        for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_A)})
            QTest::keyClick(&wait, Qt::Key(key));
        QVERIFY(wait.isVisible());
    }

    void waitScopeClosesEvenWhenTheWorkFails()
    {
        QPointer<WaitWindow> shown;
        try {
            // A Progress scope shows its window as soon as it is constructed and makes progress()
            // non-null.
            WaitScope wait(nullptr, WaitScope::Kind::Progress);
            shown = &wait.window();
            QVERIFY(shown->isVisible());
            QVERIFY(wait.progress());
            // Reporting step 3 of 4 sets the bar to 3 and the step label to "3 / 4".
            wait.progress()->reporter()(3, 4);
            QCOMPARE(wait.progress()->findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 3);
            QCOMPARE(wait.progress()->findChild<QLabel *>(QStringLiteral("stepLabel"))->text(), QStringLiteral("3 / 4"));
            // The exception unwinds the scope; the QPointer becoming null shows that the scope's
            // destructor destroyed the window even though the block left by a throw.
            throw std::runtime_error("iş yarıda kaldı");
        } catch (const std::runtime_error &) {
        }
        QVERIFY(shown.isNull());
    }
};

int main(int argc, char *argv[])
{
    // A QApplication must exist before any widget is built; qExec then runs each private slot with
    // its data rows.
    QApplication app(argc, argv);
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_dialogs.moc"
