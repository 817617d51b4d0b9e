#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Numbers and dates as a clerk types them. The one reading of typed numbers and dates for every form,
// the record stores and stokdepo-admin.
namespace stokdepo {

// A number in the Turkish way first ("1.234,5", "2,5", "1.234" is one thousand two hundred and
// thirty-four), then in plain notation ("2.5", "1234.5") when it is no Turkish number. Blanks around
// it are ignored; nothing when the text is no number.
std::optional<double> parseTurkishNumber(const QString &text);

// A date typed "05.03.2026" (day and month with or without their leading zero), "5.3.26" (a two-digit
// year is 1950–2049) or "2026-03-05"; an invalid date when the text is none of these.
QDate parseTurkishDate(const QString &text);

} // namespace stokdepo
