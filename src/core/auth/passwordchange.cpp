/*
 * Lets a user change their own password. The constructor loads the full name and the stored
 * password by short name. isCurrentPassword checks typed text against the stored value through a
 * one-entry cache. change checks the old password, compares the two new ones, writes the new hash,
 * and keeps the in-memory copy in step.
 */
#include "core/auth/passwordchange.h"

#include "core/auth/passwords.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"

#include <QSqlQuery>
#include <QVariant>

namespace stokdepo {

PasswordChange::PasswordChange(Connection &companyList, const QString &shortName) : m_list(companyList), m_shortName(shortName)
{
    QSqlQuery row = m_list.exec(QStringLiteral("SELECT AdiSoyadi, Sifre FROM kullanicilar WHERE KAdi = ?"), {shortName});
    if (!row.next())
        throw DbError(DbError::Kind::General, QStringLiteral("\"%1\" kullanıcısı bulunamadı.").arg(shortName));
    m_fullName = row.value(0).toString();
    m_stored = row.value(1).toString();
}

bool PasswordChange::isCurrentPassword(const QString &password) const
{
    // The hash is recomputed only when nothing has been checked yet or the text differs; for
    // example, checking "abc" twice hashes once.
    if (!m_checked || password != m_lastChecked) {
        m_lastResult = Passwords::verify(password, m_stored);
        m_lastChecked = password;
        m_checked = true;
    }
    return m_lastResult;
}

PasswordChangeResult PasswordChange::change(const QString &oldPassword, const QString &newPassword, const QString &newPasswordAgain)
{
    if (!isCurrentPassword(oldPassword))
        return PasswordChangeResult::WrongOldPassword;
    if (newPassword != newPasswordAgain)
        return PasswordChangeResult::NewPasswordsDiffer;
    m_list.ensureWritable();
    const QString hash = Passwords::hash(newPassword);
    m_list.exec(QStringLiteral("UPDATE kullanicilar SET Sifre = ? WHERE KAdi = ?"), {hash, m_shortName});
    // The stored value is updated to match the row, and the cache is cleared because any cached
    // result belongs to the old hash.
    m_stored = hash;
    m_checked = false;
    return PasswordChangeResult::Changed;
}

} // namespace stokdepo
