/*
 * Builds the SQL text of the shared queries by composing strings; nothing here runs a statement.
 * Each header query selects the whole row of its table and appends one correlated subquery per
 * looked-up name. lookup writes those subqueries, while person and depot fix which lookup table
 * and columns they use. The card queries carry a named :STOKKODU placeholder that the caller binds
 * before running them.
 */
#include "core/schema/sharedstatements.h"

namespace stokdepo::statements {

namespace {

// Yields a scalar subquery followed by its alias. For example, lookup("ADI", "DEPO", "KODU",
// "STOKFIS.GDEPO", "GDEPOADI") gives "(SELECT ADI FROM DEPO WHERE KODU=STOKFIS.GDEPO) GDEPOADI".
// When no row matches, the column is NULL and the outer row is kept. The source is pasted in as
// given, so it must be a column reference.
QString lookup(const char *column, const char *table, const char *key, const QString &source, const char *alias)
{
    return QStringLiteral("(SELECT %1 FROM %2 WHERE %3=%4) %5")
        .arg(QLatin1String(column), QLatin1String(table), QLatin1String(key), source, QLatin1String(alias));
}

// Name and title of the person whose code is in `table.column`.
QString person(const char *table, const char *column, const char *nameAlias, const char *titleAlias)
{
    // Both subqueries match ISIM.KODU against the same qualified column, e.g. SIRKET.UYE1. The
    // name comes back under nameAlias and the title under titleAlias.
    const QString source = QLatin1String(table) + QLatin1Char('.') + QLatin1String(column);
    return lookup("ADI", "ISIM", "KODU", source, nameAlias) + QStringLiteral(", ") + lookup("UNVAN", "ISIM", "KODU", source, titleAlias);
}

QString depot(const char *table, const char *column, const char *alias)
{
    // The same pattern against DEPO, returning the depot's ADI under the given alias.
    return lookup("ADI", "DEPO", "KODU", QLatin1String(table) + QLatin1Char('.') + QLatin1String(column), alias);
}

} // namespace

QString institution()
{
    // The parts are joined with ", " after "SELECT SIRKET.*,", so each signatory column adds two
    // result columns. The alias spellings are kept exactly as they stand, since lookupAliases
    // lists them in the same spelling.
    return QStringLiteral("SELECT SIRKET.*,") +
        QStringList{
            person("SIRKET", "MUHASEBEYET", "MUH_YET_ADI", "MUH_YET_UNVAN"),
            person("SIRKET", "HARCAMAYET", "HAR_YET_ADI", "HAR_YET_UNVAN"),
            person("SIRKET", "KAYITYET", "KAY_YET_ADI", "KAYIT_YET_UNVAN"),
            person("SIRKET", "KOMBASKA", "KOM_BAS_ADI", "KOM_BAS_UNVAN"),
            person("SIRKET", "UYE1", "UYE1ADI", "UYE1UNVAN"),
            person("SIRKET", "UYE2", "UYE2ADI", "UYE2UNVAN"),
            person("SIRKET", "KONSOLIDEGOR", "KON_GOR_ADI", "KON_GOR_UNVAN"),
        }
            .join(QStringLiteral(", ")) +
        QStringLiteral(" FROM SIRKET");
}

QString stockCards()
{
    // Orders by account code first, so the cards of one account come together, then by stock code
    // within it. HESAPADI is NULL for a card whose MUHASEBEKODU has no M_HESAP row.
    return QStringLiteral("SELECT STOK.*,") + lookup("ACIKLAMA", "M_HESAP", "KODU", QStringLiteral("STOK.MUHASEBEKODU"), "HESAPADI") +
        QStringLiteral(" FROM STOK ORDER BY MUHASEBEKODU, STOKKODU");
}

QString entryVoucherHeaders()
{
    // CARIUNVAN is the only lookup here that is not a person or a depot; it takes UNVANI from
    // SATICI through the voucher's CARIKODU.
    return QStringLiteral("SELECT STOKFIS.*, ") +
        QStringList{
            person("STOKFIS", "KOMBASKAN", "KOMBASKANI", "KOMBAS_UNVAN"),
            person("STOKFIS", "KAYITYET", "KAYITYEKILISI", "KAYIT_UNVAN"),
            person("STOKFIS", "TESLIMALAN", "T_ALAN_ADI", "T_ALAN_UNVAN"),
            lookup("UNVANI", "SATICI", "KODU", QStringLiteral("STOKFIS.CARIKODU"), "CARIUNVAN"),
            person("STOKFIS", "UYE1", "UYEADI1", "UYEUNVAN1"),
            person("STOKFIS", "UYE2", "UYEADI2", "UYEUNVAN2"),
            depot("STOKFIS", "GDEPO", "GDEPOADI"),
        }
            .join(QStringLiteral(", ")) +
        QStringLiteral(" FROM STOKFIS");
}

QString exitVoucherHeaders()
{
    // Unlike entry headers, this looks up two depots (CDEPO and GDEPO) and a fourth person column,
    // TESLIMEDEN. Its title aliases (KB_UNVAN, KY_UNVAN, ...) differ from the entry header's, so a
    // reader of these rows must use this statement's spelling.
    return QStringLiteral("SELECT CSTOKFIS.*, ") +
        QStringList{
            person("CSTOKFIS", "KOMBASKAN", "KOMBASKANI", "KB_UNVAN"),
            person("CSTOKFIS", "KAYITYET", "KAYITYEKILISI", "KY_UNVAN"),
            person("CSTOKFIS", "TESLIMALAN", "T_ALAN_ADI", "TA_UNVAN"),
            person("CSTOKFIS", "TESLIMEDEN", "T_EDEN_ADI", "TE_UNVAN"),
            person("CSTOKFIS", "UYE1", "UYEADI1", "UYEUNVAN1"),
            person("CSTOKFIS", "UYE2", "UYEADI2", "UYEUNVAN2"),
            depot("CSTOKFIS", "CDEPO", "CDEPOADI"),
            depot("CSTOKFIS", "GDEPO", "GDEPOADI"),
        }
            .join(QStringLiteral(", ")) +
        QStringLiteral(" FROM CSTOKFIS");
}

QString requestVoucherHeaders()
{
    // Three lookups: two persons, and the depot in IDEPO under DEPOADI.
    return QStringLiteral("SELECT ISTEKFIS.*, ") +
        QStringList{
            person("ISTEKFIS", "BIRIMYON", "BIRIMYONET", "BIRIM_UNVAN"),
            person("ISTEKFIS", "KAYITYET", "KAYITYEKILISI", "KAYIT_UNVAN"),
            depot("ISTEKFIS", "IDEPO", "DEPOADI"),
        }
            .join(QStringLiteral(", ")) +
        QStringLiteral(" FROM ISTEKFIS");
}

QString movementLines()
{
    // Two subqueries on the same STOK row give the card's name and group. A line whose STOKKODU
    // has no card gets NULL in both.
    return QStringLiteral("SELECT STOKHAREKET.*, ") +
        lookup("STOKADI", "STOK", "STOKKODU", QStringLiteral("STOKHAREKET.STOKKODU"), "STOKADI") + QStringLiteral(", ") +
        lookup("GRUP", "STOK", "STOKKODU", QStringLiteral("STOKHAREKET.STOKKODU"), "GRUP") + QStringLiteral(" FROM STOKHAREKET");
}

QString requestLines()
{
    // The AS form yields the same STOKADI column as the lookup in movementLines.
    return QStringLiteral("SELECT ISTEKHAREKET.*,(SELECT STOKADI FROM STOK WHERE STOKKODU=ISTEKHAREKET.STOKKODU) AS STOKADI "
                          "FROM ISTEKHAREKET");
}

QString persons() { return QStringLiteral("SELECT * FROM ISIM"); }
QString accounts() { return QStringLiteral("SELECT * FROM M_HESAP ORDER BY KODU ASC"); }
QString reportDefinitions() { return QStringLiteral("SELECT * FROM RAPOR"); }

QString cardsWithMovements()
{
    // The correlated EXISTS keeps only cards with at least one STOKHAREKET line. The selected
    // column does not matter, only whether a row exists.
    return QStringLiteral("SELECT * FROM STOK WHERE EXISTS(SELECT STOKADI FROM STOKHAREKET WHERE STOKKODU=STOK.STOKKODU) "
                          "ORDER BY STOKKODU");
}

QString receiptsOfCard()
{
    // Sorted by TARIH, then ID, so receipts of the same date still come in a fixed order.
    return QStringLiteral("SELECT * FROM STOKHAREKET WHERE (DURUM='GIRIS') AND (STOKKODU= :STOKKODU) ORDER BY TARIH, ID");
}

QString issuesOfCard()
{
    // The LEFT OUTER JOIN keeps issue lines whose TALAN has no ISIM row, with T_ADI, UNVAN and
    // TCNO NULL. The lower-case stokhareket is the same table, since unquoted names are
    // case-insensitive in SQL.
    return QStringLiteral("SELECT stokhareket.STOKKODU, stokhareket.CDEPO, stokhareket.ADET, stokhareket.TUTAR, stokhareket.ISLEM, "
                          "stokhareket.SICIL_NO, stokhareket.FISNO, stokhareket.TARIH, stokhareket.FIYAT, stokhareket.DURUM, "
                          "stokhareket.TALAN, ISIM.ADI AS T_ADI, ISIM.UNVAN, ISIM.TCNO FROM stokhareket "
                          "LEFT OUTER JOIN ISIM ON stokhareket.TALAN = ISIM.KODU "
                          "WHERE (stokhareket.DURUM = 'CIKIS') AND (stokhareket.STOKKODU= :STOKKODU) "
                          "ORDER BY stokhareket.TARIH, stokhareket.STOKKODU");
}

QString movementsOfCard() { return QStringLiteral("SELECT * FROM STOKHAREKET WHERE STOKKODU = :STOKKODU ORDER BY TARIH, ID"); }

QString detailOfCard() { return QStringLiteral("SELECT * FROM STOKALT WHERE STOKKODU = :STOKKODU"); }

QString receiptLinesWithSupplier()
{
    // The INNER JOIN on STOK drops lines whose card no longer exists. The LEFT OUTER JOIN on
    // SATICI through CKODU keeps lines without a supplier, with UNVANI NULL.
    return QStringLiteral("SELECT SH.STOKKODU, SATICI.UNVANI, SH.TARIH, SH.GDEPO, SH.ADET, SH.FIYAT, SH.TUTAR, SH.ISLEM, SH.DURUM, "
                          "SH.SICIL_NO, SH.FISNO FROM STOKHAREKET SH INNER JOIN STOK ON STOK.STOKKODU = SH.STOKKODU "
                          "LEFT OUTER JOIN SATICI ON SATICI.KODU = SH.CKODU "
                          "WHERE SH.DURUM = 'GIRIS' AND SH.STOKKODU = :STOKKODU ORDER BY SH.TARIH, SH.STOKKODU");
}

QString issueLinesWithDetails()
{
    // STOKALT is joined on the card code alone. A card with several STOKALT rows therefore yields
    // each issue line once per row; a card with none yields it once, with the detail columns NULL.
    return QStringLiteral("SELECT SH.STOKKODU, SH.CDEPO, SH.TUTAR, SH.ISLEM, SH.SICIL_NO, SH.FISNO, SH.TARIH, SH.DURUM, SH.TALAN, SH.AYIR, "
                          "SA.MARKASI, SA.MODELI, SA.SASENO, SA.MOTORNO, SA.PLAKANO, SA.DIGER, SA.TESLIMDURUMU, SA.OZELLIKLERI, "
                          "ISIM.ADI AS T_ADI, ISIM.UNVAN, ISIM.TCNO FROM STOKHAREKET SH "
                          "LEFT OUTER JOIN STOKALT SA ON SA.STOKKODU = SH.STOKKODU "
                          "LEFT OUTER JOIN ISIM ON ISIM.KODU = SH.TALAN "
                          "WHERE SH.DURUM = 'CIKIS' AND SH.STOKKODU = :STOKKODU ORDER BY SH.TARIH, SH.STOKKODU");
}

const QStringList &lookupAliases()
{
    // Built once on the first call, so the returned reference stays valid for the rest of the
    // program. T_ADI is the alias for ISIM.ADI in the two issue queries.
    static const QStringList aliases{QStringLiteral("MUH_YET_ADI"),   QStringLiteral("MUH_YET_UNVAN"), QStringLiteral("HAR_YET_ADI"),
                                     QStringLiteral("HAR_YET_UNVAN"), QStringLiteral("KAY_YET_ADI"),   QStringLiteral("KAYIT_YET_UNVAN"),
                                     QStringLiteral("KOM_BAS_ADI"),   QStringLiteral("KOM_BAS_UNVAN"), QStringLiteral("UYE1ADI"),
                                     QStringLiteral("UYE1UNVAN"),     QStringLiteral("UYE2ADI"),       QStringLiteral("UYE2UNVAN"),
                                     QStringLiteral("KON_GOR_ADI"),   QStringLiteral("KON_GOR_UNVAN"), QStringLiteral("HESAPADI"),
                                     QStringLiteral("KOMBASKANI"),    QStringLiteral("KOMBAS_UNVAN"),  QStringLiteral("KAYITYEKILISI"),
                                     QStringLiteral("KAYIT_UNVAN"),   QStringLiteral("T_ALAN_ADI"),    QStringLiteral("T_ALAN_UNVAN"),
                                     QStringLiteral("CARIUNVAN"),     QStringLiteral("UYEADI1"),       QStringLiteral("UYEUNVAN1"),
                                     QStringLiteral("UYEADI2"),       QStringLiteral("UYEUNVAN2"),     QStringLiteral("GDEPOADI"),
                                     QStringLiteral("KB_UNVAN"),      QStringLiteral("KY_UNVAN"),      QStringLiteral("TA_UNVAN"),
                                     QStringLiteral("T_EDEN_ADI"),    QStringLiteral("TE_UNVAN"),      QStringLiteral("CDEPOADI"),
                                     QStringLiteral("BIRIMYONET"),    QStringLiteral("BIRIM_UNVAN"),   QStringLiteral("DEPOADI"),
                                     QStringLiteral("STOKADI"),       QStringLiteral("T_ADI"),
                                     // the list reports, the stock value and the depot movements
                                     QStringLiteral("DEPOKODU"), QStringLiteral("KALAN"), QStringLiteral("TEDENADI"), QStringLiteral("TALANADI"),
                                     QStringLiteral("CARIADI")};
    return aliases;
}

} // namespace stokdepo::statements
