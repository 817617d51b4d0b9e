#pragma once

// Helpers for the voucher form tests: the books they start from, typing into whatever has the focus
// and into a cell of the line grid, and reading a cell.

#include "core/db/connection.h"
#include "core/settings/apppaths.h"
#include "gui/vouchers/voucherform.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "guitest.h"

#include <QDate>
#include <QTemporaryDir>

namespace stokdepo::testing {

// Books of this year with the institution, depots "01" and "02", three persons and two cards (the
// pencil "1500101" and "1500102"), and a program folder of their own.
struct VoucherBooks {
    TestCompany company;
    QTemporaryDir folder;
    Connection &books = company.books();

    VoucherBooks()
    {
        AppPaths::setProgramFolder(folder.path());
        AppPaths::setWorkingFolder(folder.path());
        books.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI) VALUES (?, 'Deneme Kurumu')"),
                   {QString::number(QDate::currentDate().year())});
        books.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Yan Ambar')"));
        books.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (1, 'Ayşe Yılmaz', 'Ambar Memuru'), "
                                  "(2, 'Bülent Işık', 'Müdür'), (3, 'Cemil Öz', 'Memur')"));
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU, BIRIM, KDVORAN, BARKOD) VALUES "
                                  "('1500101', 'Kurşun kalem', '150.01', 'ADET', 18, '8690001'), "
                                  "('1500102', 'İğne', '150.01', 'PAKET', 8, '8690002')"));
    }
    ~VoucherBooks()
    {
        AppPaths::setProgramFolder(QString());
        AppPaths::setWorkingFolder(QString());
    }
    VoucherBooks(const VoucherBooks &) = delete;
    VoucherBooks &operator=(const VoucherBooks &) = delete;
    int count(const QString &sql, const QVariantList &values = {}) { return books.scalar(sql, values).toInt(); }
};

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
