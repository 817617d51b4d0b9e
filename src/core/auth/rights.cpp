/*
 * Maps each Right onto the matching permission flag of the signed-in user record, and turns an
 * absent flag into a thrown Refusal.
 */
#include "core/auth/rights.h"

#include "core/auth/signedinuser.h"

namespace stokdepo {

bool hasRight(const tkullanici &user, Right right)
{
    switch (right) {
    case Right::Ekle: return user.YetkiEkle;
    case Right::Sil: return user.YetkiSil;
    case Right::Duzelt: return user.YetkiDuzelt;
    case Right::Yonet: return user.YetkiYonet;
    }
    return false;
}

void requireRight(const tkullanici &user, Right right)
{
    if (!hasRight(user, right))
        throw Refusal::missingRight();
}

} // namespace stokdepo
