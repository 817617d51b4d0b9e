#pragma once

#include "core/common/refusal.h"

#include <QString>

namespace stokdepo {

struct tkullanici;

// The four rights a command may need.
enum class Right { Ekle, Sil, Duzelt, Yonet };

bool hasRight(const tkullanici &user, Right right);

// Throws Refusal::missingRight() unless `user` has `right`.
void requireRight(const tkullanici &user, Right right);

} // namespace stokdepo
