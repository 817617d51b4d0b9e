#include "core/schema/depotstocktotals.h"

#include "core/db/connection.h"

#include <QSqlQuery>

namespace stokdepo {

namespace {

// The changes a set of lines makes to the totals, one row per side of a line: `lines` is a FROM
// item with the columns GDEPO, CDEPO, STOKKODU, ADET, FIYAT and TARIH; `sign` is 1 for lines that
// come, -1 for lines that go. Lines without a stock code are left to the reports to sum.
QString pairChanges(const QString &lines, int sign)
{
    const QString s = QString::number(sign);
    const QString quantity = QStringLiteral("%1 * CASE WHEN TARIH IS NULL THEN 0 ELSE COALESCE(ADET, 0) END").arg(s);
    return QStringLiteral("SELECT GDEPO AS DEPO, STOKKODU, %1 AS SATIR, %2 AS GIREN, 0 AS CIKAN, %1 * COALESCE(FIYAT, 0) AS FTOPLAM, "
                          "CASE WHEN FIYAT IS NULL THEN 0 ELSE %1 END AS FSAYI FROM %3 WHERE GDEPO IS NOT NULL AND STOKKODU IS NOT NULL "
                          "UNION ALL SELECT CDEPO, STOKKODU, %1, 0, %2, 0, 0 FROM %3 WHERE CDEPO IS NOT NULL AND STOKKODU IS NOT NULL")
        .arg(s, quantity, lines);
}

// Adds `changes` to the totals, a pair at a time in the order of their keys (two writers touching
// the same pairs wait for each other instead of deadlocking).
QString addChanges(const QString &changes)
{
    return QStringLiteral("INSERT INTO DEPOSTOKTOPLAM AS T (DEPO, STOKKODU, SATIR, GIREN, CIKAN, FTOPLAM, FSAYI) "
                          "SELECT D.DEPO, D.STOKKODU, SUM(D.SATIR), SUM(D.GIREN), SUM(D.CIKAN), SUM(D.FTOPLAM), SUM(D.FSAYI) "
                          "FROM (%1) D GROUP BY D.DEPO, D.STOKKODU ORDER BY D.DEPO, D.STOKKODU "
                          "ON CONFLICT (DEPO, STOKKODU) DO UPDATE SET SATIR = T.SATIR + EXCLUDED.SATIR, GIREN = T.GIREN + EXCLUDED.GIREN, "
                          "CIKAN = T.CIKAN + EXCLUDED.CIKAN, FTOPLAM = T.FTOPLAM + EXCLUDED.FTOPLAM, FSAYI = T.FSAYI + EXCLUDED.FSAYI")
        .arg(changes);
}

// The totals as the lines give them now.
QString summedFromLines()
{
    return QStringLiteral("SELECT D.DEPO, D.STOKKODU, SUM(D.SATIR) AS SATIR, SUM(D.GIREN) AS GIREN, SUM(D.CIKAN) AS CIKAN, "
                          "SUM(D.FTOPLAM) AS FTOPLAM, SUM(D.FSAYI) AS FSAYI FROM (%1) D GROUP BY D.DEPO, D.STOKKODU")
        .arg(pairChanges(QStringLiteral("STOKHAREKET"), 1));
}

// The keys in byte order: they are only ever compared for equality, and the server's Turkish
// collation made every look-up dearer. Room on each page lets a total change in place (HOT): a
// costing run moves tens of thousands of transfer prices, and the table doubled without it.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS DEPOSTOKTOPLAM (DEPO VARCHAR(2) COLLATE \"C\" NOT NULL, STOKKODU VARCHAR(20) COLLATE \"C\" NOT NULL, "
    "SATIR BIGINT NOT NULL DEFAULT 0, GIREN DOUBLE PRECISION NOT NULL DEFAULT 0, CIKAN DOUBLE PRECISION NOT NULL DEFAULT 0, "
    "FTOPLAM DOUBLE PRECISION NOT NULL DEFAULT 0, FSAYI BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (DEPO, STOKKODU)) WITH (fillfactor = 80)");

QString statementTriggerFunction()
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION DEPOSTOKTOPLAM_SATIRLAR() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                          "IF TG_OP = 'INSERT' THEN %1; ELSIF TG_OP = 'DELETE' THEN %2; ELSE DELETE FROM DEPOSTOKTOPLAM; END IF; "
                          "RETURN NULL; END $$")
        .arg(addChanges(pairChanges(QStringLiteral("YENI"), 1)), addChanges(pairChanges(QStringLiteral("ESKI"), -1)));
}

