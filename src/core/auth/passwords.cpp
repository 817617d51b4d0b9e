/*
 * Hashes and checks passwords in libsodium's Argon2 string format. hash builds a self-describing
 * crypto_pwhash string whose cost follows the process-wide strength set by setStrength. verify
 * checks such a string or, when the stored value does not start with $argon2, compares it byte for
 * byte as plain text. libsodium is initialised lazily, once, before any hashing.
 */
#include "core/auth/passwords.h"

#include <QByteArray>

#include <sodium.h>

#include <stdexcept>

namespace stokdepo {

namespace {
Passwords::Strength g_strength = Passwords::Strength::Interactive;

void ensureSodium()
{
    // As a static local, sodium_init runs only on the first call; if it fails, this and every
    // later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium başlatılamadı.");
}
} // namespace

void Passwords::setStrength(Strength strength) { g_strength = strength; }

QString Passwords::hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // Minimum selects libsodium's lowest operation and memory limits; any other strength uses the
    // interactive limits.
    const bool minimum = g_strength == Strength::Minimum;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Şifre özeti hesaplanamadı (bellek yetersiz).");
    // crypto_pwhash_str writes a NUL-terminated ASCII string, so decoding it as Latin-1 keeps it
    // unchanged.
    return QString::fromLatin1(out);
}

bool Passwords::isHash(const QString &stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool Passwords::verify(const QString &password, const QString &stored)
{
    if (!isHash(stored)) {
        const QByteArray a = password.toUtf8();
        const QByteArray b = stored.toUtf8();
        // The sizes are compared first because sodium_memcmp compares a fixed length; its
        // comparison takes the same time wherever the bytes differ.
        return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
    }
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    const QByteArray hashText = stored.toLatin1();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace stokdepo
