#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace stokdepo {

class Connection;
struct tkullanici;

// "Kodu Değiştir": moves every movement line of the card `oldCodeEdit` to the card chosen in
// `newCodeEdit` (StockCodeChange), and says how it went.
class StockCodeChangeDialog : public QDialog {
    Q_OBJECT
public:
    StockCodeChangeDialog(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

    void setOldCode(const QString &code);
    QLineEdit *MEskiKod() const { return m_oldCode; }
    QComboBox *LYeniKod() const { return m_newCode; }

public Q_SLOTS:
    void save();

private:
    Connection &m_books;
    const tkullanici &m_user;
    QLineEdit *m_oldCode;
    QComboBox *m_newCode;
};

} // namespace stokdepo
