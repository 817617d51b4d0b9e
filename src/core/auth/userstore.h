#pragma once

#include "core/common/refusal.h"

#include "core/auth/users.h"

#include <QList>
#include <QString>

namespace stokdepo {

class Connection;
struct tkullanici;

// A user as the user definitions show it: never the password.
struct UserRecord {
    int id = 0;        // 0 for a user not saved yet
    QString shortName; // KAdi
    QString fullName;  // AdiSoyadi
    Rights rights;
};

// The user definitions on the company list, for administrators only: every call throws Refusal::missingRight()
// unless the acting user has the right YONET. Changes take effect at the user's next sign-in.
class UserStore {
public:
    UserStore(Connection &companyList, const tkullanici &actor);

    QList<UserRecord> list() const;

    // The refusal of a short name another user has.
    static QString shortNameTakenMessage(const QString &shortName);

    // Inserts (id 0) or updates a user and answers its id. `newPassword` is hashed; left empty, an
    // existing user keeps the password it has and a new user gets the empty password. Throws
    // Refusal for an empty short name or one another user has (shortNameTakenMessage), DbError for
    // an overlong text, and std::runtime_error when the change would leave no administrator.
    int save(const UserRecord &user, const QString &newPassword);

    // Deletes a user; the last administrator cannot be deleted.
    void remove(int id);

private:
    void requireAdministrator() const;
    void ensureAnAdministratorRemains() const;

    Connection &m_list;
    const tkullanici &m_actor;
};

} // namespace stokdepo
