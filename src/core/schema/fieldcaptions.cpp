/*
 * Maps a stored field name to the Turkish caption shown to users, through one hash built on the
 * first call. The name is first brought to its schema spelling by canonicalFieldName, so a
 * lower-case name from PostgreSQL finds the same entry as the upper-case one; a name with no entry
 * is returned as it was passed in.
 */
#include "core/schema/fieldcaptions.h"

#include "core/schema/fieldnames.h"

#include <QHash>

namespace stokdepo {

QString fieldCaption(const QString &field)
{
    // Built once, on the first call, and shared by every later call. Keys are compared
    // case-sensitively, so each must be written exactly as canonicalFieldName returns it, mixed
    // case included (KAdi, AdiSoyadi). Several fields share a caption: ADET and MIKTAR both read
    // Miktar, UNVAN and UNVANI both Unvanı, MUHASEBEKODU and MUH_KODU both Muhasebe Kodu.
    static const QHash<QString, QString> captions{
        // stock cards and movements
        {QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")},
        {QStringLiteral("STOKADI"), QStringLiteral("Stok Adı")},
        {QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu")},
        {QStringLiteral("HESAPADI"), QStringLiteral("Hesap Adı")},
        {QStringLiteral("HESAPKODU"), QStringLiteral("Hesap Kodu")},
        {QStringLiteral("SIRA"), QStringLiteral("Sıra No")},
        {QStringLiteral("AFIYAT"), QStringLiteral("Ortalama Fiyat")},
        {QStringLiteral("SFIYAT"), QStringLiteral("Son Alış Fiyatı")},
        {QStringLiteral("KDVORAN"), QStringLiteral("KDV %")},
        {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
        {QStringLiteral("BARKOD"), QStringLiteral("Barkod")},
        {QStringLiteral("TIPI"), QStringLiteral("Tipi")},
        {QStringLiteral("GRUP"), QStringLiteral("Grup")},
        {QStringLiteral("SICILNO"), QStringLiteral("Sicil No")},
        {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
        {QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı")},
        {QStringLiteral("FISNO"), QStringLiteral("Fiş No")},
        {QStringLiteral("ADET"), QStringLiteral("Miktar")},
        {QStringLiteral("MIKTAR"), QStringLiteral("Miktar")},
        {QStringLiteral("FIYAT"), QStringLiteral("Birim Fiyat")},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
        {QStringLiteral("GDEPO"), QStringLiteral("Giriş Deposu")},
        {QStringLiteral("CDEPO"), QStringLiteral("Çıkış Deposu")},
        {QStringLiteral("DEPO"), QStringLiteral("Depo")},
        // depots, suppliers, persons, accounts
        {QStringLiteral("KODU"), QStringLiteral("Kodu")},
        {QStringLiteral("ADI"), QStringLiteral("Adı")},
        {QStringLiteral("H_KODU"), QStringLiteral("Harcama Birimi Kodu")},
        {QStringLiteral("H_ADI"), QStringLiteral("Harcama Birimi Adı")},
        {QStringLiteral("MU_BI_KODU"), QStringLiteral("Muhasebe Birimi Kodu")},
        {QStringLiteral("MU_BI_ADI"), QStringLiteral("Muhasebe Birimi Adı")},
        {QStringLiteral("UNVANI"), QStringLiteral("Unvanı")},
        {QStringLiteral("UNVAN"), QStringLiteral("Unvanı")},
        {QStringLiteral("ADRES1"), QStringLiteral("Adres")},
        {QStringLiteral("ADRES2"), QStringLiteral("Adres 2")},
        {QStringLiteral("V_NO"), QStringLiteral("Vergi No")},
        {QStringLiteral("V_DAIRE"), QStringLiteral("Vergi Dairesi")},
        {QStringLiteral("TEL"), QStringLiteral("Telefon")},
        {QStringLiteral("FAX"), QStringLiteral("Faks")},
        {QStringLiteral("YETKILI"), QStringLiteral("Yetkili")},
        {QStringLiteral("MUH_KODU"), QStringLiteral("Muhasebe Kodu")},
        {QStringLiteral("TCNO"), QStringLiteral("T.C. Kimlik No")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("KEBIR"), QStringLiteral("Üst Hesap")},
        {QStringLiteral("SEVIYE"), QStringLiteral("Seviye")},
        {QStringLiteral("TIP"), QStringLiteral("Tip")},
        // users
        {QStringLiteral("KAdi"), QStringLiteral("Kullanıcı Adı")},
        {QStringLiteral("AdiSoyadi"), QStringLiteral("Adı Soyadı")},
    };
    // The fallback is the argument, not its canonical spelling: "sfiyat" becomes "SFIYAT" and then
    // "Son Alış Fiyatı", while an unlisted "xyz" or "Xyz" comes back exactly as given.
    return captions.value(canonicalFieldName(field), field);
}

} // namespace stokdepo
