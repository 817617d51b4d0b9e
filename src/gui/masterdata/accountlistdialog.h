#pragma once

#include "core/masterdata/accounts.h"

#include <QDialog>

class QLineEdit;
class QTabBar;

namespace stokdepo {

class Connection;
class DataGrid;
struct tkullanici;

// "Hesap Kodu Tanımları / Listesi": the account plan in a grid, searched by code (`codeSearchEdit`, codes
// starting with the text) or by name (`nameSearchEdit`, names containing it, Turkish letters folded), with a
// tab per account type (`typeTabs`: "Hepsi" and one per TIP). It opens the definition form for a new
// account or the current one, prints (report key "STOKLISTE") and exports.
//
// Opened by the stock card while a card is being entered (`Pick`), "Seç Kapat" or a double click
// picks the current account and closes the list; opened from the main window (`Browse`) they do
// nothing.
class AccountListDialog : public QDialog {
    Q_OBJECT
public:
    enum class Role { Browse, Pick };

    // `codePrefix` (the stock card's account code) narrows the first list to codes starting with it.
    AccountListDialog(Connection &books, const tkullanici &user, Role role = Role::Browse, const QString &codePrefix = QString(),
                      QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QTabBar *tabs() const { return m_tabs; }
    // The account picked with "Seç Kapat": code and name; empty when none was picked.
    QString pickedCode() const { return m_pickedCode; }
    QString pickedName() const { return m_pickedName; }

public Q_SLOTS:
    void newAccount();
    void pickAndClose();
    void showAll();
    void showDetail();
    void print();               // print
    void exportToSpreadsheet(); // export
    void TABChange(int index);
    void Edit1Change(const QString &text);
    void Edit2Change(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(const BoundQuery &query);
    void buildTabs();
    void openDefinition(int accountId, bool newAccount);

    Connection &m_books;
    const tkullanici &m_user;
    AccountStore m_store;
    Role m_role;
    QString m_pickedCode;
    QString m_pickedName;

    DataGrid *m_grid;
    QTabBar *m_tabs;
    QLineEdit *m_codeSearch;
    QLineEdit *m_nameSearch;
};

} // namespace stokdepo
