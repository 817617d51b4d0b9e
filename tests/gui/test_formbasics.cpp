// What every form shares: Qt's own buttons and dialogs in Turkish, and dates typed the Turkish way.

#include "core/settings/qttranslations.h"
#include "dialogsfixture.h"
#include "gui/widgets/dateedit.h"
#include "gui/widgets/mnemonics.h"
#include "gui/widgets/recordform.h"
#include "guitest.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// A record form that declares no Enter order: Enter follows the tab order of its fields.
class PlainRecordForm : public RecordForm {
public:
    PlainRecordForm() : RecordForm(nullptr)
    {
        auto *layout = new QVBoxLayout(this);
        const auto add = [&](QWidget *field, const char *name) {
            field->setObjectName(QString::fromLatin1(name));
            layout->addWidget(field);
        };
        add(new QLineEdit(this), "code");
        auto *unit = new QComboBox(this);
        unit->setEditable(true);
        add(unit, "unit");
        add(new DateEdit(this), "date");
        add(new QLineEdit(this), "name");
        auto *button = new QPushButton(QStringLiteral("Kaydet"), this);
        button->setAutoDefault(false);
        add(button, "save");
    }
};

} // namespace

class TestFormBasics : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:
    void qtButtonsSpeakTurkish_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "&Evet";
        QTest::newRow("No") << int(QMessageBox::No) << "&Hayır";
        QTest::newRow("OK") << int(QMessageBox::Ok) << "Tamam";
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "İptal";
        QTest::newRow("Save") << int(QMessageBox::Save) << "Kaydet";
    }
    void qtButtonsSpeakTurkish()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QVERIFY(installQtTurkish(*QCoreApplication::instance()));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Dikkat"), QStringLiteral("Soru"), QMessageBox::StandardButton(button));
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), caption);
    }

    // Qt's own dates (the file dialog's) turn Turkish only where the environment leaves them the C way.
    void timeLocale_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcTime");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("isC");
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << true;
        QTest::newRow("LANG=C.UTF-8") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << true;
        QTest::newRow("LANG=POSIX") << QByteArray() << QByteArray() << QByteArray("POSIX") << true;
        QTest::newRow("LANG=en_US") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << false;
        QTest::newRow("LC_TIME chosen") << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray("C.UTF-8") << false;
        QTest::newRow("LC_TIME=C over LANG") << QByteArray() << QByteArray("C") << QByteArray("tr_TR.UTF-8") << true;
        QTest::newRow("LC_ALL=C chosen") << QByteArray("C") << QByteArray() << QByteArray() << false;
    }
    void timeLocale()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcTime);
        QFETCH(QByteArray, lang);
        QFETCH(bool, isC);
        QCOMPARE(timeLocaleIsC(lcAll, lcTime, lang), isC);
    }

    // Menus get the first letter no caption before them has taken; Turkish letters count as themselves.
    void mnemonics_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("main menu") << QStringList{"&Cıkış", "Sistem İşlemleri", "Stoklar", "Tanımlar", "İşlem Fişleri", "Işıklar"}
                                   << QStringList{"&Cıkış", "&Sistem İşlemleri", "S&toklar", "T&anımlar", "&İşlem Fişleri", "&Işıklar"};
        QTest::newRow("stock card") << QStringList{"Devir Girişi", "Yardımcı İşlemler"}
                                    << QStringList{"&Devir Girişi", "&Yardımcı İşlemler"};
        QTest::newRow("no letter left") << QStringList{"ab", "ba", "a"} << QStringList{"&ab", "&ba", "a"};
    }
    void mnemonics()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, marked);
        QString taken;
        QStringList result;
        for (const QString &caption : captions)
            result << withMnemonic(caption, taken);
        QCOMPARE(result, marked);
    }

    // A form's buttons get letters of their own when it is first shown, past the letters its labels
    // and its own marked buttons hold; Alt + letter presses the button; Qt's message boxes keep theirs.
    void buttonMnemonics()
    {
        static bool watching = false;
        if (!watching)
            installButtonMnemonics(*qApp);
        watching = true;
        QDialog form;
        auto *layout = new QVBoxLayout(&form);
        auto *code = new QLineEdit(&form);
        auto *label = new QLabel(QStringLiteral("&Kodu"), &form);
        label->setBuddy(code);
        layout->addWidget(label);
        layout->addWidget(code);
        QStringList captions{"Kaydet", "Ö&n İzleme", "Kapat", "Sil", "Fish && Chips"};
        QList<QPushButton *> buttons;
        for (const QString &caption : captions) {
            buttons << new QPushButton(caption, &form);
            buttons.last()->setAutoDefault(false);
            layout->addWidget(buttons.last());
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList shown;
        for (const QPushButton *button : buttons)
            shown << button->text();
        QCOMPARE(shown, (QStringList{"K&aydet", "Ö&n İzleme", "Ka&pat", "&Sil", "Fish && Chips"}));
        QSignalSpy pressed(buttons.at(2), &QPushButton::clicked);
        QTest::keyClick(form.windowHandle(), Qt::Key_P, Qt::AltModifier); // through the shortcut map, as a real key
        QTRY_COMPARE(pressed.count(), 1);                                 // a mnemonic animates the click

        QMessageBox box(QMessageBox::Question, QStringLiteral("Dikkat"), QStringLiteral("Soru"), QMessageBox::Yes | QMessageBox::No);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Evet"));
        box.close();
    }

    // Enter in a field moves on to the next one, whatever kind of field it is.
    void enterMovesOn_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("edit to combo") << "code"
                                       << "unit";
        QTest::newRow("editable combo to date") << "unit"
                                                << "date";
        QTest::newRow("date to edit") << "date"
                                      << "name";
        QTest::newRow("edit to button") << "name"
                                        << "save";
    }
    void enterMovesOn()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        PlainRecordForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget *start = form.findChild<QWidget *>(from);
        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget *focus = QApplication::focusWidget();
        while (focus && focus->parentWidget() != &form)
            focus = focus->parentWidget(); // the edit inside a combo or date field is that field
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), to);
        QVERIFY(form.isVisible());
    }

    // A date typed whole over the field counts as soon as it is one; a text that is no date leaves
    // the date as it was.
    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("d.M.yyyy") << "1.3.2016" << QDate(2016, 3, 1);
        QTest::newRow("dd.MM.yyyy") << "01.03.2016" << QDate(2016, 3, 1);
        QTest::newRow("d.M.yy") << "5.11.16" << QDate(2016, 11, 5);
        QTest::newRow("leap day") << "29.2.2016" << QDate(2016, 2, 29);
        QTest::newRow("no such day") << "31.2.2016" << QDate(2020, 6, 15);
        QTest::newRow("letters") << "dun" << QDate(2020, 6, 15);
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QWidget window;
        auto *edit = new DateEdit(&window);
        auto *next = new DateEdit(&window);
        edit->setDate(QDate(2020, 6, 15));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed); // ASCII only: QTest aborts on other letters
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->date(), date);
        QVERIFY(next->hasFocus());
        QCOMPARE(edit->text(), date.toString(QStringLiteral("dd.MM.yyyy")));
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestFormBasics)
#include "test_formbasics.moc"
