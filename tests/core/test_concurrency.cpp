// Two workstations on the same books: costings that run at once must draw each lot exactly once,
// and work that cannot get its locks in time fails with the lock message and leaves nothing behind.
// Each workstation is a connection of its own (a thread where both must run at once); the test's
// own connection holds the locks, so the order of events is fixed.

#include "core/costing/costing.h"
#include "core/costing/costinglocks.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/schema/depotstocktotals.h"
#include "core/settings/settings.h"
#include "core/vouchers/voucherstore.h"
#include "support/testdatabases.h"
#include "support/voucherlines.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

const QString kCode = QStringLiteral("A");
QDate day(int d) { return QDate(2026, 3, 1).addDays(d); }

Voucher exitVoucher(const VoucherStore &store, const QString &number, int date, double quantity)
{
    Voucher v = store.startNew();
    v.number = number;
    v.setField(QStringLiteral("TARIH"), day(date));
    v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS"));
    v.setField(QStringLiteral("CDEPO"), QStringLiteral("01"));
    v.setField(QStringLiteral("TESLIMEDEN"), 5);
    v.lines = {voucherLine(kCode, quantity, 0)};
    return v;
}

Voucher entryVoucher(const VoucherStore &store, const QString &number, int date, double quantity, double price)
{
    Voucher v = store.startNew();
    v.number = number;
    v.setField(QStringLiteral("TARIH"), day(date));
    v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
    v.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
    v.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
    v.setField(QStringLiteral("KAYITYET"), 1);
    v.setField(QStringLiteral("KOMBASKAN"), 2);
    v.lines = {voucherLine(kCode, quantity, price)};
    return v;
}

// Lots of 10 at 2,00 and 10 at 3,00 in depot "01".
void receiveTwoLots(Connection &db)
{
    const VoucherStore entries(db, VoucherKind::Entry, Rights::all());
    Voucher first = entryVoucher(entries, QStringLiteral("G1"), 1, 10, 2);
    entries.save(first);
    Voucher second = entryVoucher(entries, QStringLiteral("G2"), 2, 10, 3);
    entries.save(second);
}

// Another workstation: its own connection to the same books, made and used on the calling thread.
QString asWorkstation(const ConnectionSettings &settings, const QString &database, const std::function<void(Connection &)> &work)
{
    try {
        Connection other(QStringLiteral("bag"));
        other.arm();
        other.open(settings, database);
        work(other);
        return QString();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

// Holds what a costing of kCode would wait for: on PostgreSQL the code's lock (or the full-run lock),
// on SQLite the write lock itself.
void holdLocks(Connection &db, bool fullRun)
{
    db.begin();
    if (fullRun)
        lockAllForCosting(db);
    else
        lockStockCodesForCosting(db, {kCode});
}

// Waits until `count` other connections wait for an advisory lock. SQLite shows no waiters; its
// writers retry on the busy timeout, so a short pause puts them in line.
void waitForWaiters(Connection &db, int count)
{
    if (db.dialect().isSqlite()) {
        QThread::msleep(300);
        return;
    }
    QElapsedTimer timer;
    timer.start();
    while (db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted "
                                    "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"))
               .toInt() < count) {
        QVERIFY2(timer.elapsed() < 20000, "the other workstations never came to wait for the lock");
        QThread::msleep(20);
    }
}

