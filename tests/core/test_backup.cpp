// Backups of a company's books taken while workstations work, restored whole or not at all, and the
// refusals of a restore; stokdepo-admin backup / restore as a real process.

#include "core/books/backup.h"
#include "core/common/refusal.h"
#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/vouchers/voucherstore.h"
#include "support/adminprocess.h"
#include "support/testdatabases.h"
#include "support/voucherlines.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

Voucher entryVoucher(const VoucherStore &store, const QString &number, int lineCount)
{
    Voucher v = store.startNew();
    v.number = number;
    v.setField(QStringLiteral("TARIH"), QDate(2026, 3, 2));
    v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
    v.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
    v.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
    v.setField(QStringLiteral("KAYITYET"), 1);
    v.setField(QStringLiteral("KOMBASKAN"), 2);
    for (int i = 0; i < lineCount; ++i)
        v.lines.push_back(voucherLine(QStringLiteral("A%1").arg(i), 1 + i % 7, 2.5));
    return v;
}

// Counts of header rows and of movement rows for one voucher number.
struct Held {
    int headers;
    int lines;
};

// What a backup holds of voucher `number`, restored into books of its own.
Held restoredVoucher(TestServer &server, const QString &backup, const QString &number)
{
    // A fresh name each call, so one test can restore several backups side by side. The server
    // drops each one at the end.
    const QString name = server.uniqueName(QStringLiteral("geri"));
    server.dropAtEnd(name);
    // Consent is false because the target name is new.
    books::restoreBooks(server.settings(), name, backup, false, Rights::all());
    Connection restored(QStringLiteral("geri"));
    restored.arm();
    openCompany(restored, server.settings(), name);
    // Headers are counted in STOKFIS and lines in STOKHAREKET, both by FISNO.
    return {restored.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKFIS WHERE FISNO = ?"), {number}).toInt(),
            restored.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE FISNO = ?"), {number}).toInt()};
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A save still open on another workstation is not in the backup; once committed it is, whole.
    void backupTakesOnlyWhatIsCommitted()
    {
        TestCompany company;
        TestServer &server = company.server();
        const QString database = company.books().databaseName();
        // A second connection plays the other workstation. Its open transaction is what the backup
        // must not see.
        Connection other(QStringLiteral("istasyon"));
        other.arm();
        other.open(server.settings(), database);
        // The store only supplies the voucher's lines. The rows are then written by hand, so the
        // transaction can stay open between them.
        const VoucherStore store(other, VoucherKind::Entry, Rights::all());
        Voucher voucher = entryVoucher(store, QStringLiteral("G1"), 40);

        other.begin(); // the save's transaction, left open as if the save were half way
        other.exec(QStringLiteral("INSERT INTO STOKFIS (FISNO, TARIH, GDEPO, DURUM) VALUES ('G1', ?, '01', 'GIRIS')"), {QDate(2026, 3, 2)});
        for (const VoucherLine &line : voucher.lines)
            other.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, ADET, FIYAT, DURUM, AYIR) "
                                      "VALUES ('G1', ?, ?, '01', ?, ?, 'GIRIS', 'GFISI')"),
                       {QDate(2026, 3, 2), line.stockCode, line.quantity, line.price});
        const QString during = QDir(server.folder()).filePath(QStringLiteral("sirasinda.yedek"));
        // Taken while the header and the 40 lines are still uncommitted.
        books::backupBooks(server.settings(), database, during, Rights::all());
        other.commit();
        const QString after = QDir(server.folder()).filePath(QStringLiteral("sonra.yedek"));
        books::backupBooks(server.settings(), database, after, Rights::all());

        // The backup taken during the save must hold neither the header nor any line of G1.
        const Held none = restoredVoucher(server, during, QStringLiteral("G1"));
        QCOMPARE(none.headers + none.lines, 0);
        const Held all = restoredVoucher(server, after, QStringLiteral("G1"));
        QCOMPARE(all.headers, 1);
        QCOMPARE(all.lines, 40);
    }

    // Backups taken over and over while a real voucher save of many lines runs on another
    // workstation: each holds all of the voucher or none of it.
    void backupsDuringASaveHoldAllOrNone()
    {
        TestCompany company;
        TestServer &server = company.server();
        const QString database = company.books().databaseName();
        // Enough lines that one save spans several backups.
        const int lineCount = 1500;
        std::atomic<bool> saved{false};
        // Written only by the thread and read only after join, which orders the two.
        QString saveError;
        // Any exception is caught inside the thread: one escaping a std::thread would end the
        // whole process.
        std::thread workstation([&] {
            try {
                Connection other(QStringLiteral("istasyon"));
                other.arm();
                other.open(server.settings(), database);
                const VoucherStore store(other, VoucherKind::Entry, Rights::all());
                Voucher voucher = entryVoucher(store, QStringLiteral("G9"), lineCount);
                store.save(voucher);
            } catch (const std::exception &error) {
                saveError = QString::fromUtf8(error.what());
            }
            // Set even when the save failed, so the backup loop below always ends.
            saved = true;
        });
        QStringList backups;
        // Backs up until the save is done, with at most 200 files.
        while (!saved && backups.size() < 200) {
            const QString file = QDir(server.folder()).filePath(QStringLiteral("yedek%1").arg(backups.size()));
            books::backupBooks(server.settings(), database, file, Rights::all());
            backups << file;
        }
        workstation.join();
        QVERIFY2(saveError.isEmpty(), qPrintable(saveError));
        // Fails if the save finished before the first backup was taken.
        QVERIFY(!backups.isEmpty());
        // Restores about ten spread-out backups instead of all of them. For example, 37 backups
        // give step 3, which restores indices 0, 3, … 36.
        const int step = std::max(1, int(backups.size()) / 10);
        for (int i = 0; i < backups.size(); i += step) {
            const Held held = restoredVoucher(server, backups.at(i), QStringLiteral("G9"));
            QVERIFY2((held.headers == 0 && held.lines == 0) || (held.headers == 1 && held.lines == lineCount),
                     qPrintable(QStringLiteral("backup %1: %2 header(s), %3 line(s)").arg(i).arg(held.headers).arg(held.lines)));
        }
        // A backup taken after the join must hold all 1500 lines.
        const QString after = QDir(server.folder()).filePath(QStringLiteral("sonra"));
        books::backupBooks(server.settings(), database, after, Rights::all());
        const Held all = restoredVoucher(server, after, QStringLiteral("G9"));
        QCOMPARE(all.lines, lineCount);
    }

    // Restoring over books needs consent; with it the books are what the backup holds, the changes
    // since gone; a restore that fails leaves them as they were.
    void restoreReplacesBooksOnlyWithConsent()
    {
        TestCompany company;
        TestServer &server = company.server();
        Connection &db = company.books();
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Ana Depo')"));
        const QString file = QDir(server.folder()).filePath(QStringLiteral("defter.yedek"));
        books::backupBooks(server.settings(), db.databaseName(), file, Rights::all());
        // Added after the backup, so a restore should remove it.
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('02', 'Mutfak')"));

        // Restoring over existing books without consent is refused, and both depots stay.
        QVERIFY_THROWS_EXCEPTION(Refusal, books::restoreBooks(server.settings(), db.databaseName(), file, false, Rights::all()));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO")).toInt(), 2);

        books::restoreBooks(server.settings(), db.databaseName(), file, true, Rights::all());
        // The restored books are read through a connection opened after the restore.
        db.close();
        openCompany(db, server.settings(), db.databaseName());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ADI FROM DEPO WHERE KODU = '01'")).toString(), QStringLiteral("Ana Depo"));
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('03', 'Yeni')")); // writable as before
    }

    void restoreRefuses_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QString>("said");
        // Text that is no backup.
        QTest::newRow("no backup at all") << QByteArray("STOKKODU;ADET\n150;1\n") << true << "yedeği değil";
        QTest::newRow("an empty file") << QByteArray() << true << "yedeği değil";
        // The other engine's backup format, judged from its opening bytes. The refusal names the
        // engine it came from.
        QTest::newRow("the other engine's backup")
            << (currentEngine() == Engine::SQLite ? QByteArray("PGDMP\x01\x0e\x00", 8) : QByteArray("SQLite format 3\0xxxx", 20)) << true
            << "ile alınmış bir yedek";
        // An empty expected message matches any text; this row checks only that the reason is
        // MissingRight.
        QTest::newRow("without the administrator's right") << QByteArray("SQLite format 3\0", 16) << false << "";
    }
    void restoreRefuses()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, administrator);
        QFETCH(QString, said);
        TestServer server;
        const QString file = QDir(server.folder()).filePath(QStringLiteral("bozuk.yedek"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        const QString name = server.uniqueName(QStringLiteral("geri"));
        server.dropAtEnd(name);
        Rights rights = Rights::all();
        // Every right except yonet, which each row switches on or off.
        rights.yonet = administrator;
        try {
            books::restoreBooks(server.settings(), name, file, true, rights);
            QFAIL("the restore went through");
        } catch (const Refusal &refused) {
            QVERIFY2(refused.message().contains(said), qPrintable(refused.message()));
            // The reason is MissingRight exactly when the yonet right is missing.
            QCOMPARE(refused.reason() == Refusal::Reason::MissingRight, !administrator);
        }
        // No refused restore creates the target database.
        QVERIFY(!databaseExists(server.settings(), name));
        // Backup is also refused for an empty Rights.
        QVERIFY_THROWS_EXCEPTION(Refusal, books::backupBooks(server.settings(), name, file + QStringLiteral("2"), Rights{}));
    }

    // A restore that fails half way (a SQLite file that is no company's books) makes nothing.
    void restoreOfForeignSqliteFileMakesNothing()
    {
        if (currentEngine() != Engine::SQLite)
            QSKIP("an SQLite file");
        TestServer server;
        const QString file = QDir(server.folder()).filePath(QStringLiteral("baska.db"));
        {
            Connection foreign(QStringLiteral("baska"));
            foreign.arm();
            ConnectionSettings settings = server.settings();
            createEmptyDatabase(settings, QStringLiteral("baska"));
            foreign.open(settings, QStringLiteral("baska"));
            foreign.exec(QStringLiteral("CREATE TABLE NOTLAR (X INTEGER)"));
            foreign.close();
            QFile::copy(Connection::sqliteFilePath(settings.server, QStringLiteral("baska")), file);
        }
        const QString name = server.uniqueName(QStringLiteral("geri"));
        QVERIFY_THROWS_EXCEPTION(Refusal, books::restoreBooks(server.settings(), name, file, false, Rights::all()));
        // The restore fails part way through, and still no target database is left behind.
        QVERIFY(!databaseExists(server.settings(), name));
    }

    // stokdepo-admin: backup of the newest company, restore refused without --force, then done.
    void adminBackupAndRestore()
    {
        TestServer server;
        const QString ini = server.writeSettingsFile();
        const QString dbName = server.uniqueName(QStringLiteral("kurum"));
        AdminOutcome o = adminMadeCompany(ini, dbName);
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        const QString file = QDir(server.folder()).filePath(QStringLiteral("kurum.yedek"));
        // Without --db, the backup is taken of the newest company; its name appears on standard
        // output.
        o = runAdmin(ini, {QStringLiteral("backup"), QStringLiteral("--out"), file});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QVERIFY(o.out.contains(dbName));
        // The backup file must not be readable by group or others.
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, server.settings(), dbName);
        // The company starts with no depots, so this depot 09 makes the count 1.
        books.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('09', 'Sonradan')"));

        o = runAdmin(ini, {QStringLiteral("restore"), QStringLiteral("--from"), file, QStringLiteral("--db"), dbName});
        // Without --force, the restore ends with exit code 1, names --force and leaves depot 09 in
        // place.
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.contains(QStringLiteral("--force")), qPrintable(o.err));
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO")).toInt(), 1);
        // Closed before the forced restore, then reopened afterwards.
        books.close();

        o = runAdmin(
            ini, {QStringLiteral("restore"), QStringLiteral("--from"), file, QStringLiteral("--db"), dbName, QStringLiteral("--force")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        openCompany(books, server.settings(), dbName);
        // Back to the backup's state: no depots.
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO")).toInt(), 0);

        o = runAdmin(ini, {QStringLiteral("restore"), QStringLiteral("--db"), dbName});
        // Leaving out --from is a usage error with exit code 2.
        QCOMPARE(o.exitCode, 2);
        QVERIFY2(o.err.contains(QStringLiteral("--from")), qPrintable(o.err));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestBackup)
#include "test_backup.moc"
