#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace stokdepo {

// A form's button, found by its objectName, that never becomes the dialog's default, so Enter stays
// with the fields.
QPushButton *formButton(QWidget *parent, const char *objectName, const QString &caption);

} // namespace stokdepo
