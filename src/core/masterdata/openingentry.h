#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace stokdepo {

class Connection;
struct tkullanici;

// The opening transfer entry ("Devir Girişi") of a stock card: the quantity and value the card
// brings into a depot when the books are opened. It is one receipt line of the card in STOKHAREKET
// with FISNO "DEVIR", CKODU "DEVIR", AYIR "DFISI", ISLEM "DEVIR GIRIS" and DURUM "GIRIS"; E_CIKAN
// keeps its default 0, so the entry is an open lot for the costing of issues. A card entered by hand
// has at most one; the new working year (core/books/yearend) gives a card one line per lot it
// brings over, and such lines are not changed one by one on the card.
struct OpeningEntry {
    int id = 0; // 0 while not saved
    QString stockCode;
    QString depot;        // GDEPO, the receiving depot
    QDate date;           // TARIH
    double quantity = 1;  // ADET
    double price = 0;     // FIYAT, without VAT
    double vatRate = 0;   // KDVORAN, percent
    double vatAmount = 0; // KDVTUTAR
    double amount = 0;    // TUTAR, without VAT
    QString unit;         // BIRIM

    bool isNew() const { return id == 0; }
};

// TUTAR = price x quantity and KDVTUTAR = TUTAR x rate / 100, each rounded to the kuruş.
void computeOpeningAmounts(OpeningEntry &entry);

// Reading and writing the opening entries. Rights are checked here (Refusal::missingRight): EKLE to make an
// entry, DUZELT to change one, SIL to delete one.
class OpeningEntries {
public:
    OpeningEntries(Connection &books, const tkullanici &user);

    std::optional<OpeningEntry> find(const QString &stockCode) const;
    // Every opening line of the card, in the order they are drawn (several after a new working year).
    std::vector<OpeningEntry> findAll(const QString &stockCode) const;
    // A card with several opening lines: start, save and remove refuse with this text.
    static QString severalLinesMessage();
    // "Yeni Devir Girişi": the card's entry with its unit and VAT rate taken again from the card as
    // shown, or a new one dated today for quantity 1 (EKLE). Amounts are computed.
    OpeningEntry start(const QString &stockCode, const QString &unit, double vatRate) const;
    // Saves the entry in one transaction with the re-costing of the card's issues (the entry is one
    // of their lots). Refuses (Refusal) a quantity of 0 without a word (column ADET) and a
    // missing depot (column GDEPO). Amounts are computed again before writing.
    void save(OpeningEntry &entry);
    // Deletes the card's entry and re-costs its issues (SIL).
    void remove(const QString &stockCode);

    static QString missingDepotMessage(); // "Depo Seçin"

private:
    void refuseSeveral(const QString &stockCode) const;

    Connection &m_books;
    const tkullanici &m_user;
};

} // namespace stokdepo
