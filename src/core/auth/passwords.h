#pragma once

#include <QString>

namespace stokdepo {

// Passwords are stored as Argon2id hashes in their standard text form ("$argon2id$v=19$...") and
// are never compared in SQL.
class Passwords {
public:
    enum class Strength { Interactive, Minimum };

    // Strength::Minimum is for tests and the demo, where speed matters more than cost to an attacker.
    static void setStrength(Strength strength);

    static QString hash(const QString &password);
    // True when `password` matches `stored`. A stored value that is not a hash is a password left in
    // the clear by an older database; it is compared as text and the caller should re-hash it.
    static bool verify(const QString &password, const QString &stored);
    static bool isHash(const QString &stored);
};

} // namespace stokdepo
