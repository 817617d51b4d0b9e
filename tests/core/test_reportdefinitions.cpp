// Report definitions (RAPOR): the output choice list, the definitions list's commands with their
// rights and their refusal while a change is pending, the copy's order, template files, and the
// default layouts every new company database gets.

#include "core/auth/rights.h"
#include "core/company/databases.h"
#include "core/company/defaultlayouts.h"
#include "core/db/connection.h"
#include "core/reports/reportdefinitions.h"
#include "core/settings/apppaths.h"
#include "support/refusals.h"
#include "support/testdatabases.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

using namespace stokdepo;
using namespace stokdepo::reports;
using namespace stokdepo::testing;

namespace {

// Checks ReportDefinitions over the RAPOR table: choice lists, list views, rights, copying,
// template files and company defaults. activeOf builds the choice lists and showKey or showAll the
// list views. A change runs as a session opened by startNew or startEdit and closed by post or
// cancel; rights are checked per command, and copy numbers SIRA. The helpers work on RAPOR
// directly: addDefinition inserts a row and returns its ID, snapshot turns every row into
// pipe-joined text, and siraOf reads one SIRA. For the whole run, AppPaths points at a temporary
// program folder so that template files land there.
int addDefinition(Connection &db, const QString &key, const QString &description, const QVariant &order, bool active = true)
{
    // An invalid order becomes an int-typed null, so SIRA is stored as NULL; the copy tests rely
    // on that for definitions with no order.
    return db.insertReturningId(QStringLiteral("INSERT INTO RAPOR (RAPORADI, RAPORICERIK, AKTIF, SIRA) VALUES (?, ?, ?, ?)"),
                                {key, description, active ? 1 : 0, order.isValid() ? order : QVariant(QMetaType::fromType<int>())});
}

// Every row of RAPOR as text, to see that a refused command changed nothing.
QStringList snapshot(Connection &db)
{
    QStringList rows;
    // Ordered by ID, so two snapshots compare row by row, and a null SIRA shows as an empty last
    // field.
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, RAPORADI, RAPORICERIK, AKTIF, SIRA FROM RAPOR ORDER BY ID"));
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
    return rows;
}

QVariant siraOf(Connection &db, int id) { return db.scalar(QStringLiteral("SELECT SIRA FROM RAPOR WHERE ID = ?"), {id}); }

} // namespace

class TestReportDefinitions : public QObject {
    Q_OBJECT

    QTemporaryDir m_programFolder;

private Q_SLOTS:
    // Every test without its own folder writes templates into this one; cleanup clears the
    // setting.
    void initTestCase() { AppPaths::setProgramFolder(m_programFolder.path()); }
    void cleanupTestCase() { AppPaths::setProgramFolder(QString()); }

