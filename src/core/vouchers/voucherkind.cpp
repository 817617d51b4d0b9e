/*
 * Builds one descriptor per voucher kind (entry, exit, request) and hands out a shared reference
 * to it through VoucherKindInfo::of. The descriptors name the kind's tables, line direction and
 * origin, edited header columns, required-field messages, columns copied from the last voucher,
 * and the two deletion-right flags. VoucherStore and the list code read these descriptors instead
 * of branching on the kind for each of these details.
 */
#include "core/vouchers/voucherkind.h"

namespace stokdepo {

namespace {

// Latin-1 decoding is enough because every name passed in is plain ASCII column text.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QString::fromLatin1(name);
    return result;
}

// The required lists name the number field by this key; VoucherStore::missingFields checks it
// against Voucher::number rather than the header map.
const QString kNumber = QStringLiteral("FISNO");

VoucherKindInfo entry()
{
    // Aggregate initialisation is positional, so the values must stay in the order of
    // VoucherKindInfo's members. An entry needs the add right's counterpart for deletion and no
    // right for line deletion.
    return {VoucherKind::Entry,
            QStringLiteral("STOKFIS"),
            QStringLiteral("STOKHAREKET"),
            QStringLiteral("GIRIS"),
            QStringLiteral("GFISI"),
            names({"TARIH", "MTARIH", "MFISNO", "ISLEMTIPI", "GDEPO", "CARIKODU", "DTARIH", "DNO", "TESLIMALAN", "KAYITYET", "KOMBASKAN",
                   "UYE1", "UYE2"}),
            {{QStringLiteral("ISLEMTIPI"), QStringLiteral("-İşlem Tipi Seçin")},
             {QStringLiteral("GDEPO"), QStringLiteral("-Giriş Depo Seçin")},
             {QStringLiteral("CARIKODU"), QStringLiteral("-Firma Bilgilerini Seçin")},
             {kNumber, QStringLiteral("-Fiş No Girin")},
             {QStringLiteral("KAYITYET"), QStringLiteral("-Kayıt Yetkilisini Seçin")},
             {QStringLiteral("KOMBASKAN"), QStringLiteral("-Komisyon Başkan Seçin")}},
            names({"KAYITYET", "KOMBASKAN", "TESLIMALAN", "GDEPO", "UYE1", "UYE2", "ISLEMTIPI"}),
            true,
            false};
}

VoucherKindInfo exit()
{
    // An exit edits both CDEPO and GDEPO, because an issue may move stock into another depot; a
    // GDEPO left empty means it goes to none.
    return {VoucherKind::Exit,
            QStringLiteral("CSTOKFIS"),
            QStringLiteral("STOKHAREKET"),
            QStringLiteral("CIKIS"),
            QStringLiteral("CFISI"),
            names({"TARIH", "ISLEMTIPI", "CDEPO", "GDEPO", "TESLIMEDEN", "TESLIMALAN", "KAYITYET", "KOMBASKAN"}),
            {{QStringLiteral("ISLEMTIPI"), QStringLiteral("-İşlem Tipi Seçin")},
             {QStringLiteral("CDEPO"), QStringLiteral("-Çıkış Depo Seçin")},
             {QStringLiteral("TESLIMEDEN"), QStringLiteral("-Teslim Eden Seçin")},
             {kNumber, QStringLiteral("-Fiş No Girin")}},
            names({"KAYITYET", "KOMBASKAN", "TESLIMEDEN", "ISLEMTIPI", "CDEPO"}),
            true,
            false};
}

VoucherKindInfo request()
{
    // A request has no direction or origin, since its lines go to ISTEKHAREKET and not to the
    // shared stock line table. Its deletion needs no right, but deleting its lines does.
    return {VoucherKind::Request,
            QStringLiteral("ISTEKFIS"),
            QStringLiteral("ISTEKHAREKET"),
            QString(),
            QString(),
            names({"TARIH", "IDEPO", "KAYITYET", "BIRIMYON"}),
            {{QStringLiteral("IDEPO"), QStringLiteral("-İstek Yapan Birimi Seçin")},
             {kNumber, QStringLiteral("-Fiş No Girin")},
             {QStringLiteral("KAYITYET"), QStringLiteral("-Kayıt Yetkilisini Seçin")},
             {QStringLiteral("BIRIMYON"), QStringLiteral("-Birim Yöneticisi Seçin")}},
            names({"KAYITYET", "BIRIMYON"}),
            false,
            true};
}

} // namespace

const VoucherKindInfo &VoucherKindInfo::of(VoucherKind kind)
{
    // The array is built once, on the first call. Indexing by int(kind) requires the array order
    // to match the enum's numeric values.
    static const VoucherKindInfo kinds[] = {entry(), exit(), request()};
    return kinds[int(kind)];
}

} // namespace stokdepo
