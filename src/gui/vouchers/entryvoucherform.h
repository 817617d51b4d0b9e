#pragma once

#include "gui/vouchers/voucherform.h"

class QComboBox;

namespace stokdepo {

class RegisterLookup;

// "Stok Giriş İşlem Fişi": one entry voucher — goods received into a depot (VoucherForm does the
// modes, grid, totals, save and print). Its header: date and number, inspection date and number,
// kind, supplier, document date and number, recording officer, commission chair and members,
// receiving depot and receiving person; the button "↓ Tarih / No" fills the inspection and document
// dates and number from the voucher's.
class EntryVoucherForm : public VoucherForm {
    Q_OBJECT
public:
    EntryVoucherForm(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

public Q_SLOTS:
    void fillDates(); // the inspection and document dates and number from the voucher's

protected:
    void showOwnHeader(const Voucher &voucher) override;
    void collectOwnHeader(Voucher &voucher) const override;
    QList<std::pair<DateEdit *, QString>> ownDates() const override;
    QString lineDepot() const override;
    void reloadLookups() override;
    QWidget *fieldWidget(const QString &column) const override;

private:
    QWidget *buildHeader();
    void buildMenu();

    DateEdit *m_inspectionDate;
    QLineEdit *m_inspectionNumber;
    QComboBox *m_kind;
    RegisterLookup *m_supplier;
    DateEdit *m_documentDate;
    QLineEdit *m_documentNumber;
    RegisterLookup *m_recorder;
    RegisterLookup *m_chair;
    RegisterLookup *m_member1;
    RegisterLookup *m_member2;
    RegisterLookup *m_depot;
    RegisterLookup *m_receiver;
};

} // namespace stokdepo
