#pragma once

#include <QString>

namespace stokdepo {

class Connection;

enum class PasswordChangeResult { Changed, WrongOldPassword, NewPasswordsDiffer };

// A user's change of their own password; no right is needed. The row is found by the short name,
// bound as a value, so any character in the name works.
class PasswordChange {
public:
    // Throws DbError when no user has that short name.
    PasswordChange(Connection &companyList, const QString &shortName);

    const QString &shortName() const { return m_shortName; }
    const QString &fullName() const { return m_fullName; }

    bool isCurrentPassword(const QString &password) const;

    // Stores the hash of `newPassword` when the old password is right and the new one was typed the
    // same twice; the empty text is a valid password. Throws DbError when the database refuses.
    PasswordChangeResult change(const QString &oldPassword, const QString &newPassword, const QString &newPasswordAgain);

private:
    Connection &m_list;
    QString m_shortName;
    QString m_fullName;
    QString m_stored;
    // Hashing is slow on purpose; leaving the field twice with the same text checks it once.
    mutable QString m_lastChecked;
    mutable bool m_lastResult = false;
    mutable bool m_checked = false;
};

} // namespace stokdepo
