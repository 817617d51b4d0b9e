// The company-list database: the companies that can be opened and the users, common to all of them.

#include "core/schema/schema.h"
#include "core/schema/schemacolumns.h"

namespace stokdepo {

using namespace columns;

const Schema &companyListSchema()
{
    static const Schema schema{{{QStringLiteral("sirketler"),
                                 {identity(), vc("SirketAdi", 50), integer("CalismaYili"), vc("DBAdi", 63)},
                                 {QStringLiteral("DBAdi")},
                                 {}},
                                {QStringLiteral("kullanicilar"),
                                 {identity(), vc("KAdi", 15), vc("Sifre", kPasswordHashWidth), vc("AdiSoyadi", 30), bit("EKLE"),
                                  bit("DUZELT"), bit("SIL"), bit("YONET")},
                                 {QStringLiteral("KAdi")},
                                 {}}},
                               {}};
    return schema;
}

} // namespace stokdepo