QString rowTriggerFunction()
{
    const auto row = [](const char *record) {
        return QStringLiteral("(VALUES (%1.GDEPO, %1.CDEPO, %1.STOKKODU, %1.ADET, %1.FIYAT, %1.TARIH)) "
                              "AS L (GDEPO, CDEPO, STOKKODU, ADET, FIYAT, TARIH)")
            .arg(QLatin1String(record));
    };
    return QStringLiteral("CREATE OR REPLACE FUNCTION DEPOSTOKTOPLAM_SATIR() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                          "%1; RETURN NULL; END $$")
        .arg(addChanges(pairChanges(row("OLD"), -1) + QStringLiteral(" UNION ALL ") + pairChanges(row("NEW"), 1)));
}

// A received line's new price alone (a costing run prices transfers): one pair's price sum and count.
const QString kPriceTriggerFunction = QStringLiteral(
    "CREATE OR REPLACE FUNCTION DEPOSTOKTOPLAM_FIYAT() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
    "UPDATE DEPOSTOKTOPLAM SET FTOPLAM = FTOPLAM + COALESCE(NEW.FIYAT, 0) - COALESCE(OLD.FIYAT, 0), "
    "FSAYI = FSAYI + CASE WHEN NEW.FIYAT IS NULL THEN 0 ELSE 1 END - CASE WHEN OLD.FIYAT IS NULL THEN 0 ELSE 1 END "
    "WHERE DEPO = NEW.GDEPO AND STOKKODU = NEW.STOKKODU; RETURN NULL; END $$");

// What of a line the totals count, but its price.
const QString kCountedOld = QStringLiteral("(OLD.GDEPO, OLD.CDEPO, OLD.STOKKODU, OLD.ADET, OLD.TARIH IS NULL)");
const QString kCountedNew = QStringLiteral("(NEW.GDEPO, NEW.CDEPO, NEW.STOKKODU, NEW.ADET, NEW.TARIH IS NULL)");

const QStringList kTriggers{QStringLiteral("DEPOSTOKTOPLAM_EKLENEN"), QStringLiteral("DEPOSTOKTOPLAM_SILINEN"),
                            QStringLiteral("DEPOSTOKTOPLAM_DEGISEN"), QStringLiteral("DEPOSTOKTOPLAM_FIYATI"),
                            QStringLiteral("DEPOSTOKTOPLAM_BOSALAN")};

const QStringList kCreateTriggers{
    QStringLiteral("CREATE TRIGGER DEPOSTOKTOPLAM_EKLENEN AFTER INSERT ON STOKHAREKET REFERENCING NEW TABLE AS YENI "
                   "FOR EACH STATEMENT EXECUTE FUNCTION DEPOSTOKTOPLAM_SATIRLAR()"),
    QStringLiteral("CREATE TRIGGER DEPOSTOKTOPLAM_SILINEN AFTER DELETE ON STOKHAREKET REFERENCING OLD TABLE AS ESKI "
                   "FOR EACH STATEMENT EXECUTE FUNCTION DEPOSTOKTOPLAM_SATIRLAR()"),
    // Per row, and only for a change that counts: neither is called for the lot and price columns a
    // costing run rewrites by the hundred thousand, nor for an issue's new price; a transfer's new
    // price takes the short way.
    QStringLiteral("CREATE TRIGGER DEPOSTOKTOPLAM_DEGISEN AFTER UPDATE OF GDEPO, CDEPO, STOKKODU, ADET, TARIH ON STOKHAREKET "
                   "FOR EACH ROW WHEN (%1 IS DISTINCT FROM %2) EXECUTE FUNCTION DEPOSTOKTOPLAM_SATIR()")
        .arg(kCountedOld, kCountedNew),
    QStringLiteral("CREATE TRIGGER DEPOSTOKTOPLAM_FIYATI AFTER UPDATE OF FIYAT ON STOKHAREKET FOR EACH ROW WHEN (%1 IS NOT DISTINCT FROM %2 "
                   "AND OLD.FIYAT IS DISTINCT FROM NEW.FIYAT AND NEW.GDEPO IS NOT NULL AND NEW.STOKKODU IS NOT NULL) "
                   "EXECUTE FUNCTION DEPOSTOKTOPLAM_FIYAT()")
        .arg(kCountedOld, kCountedNew),
    QStringLiteral("CREATE TRIGGER DEPOSTOKTOPLAM_BOSALAN AFTER TRUNCATE ON STOKHAREKET FOR EACH STATEMENT EXECUTE FUNCTION DEPOSTOKTOPLAM_SATIRLAR()")};

} // namespace

