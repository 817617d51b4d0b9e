#pragma once

#include <QString>

#include <stdexcept>

namespace stokdepo {

struct tkullanici;

// The four rights a command may need.
enum class Right { Ekle, Sil, Duzelt, Yonet };

bool hasRight(const tkullanici &user, Right right);

// Thrown by a core service asked to do what its user may not do. The user is told nothing: a
// command whose right is missing simply does nothing.
class RightDenied : public std::runtime_error {
public:
    explicit RightDenied(Right right);
    Right right() const { return m_right; }

private:
    Right m_right;
};

// Throws RightDenied unless `user` has `right`.
void requireRight(const tkullanici &user, Right right);

} // namespace stokdepo
