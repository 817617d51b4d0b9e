#pragma once

#include <QString>

namespace stokdepo {

class Connection;
struct tkullanici;

// "Kodu Değiştir": moves every movement line of one stock card to another, existing card that has
// none, in one transaction (DUZELT). The cards themselves, their extra attributes (STOKALT) and
// request lines keep their codes; the costing trace (CIKISLOT) follows the lines it describes.
class StockCodeChange {
public:
    StockCodeChange(Connection &books, const tkullanici &user);

    // Refuses (Refusal) an empty code, a target that is no stock card (both "İki KOD seçili
    // olmalıdır.") and a target that has movement lines (the target, dotted, + " karta ait
    // hareketler var."). Codes may be typed dotted or as stored. Answers how many lines moved.
    int moveMovements(const QString &oldCode, const QString &newCode);

    static QString bothCodesMessage(); // "İki KOD seçili olmalıdır."
    static QString targetHasMovementsMessage(const QString &newCode);
    static QString nothingMovedMessage(const QString &oldCode); // when the old card had no lines
    static QString doneMessage();                               // "Kod değiştirme işlemi başarıyla tamamlandı."
    static QString failedMessage(const QString &error);         // "Hata oluştu Tekrar deneyin." + error

private:
    Connection &m_books;
    const tkullanici &m_user;
};

} // namespace stokdepo
