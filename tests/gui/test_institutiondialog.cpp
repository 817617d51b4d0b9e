// The institution constants window: read-only until "Dü&zelt", saved in one short transaction,
// given up when closed while editing, and making the SIRKET row when there is none.

#include "core/masterdata/institution.h"
#include "dialogsfixture.h"
#include "gui/masterdata/institutiondialog.h"
#include "gui/widgets/scripteddialogs.h"
#include "guitest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Finds a descendant by widget type and object name. The form names its editors after their SIRKET
// columns, for example "HAR_BIADI", so the tests address each field by the column it stores.
template <typename T> T *child(QWidget &parent, const char *name) { return parent.findChild<T *>(QString::fromLatin1(name)); }

// Binds code, name and title to the three placeholders in order. The signatory combo boxes list
// these ISIM rows, and the dataset reads the name and title of the chosen code back as joined
// columns such as KAY_YET_ADI and KAYIT_YET_UNVAN.
void addPerson(Connection &books, int code, const QString &name, const QString &title)
{
    books.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (?, ?, ?)"), {code, name, title});
}

// Picks the person by the ISIM code stored as item data, not by list position. For an unknown
// code, findData gives -1, and setCurrentIndex(-1) leaves the box with nothing selected.
void choosePerson(InstitutionDialog &form, const char *column, int code)
{
    auto *box = child<QComboBox>(form, column);
    box->setCurrentIndex(box->findData(code));
}

// Reads one column of SIRKET as text. The query has no WHERE, so the tests check separately that
// the table holds exactly one row.
QString stored(Connection &books, const QString &column)
{
    return books.scalar(QStringLiteral("SELECT %1 FROM SIRKET").arg(column)).toString();
}

} // namespace

// Each slot builds its own company through Books, opens an InstitutionDialog on that dataset and
// drives the widgets. m_dialogs comes from DialogsFixture: it records the message boxes shown and
// hands out the answers queued with answer().
class TestInstitutionDialog : public DialogsFixture {
    Q_OBJECT

    struct Books {
        TestCompany company;
        // Declared after company, so company is constructed first and its books() connection
        // exists when the dataset is initialised.
        InstitutionDataset dataset{company.books()};
        Connection &books() { return company.books(); }
        // withRow chooses between a SIRKET table with one row (the unit name, KAYITYET = person 1
        // and a date) and an empty table. Both ISIM persons are added in either case.
        Books(bool withRow)
        {
            addPerson(books(), 1, QStringLiteral("Ahmet Yılmaz"), QStringLiteral("Taşınır Kayıt Yetkilisi"));
            addPerson(books(), 2, QStringLiteral("İpek Işık"), QStringLiteral("Harcama Yetkilisi"));
            if (withRow)
                saveInstitution(books(),
                                {{QStringLiteral("HAR_BIADI"), QStringLiteral("Destek Hizmetleri")},
                                 {QStringLiteral("KAYITYET"), 1},
                                 {QStringLiteral("TARIH"), QDate(2016, 12, 16)}});
            // Opened only after the inserts, so the dataset reads the row and resolves the
            // signatory names from ISIM.
            dataset.open();
        }
    };

private Q_SLOTS:

    void opensReadOnlyWithTheRowAndItsSignatories()
    {
        Books b(true);
        InstitutionDialog form(b.dataset);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Sirket Tanım İslemleri"));
        QCOMPARE(child<QLabel>(form, "titlePanel")->text(), QString());
        QCOMPARE(child<QPushButton>(form, "saveButton")->text(), QStringLiteral("&Kaydet "));
        QCOMPARE(child<QPushButton>(form, "editButton")->text(), QStringLiteral("Dü&zelt"));
        QCOMPARE(child<QPushButton>(form, "closeButton")->text(), QStringLiteral("Kapat"));
        auto *unit = child<QLineEdit>(form, "HAR_BIADI");
        QCOMPARE(unit->text(), QStringLiteral("Destek Hizmetleri"));
        QVERIFY(unit->isReadOnly());
        QCOMPARE(child<QComboBox>(form, "KAYITYET")->currentText(), QStringLiteral("Ahmet Yılmaz"));
        QVERIFY(!child<QComboBox>(form, "KAYITYET")->isEnabled());
        QCOMPARE(child<QLineEdit>(form, "KOD_KAYITYET")->text(), QStringLiteral("1"));
        QVERIFY(child<QLineEdit>(form, "KOD_KAYITYET")->isReadOnly());
        QCOMPARE(child<QDateEdit>(form, "TARIH")->date(), QDate(2016, 12, 16));

        // With no edit in progress, Kaydet writes nothing. It only reports "Kayıtlı !", which is
        // the single text m_dialogs captured.
        child<QPushButton>(form, "saveButton")->click(); // nothing pending
        QCOMPARE(m_dialogs.texts(), QStringList{QStringLiteral("Kayıtlı !")});
    }

