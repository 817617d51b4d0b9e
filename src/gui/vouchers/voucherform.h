#pragma once

#include "core/vouchers/voucher.h"
#include "core/vouchers/voucherstore.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/recordform.h"

#include <QLineEdit>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;

namespace stokdepo {

class Connection;
class DateEdit;
class ModalCommand;
class VoucherLineGrid;
struct tkullanici;

// What the entry, exit and request voucher forms share: one voucher of their kind at a time, kept in
// the form until "&Kaydet" hands it to VoucherStore, which writes it (and, for an exit, the costing
// of its stock codes) in one transaction or not at all.
//  - "Yeni Fiş" starts a new voucher (number proposed, defaults of the last one), "Düzelt" corrects
//    the one shown; while new or in correction the line grid `linesGrid` (VoucherLineGrid, in the
//    column layout of the kind) is shown, otherwise the read-only `viewGrid`. `titlePanel` shows the
//    mode ("Yeni", "Düzeltme", empty).
//  - Entries and exits are priced: the stock picker on F9 or on an empty row's code, and a footer
//    with the totals, the amount in words, line count and quantity in words following every change.
//    A request has no prices and no totals: its footer holds the buttons only.
//  - The buttons "Yeni Fiş", "Düzelt", "&Kaydet" ("Kaydet" after "Yeni Fiş" on a request), "Satır
//    Sil Stok", "İptal", "Ö&n İzleme", "Kapat".
// A form of a kind builds its header with the date field `dateEdit` and the number field
// `numberEdit` this class makes (makeDateAndNumber), shows and collects its own columns, names the
// depot its lines leave or enter, and builds its menu with `menuItem`; the hooks below let it view
// its lines its own way, choose stock its own way and have the last word before a save. Rules live
// in core (lineentry.h, VoucherStore).
class VoucherForm : public RecordForm {
    Q_OBJECT
public:
    // Shows the saved voucher `headerId`, or the one numbered `number` (viewing).
    void showVoucher(int headerId);
    void showVoucher(const QString &number);
    // Lines copied from a stored voucher (a voucher list in transfer mode): written over rows 1..n
    // as the kind takes them (copiedLines), each marked "+" and computed; the rows after n keep what
    // they hold, and the current row is n. Only while the voucher is new or in correction.
    void takeCopiedLines(const std::vector<VoucherLine> &lines);
    // Opens the `listed` voucher list in transfer mode and takes the lines of the voucher picked
    // there. Only while the voucher is new or in correction.
    void copyFromList(VoucherKind listed);
    const Voucher &voucher() const { return m_voucher; }
    VoucherLineGrid *linesGrid() const { return m_lines; }

public Q_SLOTS:
    void startNew();          // "Yeni Fiş"
    void startCorrection();   // "Düzelt"
    void save();              // "&Kaydet"
    void deleteLine();        // "Satır Sil Stok" (VoucherStore::mayDeleteLines)
    void cancel();            // "İptal"
    void importLines();       // "Excel'den Satır Al" (entry and request vouchers)
    void print();             // "Ö&n İzleme"
    void removeVoucher();     // deletes the voucher shown, after asking (VoucherStore::mayRemove)
    virtual void pickStock(); // the stock picker for the current row (F9)
    void findUnitPrice();     // the unit-price dialog for the current line
    void recomputeLine();     // "&5 Fiyatı Hesapla"

protected:
    VoucherForm(Connection &books, const tkullanici &user, VoucherKind kind, QWidget *parent);

    // The date field `dateEdit` and the number field `numberEdit` (dateField(), numberField()): the
    // subclass makes them first thing when it builds its header, which lays them out.
    void makeDateAndNumber(QWidget *header);
    // The date and number fields side by side, for a header that shows them under one caption.
    QWidget *dateAndNumberSideBySide(QWidget *header) const;
    // Puts the form together once the subclass has made its header and its menu: menu, title,
    // header, grids, footer.
    void assemble(QWidget *header);

