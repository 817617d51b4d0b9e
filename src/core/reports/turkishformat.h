#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// How printed documents show numbers and dates: the Turkish conventions of the official forms.
namespace stokdepo::reports {

// "1.234,56": two decimals, "." between thousands, "," before the decimals.
QString formatAmount(double value);
// Unit prices: "24,56", "1,005", "43,916333": two decimals at least, up to six, so that a printed
// quantity x price gives the printed amount.
QString formatPrice(double value);
// "1.250", "12,5", "0,125": at most three decimals, trailing zeros dropped.
QString formatQuantity(double value);
// "05.03.2026".
QString formatDate(const QDate &date);

// Whether a value is a number of any width (integers and floating point).
bool isNumericValue(const QVariant &value);

// What a field holds, as far as printing is concerned.
enum class FieldKind {
    Text,
    Date,
    Integer,  // codes, identities, orders, years: printed as they are ("1024")
    Amount,   // money: amounts, VAT, totals
    Price,    // unit prices (FIYAT, AFIYAT, SFIYAT, ...): two to six decimals
    Quantity, // counts and measures: quantities, issued and met quantities, count columns, rates
};

// The kind a number field prints as, by its name. Quantities: ADET, MIKTAR, ISTENENADET,
// KARSILANAN, E_GIREN, E_CIKAN, KALAN, M1..M6, the VAT rate KDVORAN, and every name ending in ADET or
// ADETTOP (GIRENADET, GADETTOP, ...). Float columns ending in FIYAT are unit prices; every other
// number column whose schema type is a float counts as money. Anything else answers Integer.
FieldKind numberKindOf(const QString &field);

// The kind of one value of `field`: texts stay texts unless they are ISO dates ("2026-03-05", with
// or without a time of day, as SQLite hands dates back); numbers follow numberKindOf.
FieldKind kindOf(const QString &field, const QVariant &value);

// An ISO date text ("2026-03-05", "2026-03-05 14:30:00", "2026-03-05T14:30") as a date and time;
// invalid for anything else.
QDateTime isoDateTime(const QString &text);
// The date a value stands for (QDate, QDateTime or ISO text); invalid otherwise.
QDate dateOf(const QVariant &value);

// The value as a template shows it raw: numbers in plain notation ("1234.5"), dates as ISO text,
// texts unchanged; empty for NULL.
QString rawText(const QVariant &value);
// The value as printed: Turkish amounts, quantities and dates; texts unchanged; empty for NULL.
QString printedText(const QString &field, const QVariant &value);

} // namespace stokdepo::reports