    void editAndSaveReadsTheSignatoriesAgain()
    {
        Books b(true);
        InstitutionDialog form(b.dataset);
        form.show();
        child<QPushButton>(form, "editButton")->click();
        // A second click while already editing must not start a second edit or raise a prompt.
        child<QPushButton>(form, "editButton")->click(); // twice is once
        QVERIFY(form.isEditing());
        QCOMPARE(child<QLabel>(form, "titlePanel")->text(), QStringLiteral("Düzeltme"));
        // The edit lives in the dataset and the widgets; the connection has no open transaction
        // until the save.
        QVERIFY(!b.books().inTransaction()); // nothing is held open while the user types
        auto *unit = child<QLineEdit>(form, "HAR_BIADI");
        QVERIFY(!unit->isReadOnly());

        choosePerson(form, "KAYITYET", 2);
        // The code field follows the combo box at once. The dataset's joined name still shows the
        // old person until the save reads the row again.
        QCOMPARE(child<QLineEdit>(form, "KOD_KAYITYET")->text(), QStringLiteral("2"));                       // at once
        QCOMPARE(b.dataset.value(QStringLiteral("KAY_YET_ADI")).toString(), QStringLiteral("Ahmet Yılmaz")); // not yet
        unit->setText(QStringLiteral("Yazı İşleri"));
        child<QPlainTextEdit>(form, "KURUMUNVANI")->setPlainText(QStringLiteral("Şişli Kaymakamlığı"));
        child<QPushButton>(form, "saveButton")->click();

        // A successful save shows no message, unlike the save with nothing pending.
        QVERIFY(m_dialogs.shown().isEmpty());
        QVERIFY(!form.isEditing());
        QCOMPARE(stored(b.books(), QStringLiteral("HAR_BIADI")), QStringLiteral("Yazı İşleri"));
        QCOMPARE(stored(b.books(), QStringLiteral("KURUMUNVANI")), QStringLiteral("Şişli Kaymakamlığı"));
        QCOMPARE(stored(b.books(), QStringLiteral("KAYITYET")), QStringLiteral("2"));
        // After the save the joined columns have been read again: code 2 now gives İpek Işık and
        // her title.
        QCOMPARE(b.dataset.value(QStringLiteral("KAY_YET_ADI")).toString(), QStringLiteral("İpek Işık"));
        QCOMPARE(b.dataset.value(QStringLiteral("KAYIT_YET_UNVAN")).toString(), QStringLiteral("Harcama Yetkilisi"));
        // The save updated the existing row instead of adding a second one.
        QCOMPARE(b.books().scalar(QStringLiteral("SELECT COUNT(*) FROM SIRKET")).toInt(), 1);
    }

