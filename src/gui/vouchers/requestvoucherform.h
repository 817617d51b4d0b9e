#pragma once

#include "gui/vouchers/voucherform.h"

class QLineEdit;

namespace stokdepo {

class Connection;
class RegisterLookup;
class StockPanel;
struct StockCardLine;
struct tkullanici;

// "İstek Fişi İşlemleri": one request voucher — what a unit asks the store for and how much of it was
// met. It moves no stock and has no prices. The header is the date, the number, the requesting unit
// (a depot), the recording officer and the unit head with their titles; the line grid
// (VoucherLineGrid in its request layout) holds the stock code, name, unit, "İstek Adeti" and
// "Karşılanan". An empty row's code cell (a click, Enter, F9) brings the form's own stock panel
// (StockPanel) instead of the stock picker. A met quantity above the one requested is asked about
// before saving. Lines can be copied from a saved entry or exit voucher (`takeCopiedLines`, reached
// from the two list commands of "&4 Yardımcı İşlemler"), so the request document can be printed for
// goods already moved. Deleting a saved request needs no right; deleting a grid line needs the right
// to delete (VoucherStore::mayRemove, mayDeleteLines). VoucherForm does the modes, save and print;
// the footer holds the buttons only (no totals).
//
// Opened for a new voucher (`startNew`), the form starts a further new voucher whenever it comes back
// to the front while viewing — after the print preview of the one just saved, say.
class RequestVoucherForm : public VoucherForm {
    Q_OBJECT
public:
    RequestVoucherForm(Connection &books, const tkullanici &user, QWidget *parent = nullptr);

    StockPanel *stockPanel() const { return m_panel; }

public Q_SLOTS:
    // The stock panel for the grid's current row.
    void showStockPanel();
    // F9: the stock panel, in the code column.
    void pickStock() override;

protected:
    void modeChanged(Mode mode) override;
    void changeEvent(QEvent *event) override;
    QWidget *fieldWidget(const QString &column) const override;
    void showOwnHeader(const Voucher &voucher) override;
    void collectOwnHeader(Voucher &voucher) const override;
    QString lineDepot() const override;
    void reloadLookups() override;
    QStringList viewCaptions() const override;
    QStringList viewCells(const VoucherLine &line) const override;
    void stockCodeEntered(int row) override;
    // The quantity of each copied line becomes both the requested and the met quantity.
    std::vector<VoucherLine> copiedLines(const std::vector<VoucherLine> &lines) const override;
    void leaveStockChoice() override;
    bool confirmLines() override;

private Q_SLOTS:
    // "Giriş Fişleri Listesi (Fiş seçerek içerik doldurma)", "Çıkış Fişleri Listesi (...)": only while
    // a voucher is new or in correction; the voucher list in its transfer mode hands the lines of
    // the voucher chosen there to takeCopiedLines.
    void copyFromEntryList();
    void copyFromExitList();

private:
    QWidget *buildHeader();
    void buildMenu();
    void openStockPanel(int row);
    void takeStock(const StockCardLine &card);
    void backToQuantity();
    void showTitles();

    StockPanel *m_panel = nullptr;
    RegisterLookup *m_unit;
    RegisterLookup *m_recorder;
    QLineEdit *m_recorderTitle;
    RegisterLookup *m_unitHead;
    QLineEdit *m_unitHeadTitle;
    int m_panelRow = 0; // the grid row the stock panel fills
};

} // namespace stokdepo
