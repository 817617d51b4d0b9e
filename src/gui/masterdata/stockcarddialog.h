#pragma once

#include "core/masterdata/stockcards.h"
#include "gui/widgets/recordform.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace stokdepo {

class Connection;
class OpeningEntryPanel;
struct tkullanici;

// "Stok / Malzeme İşlemleri": one stock card and its opening transfer entry. New (F2), save (F5),
// copy (F8), edit, delete, cancel; the account code (`accountCodeEdit`, or "Hesap &Listesi") gives the
// sequence number `sequenceEdit` and the stock code `stockCodeEdit`. The top panel `titlePanel` shows the mode
// ("Yeni", "Düzeltme", blank while browsing); `accountPanel` and `cardPanel` are enabled only while a card is
// entered. A card with movements keeps its code: the red `oldCodeLabel` shows it while it is edited. The
// card being entered stays in the form until F5 writes it in one short transaction. Rules and rights
// are StockCardStore's and OpeningEntries'.
class StockCardDialog : public RecordForm {
    Q_OBJECT
public:
    // How the form starts: on the card `cardId`; with a new card ("1"); or with a copy of the card
    // `cardId` ("2"). With "1" or "2" the form starts another new card or copy whenever it becomes
    // active while browsing, so cards can be entered one after the other.
    enum class Hint { Show, NewCard, Copy };

    StockCardDialog(Connection &books, const tkullanici &user, int cardId, Hint hint = Hint::Show, QWidget *parent = nullptr);

    // The card shown (0: none), e.g. the one saved last.
    int cardId() const { return m_id; }
    OpeningEntryPanel *openingEntry() const { return m_opening; }

public Q_SLOTS:
    void startNew();
    void save();
    void copy();
    void startEdit();
    void remove();
    void cancel();
    void pickAccount(); // "Hesap &Listesi"
    void newOpeningEntry();
    void deleteOpeningEntry();
    void cancelOpeningEntry();
    void changeStockCode();
    // "Detay göster": the card's movement lines, while no card or opening entry is being entered.
    void showMovements();

protected:
    bool event(QEvent *event) override;
    void modeChanged(Mode mode) override;
    void reject() override;

private:
    QWidget *buildAccountPanel();
    QWidget *buildCardPanel();
    QWidget *buildButtons();
    void buildMenu();
    void showCard();
    void showAccountName(const QString &name, bool temporary);
    // Leaving the account code shows its name and, on a new card, proposes the sequence and code.
    void accountLeft();
    // Leaving the stock code of a new card checks that it is free.
    void stockCodeLeft();
    Record editedCard() const;
    QWidget *widgetOf(const QString &column) const;
    QWidget *fieldWidget(const QString &column) const override { return widgetOf(column); }
    bool busy() const;
    void runHint();

    Connection &m_books;
    const tkullanici &m_user;
    StockCardStore m_store;
    Hint m_hint;
    int m_id = 0;
    Record m_card;
    bool m_checking = false;

    QLabel *m_title;
    QWidget *m_panel0;
    QWidget *m_panel1;
    QLineEdit *m_account;
    QLabel *m_accountName; // DBText1
    QLabel *m_tempName;    // GECICIAD
    QLineEdit *m_stockCode;
    QLineEdit *m_sequence;
    QLineEdit *m_name;
    QComboBox *m_unit;
    QLineEdit *m_vat;
    QLineEdit *m_barcode;
    QLineEdit *m_lastPrice;
    QLineEdit *m_averagePrice;
    QLabel *m_oldCode;
    OpeningEntryPanel *m_opening;
};

} // namespace stokdepo
