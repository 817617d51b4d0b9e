#pragma once

#include "core/vouchers/voucher.h"
#include "core/vouchers/voucherstore.h"
#include "gui/widgets/recordform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace stokdepo {

class Connection;
class DateField;
class RegisterLookup;
class VoucherLineGrid;
struct tkullanici;

// "Stok Giriş İşlem Fişi": one entry voucher — goods received into a depot. "Yeni Fiş" starts a new
// voucher (number proposed, defaults of the last one), "Düzelt" corrects the one shown; both keep
// everything in the form until "&Kaydet" hands it to VoucherStore, which writes it in one transaction
// or not at all. While new or in correction the line grid `linesGrid` (VoucherLineGrid) is shown, with
// the stock picker on F9 or on an empty row's code, and the totals and the amount in words follow
// every change; otherwise the read-only `viewGrid`. The panel `titlePanel` shows the mode ("Yeni",
// "Düzeltme", empty). Rules live in core (lineentry.h, VoucherStore); this form collects and shows.
class EntryVoucherForm : public RecordForm {
    Q_OBJECT
public:
    EntryVoucherForm(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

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
    void removeVoucher();   // "Sil"
    void fillDates();       // the inspection and document dates and number from the voucher's
    void pickStock();       // the stock picker for the current row
    void findUnitPrice();   // "Adet Fiyatı Bul"
    void recomputeLine();   // "&5 Fiyatı Hesapla"
    void importLines();     // "Excel'den Satır Al"

protected:
    void modeChanged(Mode mode) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QWidget *fieldWidget(const QString &column) const override;

private:
    QWidget *buildHeader();
    QWidget *buildFooter();
    void buildMenu();
    void showHeader();
    void collectHeader();
    void showViewLines();
    void updateTotals();
    void stockCodeEntered(int row);
    void markBalance(int row);
    void numberLeft();
    void reloadLookups();
    bool editing() const { return mode() != Mode::Browse; }
    bool askToLeave();
    template <typename Action> void run(Action &&action);

    Connection &m_books;
    const tkullanici &m_user;
    VoucherStore m_store;
    Voucher m_voucher;
    bool m_closing = false;

    QLabel *m_title;
    QWidget *m_header;
    DateField *m_date;
    QLineEdit *m_number;
    DateField *m_inspectionDate;
    QLineEdit *m_inspectionNumber;
    QComboBox *m_kind;
    RegisterLookup *m_supplier;
    DateField *m_documentDate;
    QLineEdit *m_documentNumber;
    RegisterLookup *m_recorder;
    RegisterLookup *m_chair;
    RegisterLookup *m_member1;
    RegisterLookup *m_member2;
    RegisterLookup *m_depot;
    RegisterLookup *m_receiver;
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

} // namespace stokdepo
