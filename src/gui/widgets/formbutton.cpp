/*
 * Builds a named push button, parented to the form, that never becomes auto-default.
 */
#include "gui/widgets/formbutton.h"

#include <QPushButton>

namespace stokdepo {

QPushButton *formButton(QWidget *parent, const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    // An auto-default button would take Enter while it has focus in a dialog.
    b->setAutoDefault(false);
    return b;
}

} // namespace stokdepo
