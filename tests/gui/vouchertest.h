#pragma once

// Helpers for the voucher form tests: typing into whatever has the focus and into a cell of the line
// grid, and reading a cell.

#include "gui/vouchers/voucherform.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "guitest.h"

namespace stokdepo::testing {

// Types into whatever has the focus, one key at a time (a grid cell's editor appears with the first).
inline void typeFocused(const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::processEvents();
    }
}

inline void pressFocused(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
}

inline QString cell(const VoucherLineGrid *grid, int row, int column) { return grid->item(row, column)->text(); }

// Types `text` into a cell of the line grid and presses Enter.
inline void typeIntoCell(VoucherForm &form, int row, int column, const QString &text)
{
    VoucherLineGrid *grid = form.linesGrid();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("the form did not become active again");
    {
        const QSignalBlocker quiet(grid);
        grid->setCurrentCell(row, column);
    }
    grid->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    typeFocused(text);
    pressFocused(Qt::Key_Return);
}

} // namespace stokdepo::testing
