#pragma once

#include "core/vouchers/voucher.h"
#include "core/vouchers/voucherstore.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/recordform.h"

#include <QLineEdit>

#include <functional>
#include <utility>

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

// What the entry and exit voucher forms share: one voucher of their kind at a time, kept in the
// form until "&Kaydet" hands it to VoucherStore, which writes it (and, for an exit, the costing of
// its stock codes) in one transaction or not at all.
//  - "Yeni Fiş" starts a new voucher (number proposed, defaults of the last one), "Düzelt" corrects
//    the one shown; while new or in correction the line grid `linesGrid` (VoucherLineGrid) is shown,
//    with the stock picker on F9 or on an empty row's code, the totals and the amount in words
//    following every change; otherwise the read-only `viewGrid`. `titlePanel` shows the mode ("Yeni",
//    "Düzeltme", empty).
//  - The footer: totals, the amount in words, line count and quantity in words, and the buttons
//    "Yeni Fiş", "Düzelt", "&Kaydet", "Satır Sil Stok", "İptal", "Ö&n İzleme", "Kapat".
// A form of a kind builds its header with the date field `dateEdit` and the number field
// `numberEdit` this class makes (makeDateAndNumber), shows and collects its own columns, names the depot its lines
// leave or enter, and builds its menu with `menuItem`. Rules live in core (lineentry.h, VoucherStore).
class VoucherForm : public RecordForm {
    Q_OBJECT
public:
    // Shows the saved voucher `headerId` (viewing).
    void showVoucher(int headerId);
    const Voucher &voucher() const { return m_voucher; }
    VoucherLineGrid *linesGrid() const { return m_lines; }

public Q_SLOTS:
    void startNew();        // "Yeni Fiş"
    void startCorrection(); // "Düzelt"
    void save();            // "&Kaydet"
    void deleteLine();      // "Satır Sil Stok"
    void cancel();          // "İptal"
    void print();           // "Ö&n İzleme"
    void removeVoucher();   // deletes the voucher shown, after asking
    void pickStock();       // the stock picker for the current row
    void findUnitPrice();   // the unit-price dialog for the current line
    void recomputeLine();   // "&5 Fiyatı Hesapla"

protected:
    VoucherForm(Connection &books, const tkullanici &user, VoucherKind kind, QWidget *parent);

    // The date field `dateEdit` and the number field `numberEdit` (dateField(), numberField()): the
    // subclass makes them first thing when it builds its header, which lays them out.
    void makeDateAndNumber(QWidget *header);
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
    // The menu the form built (empty until the subclass adds menus).
    QMenuBar *menu() const { return m_menu; }
    QAction *menuItem(QMenu *menu, const char *name, const QString &caption, std::function<void()> action);
    // Opens a form from the menu with the signed-in user, reloads the lookups and gives `focusAfter`
    // the focus.
    void openFromMenu(const ModalCommand &command, QWidget *focusAfter = nullptr);
    void openPersons();   // "&3 İsim Listesi"
    void openStockList(); // "&9 Stok Listesi"

    void modeChanged(Mode mode) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    bool editing() const { return mode() != Mode::Browse; }
    template <typename Action> void run(Action &&action);

    DateEdit *dateField() const { return m_date; }
    QLineEdit *numberField() const { return m_number; }
    // The edits of the line count and the quantity in words (an exit keeps them hidden).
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
    void updateTotals();
    void stockCodeEntered(int row);
    void numberLeft();
    bool askToLeave();

    bool m_closing = false;
    QMenuBar *m_menu;
    QLabel *m_title;
    QWidget *m_header = nullptr;
    DateEdit *m_date = nullptr;
    QLineEdit *m_number = nullptr;
    VoucherLineGrid *m_lines;
    QTableWidget *m_view;
    QWidget *m_totals;
    QLineEdit *m_amount;
    QLineEdit *m_vat;
    QLineEdit *m_grandTotal;
    QLineEdit *m_words;
    QLineEdit *m_lineCount;
    QLineEdit *m_quantityWords;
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