    // Closing while editing asks Evet/Hayır: "Evet" gives the edit up, "Hayır" keeps the form editing.
    void closingWhileEditingAsks_data()
    {
        // Six rows in total: three ways of closing (the Kapat button, Escape, the window close)
        // for each of the two answers.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("discard");
        for (const bool discard : {true, false}) {
            const char *answer = discard ? "Evet" : "Hayır";
            QTest::addRow("Kapat, %s", answer) << "Kapat" << discard;
            QTest::addRow("Esc, %s", answer) << "Esc" << discard;
            QTest::addRow("close box, %s", answer) << "close" << discard;
        }
    }
    void closingWhileEditingAsks()
    {
        QFETCH(QString, how);
        QFETCH(bool, discard);
        Books b(true);
        InstitutionDialog form(b.dataset);
        form.show();
        child<QPushButton>(form, "editButton")->click();
        child<QLineEdit>(form, "HAR_BIADI")->setText(QStringLiteral("Vazgeçilen"));
        // The scripted question takes 1 as "Evet" and 2 as "Hayır". The answer is queued before
        // the close because the question is asked during the close itself.
        m_dialogs.answer(discard ? 1 : 2);
        if (how == QLatin1String("Kapat"))
            child<QPushButton>(form, "closeButton")->click();
        else if (how == QLatin1String("Esc"))
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.close();
        // "Evet" hides the form and puts the stored text back. "Hayır" keeps the form visible with
        // the typed text. In both cases the database keeps the original value and no transaction
        // is left open.
        QCOMPARE(form.isVisible(), !discard);
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")), QStringList{QStringLiteral("Son Değişik. İptal Edilecek ? ")});
        QCOMPARE(child<QLineEdit>(form, "HAR_BIADI")->text(), discard ? QStringLiteral("Destek Hizmetleri") : QStringLiteral("Vazgeçilen"));
        QCOMPARE(stored(b.books(), QStringLiteral("HAR_BIADI")), QStringLiteral("Destek Hizmetleri"));
        QVERIFY(!b.books().inTransaction());
    }

    void closingWhileBrowsingSaysNothing()
    {
        Books b(true);
        InstitutionDialog form(b.dataset);
        form.show();
        child<QPushButton>(form, "closeButton")->click();
        QVERIFY(!form.isVisible());
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    void emptyTableGetsItsRow()
    {
        // SIRKET starts empty, so the form shows blank fields, and this save has to insert the row
        // rather than update one.
        Books b(false);
        InstitutionDialog form(b.dataset);
        form.show();
        QCOMPARE(child<QLineEdit>(form, "HAR_BIADI")->text(), QString());
        child<QPushButton>(form, "editButton")->click();
        child<QLineEdit>(form, "YILI")->setText(QStringLiteral("2016"));
        choosePerson(form, "HARCAMAYET", 2);
        child<QPushButton>(form, "saveButton")->click();
        QCOMPARE(b.books().scalar(QStringLiteral("SELECT COUNT(*) FROM SIRKET")).toInt(), 1);
        QCOMPARE(stored(b.books(), QStringLiteral("YILI")), QStringLiteral("2016"));
        QCOMPARE(b.dataset.value(QStringLiteral("HAR_YET_ADI")).toString(), QStringLiteral("İpek Işık"));
        // The date editor was never touched, so TARIH is stored as NULL. Here YILI "2016" and
        // HARCAMAYET 2 give one row, with HAR_YET_ADI resolved to İpek Işık.
        QVERIFY(b.books().scalar(QStringLiteral("SELECT TARIH FROM SIRKET")).isNull());
    }

    void refusedSaveStaysInEditing()
    {
        Books b(true);
        InstitutionDialog form(b.dataset);
        form.show();
        child<QPushButton>(form, "editButton")->click();
        // A database newer than the program is opened read-only: the save is refused.
        b.books().setReadOnly(QStringLiteral("Veritabanı programdan yeni; yalnızca okunabilir."));
        child<QLineEdit>(form, "HAR_BIADI")->setText(QStringLiteral("Yeni"));
        // Read-only mode is switched on after the form entered editing, so the refusal comes at
        // save time.
        child<QPushButton>(form, "saveButton")->click();
        // The refusal text reaches the user unchanged, in an error box.
        QCOMPARE(m_dialogs.texts(QStringLiteral("error")), QStringList{QStringLiteral("Veritabanı programdan yeni; yalnızca okunabilir.")});
        // The form stays in editing with the typed text, so the user's change is not lost.
        QVERIFY(form.isEditing());
        QCOMPARE(child<QLineEdit>(form, "HAR_BIADI")->text(), QStringLiteral("Yeni"));
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestInstitutionDialog)
#include "test_institutiondialog.moc"
