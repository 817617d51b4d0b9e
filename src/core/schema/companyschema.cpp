// The company database, one per institution and working year.

#include "core/schema/schema.h"
#include "core/schema/schemacolumns.h"

namespace stokdepo {

using namespace columns;

namespace {

Table stok()
{
    Table t{QStringLiteral("STOK"),
            {identity(),      vc("STOKKODU", 20), vc("STOKADI", 50), date("TARIH"),      vc("KULLANICI", 2), vc("MUHASEBEKODU", 30),
             real("AFIYAT"),  real("SFIYAT"),     real("KDVORAN"),   vc("BIRIM", 5),     vc("TIPI", 2),      vc("GRUP", 2),
             vc("SIRA", 10),  vc("BARKOD", 30),   vc("SICILNO", 20), vc("HESAPKODU", 3), vc("DKODU1", 2),    vc("DKODU2", 2),
             vc("DKODU3", 2), vc("DKODU4", 2),    vc("DKODU5", 2)},
            {QStringLiteral("STOKKODU")},
            {{QStringLiteral("IX_STOK_MUHASEBEKODU"), {QStringLiteral("MUHASEBEKODU")}}}};
    return t;
}

Table stokalt()
{
    return {QStringLiteral("STOKALT"),
            {integer("ID"),
             vc("STOKKODU", 20),
             vc("MARKASI", 50),
             vc("MODELI", 50),
             vc("SASENO", 50),
             vc("MOTORNO", 50),
             vc("PLAKANO", 30),
             vc("DIGER", 50),
             text("TESLIMDURUMU"),
             vc("OZELLIKLERI", 50),
             vc("FISNO", 20),
             smallint("KULLANICI"),
             vc("ESKIDEMIRBASNO", 50),
             date("GARANTIBITIS"),
             date("SONKULLANMA"),
             text("ACIKLAMA"),
             vc("BELGECINSI", 30),
             vc("PUANI", 20),
             vc("ADI", 50),
             date("GELISTARIHI"),
             vc("CAGI", 20),
             vc("AGIR_BOYUT", 20),
             vc("DURUMU", 30),
             vc("ONYUZU", 20),
             vc("ARKAYUZU", 20),
             vc("FOTO_SLAYT", 50),
             vc("NEREDEBULUNDU", 50),
             vc("YAZARCEVIRMANADI", 50),
             vc("KITABINADI", 50),
             vc("YAYINBASIMYERI", 50),
             date("YAYINBASIMTAR"),
             vc("BOYUT", 20),
             vc("SATIR", 10),
             vc("SAYFA", 10),
             vc("YAPRAK", 10),
             vc("CILDIN", 20),
             vc("MINYATUR", 20),
             text("YERI_KONUSU"),
             vc("ESERINYERI", 50)},
            {},
            {{QStringLiteral("IX_STOKALT_STOKKODU"), {QStringLiteral("STOKKODU")}}}};
}

Table stokhareket()
{
    Table t{QStringLiteral("STOKHAREKET"),
            {vc("FISNO", 20),    date("TARIH"),
             vc("STOKKODU", 20), vc("CKODU", 20),
             vc("GDEPO", 2),     vc("CDEPO", 2),
             real("ADET"),       real("FIYAT"),
             real("TUTAR"),      vc("BIRIM", 5),
             vc("DURUM", 5),     smallint("KULLANICI"),
             real("KDVORAN"),    real("KDVTUTAR"),
             vc("ISLEM", 15),    smallint("TEDEN"),
             smallint("TALAN"),  vc("AYIR", 10),
             vc("SICIL_NO", 20), identity(),
             real("E_GIREN"),    real("E_CIKAN", "0", true)},
            {},
            {{QStringLiteral("IX_STOKHAREKET_GIRIS"), {QStringLiteral("STOKKODU"), QStringLiteral("GDEPO"), QStringLiteral("TARIH")}},
             {QStringLiteral("IX_STOKHAREKET_CIKIS"), {QStringLiteral("STOKKODU"), QStringLiteral("CDEPO"), QStringLiteral("TARIH")}},
             {QStringLiteral("IX_STOKHAREKET_FIS"), {QStringLiteral("FISNO"), QStringLiteral("DURUM"), QStringLiteral("AYIR")}},
             {QStringLiteral("IX_STOKHAREKET_TARIH"), {QStringLiteral("TARIH")}},
             // The stock value of every stock and depot reads these alone, already in group order.
             // SQLite groups by sorting, and a million lines sorted twice (or fetched row by row in
             // the order of the indexes above) took seconds; PostgreSQL hashes them in one scan and
             // would lose its in-place (HOT) price updates to an index holding FIYAT.
             {QStringLiteral("IX_STOKHAREKET_GDEPO_DEGER"),
              {QStringLiteral("GDEPO"), QStringLiteral("STOKKODU"), QStringLiteral("TARIH"), QStringLiteral("ADET"),
               QStringLiteral("FIYAT")},
              QStringLiteral("GDEPO IS NOT NULL"),
              IndexEngine::SqliteOnly},
             {QStringLiteral("IX_STOKHAREKET_CDEPO_DEGER"),
              {QStringLiteral("CDEPO"), QStringLiteral("STOKKODU"), QStringLiteral("TARIH"), QStringLiteral("ADET")},
              QStringLiteral("CDEPO IS NOT NULL"),
              IndexEngine::SqliteOnly},
             // One depot's receipts and issues up to a date (the count sheet), read on PostgreSQL from
             // these alone instead of from every line (an INSERT ... SELECT never scans in parallel).
             // Without FIYAT, TUTAR, KDVTUTAR and E_CIKAN, so that costing still rewrites those in place
             // (HOT). SQLite sums per card through the (stock, depot, date) indexes instead.
             {QStringLiteral("IX_STOKHAREKET_GDEPO_ADET"),
              {QStringLiteral("GDEPO"), QStringLiteral("STOKKODU"), QStringLiteral("TARIH"), QStringLiteral("ADET")},
              QStringLiteral("GDEPO IS NOT NULL"),
              IndexEngine::PostgresOnly},
             {QStringLiteral("IX_STOKHAREKET_CDEPO_ADET"),
              {QStringLiteral("CDEPO"), QStringLiteral("STOKKODU"), QStringLiteral("TARIH"), QStringLiteral("ADET")},
              QStringLiteral("CDEPO IS NOT NULL"),
              IndexEngine::PostgresOnly}}};
    // Costing rewrites prices and consumed quantities in place; free room on each page lets
    // PostgreSQL do that without touching the indexes (a HOT update). On a freshly loaded ledger
    // (200,000 lines, two thirds of them rewritten by the first costing, all in one transaction)
    // 85 % made 27 % of those updates HOT and 70 % made 65 % HOT, cutting the server's CPU time by
    // about 30 %; the table starts about a quarter larger. Once costed, the room is reused.
    t.fillFactor = 70;
    return t;
}

Table stokfis()
{
    return {QStringLiteral("STOKFIS"),
            {identity(),
             date("TARIH"),
             vc("FISNO", 20),
             date("MTARIH"),
             vc("MFISNO", 20),
             vc("ISLEMTIPI", 15),
             vc("GDEPO", 2),
             vc("CARIKODU", 20),
             date("DTARIH"),
             vc("DNO", 20),
             smallint("TESLIMALAN"),
             smallint("KAYITYET"),
             smallint("KOMBASKAN"),
             smallint("UYE1"),
             smallint("UYE2"),
             vc("YAZI", 50),
             real("TUTAR"),
             real("TUTARKDV"),
             real("GTOPLAM"),
             smallint("KULLANICI"),
             vc("DURUM", 5),
             vc("CDEPO", 2),
             vc("KALEM", 50),
             vc("ADET", 50)},
            {QStringLiteral("FISNO")},
            {{QStringLiteral("IX_STOKFIS_TARIH"), {QStringLiteral("TARIH")}}}};
}

Table cstokfis()
{
    return {QStringLiteral("CSTOKFIS"),
            {identity(), date("TARIH"), vc("FISNO", 20), vc("ISLEMTIPI", 15), vc("GDEPO", 2), vc("CDEPO", 2), smallint("TESLIMEDEN"),
             smallint("TESLIMALAN"), smallint("KAYITYET"), smallint("KOMBASKAN"), real("TUTAR"), real("TUTARKDV"), real("GTOPLAM"),
             vc("DURUM", 5), vc("KALEM", 50), vc("ADET", 50), vc("YAZI", 50), smallint("UYE1"), smallint("UYE2")},
            {QStringLiteral("FISNO")},
            {{QStringLiteral("IX_CSTOKFIS_TARIH"), {QStringLiteral("TARIH")}}}};
}

Table istekfis()
{
    return {QStringLiteral("ISTEKFIS"),
            {identity(), date("TARIH"), vc("FISNO", 20), vc("IDEPO", 2), smallint("KAYITYET"), smallint("BIRIMYON"), smallint("KULLANICI"),
             vc("DURUM", 5)},
            {QStringLiteral("FISNO")},
            {}};
}

Table istekhareket()
{
    return {QStringLiteral("ISTEKHAREKET"),
            {identity(), vc("FISNO", 20), date("TARIH"), vc("STOKKODU", 20), vc("DEPO", 2), real("ISTENENADET"), real("KARSILANAN"),
             vc("BIRIM", 5), smallint("KULLANICI")},
            {},
            {{QStringLiteral("IX_ISTEKHAREKET_FISNO"), {QStringLiteral("FISNO")}},
             {QStringLiteral("IX_ISTEKHAREKET_STOKKODU"), {QStringLiteral("STOKKODU")}}}};
}

Table depo()
{
    return {QStringLiteral("DEPO"),
            {vc("KODU", 2), vc("ADI", 30), vc("H_KODU", 10), vc("H_ADI", 30), vc("MU_BI_KODU", 10), vc("MU_BI_ADI", 30), vc("KULLANICI", 2),
             identity()},
            {QStringLiteral("KODU")},
            {}};
}

Table satici()
{
    return {QStringLiteral("SATICI"),
            {vc("KODU", 20), vc("UNVANI", 50), vc("ADRES1", 50), vc("ADRES2", 50), vc("V_NO", 20), vc("V_DAIRE", 30), vc("TEL", 20),
             vc("FAX", 20), vc("YETKILI", 30), vc("MUH_KODU", 30), vc("KULLANICI", 2), identity(), vc("YETKISI", 50)},
            {QStringLiteral("KODU")},
            {}};
}

Table isim()
{
    return {QStringLiteral("ISIM"),
            {identity(), vc("ADI", 30), vc("UNVAN", 30), smallint("KODU"), vc("GRUP", 2), vc("TCNO", 20)},
            {QStringLiteral("KODU")},
            {}};
}

Table mhesap()
{
    return {QStringLiteral("M_HESAP"),
            {identity("ARTAN"), vc("KODU", 40),       vc("ACIKLAMA", 50), vc("ACIKLAMA1", 50), vc("ACIKLAMA2", 50), vc("TIP", 10),
             vc("CSEKLI", 7),   vc("MASRAFKODU", 40), vc("M_BIRIM", 15),  real("BORC"),        real("ALACAK"),      real("M_BORC"),
             real("M_ALACAK"),  smallint("SEVIYE"),   vc("KEBIR", 3),     vc("EK1", 30),       vc("EK2", 30),       vc("EK3", 30),
             vc("EK4", 30),     smallint("AYIR"),     vc("KULLANICI", 10)},
            {QStringLiteral("KODU")},
            {}};
}

Table sirket()
{
    return {QStringLiteral("SIRKET"),
            {vc("YILI", 4),           text("KURUMUNVANI"),    vc("ILILCEKODU", 20),     vc("ILILCEADI", 50),   vc("HAR_BIKODU", 20),
             vc("HAR_BIADI", 50),     vc("TAMBARKODU", 2),    vc("TAMBARADI", 50),      vc("MUHSABEKODU", 20), vc("MUHASEBAADI", 50),
             smallint("MUHASEBEYET"), smallint("HARCAMAYET"), smallint("KAYITYET"),     smallint("KOMBASKA"),  smallint("UYE1"),
             smallint("UYE2"),        date("TARIH"),          smallint("KONSOLIDEGOR"), vc("MUDUR", 30),       identity()},
            {},
            {}};
}

Table rapor()
{
    return {QStringLiteral("RAPOR"),
            {identity(), vc("RAPORADI", 50), vc("RAPORICERIK", 50), bit("AKTIF", "1"), integer("SIRA")},
            {},
            {{QStringLiteral("IX_RAPOR_RAPORADI"), {QStringLiteral("RAPORADI"), QStringLiteral("SIRA")}}}};
}

// The handover (DEVIR) and count (SAYIM) work tables share their columns; SAYIM has one more.
Table workTable(const char *name, bool withLevelCode)
{
    Table t{QString::fromLatin1(name),
            {identity(), vc("DEPO", 10), vc("STOKKODU", 20), vc("STOKADI", 50), vc("BIRIM", 5), real("MIKTAR"), real("M1"), real("M2"),
             real("M3"), real("M4"), real("M5"), real("M6"), vc("ACIKLAMA", 20)},
            {},
            {}};
    if (withLevelCode)
        t.columns.push_back(vc("DKODU2", 2));
    return t;
}

Table levelNames1()
{
    return {QStringLiteral("duzeykodu1"),
            {vc("hkodu", 3), vc("duzeykodu1", 2), vc("DUZEYADI1", 50)},
            {},
            {{QStringLiteral("IX_DUZEYKODU1"), {QStringLiteral("hkodu"), QStringLiteral("duzeykodu1")}}}};
}

Table levelNames2()
{
    return {QStringLiteral("DUZEYKODU2"),
            {vc("HKODU", 3), vc("DK1", 2), vc("DUZEYKODU2", 2), vc("DUZEYADI2", 50)},
            {},
            {{QStringLiteral("IX_DUZEYKODU2"), {QStringLiteral("HKODU"), QStringLiteral("DK1"), QStringLiteral("DUZEYKODU2")}}}};
}

// One row per account code and first-level code among the stock cards that have movements, with the
// name of that level. STK2 repeats STK1, as the management account table expects.
View countLedgerGroups()
{
    return {
        QStringLiteral("TasinirSayimDokumCetveli"),
        QStringLiteral("SELECT DISTINCT S.HESAPKODU || S.DKODU1 AS STK1, S.DKODU1 AS DKODU1, "
                       "(SELECT MAX(D.DUZEYADI1) FROM duzeykodu1 D WHERE D.duzeykodu1 = S.DKODU1 AND D.hkodu = S.HESAPKODU) AS DUZEYADI, "
                       "S.HESAPKODU || S.DKODU1 AS STK2 "
                       "FROM STOK S WHERE EXISTS (SELECT 1 FROM STOKHAREKET SH WHERE SH.STOKKODU = S.STOKKODU)")};
}

// Which issue line drew how much from which receipt line, at what price: the first-in-first-out
// trace that the costing rewrites.
Table issueDraws()
{
    return Table(QStringLiteral("CIKISLOT"),
                 {rowId(), vc("STOKKODU", 20), integer("CIKISID"), integer("GIRISID"), real("ADET"), real("FIYAT")}, {},
                 {{QStringLiteral("IX_CIKISLOT_STOKKODU"), {QStringLiteral("STOKKODU")}},
                  {QStringLiteral("IX_CIKISLOT_CIKISID"), {QStringLiteral("CIKISID")}}});
}

} // namespace

const Schema &companySchema()
{
    static const Schema schema{{stok(), stokalt(), stokhareket(), stokfis(), cstokfis(), istekfis(), istekhareket(), depo(), satici(),
                                isim(), mhesap(), sirket(), rapor(), workTable("DEVIR", false), workTable("SAYIM", true), levelNames1(),
                                levelNames2(), issueDraws()},
                               {countLedgerGroups()}};
    return schema;
}

} // namespace stokdepo
