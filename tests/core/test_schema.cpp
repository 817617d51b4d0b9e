// The schema on a real database of each engine: every table and column, widths enforced, unique
// keys, defaults, the view, and Turkish text order and matching.

#include "core/company/databases.h"
#include "core/db/dberror.h"
#include "core/schema/ddl.h"
#include "core/schema/migrations.h"
#include "core/schema/schema.h"
#include "support/testdatabases.h"

#include <QSqlQuery>

using namespace stokdepo;
using namespace stokdepo::testing;

class TestSchema : public QObject {
    Q_OBJECT

    static void checkTablesAndColumns(const Connection &db, const Schema &schema)
    {
        for (const Table &table : schema.tables) {
            QVERIFY2(relationExists(db, table.name), qPrintable(table.name));
            QStringList present = existingColumns(db, table.name);
            for (QString &name : present)
                name = name.toUpper();
            for (const Column &column : table.columns)
                QVERIFY2(present.contains(column.name.toUpper()), qPrintable(table.name + QLatin1Char('.') + column.name));
            QCOMPARE(present.size(), int(table.columns.size()));
        }
    }

private Q_SLOTS:
    void companyDatabaseHoldsEveryTableAndColumn()
    {
        TestCompany company;
        checkTablesAndColumns(company.books(), companySchema());
        QVERIFY(relationExists(company.books(), QStringLiteral("TasinirSayimDokumCetveli")));
        QCOMPARE(readSchemaVersion(company.books()), SchemaPlan::company().currentVersion);
    }

