#pragma once

#include <QVariant>

class QLineEdit;

namespace stokdepo {

// A number field: right aligned, its text selected whenever the focus comes in (by key or mouse),
// so what is typed replaces it ("2" after "1" gives 2, not 12).
void makeNumberField(QLineEdit *field);

// Shows a stored number in full, every decimal it has (12,34567), and remembers it: while the text
// is the one shown, numberOf answers the stored value itself, so a field not edited writes back
// exactly what was read. An edited text is read the Turkish way ("1.234,5") or with a point; an empty
// one is NULL; a text that is no number is answered as it is, for the save to refuse by the field's
// caption.
void showNumber(QLineEdit *field, const QVariant &value);
QVariant numberOf(const QLineEdit *field);

} // namespace stokdepo
