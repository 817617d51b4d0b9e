#pragma once

#include "core/common/refusal.h"

#include <QString>

namespace stokdepo {

class Connection;

// The four rights of a user.
struct Rights {
    bool ekle = false;   // create records
    bool sil = false;    // delete records
    bool duzelt = false; // change records
    bool yonet = false;  // define users

    static Rights all() { return {true, true, true, true}; }
    // Parses "ekle,sil,duzelt,yonet" (any order, any case); throws std::invalid_argument on an
    // unknown word.
    static Rights parse(const QString &list);
};

struct NewUser {
    QString shortName; // KAdi
    QString fullName;  // AdiSoyadi
    QString password;
    Rights rights;
};

// Adds a user to the company-list database with the password hashed. Throws DbError (duplicate
// short name, overlong text) or Refusal (empty short name).
void addUser(const Connection &companyList, const NewUser &user);

} // namespace stokdepo