bool keepsDepotStockTotals(const Connection &books) { return books.dialect().isPostgres(); }

void installDepotStockTotals(Connection &books)
{
    if (!keepsDepotStockTotals(books))
        return;
    books.exec(kCreateTable);
    books.exec(statementTriggerFunction());
    books.exec(rowTriggerFunction());
    books.exec(kPriceTriggerFunction);
    for (const QString &trigger : kTriggers)
        if (books.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgrelid = CAST('stokhareket' AS regclass) AND tgname = ?"),
                         {trigger.toLower()})
                .toInt()
            > 0)
            books.exec(QStringLiteral("DROP TRIGGER %1 ON STOKHAREKET").arg(trigger));
    for (const QString &create : kCreateTriggers)
        books.exec(create);
    rebuildDepotStockTotals(books);
}

void rebuildDepotStockTotals(Connection &books)
{
    if (!keepsDepotStockTotals(books))
        return;
    // Readers go on; writers wait until the caller commits, so no line is summed twice or missed.
    books.exec(QStringLiteral("LOCK TABLE STOKHAREKET IN SHARE MODE"));
    books.exec(QStringLiteral("DELETE FROM DEPOSTOKTOPLAM"));
    books.exec(QStringLiteral("INSERT INTO DEPOSTOKTOPLAM (DEPO, STOKKODU, SATIR, GIREN, CIKAN, FTOPLAM, FSAYI) ") + summedFromLines());
}

QStringList depotStockTotalsDifferences(const Connection &books)
{
    QStringList differences;
    if (!keepsDepotStockTotals(books))
        return differences;
    const auto differ = [](const char *column) {
        return QStringLiteral("ABS(COALESCE(T.%1, 0) - COALESCE(L.%1, 0)) > 1e-6 * GREATEST(1, ABS(COALESCE(L.%1, 0)))").arg(QLatin1String(column));
    };
    QSqlQuery rows = books.exec(
        QStringLiteral("SELECT COALESCE(T.DEPO, L.DEPO), COALESCE(T.STOKKODU, L.STOKKODU), T.SATIR, L.SATIR, T.GIREN, L.GIREN, "
                       "T.CIKAN, L.CIKAN, T.FTOPLAM, L.FTOPLAM, T.FSAYI, L.FSAYI "
                       "FROM (SELECT * FROM DEPOSTOKTOPLAM WHERE SATIR <> 0) T FULL JOIN (%1) L "
                       "ON L.DEPO = T.DEPO AND L.STOKKODU = T.STOKKODU "
                       "WHERE T.DEPO IS NULL OR L.DEPO IS NULL OR T.SATIR <> L.SATIR OR T.FSAYI <> L.FSAYI OR %2 OR %3 OR %4 "
                       "ORDER BY 1, 2")
            .arg(summedFromLines(), differ("GIREN"), differ("CIKAN"), differ("FTOPLAM")));
    const char *const columns[] = {"SATIR", "GIREN", "CIKAN", "FTOPLAM", "FSAYI"};
    while (rows.next()) {
        QStringList unequal;
        for (int c = 0; c < 5; ++c) {
            const QVariant kept = rows.value(2 + 2 * c);
            const QVariant summed = rows.value(3 + 2 * c);
            if (kept.toString() != summed.toString())
                unequal << QStringLiteral("%1 %2 ≠ %3")
                               .arg(QLatin1String(columns[c]), kept.isNull() ? QStringLiteral("yok") : kept.toString(),
                                    summed.isNull() ? QStringLiteral("yok") : summed.toString());
        }
        differences << QStringLiteral("%1 / %2: %3").arg(rows.value(0).toString(), rows.value(1).toString(), unequal.join(QStringLiteral(", ")));
    }
    return differences;
}

} // namespace stokdepo
