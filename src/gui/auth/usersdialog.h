#pragma once

#include "core/auth/userstore.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace stokdepo {

class Connection;
struct tkullanici;

// "Sabit Parametreler": the user definitions, for administrators. The grid lists the users; the
// edits beside it show the current one. Changing any of them starts editing it; "Yeni" starts a new
// user with every right. While editing, "Yeni" and "Sil" are off, "Kaydet" is on and the last button
// reads "İptal"; otherwise it reads "Kapat". The password edit never shows a stored password: text
// typed there becomes the new password (stored hashed); left empty, the password stays.
class UsersDialog : public QDialog {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    // Throws Refusal::missingRight() unless `actor` is an administrator.
    UsersDialog(Connection &companyList, const tkullanici &actor, QWidget *parent = nullptr);

    State state() const { return m_state; }

public Q_SLOTS:
    void startNew();
    void save();
    void remove();
    void cancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload(int selectId);
    void showRecord(int row);
    void startEditing();
    void setState(State state);
    UserRecord editedRecord() const;

    UserStore m_store;
    QList<UserRecord> m_users;
    int m_row = -1;
    State m_state = State::Browse;
    bool m_loading = false;

    QTableWidget *m_grid;
    QLineEdit *m_fullName;
    QLineEdit *m_password;
    QLineEdit *m_shortName;
    QCheckBox *m_yonet;
    QCheckBox *m_ekle;
    QCheckBox *m_duzelt;
    QCheckBox *m_sil;
    QPushButton *m_new;
    QPushButton *m_save;
    QPushButton *m_delete;
    QPushButton *m_cancel;
};

} // namespace stokdepo
