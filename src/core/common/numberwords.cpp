/*
 * Spells numbers and money amounts out in Turkish words, run together without spaces. A value is
 * rounded to the kuruş and split into whole and hundredths; each part is padded to fifteen digits
 * and read as five three-digit groups, each spelled by GroupInWords and followed by its scale
 * name. Zero and negative values give empty text.
 */
#include "core/common/numberwords.h"

#include "core/common/money.h"

#include <cmath>

namespace stokdepo {

namespace {

const char *const kOnes[10] = {"", "bir", "iki", "üç", "dört", "beş", "altı", "yedi", "sekiz", "dokuz"};
const char *const kTens[10] = {"", "on", "yirmi", "otuz", "kırk", "elli", "altmış", "yetmiş", "seksen", "doksan"};

// A position past the end or holding no digit reads as 0, which spells nothing.
int digitAt(const QString &digits, int index)
{
    const QChar c = index < digits.size() ? digits.at(index) : QLatin1Char('0');
    return c.isDigit() ? c.digitValue() : 0;
}

struct Parts {
    double whole;
    double hundredths;
};

// The value is rounded to hundredths first, so that 12,999 is 13 and a hundredth part never reads
// "yüz".
Parts split(double value)
{
    const double rounded = roundToKurus(value);
    const double whole = std::trunc(rounded);
    // The fraction is rounded again after scaling, so binary leftovers such as 0,2999... for 2,30
    // still give 30.
    return {whole, std::round((rounded - whole) * 100.0)};
}

} // namespace

// One hundred is plain "yüz", not "biryüz"; "215" gives "ikiyüzonbeş".
QString GroupInWords(const QString &threeDigits)
{
    const int hundreds = digitAt(threeDigits, 0);
    QString words;
    if (hundreds == 1)
        words = QStringLiteral("yüz");
    else if (hundreds > 1)
        words = QString::fromUtf8(kOnes[hundreds]) + QStringLiteral("yüz");
    return words + QString::fromUtf8(kTens[digitAt(threeDigits, 1)]) + QString::fromUtf8(kOnes[digitAt(threeDigits, 2)]);
}

QString WholeNumberInWords(double value)
{
    if (!(value > 0))
        return {};
    // Rounded to a whole and left-padded: 1234 becomes "000000000001234", whose groups 0 to 4 are
    // trilyon, milyar, milyon, bin and ones.
    const QString digits = (QStringLiteral("000000000000000") + QString::number(std::floor(value + 0.5), 'f', 0)).right(15);
    const auto group = [&](int index) { return digits.mid(index * 3, 3); };

    QString words = GroupInWords(group(4));
    // A thousand alone is "bin", not "birbin", so 1234 reads "binikiyüzotuzdört".
    if (!GroupInWords(group(3)).isEmpty())
        words = (group(3) == QLatin1String("001") ? QString() : GroupInWords(group(3))) + QStringLiteral("bin") + words;
    const char *const bigNames[3] = {"milyon", "milyar", "trilyon"};
    // Groups 2, 1 and 0 get milyon, milyar and trilyon, each put in front of what is built so far:
    // 2000000 gives "ikimilyon".
    for (int i = 0; i < 3; ++i) {
        const QString g = GroupInWords(group(2 - i));
        if (!g.isEmpty())
            words = g + QString::fromLatin1(bigNames[i]) + words;
    }
    return words;
}

QString NumberInWords(double value)
{
    const Parts p = split(value);
    if (p.whole == 0 && p.hundredths > 0)
        return WholeNumberInWords(p.hundredths);
    if (p.whole > 0 && p.hundredths == 0)
        return WholeNumberInWords(p.whole);
    if (p.whole > 0 && p.hundredths > 0)
        return WholeNumberInWords(p.whole) + QStringLiteral(", ") + WholeNumberInWords(p.hundredths);
    return {};
}

QString AmountInWords(double amount)
{
    const Parts p = split(amount);
    if (p.whole == 0 && p.hundredths > 0)
        return WholeNumberInWords(p.hundredths) + QStringLiteral(" KR");
    if (p.whole > 0 && p.hundredths == 0)
        return WholeNumberInWords(p.whole) + QStringLiteral(" TL");
    if (p.whole > 0 && p.hundredths > 0)
        return WholeNumberInWords(p.whole) + QStringLiteral(" TL ") + WholeNumberInWords(p.hundredths) + QStringLiteral(" KR");
    return {};
}

} // namespace stokdepo
