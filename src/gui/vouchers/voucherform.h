#pragma once

#include "core/common/refusal.h"
#include "core/vouchers/voucher.h"
#include "core/vouchers/voucherstore.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/recordform.h"

#include <QList>

#include <functional>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace stokdepo {

class Connection;
class DateField;
struct ModalCommand;
struct tkullanici;

// What every voucher form does the same way. The voucher is kept in the form from "Yeni Fiş" or
// "Düzelt" until "&Kaydet" hands it to VoucherStore, which writes it in one transaction or not at
// all; a refusal or a database error leaves the form as the user left it. While new or in correction
// the line grid `linesGrid` is shown, otherwise the form's read-only view of the saved lines.
//
// The form of a kind builds its header around the shared fields (`dateEdit`, `numberEdit`, the title
// panel `titlePanel`) and says how its header is shown and collected, which date fields it has, how
// its saved lines are viewed and what it checks last before saving.
class VoucherForm : public RecordForm {
    Q_OBJECT
public:
    // Shows the saved voucher `headerId`, or the one numbered `number` (viewing).
    void showVoucher(int headerId);
    void showVoucher(const QString &number);
    const Voucher &voucher() const { return m_voucher; }
    VoucherLineGrid *linesGrid() const { return m_lines; }

public Q_SLOTS:
    void startNew();           // "Yeni Fiş"
    void startCorrection();    // "Düzelt"
    void save();               // "&Kaydet"
    virtual void deleteLine(); // "Satır Sil Stok"
    void cancel();             // "İptal"
    void print();              // "Ö&n İzleme"
    void removeVoucher();      // "Sil"

protected:
    VoucherForm(Connection &books, const tkullanici &user, VoucherKind kind, VoucherLineGrid::Layout layout, QWidget *parent);

    // The header of m_voucher into the fields, and back (the number field included).
    virtual void showHeader() = 0;
    virtual void collectHeader() = 0;
    // The saved lines of m_voucher into the view, and the view itself.
    virtual void showViewLines() = 0;
    virtual QWidget *viewGrid() const = 0;
    // Reads the registers of the header lookups again (a voucher starts or a register form closed).
    virtual void reloadLookups() = 0;
    // The date fields with their captions; the first is the voucher's date, which must hold one,
    // the others may be empty.
    virtual QList<std::pair<DateField *, QString>> dateFields() const = 0;
    // The lines have been written into the grid of a new voucher or a correction.
    virtual void linesShown() { }
    // The last word before saving, once everything else has passed; false stops the save.
    virtual bool confirmLines() { return true; }

    bool editing() const { return mode() != Mode::Browse; }
    // Leaving the number field: a number used by another voucher of the kind is told at once.
    void numberLeft();
    // Asks before a voucher being entered is left; true when the form may close.
    bool askToLeave();
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Menu items every voucher form has.
    QAction *addMenuItem(QMenu *menu, const char *objectName, const QString &caption, std::function<void()> action);
    void openForm(const ModalCommand &command, QWidget *focusAfter);
    void openPersons();
    void openNewStockCard();
    void openStockList();

    // Runs form work: a refusal is told (a used number puts the focus back into the number field),
    // any other error goes to the error box.
    template <typename Action> void run(Action &&action)
    {
        guarded(std::forward<Action>(action), [this](const Refusal &refusal) {
            tellRefusal(refusal);
            if (refusal.reason() == Refusal::Reason::NumberTaken)
                focusNumber();
        });
    }

    Connection &m_books;
    const tkullanici &m_user;
    const VoucherKind m_kind;
    VoucherStore m_store;
    Voucher m_voucher;
    bool m_closing = false;
    bool m_openedForNew = false; // the first thing the form did was startNew(), not showing a saved voucher

    QLabel *m_title;
    DateField *m_date;
    QLineEdit *m_number;
    VoucherLineGrid *m_lines;

private:
    void focusNumber();

    bool m_used = false;
};

} // namespace stokdepo
