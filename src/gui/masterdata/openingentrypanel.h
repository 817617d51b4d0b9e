#pragma once

#include "core/masterdata/openingentry.h"

#include <QGroupBox>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace stokdepo {

class Connection;
struct tkullanici;

// The stock card's panel `openingPanel`: the card's opening transfer entry ("Devir Girişi") — depot,
// date, quantity, price, and the VAT amount and value computed from them when the quantity or price
// is left. It is enabled only while an entry is being entered; "Devir Giriş Kaydet" writes it (a
// quantity of 0 is refused: the quantity field turns red and takes the focus). A card with several
// opening lines shows them in a read-only table instead.
class OpeningEntryPanel : public QGroupBox {
    Q_OBJECT
public:
    OpeningEntryPanel(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

    // Shows the stored entry of the card `stockCode` (none: empty fields).
    void showEntryOf(const QString &stockCode);
    bool isEditing() const { return m_editing; }
    bool hasEntry() const { return m_stored.has_value(); }
    // Several opening lines (a new working year brought the card's lots over): they are listed in
    // `openingLinesTable` and cannot be entered, changed or deleted here.
    bool hasSeveralLines() const { return m_lineCount > 1; }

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
    int m_lineCount = 0;

    QComboBox *m_depot;
    QDateEdit *m_date;
    QLineEdit *m_quantity;
    QLineEdit *m_price;
    QLineEdit *m_vatAmount;
    QLineEdit *m_amount;
    QPushButton *m_save;
    QTableWidget *m_lines;
};

} // namespace stokdepo
