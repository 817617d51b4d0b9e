#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace stokdepo {

// How the program shows numbers and dates: the Turkish way (1.234,56; 31.12.2016).
const QLocale &turkishLocale();

QString formatMoney(double value);     // two decimals: 1.234,50
QString formatQuantity(double value);  // up to three decimals, no trailing zeros: 1.234,5
QString formatDate(const QDate &date); // dd.MM.yyyy
// A stored number in full, the Turkish way: as many decimals as it has (12,34567), none for a whole one.
QString formatStoredNumber(double value);

// Reads a number typed the Turkish way ("1.234,5") or with a decimal point ("1234.5").
double parseNumber(const QString &text, bool *ok);
// Reads a date typed as d.M.yyyy (also dd.MM.yyyy) or yyyy-MM-dd.
QDate parseDate(const QString &text);

// Turkish case folding for searches: "I" folds to "ı", "İ" to "i".
QString foldTurkish(const QString &text);

} // namespace stokdepo
