/*
 * Turns stored voucher data into what the printed form shows: a stock code with dots by level, the
 * official wording of a transaction kind, and an exit's lines split per lot price. The first two
 * are pure lookups. linesPerLotPrice reads each line's CIKISLOT draws through the connection and
 * rebuilds the amounts with lineAmount, vatOf and roundToKurus. It keeps the stored line whenever
 * the rebuilt rows would not reproduce it.
 */
#include "core/reports/printedvoucher.h"

#include "core/common/money.h"
#include "core/common/stockcode.h"
#include "core/costing/lotcost.h"
#include "core/db/connection.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>
#include <map>

namespace stokdepo::reports {

QString dottedStockCode(const QString &code)
{
    // The one rule of core/common/stockcode, blanks around the code ignored.
    const QString trimmed = code.trimmed();
    // The core helper sees the trimmed code. When it returns that code unchanged (not all digits,
    // or too short), the original text is returned with its blanks as stored. Otherwise the dotted
    // form is returned without them.
    const QString dotted = stokdepo::dottedStockCode(trimmed);
    return dotted == trimmed ? code : dotted;
}

QString transactionKindWording(VoucherKind kind, const QString &storedKind, bool intoAnotherDepot)
{
    static const QHash<QString, QString> entries{
        {QStringLiteral("SATIN ALMA"), QStringLiteral("Satın Alma")},
        {QStringLiteral("DEVİR"), QStringLiteral("Devir Alınan")},
        {QStringLiteral("DEVIR"), QStringLiteral("Devir Alınan")},
        {QStringLiteral("TAHSİS"), QStringLiteral("Tahsis")},
        {QStringLiteral("HİBE"), QStringLiteral("Hibe")},
        {QStringLiteral("BAĞIŞ"), QStringLiteral("Bağış ve Yardım")},
        {QStringLiteral("DEĞER ARTIŞI"), QStringLiteral("Değer Artışı")},
        {QStringLiteral("SAYIM FAZLASI"), QStringLiteral("Sayım Fazlası")},
    };
    static const QHash<QString, QString> exits{
        {QStringLiteral("CIKIS"), QStringLiteral("Kullanıma Verilen")},     {QStringLiteral("IADE"), QStringLiteral("İade Çıkışı")},
        {QStringLiteral("SAYIM NOKSANI"), QStringLiteral("Sayım Noksanı")}, {QStringLiteral("TUKETIM"), QStringLiteral("Tüketime Çıkış")},
        {QStringLiteral("ZAYII"), QStringLiteral("Kayıttan Düşme (Zayi)")},
    };
    const QString key = storedKind.trimmed();
    // Only a plain issue (CIKIS) going into another depot gets the transfer wording. Other exit
    // kinds keep their own wording even when they go into another depot.
    if (kind == VoucherKind::Exit && intoAnotherDepot && key == QLatin1String("CIKIS"))
        return QStringLiteral("Devir Çıkışı");
    // Entry reads the entry table and every other kind reads the exit table. The lookup uses the
    // trimmed key, but an unknown kind falls back to storedKind untrimmed.
    const QHash<QString, QString> &words = kind == VoucherKind::Entry ? entries : exits;
    return words.value(key, storedKind);
}

Dataset linesPerLotPrice(const Connection &books, const Dataset &lines)
{
    const int idColumn = lines.fieldIndex(QStringLiteral("ID"));
    const int quantityColumn = lines.fieldIndex(QStringLiteral("ADET"));
    const int priceColumn = lines.fieldIndex(QStringLiteral("FIYAT"));
    const int amountColumn = lines.fieldIndex(QStringLiteral("TUTAR"));
    const int vatColumn = lines.fieldIndex(QStringLiteral("KDVTUTAR"));
    const int rateColumn = lines.fieldIndex(QStringLiteral("KDVORAN"));
    // If any of the six columns is absent, the dataset comes back untouched, so lines of another
    // shape print as they are.
    if (idColumn < 0 || quantityColumn < 0 || priceColumn < 0 || amountColumn < 0 || vatColumn < 0 || rateColumn < 0)
        return lines;

    Dataset split;
    split.name = lines.name;
    split.fields = lines.fields;
    for (const DataRow &line : lines.rows) {
        // The map is keyed by price, so draws at an equal price merge and the rows come out in
        // ascending price, not in draw order. Example: draws 3@10, 2@12, 1@10 give the rows 4@10
        // and 2@12.
        std::map<double, double> quantityAtPrice;
        double drawn = 0.0;
        QSqlQuery draws =
            books.exec(QStringLiteral("SELECT ADET, FIYAT FROM CIKISLOT WHERE CIKISID = ? ORDER BY ID"), {line.values.value(idColumn)});
        while (draws.next()) {
            quantityAtPrice[draws.value(1).toDouble()] += draws.value(0).toDouble();
            drawn += draws.value(0).toDouble();
        }
        const double quantity = line.values.value(quantityColumn).toDouble();
        const double rate = line.values.value(rateColumn).toDouble();
        std::vector<DataRow> rows;
        double amountSum = 0.0;
        double vatSum = 0.0;
        for (const auto &[price, atPrice] : quantityAtPrice) {
            DataRow row = line;
            const double amount = lineAmount(atPrice, price);
            const double vat = vatOf(amount, rate);
            row.values[quantityColumn] = atPrice;
            row.values[priceColumn] = price;
            row.values[amountColumn] = amount;
            row.values[vatColumn] = vat;
            amountSum += amount;
            vatSum += vat;
            rows.push_back(std::move(row));
        }
        // The draws must add up to the line's ADET within 1e-6.
        const bool covered = std::fabs(drawn - quantity) <= 1e-6;
        // The rounded sums must match the stored TUTAR and KDVTUTAR within half a kuruş. Example:
        // a stored TUTAR of 64.00 with rows 4x10 = 40 and 2x12 = 24 sums to 64, so the line is
        // split.
        const bool addsUp = std::fabs(roundToKurus(amountSum) - line.values.value(amountColumn).toDouble()) < 0.005 &&
            std::fabs(roundToKurus(vatSum) - line.values.value(vatColumn).toDouble()) < 0.005;
        // A line with no draws, or with draws at a single price, yields at most one row and stays
        // as stored.
        if (rows.size() > 1 && covered && addsUp) {
            for (DataRow &row : rows)
                split.rows.push_back(std::move(row));
        } else {
            split.rows.push_back(line);
        }
    }
    return split;
}

} // namespace stokdepo::reports
