#pragma once

#include "core/vouchers/voucher.h"
#include "core/vouchers/voucherlist.h"

#include <QDialog>

#include <optional>
#include <vector>

class QPushButton;
class QTabBar;

namespace stokdepo {

class Connection;
class DataGrid;
struct tkullanici;

// The stored vouchers of one kind in the data grid: "Giriş Stok Fiş Listesi", "Çıkış Stok Fiş
// Listesi" and "İstek Fişi Listesi" are this one dialog with the columns, captions, footer, report
// key and layout file of their kind. The entry and exit lists filter by month of the books' year with
// the tabs `monthTabs` ("Tümü", "OCAK" ... "ARALIK"; the current month when opened): the database
// reads only that month. "F2 Yeni Fiş" (EKLE) starts a new voucher, "Göster" (or a double click)
// shows the current one, both through openVoucherForm; "&Tüm Liste" lists every voucher whatever tab
// is selected; "&Yazdır Ön İzleme" prints the rows the user sees (with each entry's or exit's lines
// as "tic"); "Excel Gönder" exports them; "Listeyi Kaydet" (DUZELT) keeps the column layout, which is
// restored when the list is shown. A list with no rows is an empty list, never an error.
//
// In transfer mode the list is a picker for a voucher being filled: new and show are hidden, one
// transfer button copies the current voucher's lines (linesToCopy) and closes the list.
class VoucherListDialog : public QDialog {
    Q_OBJECT
public:
    // The list of `kind` opened from the main window.
    VoucherListDialog(Connection &books, const tkullanici &user, VoucherKind kind, QWidget *parent = nullptr);
    // The list of `kind` in transfer mode for a voucher of kind `target` (canCopyLines(kind, target)):
    // "&Aktar" for an exit voucher, "İstek Fişine Aktar" for a request voucher.
    VoucherListDialog(Connection &books, const tkullanici &user, VoucherKind kind, VoucherKind target, QWidget *parent = nullptr);

    // Shows the list of `listed` vouchers in transfer mode above `parent` and answers the lines of the
    // voucher the user transferred (an empty list transfers none), or nothing when the list was
    // closed without a transfer. The target form takes them with takeCopiedLines().
    static std::optional<std::vector<VoucherLine>> pickLinesToCopy(QWidget *parent, Connection &books, const tkullanici &user,
                                                                   VoucherKind listed, VoucherKind target);

    VoucherKind kind() const { return m_kind; }
    bool transferMode() const { return m_target.has_value(); }
    DataGrid *grid() const { return m_grid; }
    // The selected tab: 0 "Tümü", 1 to 12 the month; -1 for the request list, which has no tabs.
    int selectedTab() const;
    // The period the rows were read for; nothing when every voucher is listed.
    const std::optional<DatePeriod> &period() const { return m_period; }
    int year() const { return m_year; }
    // The lines of the last transfer; nothing before one.
    const std::optional<std::vector<VoucherLine>> &copiedLines() const { return m_copied; }

    // "GirisListe.grid", "CikisListe.grid"; empty for the request list, whose layout is not kept.
    static QString layoutFileOf(VoucherKind kind);
    // "Giriş Stok Fiş Listesi", "Çıkış Stok Fiş Listesi", "İstek Fişi Listesi".
    static QString captionOf(VoucherKind kind);

public Q_SLOTS:
    void selectTab(int tab);    // as a click on the tab
    void newVoucher();          // "F2 Yeni Fiş"
    void showVoucher();         // "Göster"
    void showAll();             // "&Tüm Liste"
    void print();               // "&Yazdır Ön İzleme"
    void exportToSpreadsheet(); // "Excel Gönder"
    void saveLayout();          // "Listeyi Kaydet"
    void transferLines();       // "&Aktar" / "İstek Fişine Aktar"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void tabChanged(int tab);
    void load(const std::optional<DatePeriod> &period);
    QString currentNumber() const;
    void afterVoucherForm();

    Connection &m_books;
    const tkullanici &m_user;
    VoucherKind m_kind;
    std::optional<VoucherKind> m_target;
    int m_year = 0;
    std::optional<DatePeriod> m_period;
    std::optional<std::vector<VoucherLine>> m_copied;
    bool m_layoutRestored = false;

    DataGrid *m_grid = nullptr;
    QTabBar *m_tabs = nullptr;
};

} // namespace stokdepo
