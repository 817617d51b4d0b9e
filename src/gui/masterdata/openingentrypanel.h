#pragma once

#include "core/masterdata/openingentry.h"

#include <QGroupBox>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace stokdepo {

class Connection;
struct tkullanici;

// The stock card's panel `openingPanel`: the card's opening transfer entry ("Devir Girişi") — depot,
// date, quantity, price, and the VAT amount and value computed from them when the quantity or price
// is left. It is enabled only while an entry is being entered; "Devir Giriş Kaydet" writes it (a
// quantity of 0 is refused: the quantity field turns red and takes the focus).
class OpeningEntryPanel : public QGroupBox {
    Q_OBJECT
public:
    OpeningEntryPanel(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

    // Shows the stored entry of the card `stockCode` (none: empty fields).
    void showEntryOf(const QString &stockCode);
    bool isEditing() const { return m_editing; }
    bool hasEntry() const { return m_stored.has_value(); }

    // "Yeni Devir Girişi": the card's entry, or a new one, with the unit and VAT rate shown on the card.
    void start(const QString &stockCode, const QString &unit, double vatRate);
    // "Devir Girişini İptal": the entry as stored again.
    void cancel();
    // "Devir Girişini Sil" after the question.
    void remove();

public Q_SLOTS:
    void save();
    void quantityLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadDepots();
    void showEntry(const OpeningEntry &entry);
    void readFields();
    void setEditing(bool editing);
    void markQuantity(bool wrong);

    Connection &m_books;
    OpeningEntries m_entries;
    QString m_stockCode;
    std::optional<OpeningEntry> m_stored;
    OpeningEntry m_entry;
    bool m_editing = false;

    QComboBox *m_depot;
    QDateEdit *m_date;
    QLineEdit *m_quantity;
    QLineEdit *m_price;
    QLineEdit *m_vatAmount;
    QLineEdit *m_amount;
    QPushButton *m_save;
};

} // namespace stokdepo
