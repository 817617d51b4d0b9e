#pragma once

#include "core/auth/signin.h"
#include "core/settings/settings.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace stokdepo {

class Connection;

// The company dialog "Şirket Seçin": lists the companies (newest working year first) and the users,
// signs the chosen user in and opens the chosen company's books on `books`. It cannot be closed
// before a successful sign-in; "&Kapat" leaves the program.
class SignInDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the users and companies from the open company list; throws DbError when it cannot.
    SignInDialog(Connection &companyList, Connection &books, const ConnectionSettings &settings, QWidget *parent = nullptr);

    const tkullanici &user() const { return m_user; }
    const CompanyEntry &company() const { return m_company; }
    // Whether "&Kapat" was chosen.
    bool leaveRequested() const { return m_leave; }

public Q_SLOTS:
    void signIn(); // "&Giris"
    void leave();  // "&Kapat"

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readLists();
    CompanyEntry currentCompany() const;

    Connection &m_list;
    Connection &m_books;
    ConnectionSettings m_settings;
    QList<CompanyEntry> m_companies;
    tkullanici m_user;
    CompanyEntry m_company;
    bool m_canClose = false;
    bool m_leave = false;

    QTableWidget *m_grid;
    QComboBox *m_users;
    QLineEdit *m_password;
    QLabel *m_notice;
    QPushButton *m_signIn;
    QPushButton *m_leaveButton;
};

} // namespace stokdepo