// Every lot drawn at most its quantity, its E_CIKAN the sum of its traced draws, a fresh full
// costing finds nothing to change, and the running totals (PostgreSQL) are the lines' sums.
void checkLotsDrawnOnce(Connection &db, double drawnInAll)
{
    QSqlQuery lots = db.exec(QStringLiteral("SELECT H.ID, H.ADET, H.E_CIKAN, (SELECT COALESCE(SUM(L.ADET), 0) FROM CIKISLOT L "
                                            "WHERE L.GIRISID = H.ID) FROM STOKHAREKET H WHERE H.DURUM = 'GIRIS'"));
    double sum = 0;
    while (lots.next()) {
        const double quantity = lots.value(1).toDouble();
        const double consumed = lots.value(2).toDouble();
        const double traced = lots.value(3).toDouble();
        QVERIFY2(traced <= quantity + 1e-9,
                 qPrintable(QStringLiteral("lot %1: %2 drawn of %3").arg(lots.value(0).toInt()).arg(traced).arg(quantity)));
        QCOMPARE(consumed, traced);
        sum += traced;
    }
    QCOMPARE(sum, drawnInAll);
    const CostingResult fresh = ButunCikislariDuzenle(db);
    QCOMPARE(fresh.linesRepriced + fresh.lotsChanged + fresh.drawsRewritten + fresh.headersUpdated, 0);
    const QStringList differences = depotStockTotalsDifferences(db);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

// Lets a number of threads go at once: each waits at the line until all have come.
class StartLine {
public:
    explicit StartLine(int runners) : m_waiting(runners) { }
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (--m_waiting == 0)
            m_go.notify_all();
        else
            m_go.wait(lock, [this] { return m_waiting == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_go;
    int m_waiting;
};

struct Snapshot {
    QList<double> values;
    bool operator==(const Snapshot &other) const { return values == other.values; }
};

Snapshot snapshot(Connection &db)
{
    Snapshot s;
    for (const char *sql : {"SELECT COUNT(*) FROM STOKFIS", "SELECT COUNT(*) FROM CSTOKFIS", "SELECT COUNT(*) FROM STOKHAREKET",
                            "SELECT COUNT(*) FROM CIKISLOT", "SELECT COALESCE(SUM(E_CIKAN), 0) FROM STOKHAREKET",
                            "SELECT COALESCE(SUM(FIYAT), 0) FROM STOKHAREKET", "SELECT COALESCE(SUM(TUTAR), 0) FROM CSTOKFIS"})
        s.values << db.scalar(QString::fromLatin1(sql)).toDouble();
    return s;
}

} // namespace

class TestConcurrency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesWaitForTheLockHolder_data()
    {
        QTest::addColumn<bool>("fullRun");
        QTest::addColumn<int>("savers");
        QTest::addColumn<double>("drawn");
        // Both exits want 8 of the 20 received; each must see what the other drew.
        QTest::newRow("two exit saves of one code at once") << false << 2 << 16.0;
        // The full run costs an exit line the saver's costing has not seen yet; the saver waits
        // for it and then draws behind it.
        QTest::newRow("an exit save during a full run") << true << 1 << 13.0;
    }

    void savesWaitForTheLockHolder()
    {
        QFETCH(bool, fullRun);
        QFETCH(int, savers);
        QFETCH(double, drawn);
        TestCompany company;
        Connection &db = company.books();
        receiveTwoLots(db);

        holdLocks(db, fullRun);
        std::vector<QString> errors(static_cast<std::size_t>(savers));
        std::vector<std::thread> workstations;
        for (int i = 0; i < savers; ++i)
            workstations.emplace_back([&, i] {
                errors[std::size_t(i)] = asWorkstation(company.server().settings(), db.databaseName(), [i](Connection &other) {
                    const VoucherStore exits(other, VoucherKind::Exit, Rights::all());
                    Voucher v = exitVoucher(exits, QStringLiteral("C%1").arg(i + 1), 5, 8);
                    exits.save(v);
                });
            });
        waitForWaiters(db, savers);
        if (fullRun) {
            // A line of an exit saved earlier, not costed yet: 5 of the first lot are its.
            db.exec(QStringLiteral("INSERT INTO CSTOKFIS (FISNO, TARIH, CDEPO, DURUM) VALUES ('C0', ?, '01', 'CIKIS')"), {day(3)});
            db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, CDEPO, ADET, FIYAT, KDVORAN, DURUM, AYIR) "
                                   "VALUES ('C0', ?, ?, '01', 5, 0, 20, 'CIKIS', 'CFISI')"),
                    {day(3), kCode});
            ButunCikislariDuzenle(db);
        }
        db.commit();
        for (std::thread &t : workstations)
            t.join();
        for (const QString &error : errors)
            QVERIFY2(error.isEmpty(), qPrintable(error));

        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS")).toInt(), 2);
        checkLotsDrawnOnce(db, drawn);
        if (fullRun) // 5 + 8 drawn from the lots in order: the saver's line took 5 at 2,00 and 3 at 3,00
            QCOMPARE(db.scalar(QStringLiteral("SELECT FIYAT FROM STOKHAREKET WHERE FISNO = 'C1' AND DURUM = 'CIKIS'")).toDouble(),
                     (5 * 2.0 + 3 * 3.0) / 8);
    }

    // Two clerks press "&Kaydet" on exits of the same stock code at the same moment, round after
    // round, with nothing holding them back: both saves succeed, and the lots are drawn once each and
    // in order — the exit lines, all of one date, cost the oldest lots first in the order they were
    // written, whichever workstation wrote them. Each exit has many small lines, so the two saves
    // overlap; each round is checked before the next one's costing could mend it.
    void racingExitSavesDrawTheLotsInOrder()
    {
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore entries(db, VoucherKind::Entry, Rights::all());
        const int rounds = 3;
        for (int lot = 0; lot < rounds; ++lot) { // 10 at 2,00, 10 at 3,00, 10 at 4,00
            Voucher in = entryVoucher(entries, QStringLiteral("G%1").arg(lot + 1), lot + 1, 10, 2.0 + lot);
            entries.save(in);
        }
        const int linesPerExit = 40; // of 0,125: 5 in all
        QList<double> expected;
        for (int round = 0; round < rounds; ++round) {
            StartLine start(2);
            std::vector<QString> errors(2);
            std::vector<std::thread> workstations;
            for (int i = 0; i < 2; ++i)
                workstations.emplace_back([&, i] {
                    errors[std::size_t(i)] = asWorkstation(company.server().settings(), db.databaseName(), [&, i](Connection &other) {
                        const VoucherStore exits(other, VoucherKind::Exit, Rights::all());
                        Voucher v = exitVoucher(exits, QStringLiteral("R%1-%2").arg(round).arg(i), 5, 0.125);
                        v.lines.assign(linesPerExit, v.lines.front());
                        start.arriveAndWait(); // both connections are open: go
                        exits.save(v);
                    });
                });
            for (std::thread &t : workstations)
                t.join();
            for (const QString &error : errors)
                QVERIFY2(error.isEmpty(), qPrintable(error));

            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS")).toInt(), 2 * (round + 1));
            QList<double> prices;
            QSqlQuery lines = db.exec(QStringLiteral("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS' ORDER BY ID"));
            while (lines.next())
                prices << lines.value(0).toDouble();
            for (int l = 0; l < 2 * linesPerExit; ++l)
                expected << 2.0 + round; // this round's two exits take exactly the next lot
            QCOMPARE(prices, expected);
            checkLotsDrawnOnce(db, 10.0 * (round + 1));
        }
    }

    void lockHeldPastTheTimeoutSavesNothing_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("exit save") << QStringLiteral("exit");
        QTest::newRow("entry save") << QStringLiteral("entry");
        QTest::newRow("exit deletion") << QStringLiteral("delete");
        QTest::newRow("costing of one code") << QStringLiteral("code");
        QTest::newRow("full costing") << QStringLiteral("all");
    }

    void lockHeldPastTheTimeoutSavesNothing()
    {
        QFETCH(QString, work);
        TestCompany company;
        Connection &db = company.books();
        receiveTwoLots(db);
        {
            const VoucherStore exits(db, VoucherKind::Exit, Rights::all());
            Voucher saved = exitVoucher(exits, QStringLiteral("C1"), 5, 4);
            exits.save(saved);
        }
        // A line whose costing is due, so that a costing that got through would write.
        db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, CDEPO, ADET, FIYAT, KDVORAN, DURUM, AYIR) "
                               "VALUES ('C1', ?, ?, '01', 3, 0, 20, 'CIKIS', 'CFISI')"),
                {day(6), kCode});
        const Snapshot before = snapshot(db);

        // The wait comes from the settings file: KilitBekleme seconds.
        const QString ini = company.server().writeSettingsFile();
        QCOMPARE(ConnectionSettings::read(SettingsFile(ini)).lockTimeoutSeconds, 15);
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        QVERIFY2(text.contains("KilitBekleme=15"), text.constData());
        text.replace("KilitBekleme=15", "KilitBekleme=1");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        const ConnectionSettings settings = ConnectionSettings::read(SettingsFile(ini));
        QCOMPARE(settings.lockTimeoutSeconds, 1);

        holdLocks(db, false);
        QElapsedTimer waited;
        waited.start();
        const QString error = asWorkstation(settings, db.databaseName(), [&work](Connection &other) {
            const VoucherStore exits(other, VoucherKind::Exit, Rights::all());
            const VoucherStore entries(other, VoucherKind::Entry, Rights::all());
            if (work == QLatin1String("exit")) {
                Voucher v = exitVoucher(exits, QStringLiteral("C2"), 7, 2);
                exits.save(v);
            } else if (work == QLatin1String("entry")) {
                Voucher v = entryVoucher(entries, QStringLiteral("G3"), 7, 5, 4);
                entries.save(v);
            } else if (work == QLatin1String("delete")) {
                exits.remove(exits.loadByNumber(QStringLiteral("C1")));
            } else if (work == QLatin1String("code")) {
                CikislariDuzenle(other, kCode);
            } else {
                ButunCikislariDuzenle(other);
            }
        });
        db.rollback();
        QVERIFY2(error.startsWith(DbError::lockedMessage()), qPrintable(error));
        QVERIFY2(waited.elapsed() >= 900, "gave up before the lock timeout");
        QVERIFY(snapshot(db) == before);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestConcurrency)
#include "test_concurrency.moc"
