#pragma once

#include "core/vouchers/numbering.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace stokdepo {

// One line of a voucher as the line grid holds it. Entry and exit lines use the amounts; request
// lines use `quantity` (requested) and `met`.
struct VoucherLine {
    bool marked = true; // the grid's "+": only marked lines with a stock code are saved
    QString stockCode;
    QString stockName;
    QString unit;
    double vatRate = 0; // percent
    double quantity = 0;
    double price = 0;
    double vatAmount = 0;
    double amount = 0; // before VAT
    double met = 0;    // request vouchers: quantity met

    bool isSaved() const { return marked && !stockCode.trimmed().isEmpty(); }
};

// A voucher being made or corrected: its header columns by name (dates as QDate, person codes as
// integers, empty as a null QVariant) and its lines.
struct Voucher {
    VoucherKind kind = VoucherKind::Entry;
    int id = 0;             // header ID; 0 for a voucher not saved yet
    QString number;         // the number field
    QString originalNumber; // the number when the correction began; empty for a new voucher
    QVariantMap header;
    std::vector<VoucherLine> lines;

    bool isNew() const { return id == 0; }
    QVariant field(const QString &column) const { return header.value(column); }
    void setField(const QString &column, const QVariant &value) { header.insert(column, value); }
};

// Line amounts to the kuruş: amount = price x quantity rounded, VAT = that amount x rate / 100
// rounded (money.h).
struct LineAmounts {
    double vatAmount;
    double amount;
};
LineAmounts hesapla(double vatRate, double quantity, double price);
// Recomputes one line's VAT and amount from its rate, quantity and price.
void hesapla(VoucherLine &line);

// Totals over the marked lines (also those without a stock code, as on screen): sums of the lines'
// kuruş amounts, so a printed column adds up to its total.
struct VoucherTotals {
    double tutar = 0;    // before VAT
    double tutarKdv = 0; // VAT
    double gtoplam = 0;  // grand total
};
VoucherTotals ToplamHesapla(const std::vector<VoucherLine> &lines);

} // namespace stokdepo
