/*
 * Turns a comma-separated rights text into Rights, and inserts a new user row into the company
 * list with its password hashed, after refusing an empty or already-taken short name.
 */
#include "core/auth/users.h"

#include "core/auth/passwords.h"
#include "core/auth/userstore.h"
#include "core/common/refusal.h"
#include "core/db/connection.h"

#include <QStringList>

#include <stdexcept>

namespace stokdepo {

Rights Rights::parse(const QString &list)
{
    Rights rights;
    // Empty pieces are dropped, so "ekle,,sil" parses and an empty text gives no rights at all.
    const QStringList words = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &raw : words) {
        // Words are trimmed and lower-cased, so " Sil " sets sil; a repeated word only sets the
        // same flag again.
        const QString word = raw.trimmed().toLower();
        if (word == QLatin1String("ekle"))
            rights.ekle = true;
        else if (word == QLatin1String("sil"))
            rights.sil = true;
        else if (word == QLatin1String("duzelt"))
            rights.duzelt = true;
        else if (word == QLatin1String("yonet"))
            rights.yonet = true;
        else
            throw std::invalid_argument(
                QStringLiteral("Bilinmeyen yetki: \"%1\" (ekle, sil, duzelt, yonet olabilir).").arg(raw.trimmed()).toStdString());
    }
    return rights;
}

void addUser(const Connection &companyList, const NewUser &user)
{
    if (user.shortName.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Kullanıcının kısa adı boş olamaz."), QStringLiteral("KAdi"));
    companyList.ensureWritable();
    // The duplicate check, like the insert, uses the trimmed name, so it tests exactly what will
    // be stored.
    if (companyList.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar WHERE KAdi = ?"), {user.shortName.trimmed()}).toInt() > 0)
        throw Refusal(UserStore::shortNameTakenMessage(user.shortName.trimmed()), QStringLiteral("KAdi"));
    companyList.exec(QStringLiteral("INSERT INTO kullanicilar (KAdi, Sifre, AdiSoyadi, EKLE, DUZELT, SIL, YONET) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {user.shortName.trimmed(), Passwords::hash(user.password), user.fullName.trimmed(), int(user.rights.ekle),
                      int(user.rights.duzelt), int(user.rights.sil), int(user.rights.yonet)});
}

} // namespace stokdepo
