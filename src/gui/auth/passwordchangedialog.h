#pragma once

#include "core/auth/passwordchange.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace stokdepo {

class Connection;

// "Kullanıcı  Şifresi  Değiştir": the signed-in user changes their own password. Leaving the old
// password field with a wrong password brings the focus back to it, and saving with it says
// wrongOldPasswordMessage(); leaving the repetition with a
// different text says "Yeni Şifreler Farklı Tekrar Deneyiniz"; "Kullanıcı Şifre Değiştir" stores the
// new password's hash and says "Kullanıcı Şifresi Değiştirildi", or "Hata Oluştu" when the database
// refuses. The running program keeps its sign-in; the new password counts from the next one.
class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    // Throws DbError when the user is not found.
    PasswordChangeDialog(Connection &companyList, const QString &shortName, QWidget *parent = nullptr);

    static QString wrongOldPasswordMessage(); // "Eski Şifre Yanlış Tekrar Deneyiniz"

public Q_SLOTS:
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override; // Enter moves on to the next field

private:
    void oldPasswordLeft();
    void repeatLeft();

    std::unique_ptr<PasswordChange> m_change;
    QLabel *m_fullName;
    QLabel *m_shortName;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_again;
    QPushButton *m_save;
};

} // namespace stokdepo