    void choiceListByOrder()
    {
        TestCompany company;
        Connection &db = company.books();
        // Inserted in reverse, so the check below shows that activeOf sorts by SIRA, not by ID.
        // The passive row and the other key's row must both be left out.
        const int second = addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("İkinci"), 2);
        const int first = addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("Birinci"), 1);
        addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("Pasif"), 0, false);
        addDefinition(db, QStringLiteral("GIRISRAPOR"), QStringLiteral("Başka anahtar"), 0);

        const ReportDefinitions definitions(db, Rights{});
        const std::vector<ReportDefinition> choices = definitions.activeOf(QStringLiteral("CIKISRAPOR"));
        QCOMPARE(choices.size(), size_t(2));
        // The choice text is the ID, a colon and the description. idOfChoice reads the ID back and
        // gives 0 when the text does not start with a number.
        QCOMPARE(ReportDefinitions::choiceText(choices[0]), QStringLiteral("%1: Birinci").arg(first));
        QCOMPARE(ReportDefinitions::choiceText(choices[1]), QStringLiteral("%1: İkinci").arg(second));
        QCOMPARE(ReportDefinitions::idOfChoice(ReportDefinitions::choiceText(choices[1])), second);
        QCOMPARE(ReportDefinitions::idOfChoice(QStringLiteral("Rapor: yok")), 0);

        QVERIFY(definitions.activeOf(QStringLiteral("STOKDEGER")).empty());
        // The message quotes the key it found no active definition for.
        QVERIFY(ReportDefinitions::noActiveDefinitionMessage(QStringLiteral("STOKDEGER")).contains(QStringLiteral("\"STOKDEGER\"")));
    }

    void listShowsOneKeyUntilTheWholeList()
    {
        TestCompany company;
        Connection &db = company.books();
        addDefinition(db, QStringLiteral("STOKLISTE"), QStringLiteral("Liste"), 1);
        addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("Çıkış"), 1);
        addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("Pasif"), 2, false);

        ReportDefinitions list(db, Rights{});
        // The key view shows one of the two CIKISRAPOR rows, the passive one dropped. showAll
        // lists all three rows, the passive one included, grouped by key.
        list.showKey(QStringLiteral("CIKISRAPOR"));
        QCOMPARE(list.rows().size(), size_t(1));
        list.showAll();
        QStringList keys;
        for (const ReportDefinition &d : list.rows())
            keys << d.key;
        QCOMPARE(keys, (QStringList{QStringLiteral("CIKISRAPOR"), QStringLiteral("CIKISRAPOR"), QStringLiteral("STOKLISTE")}));
    }

    void commandsNeedTheirRights_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("right");
        // New and copy need Ekle, edit and design need Duzelt, and delete and cancel need Sil.
        QTest::newRow("Yeni Kayıt") << "new" << int(Right::Ekle);
        QTest::newRow("Düzelt") << "edit" << int(Right::Duzelt);
        QTest::newRow("Tasarım Yap") << "design" << int(Right::Duzelt);
        QTest::newRow("Çoğalt") << "copy" << int(Right::Ekle);
        QTest::newRow("Sil") << "delete" << int(Right::Sil);
        QTest::newRow("İptal") << "cancel" << int(Right::Sil);
    }
    void commandsNeedTheirRights()
    {
        QFETCH(QString, command);
        QFETCH(int, right);
        TestCompany company;
        Connection &db = company.books();
        const int id = addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("Liste"), 1);
        const QStringList before = snapshot(db);

        Rights lacking = Rights::all();
        (right == int(Right::Ekle) ? lacking.ekle : right == int(Right::Sil) ? lacking.sil : lacking.duzelt) = false;
        // Each command captures the test row's ID; design asks for the template file of an
        // existing definition.
        const std::map<QString, std::function<void(ReportDefinitions &)>> commands{
            {QStringLiteral("new"), [](ReportDefinitions &d) { d.startNew(); }},
            {QStringLiteral("edit"), [id](ReportDefinitions &d) { d.startEdit(id); }},
            {QStringLiteral("design"), [id](ReportDefinitions &d) { d.templateFileForDesign(id); }},
            {QStringLiteral("copy"), [id](ReportDefinitions &d) { d.copy(id, QStringLiteral("CIKISRAPOR")); }},
            {QStringLiteral("delete"), [id](ReportDefinitions &d) { d.remove(id); }},
            {QStringLiteral("cancel"), [](ReportDefinitions &d) { d.cancel(); }},
        };

        // Only `right` is missing, so the silent refusal names it.
        ReportDefinitions refused(db, lacking);
        // A refusal must leave RAPOR unchanged and open no session.
        QVERIFY(refusedForMissingRight([&] { commands.at(command)(refused); }));
        QCOMPARE(snapshot(db), before);
        QVERIFY(!refused.isEditing());

        ReportDefinitions allowed(db, Rights::all());
        // The same command with every right must run through.
        commands.at(command)(allowed);
    }

    void renameAndPassiveNeedNoRight()
    {
        TestCompany company;
        Connection &db = company.books();
        const int id = addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("Liste"), 1);
        ReportDefinitions list(db, Rights{});
        list.showKey(QStringLiteral("CIKISRAPOR"));
        // Rename and makePassive work with no rights at all, but a blank new key is refused with
        // an exception.
        QVERIFY(list.rename(id, QStringLiteral("GIRISRAPOR")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT RAPORADI FROM RAPOR WHERE ID = ?"), {id}).toString(), QStringLiteral("GIRISRAPOR"));
        QVERIFY_THROWS_EXCEPTION(Refusal, list.rename(id, QStringLiteral("  ")));
        QVERIFY(list.makePassive(id));
        QCOMPARE(db.scalar(QStringLiteral("SELECT AKTIF FROM RAPOR WHERE ID = ?"), {id}).toInt(), 0);
        // A passive definition drops out of activeOf under its new key.
        QVERIFY(list.activeOf(QStringLiteral("GIRISRAPOR")).empty());
    }

    void newEditAndCancel()
    {
        TestCompany company;
        Connection &db = company.books();
        const int passive = addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("Eski"), 1, false);
        ReportDefinitions list(db, Rights::all());
        list.showAll();

        // Posting with no session open returns 0 and writes nothing.
        QCOMPARE(list.post({}), 0); // nothing pending
        ReportDefinition fresh = list.startNew();
        QVERIFY(list.isEditing());
        // A new definition starts active; posting it returns the new ID and ends the session.
        QVERIFY(fresh.active);
        fresh.key = QStringLiteral("CIKISRAPOR");
        fresh.description = QStringLiteral("Yeni düzen");
        fresh.order = 5;
        const int id = list.post(fresh);
        // IDs grow, so the new row's ID is above the passive one inserted first.
        QVERIFY(id > passive);
        QVERIFY(!list.isEditing());
        QCOMPARE(list.rows().size(), size_t(2));
        QCOMPARE(db.scalar(QStringLiteral("SELECT AKTIF FROM RAPOR WHERE ID = ?"), {id}).toInt(), 1);

        // Editing makes the definition active again.
        ReportDefinition edited = list.startEdit(passive);
        QVERIFY(edited.active);
        edited.description = QStringLiteral("Güncel");
        const QStringList before = snapshot(db);
        // While a change is pending, rename, passive, copy and delete do nothing.
        QVERIFY(!list.rename(id, QStringLiteral("X")));
        QVERIFY(!list.makePassive(id));
        QVERIFY(!list.copy(id, QStringLiteral("X")));
        QVERIFY(!list.remove(id));
        QCOMPARE(snapshot(db), before);
        // Posting an edit returns the edited row's ID. With AKTIF set back to 1, both CIKISRAPOR
        // rows are now active.
        QCOMPARE(list.post(edited), passive);
        QCOMPARE(list.activeOf(QStringLiteral("CIKISRAPOR")).size(), size_t(2));
        QCOMPARE(list.find(passive)->description, QStringLiteral("Güncel"));

        const QStringList beforeCancel = snapshot(db);
        ReportDefinition dropped = list.startEdit(id);
        dropped.description = QStringLiteral("vazgeçildi");
        // After cancel, posting the dropped copy returns 0 and writes nothing, and delete works
        // again.
        list.cancel();
        QVERIFY(!list.isEditing());
        QCOMPARE(list.post(dropped), 0);
        QCOMPARE(snapshot(db), beforeCancel);
        QVERIFY(list.remove(id));
        QVERIFY(!list.find(id));
    }

    void copyTakesTheNextOrder_data()
    {
        QTest::addColumn<QVariant>("originalOrder");
        QTest::addColumn<QString>("copyName");
        QTest::addColumn<QVariantList>("othersUnderCopyName"); // SIRA of further definitions under the copy's name
        QTest::addColumn<QVariant>("expected");
        const QVariant none(QMetaType::fromType<int>());
        // The copy takes the highest SIRA under the copy's key plus one, counting the original
        // when the keys match: 1 and 3 give 4.
        QTest::newRow("same name: after the highest") << QVariant(1) << "CIKISRAPOR" << QVariantList{3} << QVariant(4);
        QTest::newRow("same name, alone") << QVariant(1) << "CIKISRAPOR" << QVariantList{} << QVariant(2);
        // An original at 9 alone gives 0, not 10.
        QTest::newRow("nines roll over") << QVariant(9) << "CIKISRAPOR" << QVariantList{} << QVariant(0);
        QTest::newRow("no order is not the highest") << QVariant(5) << "CIKISRAPOR" << QVariantList{none} << QVariant(6);
        // Under a different key the original's own SIRA is not counted: 7 and 2 give 8. The next
        // row shows that with no definitions under the new key, SIRA stays null.
        QTest::newRow("new name with definitions") << QVariant(1) << "YENIRAPOR" << QVariantList{7, 2} << QVariant(8);
        QTest::newRow("new name without definitions") << QVariant(4) << "YENIRAPOR" << QVariantList{} << none;
        QTest::newRow("no order anywhere") << none << "CIKISRAPOR" << QVariantList{} << none;
    }
    void copyTakesTheNextOrder()
    {
        QFETCH(QVariant, originalOrder);
        QFETCH(QString, copyName);
        QFETCH(QVariantList, othersUnderCopyName);
        QFETCH(QVariant, expected);
        TestCompany company;
        Connection &db = company.books();
        // The original is passive so the copy's AKTIF shows that the flag is carried over.
        const int original = addDefinition(db, QStringLiteral("CIKISRAPOR"), QStringLiteral("Çıkış düzeni"), originalOrder, false);
        for (const QVariant &order : othersUnderCopyName)
            addDefinition(db, copyName, QStringLiteral("başka"), order);

        ReportDefinitions list(db, Rights::all());
        // The proposed name is the key followed by the SIRA, e.g. CIKISRAPOR1, or the key alone
        // when SIRA is null.
        QCOMPARE(list.proposedCopyName(original),
                 QStringLiteral("CIKISRAPOR") + (originalOrder.isNull() ? QString() : originalOrder.toString()));
        const std::optional<int> copy = list.copy(original, copyName);
        QVERIFY(copy);
        QVERIFY(*copy != original);
        const ReportDefinition made = *list.find(*copy);
        QCOMPARE(made.key, copyName);
        QCOMPARE(made.description, QStringLiteral("Çıkış düzeni"));
        QVERIFY(!made.active); // AKTIF comes along
        QCOMPARE(siraOf(db, *copy).isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(siraOf(db, *copy).toInt(), expected.toInt());
        QVERIFY(!QFile::exists(templatePath(*copy))); // no template until one is designed
    }

    void copyOfANamelessDefinitionDoesNothing()
    {
        TestCompany company;
        Connection &db = company.books();
        // A definition with an empty key gives no copy and leaves RAPOR as it was.
        const int nameless = addDefinition(db, QString(), QStringLiteral("adsız"), 1);
        ReportDefinitions list(db, Rights::all());
        const QStringList before = snapshot(db);
        QVERIFY(!list.copy(nameless, QStringLiteral("X")));
        QCOMPARE(snapshot(db), before);
    }

    void templateFiles()
    {
        // A template's file is rapor/<ID>.html under the program folder.
        QCOMPARE(templatePath(12), QDir(m_programFolder.path()).filePath(QStringLiteral("rapor/12.html")));
        QCOMPARE(readTemplate(424242), QString()); // a missing template is empty, not an error
        // Saving then reading returns the same text.
        saveTemplate(424242, QStringLiteral("<p>{{#DMSIRKET}}Şablon{{/DMSIRKET}}</p>"));
        QCOMPARE(readTemplate(424242), QStringLiteral("<p>{{#DMSIRKET}}Şablon{{/DMSIRKET}}</p>"));
        QFile withMark(templatePath(424243));
        QVERIFY(withMark.open(QIODevice::WriteOnly));
        // The file starts with three extra bytes before the markup, and readTemplate returns the
        // text without them.
        withMark.write("\xEF\xBB\xBF<p>İmza</p>");
        withMark.close();
        QCOMPARE(readTemplate(424243), QStringLiteral("<p>İmza</p>"));
    }

    void newCompanyGetsTheDefaultLayouts()
    {
        QTemporaryDir programFolder;
        // This test uses its own program folder and restores the class folder at the end, so the
        // installed defaults stay out of the other tests.
        AppPaths::setProgramFolder(programFolder.path());
        TestServer server;
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings(), true);
        const QString name = server.uniqueName(QStringLiteral("sirket"));
        // Creates a real company database through the company list connection, then opens it on a
        // second connection.
        createCompany(list, server.settings(), QStringLiteral("Deneme Kurumu"), 2026, name);
        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, server.settings(), name);

        // Known IDs: rapor/1.html is the entry voucher's layout in every company.
        QCOMPARE(snapshot(books),
                 (QStringList{QStringLiteral("1|STOKGIRISFIS|Taşınır İşlem Fişi (Giriş)|1|1"),
                              QStringLiteral("2|STOKCIKISFIS|Taşınır İşlem Fişi (Çıkış)|1|1"),
                              QStringLiteral("3|ISTEKFIS|Taşınır İstek Belgesi|1|1"),
                              QStringLiteral("4|STOKLISTE|Stok Listesi|1|1"),
                              QStringLiteral("5|SATICILISTE|Satıcı Listesi|1|1"),
                              QStringLiteral("6|STOKLISTE|Hesap Planı Listesi|1|2"),
                              QStringLiteral("7|STOKGIRISLISTE|Giriş Fişleri Listesi|1|1"),
                              QStringLiteral("8|CIKISLISTE|Çıkış Fişleri Listesi|1|1"),
                              QStringLiteral("9|ISTEKLISTE|İstek Fişleri Listesi|1|1"),
                              QStringLiteral("20|CIKISRAPOR|Çıkış Fişleri Raporu|1|1"),
                              QStringLiteral("21|GIRISRAPOR|Giriş Fişleri Raporu|1|1"),
                              QStringLiteral("22|ISTEKRAPOR|İstek Fişleri Raporu|1|1"),
                              QStringLiteral("23|STOKRAPOR|Stok Kartları Raporu|1|1"),
                              QStringLiteral("24|TUMSTOKHAREKET|Genel Stok Hareket İşlem Listesi|1|1"),
                              QStringLiteral("25|STOKDEGER|Stok Değer Raporu|1|1"),
                              QStringLiteral("26|DEPORAPOR|Depo Hareket Raporu|1|1"),
                              QStringLiteral("40|SCARITOPLA|Stok Raporu Cari Toplamlı|1|1"),
                              QStringLiteral("41|GIRISCIKISKALAN|Giriş - Çıkış = Kalan|1|1"),
                              QStringLiteral("42|CARITOPLALISTE|Çıkış Toplamları|1|1"),
                              QStringLiteral("43|STOKTOPLAGIRIS|Giriş Toplamları|1|1"),
                              QStringLiteral("44|DEVIRTESLIM|Ambar Devir ve Teslim Tutanağı|1|1"),
                              QStringLiteral("45|AMBARSAYIMTUT|Sayım Tutanağı|1|1"),
                              QStringLiteral("46|TUKETIMDEFTER|Tüketim Malzemeleri Defteri|1|1"),
                              QStringLiteral("47|HARBIRIMTAS|Harcama Birimi Taşınır Yönetim Hesabı Cetveli|1|1")}));
        // Creating the company also wrote each default layout's shipped template into the file for
        // its ID.
        for (const DefaultLayout &layout : defaultLayouts()) {
            QVERIFY(!shippedTemplate(layout.id).isEmpty());
            QCOMPARE(readTemplate(layout.id), shippedTemplate(layout.id));
        }
        const ReportDefinitions definitions(books, Rights{});
        QCOMPARE(definitions.activeOf(QStringLiteral("STOKGIRISFIS")).front().id, 1);

        // The database numbers the next definition after the seeded ones.
        ReportDefinitions editor(books, Rights::all());
        ReportDefinition next = editor.startNew();
        next.key = QStringLiteral("STOKGIRISFIS");
        // 48 follows the highest seeded ID, 47.
        QCOMPARE(editor.post(next), 48);

        // Seeding books that have every key does nothing.
        QCOMPARE(seedDefaultReportDefinitions(books), 0);
        // The 24 seeded rows plus the one just posted as 48.
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM RAPOR")).toInt(), 25);

        // Books made before some reports existed get those reports' layouts when opened; a key the
        // users keep a layout of, and an ID one of their own layouts holds, are left alone.
        books.exec(QStringLiteral("DELETE FROM RAPOR WHERE ID IN (8, 9, 25, 26)"));
        books.exec(QStringLiteral("UPDATE RAPOR SET ID = 9, RAPORICERIK = 'Bizim liste' WHERE ID = 48"));
        books.exec(QStringLiteral("UPDATE RAPOR SET RAPORADI = 'STOKDEGER' WHERE ID = 24"));
        Connection reopened(QStringLiteral("bag2"));
        reopened.arm();
        openCompany(reopened, server.settings(), name);
        // After the deletes RAPOR held 21 rows. Reopening restores 8 and 26, whose IDs and keys
        // were free, giving 23. 25 stays out because row 24 now holds STOKDEGER, and ISTEKLISTE
        // and TUMSTOKHAREKET stay out because IDs 9 and 24 are taken.
        const QStringList after = snapshot(reopened);
        QVERIFY(after.contains(QStringLiteral("8|CIKISLISTE|Çıkış Fişleri Listesi|1|1")));
        QCOMPARE(after.filter(QStringLiteral("9|STOKGIRISFIS|Bizim liste|")).size(), 1);
        QVERIFY(after.contains(QStringLiteral("26|DEPORAPOR|Depo Hareket Raporu|1|1")));
        QVERIFY(!after.contains(QStringLiteral("25|STOKDEGER|Stok Değer Raporu|1|1"))); // the users' own STOKDEGER stays the only one
        QCOMPARE(after.size(), 23); // ISTEKLISTE and TUMSTOKHAREKET: their IDs are taken, so they wait for layouts made by hand
        // Closed before the template checks, so only the files are touched from here on.
        reopened.close();

        // A template the user edited stays; a missing one comes back.
        saveTemplate(1, QStringLiteral("<p>benim düzenim</p>"));
        QVERIFY(QFile::remove(templatePath(3)));
        // Only template 3 was missing. Template 1 exists, so its edited text is kept, and a second
        // run finds nothing left to install.
        QCOMPARE(installMissingDefaultTemplates(), 1);
        QCOMPARE(readTemplate(1), QStringLiteral("<p>benim düzenim</p>"));
        QCOMPARE(readTemplate(3), shippedTemplate(3));
        QCOMPARE(installMissingDefaultTemplates(), 0);

        // Restores the folder the other tests expect.
        AppPaths::setProgramFolder(m_programFolder.path());
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestReportDefinitions)
#include "test_reportdefinitions.moc"
