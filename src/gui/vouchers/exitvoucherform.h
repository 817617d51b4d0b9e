#pragma once

#include "gui/vouchers/voucherform.h"

class QAction;
class QComboBox;

namespace stokdepo {

class RegisterLookup;

// "Stok Çıkış İşlem Fişi": one exit voucher — goods leaving the issuing depot `CDEPO`, issued to a
// consumer or, when a receiving depot `GDEPO` is named, moved into that depot (a transfer). Its
// header: date and number, issuing depot, delivering person, kind (a list that takes typing too),
// receiving person, receiving depot, recording officer and commission chair. The stock picker
// proposes each line's price first in, first out from the open lots of the issuing depot and shows
// that depot's balance; the save costs the voucher's stock codes in its transaction, and so do a
// correction and a deletion (VoucherStore), so the lots an exit gives back open again at once.
// VoucherForm does the modes, grid, totals, save and print.
class ExitVoucherForm : public VoucherForm {
    Q_OBJECT
public:
    ExitVoucherForm(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

protected:
    void showOwnHeader(const Voucher &voucher) override;
    void collectOwnHeader(Voucher &voucher) const override;
    QString lineDepot() const override;
    void reloadLookups() override;
    QWidget *fieldWidget(const QString &column) const override;

private Q_SLOTS:
    // "Giriş Fişleri Listesi (Fiş seçerek içerik doldurma)": the entry list in transfer mode, whose
    // choice comes back through takeCopiedLines.
    void copyFromEntryList();

private:
    QWidget *buildHeader();
    void buildMenu();

    RegisterLookup *m_issuingDepot;
    RegisterLookup *m_deliverer;
    QComboBox *m_kind;
    RegisterLookup *m_receiver;
    RegisterLookup *m_receivingDepot;
    RegisterLookup *m_recorder;
    RegisterLookup *m_chair;
};

} // namespace stokdepo
