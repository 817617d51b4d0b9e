/*
 * Moves every movement line and its costing trace (CIKISLOT) from one stock code to another inside
 * one transaction. Both typed codes are first brought to stored form and the right is checked.
 * Both codes are then locked for costing, and only after that is the target checked to be a card
 * with no lines of its own before the two updates run.
 */
#include "core/masterdata/stockcodechange.h"

#include "core/auth/rights.h"
#include "core/common/stockcode.h"
#include "core/costing/costinglocks.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/masterdata/records.h"

#include <QSqlQuery>

namespace stokdepo {

StockCodeChange::StockCodeChange(Connection &books, const tkullanici &user) : m_books(books), m_user(user) { }

QString StockCodeChange::bothCodesMessage() { return QStringLiteral("İki KOD seçili olmalıdır."); }
QString StockCodeChange::targetHasMovementsMessage(const QString &newCode)
{
    return dottedStockCode(newCode) + QStringLiteral(" karta ait hareketler var.");
}
QString StockCodeChange::nothingMovedMessage(const QString &oldCode)
{
    return dottedStockCode(oldCode) + QStringLiteral(" koduna ait hareket yok; hiçbir hareket taşınmadı.");
}
QString StockCodeChange::doneMessage() { return QStringLiteral("Kod değiştirme işlemi başarıyla tamamlandı."); }
QString StockCodeChange::failedMessage(const QString &error) { return QStringLiteral("Hata oluştu Tekrar deneyin.") + error; }

int StockCodeChange::moveMovements(const QString &typedOldCode, const QString &typedNewCode)
{
    const QString oldCode = storedStockCode(typedOldCode);
    const QString newCode = storedStockCode(typedNewCode);
    requireRight(m_user, Right::Duzelt);
    // An empty code on either side is refused before any transaction starts.
    if (oldCode.isEmpty() || newCode.isEmpty())
        throw Refusal(bothCodesMessage());

    TransactionGuard transaction(m_books);
    // Both codes' lines and trace move: no costing of either may run meanwhile, and the checks
    // below read what such a costing committed.
    lockStockCodesForCosting(m_books, {oldCode, newCode});
    // These counts run after the lock, so they see what a concurrent costing committed; a missing
    // target card gets the same message as an empty code.
    if (m_books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE STOKKODU = ?"), {newCode}).toInt() == 0)
        throw Refusal(bothCodesMessage());
    if (m_books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE STOKKODU = ?"), {newCode}).toInt() > 0)
        throw Refusal(targetHasMovementsMessage(newCode));
    QSqlQuery moved = m_books.exec(QStringLiteral("UPDATE STOKHAREKET SET STOKKODU = ? WHERE STOKKODU = ?"), {newCode, oldCode});
    // Read from the STOKHAREKET update before CIKISLOT is touched, so the answer counts movement
    // lines only, and is 0 when the old code had none.
    const int lines = moved.numRowsAffected();
    m_books.exec(QStringLiteral("UPDATE CIKISLOT SET STOKKODU = ? WHERE STOKKODU = ?"), {newCode, oldCode});
    transaction.commit();
    return lines;
}

} // namespace stokdepo