    void companyListHoldsUsersAndCompanies()
    {
        TestServer server;
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings(), true);
        checkTablesAndColumns(list, companyListSchema());
        // An Argon2id hash in its text form fits the password column.
        const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + QString(120, QLatin1Char('x'));
        list.exec(QStringLiteral("INSERT INTO kullanicilar (KAdi, Sifre) VALUES (?, ?)"), {QStringLiteral("ayşe"), hash});
        QCOMPARE(list.scalar(QStringLiteral("SELECT Sifre FROM kullanicilar WHERE KAdi = ?"), {QStringLiteral("ayşe")}).toString(), hash);
    }

    // Every text column takes exactly its width, in Turkish letters, and refuses one more character.
    void everyTextWidthIsEnforced()
    {
        TestCompany company;
        Connection &db = company.books();
        for (const Table &table : companySchema().tables) {
            for (const Column &column : table.columns) {
                if (column.type != ColumnType::VarChar)
                    continue;
                const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table.name, column.name);
                const QString label = table.name + QLatin1Char('.') + column.name;
                try {
                    db.exec(sql, {QString(column.width, QChar(0x015F))}); // ş
                } catch (const DbError &error) {
                    QFAIL(qPrintable(label + QStringLiteral(": ") + error.message()));
                }
                try {
                    db.exec(sql, {QString(column.width + 1, QLatin1Char('x'))});
                    QFAIL(qPrintable(label + QStringLiteral(" took an overlong value")));
                } catch (const DbError &error) {
                    QVERIFY2(error.kind() == DbError::Kind::ValueTooLong, qPrintable(label + QStringLiteral(": ") + error.message()));
                }
            }
        }
    }

    void uniqueKeysRefuseDuplicates_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("stock code") << "STOK"
                                    << "STOKKODU" << QVariant(QStringLiteral("150010101"));
        QTest::newRow("depot") << "DEPO"
                               << "KODU" << QVariant(QStringLiteral("01"));
        QTest::newRow("supplier") << "SATICI"
                                  << "KODU" << QVariant(QStringLiteral("S001"));
        QTest::newRow("person") << "ISIM"
                                << "KODU" << QVariant(7);
        QTest::newRow("account") << "M_HESAP"
                                 << "KODU" << QVariant(QStringLiteral("150.01"));
        QTest::newRow("entry voucher") << "STOKFIS"
                                       << "FISNO" << QVariant(QStringLiteral("0000001"));
        QTest::newRow("exit voucher") << "CSTOKFIS"
                                      << "FISNO" << QVariant(QStringLiteral("0000001"));
        QTest::newRow("request voucher") << "ISTEKFIS"
                                         << "FISNO" << QVariant(QStringLiteral("0000001"));
    }
    void uniqueKeysRefuseDuplicates()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        TestCompany company;
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column);
        company.books().exec(sql, {value});
        try {
            company.books().exec(sql, {value});
            QFAIL("a duplicate was stored");
        } catch (const DbError &error) {
            QCOMPARE(error.kind(), DbError::Kind::DuplicateKey);
        }
    }

    void duplicateUserShortNameIsRefused()
    {
        TestServer server;
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings(), true);
        list.exec(QStringLiteral("INSERT INTO kullanicilar (KAdi) VALUES (?)"), {QStringLiteral("demo")});
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 list.exec(QStringLiteral("INSERT INTO kullanicilar (KAdi) VALUES (?)"), {QStringLiteral("demo")}));
    }

    void consumedQuantityDefaultsToZeroAndIsNeverNull()
    {
        TestCompany company;
        Connection &db = company.books();
        db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, STOKKODU, GDEPO, ADET, DURUM) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("DEVIR"), QStringLiteral("150010101"), QStringLiteral("01"), 5.0, QStringLiteral("GIRIS")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET")).toDouble(), 0.0);
        QVERIFY(!db.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET")).isNull());
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 db.exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, E_CIKAN) VALUES (?, ?)"),
                                         {QStringLiteral("x"), QVariant(QMetaType::fromType<double>())}));
        // New report definitions are active.
        db.exec(QStringLiteral("INSERT INTO RAPOR (RAPORADI) VALUES (?)"), {QStringLiteral("STOKLISTE")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT AKTIF FROM RAPOR")).toInt(), 1);
    }

    void datesRoundTripAsDates()
    {
        TestCompany company;
        Connection &db = company.books();
        const QDate day(2026, 2, 28);
        db.exec(QStringLiteral("INSERT INTO STOKFIS (FISNO, TARIH) VALUES (?, ?)"), {QStringLiteral("0000001"), day});
        QCOMPARE(db.scalar(QStringLiteral("SELECT TARIH FROM STOKFIS")).toDate(), day);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKFIS WHERE TARIH BETWEEN ? AND ?"), {QDate(2026, 2, 1), QDate(2026, 2, 28)})
                .toInt(),
            1);
    }

    // One row per account and first-level code among the cards with movements, with its level name.
    void countLedgerGroupsView()
    {
        TestCompany company;
        Connection &db = company.books();
        const QString card = QStringLiteral("INSERT INTO STOK (STOKKODU, HESAPKODU, DKODU1) VALUES (?, ?, ?)");
        db.exec(card, {QStringLiteral("150010101"), QStringLiteral("150"), QStringLiteral("01")});
        db.exec(card, {QStringLiteral("150010102"), QStringLiteral("150"), QStringLiteral("01")});
        db.exec(card, {QStringLiteral("255020101"), QStringLiteral("255"), QStringLiteral("02")});
        db.exec(card, {QStringLiteral("253010101"), QStringLiteral("253"), QStringLiteral("01")}); // no movement
        db.exec(QStringLiteral("INSERT INTO duzeykodu1 (hkodu, duzeykodu1, DUZEYADI1) VALUES (?, ?, ?)"),
                {QStringLiteral("150"), QStringLiteral("01"), QStringLiteral("Kırtasiye Malzemeleri")});
        const QString line = QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, ADET) VALUES (?, 1)");
        for (const char *code : {"150010101", "150010101", "150010102", "255020101"})
            db.exec(line, {QString::fromLatin1(code)});

        QSqlQuery rows = db.exec(QStringLiteral("SELECT STK1, DKODU1, DUZEYADI, STK2 FROM TasinirSayimDokumCetveli ORDER BY STK1"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("15001"));
        QCOMPARE(rows.value(1).toString(), QStringLiteral("01"));
        QCOMPARE(rows.value(2).toString(), QStringLiteral("Kırtasiye Malzemeleri"));
        QCOMPARE(rows.value(3).toString(), QStringLiteral("15001"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("25502"));
        QVERIFY(rows.value(2).toString().isEmpty()); // no level name: listed with an empty name
        QVERIFY(!rows.next());
    }

    void turkishOrderAndCaseInsensitiveSearch()
    {
        TestCompany company;
        Connection &db = company.books();
        const QStringList names{QStringLiteral("Dolap"),      QStringLiteral("Çanta"),   QStringLiteral("Cam"), QStringLiteral("IŞIK"),
                                QStringLiteral("İnce kalem"), QStringLiteral("ıhlamur"), QStringLiteral("Ütü"), QStringLiteral("Uç")};
        int code = 0;
        for (const QString &name : names)
            db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES (?, ?)"), {QString::number(++code), name});

        QStringList ordered;
        QSqlQuery rows = db.exec(QStringLiteral("SELECT STOKADI FROM STOK ORDER BY ") + db.dialect().orderText(QStringLiteral("STOKADI")));
        while (rows.next())
            ordered << rows.value(0).toString();
        QCOMPARE(ordered,
                 (QStringList{QStringLiteral("Cam"), QStringLiteral("Çanta"), QStringLiteral("Dolap"), QStringLiteral("ıhlamur"),
                              QStringLiteral("IŞIK"), QStringLiteral("İnce kalem"), QStringLiteral("Uç"), QStringLiteral("Ütü")}));

        const auto matches = [&](const QString &pattern) {
            QStringList found;
            QSqlQuery q = db.exec(QStringLiteral("SELECT STOKADI FROM STOK WHERE ") +
                                      db.dialect().likeInsensitive(QStringLiteral("STOKADI"), QStringLiteral("?")) +
                                      QStringLiteral(" ORDER BY STOKKODU"),
                                  QVariantList{pattern});
            while (q.next())
                found << q.value(0).toString();
            return found;
        };
        QCOMPARE(matches(QStringLiteral("%ı%")), (QStringList{QStringLiteral("IŞIK"), QStringLiteral("ıhlamur")}));
        QCOMPARE(matches(QStringLiteral("i%")), QStringList{QStringLiteral("İnce kalem")});
        QCOMPARE(matches(QStringLiteral("%KALEM%")), QStringList{QStringLiteral("İnce kalem")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT ") + db.dialect().upper(QStringLiteral("?")), {QStringLiteral("ince ışık")}).toString(),
                 QStringLiteral("İNCE IŞIK"));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestSchema)
#include "test_schema.moc"
