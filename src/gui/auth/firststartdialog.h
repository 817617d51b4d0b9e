#pragma once

#include "core/auth/firststart.h"
#include "core/settings/settings.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace stokdepo {

class Connection;

// "İlk Kurulum": shown instead of the company dialog while there is no company list or no user.
// It asks for the institution and its working year (only while the list has no company) and the
// administrator, creates them, signs the administrator in and opens the company's books.
class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    FirstStartDialog(Connection &companyList, Connection &books, const ConnectionSettings &settings, bool needsCompany,
                     QWidget *parent = nullptr);

    const tkullanici &user() const { return m_user; }

public Q_SLOTS:
    void setUp();

private:
    FirstStartInput input() const;

    Connection &m_list;
    Connection &m_books;
    ConnectionSettings m_settings;
    bool m_needsCompany;
    tkullanici m_user;

    QLineEdit *m_institution;
    QSpinBox *m_year;
    QLineEdit *m_fullName;
    QLineEdit *m_shortName;
    QLineEdit *m_password;
    QLineEdit *m_passwordAgain;
    QPushButton *m_create;
    QPushButton *m_close;
};

} // namespace stokdepo
