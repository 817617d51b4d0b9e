#pragma once

#include "gui/vouchers/voucherform.h"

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
// What every voucher form does alike (new, correction, save, cancel, delete, print) is VoucherForm's.
class EntryVoucherForm : public VoucherForm {
    Q_OBJECT
public:
    EntryVoucherForm(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

public Q_SLOTS:
    void fillDates();     // the inspection and document dates and number from the voucher's
    void pickStock();     // the stock picker for the current row
    void findUnitPrice(); // "Adet Fiyatı Bul"
    void recomputeLine(); // "&5 Fiyatı Hesapla"

protected:
    void modeChanged(Mode mode) override;
    QWidget *fieldWidget(const QString &column) const override;
    void showHeader() override;
    void collectHeader() override;
    void showViewLines() override;
    QWidget *viewGrid() const override;
    void reloadLookups() override;
    QList<std::pair<DateField *, QString>> dateFields() const override;
    void linesShown() override;

private:
    QWidget *buildHeader();
    QWidget *buildFooter();
    void buildMenu();
    void updateTotals();
    void stockCodeEntered(int row);
    void markBalance(int row);

    QWidget *m_header;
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
