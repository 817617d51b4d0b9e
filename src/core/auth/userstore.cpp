/*
 * Reads and edits the user rows of the company list for an acting user, checking that user's YONET
 * flag at the start of list, save and remove. save and remove write inside a transaction. Before
 * committing, they count the users left with YONET = 1, so a change that would leave none throws
 * before commit is reached. The store holds references to the connection and the actor, which must
 * outlive it.
 */
#include "core/auth/userstore.h"

#include "core/auth/passwords.h"
#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"

#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace stokdepo {

UserStore::UserStore(Connection &companyList, const tkullanici &actor) : m_list(companyList), m_actor(actor) { }

void UserStore::requireAdministrator() const { requireRight(m_actor, Right::Yonet); }

QList<UserRecord> UserStore::list() const
{
    requireAdministrator();
    QList<UserRecord> users;
    QSqlQuery rows = m_list.exec(QStringLiteral("SELECT ID, KAdi, AdiSoyadi, EKLE, SIL, DUZELT, YONET FROM kullanicilar ORDER BY ID"));
    while (rows.next()) {
        UserRecord user;
        user.id = rows.value(0).toInt();
        user.shortName = rows.value(1).toString();
        user.fullName = rows.value(2).toString();
        user.rights = {rows.value(3).toInt() != 0, rows.value(4).toInt() != 0, rows.value(5).toInt() != 0, rows.value(6).toInt() != 0};
        users << user;
    }
    return users;
}

void UserStore::ensureAnAdministratorRemains() const
{
    // Runs after the write and inside the same transaction, so it sees the changed rows. For
    // example, removing the only YONET user leaves a count of 0, and the throw skips the commit.
    if (m_list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar WHERE YONET = 1")).toInt() == 0)
        throw std::runtime_error("En az bir kullanıcının \"Yönetici\" yetkisi kalmalıdır; değişiklik kaydedilmedi.");
}

QString UserStore::shortNameTakenMessage(const QString &shortName)
{
    return QStringLiteral("\"%1\" kısa adlı bir kullanıcı zaten var; başka bir kısa ad girin.").arg(shortName);
}

int UserStore::save(const UserRecord &user, const QString &newPassword)
{
    requireAdministrator();
    const QString shortName = user.shortName.trimmed();
    if (shortName.isEmpty())
        throw Refusal(QStringLiteral("Kullanıcının kısa adı boş olamaz."), QStringLiteral("KAdi"));
    m_list.ensureWritable();

    TransactionGuard transaction(m_list);
    int id = user.id;
    // Excluding the user's own ID lets an update keep its short name. For a new user (ID 0), every
    // row with that name counts.
    if (m_list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar WHERE KAdi = ? AND ID <> ?"), {shortName, id}).toInt() > 0)
        throw Refusal(shortNameTakenMessage(shortName), QStringLiteral("KAdi"));
    const QVariantList rights{int(user.rights.ekle), int(user.rights.sil), int(user.rights.duzelt), int(user.rights.yonet)};
    if (id == 0) {
        id = m_list.insertReturningId(QStringLiteral("INSERT INTO kullanicilar (KAdi, AdiSoyadi, Sifre, EKLE, SIL, DUZELT, YONET) "
                                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                      QVariantList{shortName, user.fullName.trimmed(), Passwords::hash(newPassword)} + rights);
    } else {
        m_list.exec(QStringLiteral("UPDATE kullanicilar SET KAdi = ?, AdiSoyadi = ?, EKLE = ?, SIL = ?, DUZELT = ?, "
                                   "YONET = ? WHERE ID = ?"),
                    QVariantList{shortName, user.fullName.trimmed()} + rights + QVariantList{id});
        // An empty new password leaves Sifre untouched on update; the insert branch above hashes
        // even an empty text.
        if (!newPassword.isEmpty())
            m_list.exec(QStringLiteral("UPDATE kullanicilar SET Sifre = ? WHERE ID = ?"), {Passwords::hash(newPassword), id});
    }
    ensureAnAdministratorRemains();
    transaction.commit();
    return id;
}

void UserStore::remove(int id)
{
    requireAdministrator();
    m_list.ensureWritable();
    TransactionGuard transaction(m_list);
    m_list.exec(QStringLiteral("DELETE FROM kullanicilar WHERE ID = ?"), {id});
    ensureAnAdministratorRemains();
    transaction.commit();
}

} // namespace stokdepo