    // The header columns of the form's kind: shown from and collected into the voucher. The date and
    // the number are done here.
    virtual void showOwnHeader(const Voucher &voucher) = 0;
    virtual void collectOwnHeader(Voucher &voucher) const = 0;
    // The dates the form edits besides the voucher date, with their captions, checked before a save.
    virtual QList<std::pair<DateEdit *, QString>> ownDates() const { return {}; }
    // The depot the lines leave (exit) or enter (entry): the picker's depot, the balance shown.
    virtual QString lineDepot() const = 0;
    // Reads the registers of the header's lookups again (after a form that may have changed them).
    virtual void reloadLookups() = 0;
    // The read-only view of saved lines: its column captions and one line's cells (the priced
    // columns unless the kind views its lines otherwise; the cells from the fourth on are numbers).
    virtual QStringList viewCaptions() const;
    virtual QStringList viewCells(const VoucherLine &line) const;
    // A code typed into the grid's code cell (and left): the card fills the row, with the proposed
    // price; an unknown code stays, red, and is told.
    virtual void stockCodeEntered(int row);
    // The lines of a stored voucher as this kind takes them over (takeCopiedLines); as they are.
    virtual std::vector<VoucherLine> copiedLines(const std::vector<VoucherLine> &lines) const { return lines; }
    // Puts away whatever the form shows over the line grid to choose stock, before lines are
    // removed, copied in or saved.
    virtual void leaveStockChoice() { }
    // The last word before saving, once the header and every line have passed; false stops the save.
    virtual bool confirmLines() { return true; }
    // The menu the form built (empty until the subclass adds menus).
    QMenuBar *menu() const { return m_menu; }
    QAction *menuItem(QMenu *menu, const char *name, const QString &caption, std::function<void()> action);
    // The menus every voucher form begins with: "&3 İsim Listesi" with the persons, and "&4 Yardımcı
    // İşlemler", answered for the form's own items.
    QMenu *addPersonsAndHelperMenus();
    // Opens a form from the menu with the signed-in user, reloads the lookups and gives `focusAfter`
    // the focus.
    void openFromMenu(const ModalCommand &command, QWidget *focusAfter = nullptr);
    void openPersons();      // "&3 İsim Listesi"
    void openNewStockCard(); // "&8 Yeni Stok Kartı"
    void openStockList();    // "&9 Stok Listesi"

    void modeChanged(Mode mode) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    bool editing() const { return mode() != Mode::Browse; }
    // The first thing the form did was startNew(), not showing a saved voucher.
    bool openedForNew() const { return m_openedForNew; }
    // The form is on its way out ("İptal", or the voucher deleted).
    bool closing() const { return m_closing; }
    template <typename Action> void run(Action &&action);

    DateEdit *dateField() const { return m_date; }
    QLineEdit *numberField() const { return m_number; }
    QTableWidget *viewGrid() const { return m_view; }
    // Whether the kind's lines carry prices, VAT and amounts (entries and exits) and the footer its
    // totals; a request's do not.
    bool priced() const;
    // The edits of the line count and the quantity in words (an exit keeps them hidden; null on a
    // request, which has no totals).
    QLineEdit *lineCountField() const { return m_lineCount; }
    QLineEdit *quantityWordsField() const { return m_quantityWords; }
    QLineEdit *amountWordsField() const { return m_words; }
    // Marks the rows of `row`'s stock code whose quantities take the depot below zero.
    void markBalance(int row);

    Connection &m_books;
    const tkullanici &m_user;
    const VoucherKind m_kind;
    VoucherStore m_store;
    Voucher m_voucher;

private:
    QWidget *buildFooter();
    void showHeader();
    void collectHeader();
    void showViewLines();
    void showLoaded();
    void updateTotals();
    void numberLeft();
    bool askToLeave();

    bool m_closing = false;
    bool m_used = false; // the form has started a voucher or shown one
    bool m_openedForNew = false;
    QMenuBar *m_menu;
    QLabel *m_title;
    QWidget *m_header = nullptr;
    DateEdit *m_date = nullptr;
    QLineEdit *m_number = nullptr;
    VoucherLineGrid *m_lines;
    QTableWidget *m_view;
    QWidget *m_totals = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_vat = nullptr;
    QLineEdit *m_grandTotal = nullptr;
    QLineEdit *m_words = nullptr;
    QLineEdit *m_lineCount = nullptr;
    QLineEdit *m_quantityWords = nullptr;
    QPushButton *m_closeButton;
};

// Runs a command of the form: a refusal is told (a number taken moves the focus to the number),
// any other error shown; the form stays as the user left it.
template <typename Action> void VoucherForm::run(Action &&action)
{
    guarded(std::forward<Action>(action), [this](const Refusal &refusal) {
        tellRefusal(refusal);
        if (refusal.reason() == Refusal::Reason::NumberTaken) {
            m_number->setFocus();
            m_number->selectAll();
        }
    });
}

} // namespace stokdepo
