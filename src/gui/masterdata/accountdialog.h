#pragma once

#include "gui/widgets/recordform.h"

#include "core/masterdata/accounts.h"
#include <QLineEdit>

class QLabel;
class QLineEdit;
class QTimer;

namespace stokdepo {

class Connection;
struct tkullanici;

// "Hesap Kodu Tanımları": one account of the plan — new (F2), save (F5), copy, edit, delete, delete
// all. The top panel `titlePanel` shows the mode: "Yeni", "Düzeltme", "Göster" (opened from the list
// on an account) or empty; the red `savedMessage` says "Kaydedildi" for a second after a save. Leaving
// "Üst Hesap" on a new account proposes the next child code under it; leaving "Kodu" checks that
// the code is free. Questions are the system's yes/no box. The account being entered stays in the
// form until F5 writes it in one short transaction.
class AccountDialog : public RecordForm {
    Q_OBJECT
public:
    // `Show` shows the account `accountId`; `New` (the list's "Yeni Hesap") starts a new account
    // when shown, and again whenever the form becomes active while browsing.
    enum class Role { Show, New };

    AccountDialog(Connection &books, const tkullanici &user, int accountId, Role role, QWidget *parent = nullptr);

    int accountId() const { return m_id; }
    bool savedMessageShown() const;

public Q_SLOTS:
    void startNew();
    void saveClicked();
    void copy();
    void startEdit();
    void remove();
    void removeAll(); // "Tümünü Sil"
    void cancel();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void modeChanged(Mode mode) override;
    void reject() override;

private:
    void showRecord();
    // Leaving "Üst Hesap" on a new account proposes the next child code under it.
    void proposeChildCode();
    // Leaving "Kodu" checks that the code is free.
    void checkCode();
    Record editedRecord() const;
    // Saves the row being entered; false when a check refused it.
    bool save();
    QLineEdit *editOf(const QString &column) const;
    QWidget *fieldWidget(const QString &column) const override { return editOf(column); }

    Connection &m_books;
    AccountStore m_store;
    const tkullanici &m_user;
    Role m_role;
    int m_id = 0;
    Record m_record;
    bool m_checkingCode = false;

    QLabel *m_title;
    QLabel *m_savedMessage;
    QTimer *m_savedMessageTimer;
    QLabel *m_oldCode;
    QLineEdit *m_parent;
    QLineEdit *m_level;
    QLineEdit *m_code;
    QLineEdit *m_name;
};

} // namespace stokdepo
