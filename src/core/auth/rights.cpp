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

namespace {
const char *rightName(Right right)
{
    switch (right) {
    case Right::Ekle: return "EKLE";
    case Right::Sil: return "SIL";
    case Right::Duzelt: return "DUZELT";
    case Right::Yonet: return "YONET";
    }
    return "?";
}
} // namespace

RightDenied::RightDenied(Right right)
    : std::runtime_error(std::string("Bu işlem için yetkiniz yok (") + rightName(right) + ")."), m_right(right)
{
}

void requireRight(const tkullanici &user, Right right)
{
    if (!hasRight(user, right))
        throw RightDenied(right);
}

} // namespace stokdepo
