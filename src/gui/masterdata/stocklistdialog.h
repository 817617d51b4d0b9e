#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace stokdepo {

class Connection;
class DataGrid;
struct tkullanici;

// "Stok Listesi": every stock card with its account name. Typing in "Stok &kodu" (`codeSearchEdit`) shows
// the cards whose code starts with the text; typing a name (`nameSearchEdit`) those whose name starts with
// it, or contains it with `anywhereCheck` ticked — the search edited last filters the grid (in memory,
// Turkish letters folded). "Göster" (or a double click) opens the current card, "Y&eni Stok Kartı"
// a new one and "Çoğalt" a copy of the current one (both EKLE); the list follows what the card saved.
// "Detay Göster" lists the current card's movement lines ("Genel Stok Hareket İşlem Listesi").
// The column layout is kept in "StokListe.grid" ("Listeyi Kaydet", DUZELT) and restored when shown.
class StockListDialog : public QDialog {
    Q_OBJECT
public:
    StockListDialog(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    static QString layoutFile() { return QStringLiteral("StokListe.grid"); }

public Q_SLOTS:
    void newCard();
    void showCard();
    void copyCard();
    void showAll();
    void showMovements();       // "Detay Göster": the current card's movement lines
    void print();               // print
    void exportToSpreadsheet(); // export
    void saveLayout();
    void codeSearchChanged();
    void nameSearchChanged();
    void anywhereToggled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class CardHint { Show, New, Copy };
    void openCard(CardHint hint);

    Connection &m_books;
    const tkullanici &m_user;
    bool m_layoutRestored = false;

    DataGrid *m_grid;
    QLineEdit *m_codeSearch;
    QLineEdit *m_nameSearch;
    QCheckBox *m_anywhere;
};

} // namespace stokdepo
