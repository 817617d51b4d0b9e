// The main window's command table: the menu, caption, function key, right and target of every
// command. A form that gets built is wired by filling in its row's target.

#include "gui/shell/commands.h"

#include "gui/auth/passwordchangedialog.h"
#include "gui/auth/usersdialog.h"
#include "gui/masterdata/accountlistdialog.h"
#include "gui/masterdata/institutiondialog.h"
#include "gui/masterdata/registerdialogs.h"
#include "gui/masterdata/stocklistdialog.h"
#include "gui/reports/userreportsdialog.h"
#include "gui/shell/aboutdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/modalcommand.h"

#include <stdexcept>

namespace stokdepo {

void recostIssues(MainWindow &window);
void applyLastPurchasePrices(MainWindow &window);
void applyAveragePurchasePrices(MainWindow &window);

namespace {

template <typename Form, typename Make>
ModalCommand formOf(Make make)
{
    return ModalCommand::of<Form>(make);
}

CommandTarget opens(ModalCommand (*form)(MainWindow &)) { return {form, nullptr}; }
CommandTarget runs(void (*run)(MainWindow &)) { return {nullptr, run}; }
const CommandTarget notBuilt{};

ModalCommand changePassword(MainWindow &w)
{
    return formOf<PasswordChangeDialog>(
        [&w](QWidget *owner) { return new PasswordChangeDialog(w.companyList(), w.user().KullaniciKisaAdi, owner); });
}
ModalCommand users(MainWindow &w)
{
    return formOf<UsersDialog>([&w](QWidget *owner) { return new UsersDialog(w.companyList(), w.user(), owner); });
}
ModalCommand depots(MainWindow &w)
{
    return formOf<DepotDialog>([&w](QWidget *owner) { return new DepotDialog(w.books(), w.user(), owner); });
}
ModalCommand suppliers(MainWindow &w)
{
    return formOf<SupplierDialog>(
        [&w](QWidget *owner) { return new SupplierDialog(w.books(), w.user(), RegisterRole::List, owner); });
}
ModalCommand persons(MainWindow &w)
{
    return formOf<PersonDialog>([&w](QWidget *owner) { return new PersonDialog(w.books(), w.user(), RegisterRole::List, owner); });
}
ModalCommand institution(MainWindow &w)
{
    return formOf<InstitutionDialog>([&w](QWidget *owner) { return new InstitutionDialog(w.institution(), owner); });
}
ModalCommand stockList(MainWindow &w)
{
    return formOf<StockListDialog>([&w](QWidget *owner) { return new StockListDialog(w.books(), w.user(), owner); });
}
ModalCommand accountPlan(MainWindow &w)
{
    return formOf<AccountListDialog>([&w](QWidget *owner) {
        return new AccountListDialog(w.books(), w.user(), AccountListDialog::Role::Browse, QString(), owner);
    });
}
ModalCommand userReports(MainWindow &w)
{
    return formOf<UserReportsDialog>([&w](QWidget *owner) { return new UserReportsDialog(w.books(), owner); });
}
ModalCommand about(MainWindow &)
{
    return formOf<AboutDialog>([](QWidget *owner) { return new AboutDialog(owner); });
}
void leave(MainWindow &w) { w.leaveAtOnce(); }

} // namespace

const std::vector<CommandRow> &commandTable()
{
    using C = Command;
    static const char *const system = "Sistem İşlemleri";
    static const char *const definitions = "Tanımlar";
    static const char *const stocks = "Stoklar";
    static const char *const vouchers = "İşlem Fişleri";
    static const char *const ledgers = "Defterler";
    static const char *const records = "Tutanaklar";
    static const char *const reports = "Raporlar";
    static const char *const bar = "";
    // clang-format off
    static const std::vector<CommandRow> table{
        {C::ChangePassword, system, "Kullanıcı Şifre Değiştirme", {}, 0, nullptr, false, true, opens(changePassword)},
        {C::Users, system, "Kullanıcı Tanımlama", Right::Yonet, 0, nullptr, false, true, opens(users)},
        {C::RecostIssues, system, "Ağırlıklı ortalama maliyet tablosunu düzenle", {}, 0, nullptr, false, false, runs(recostIssues)},
        {C::ApplyLastPurchasePrices, system, "Son Alış Fiyatlarını İşle", {}, 0, nullptr, false, false, runs(applyLastPurchasePrices)},
        {C::ApplyAveragePurchasePrices, system, "Ortala Fiyatı Alış işle", {}, 0, nullptr, true, false, runs(applyAveragePurchasePrices)},

        {C::Depots, definitions, "Depo Tanımları / Listesi", {}, 0, nullptr, false, true, opens(depots)},
        {C::Suppliers, definitions, "Firma (Satıcı) Tanımlama / Listesi", {}, 0, nullptr, false, true, opens(suppliers)},
        {C::Persons, definitions, "Personel Tanımlama / Listesi", {}, 0, nullptr, false, true, opens(persons)},
        {C::Institution, definitions, "Kurum Sabit Bilgileri", {}, 0, nullptr, false, true, opens(institution)},

        {C::StockList, stocks, "Stok  Listesi", {}, Qt::Key_F7, "F7  Stok (Malzeme) Listesi", false, true, opens(stockList)},
        {C::AccountPlan, stocks, "Stok Grup Listesi", {}, 0, nullptr, false, false, opens(accountPlan)},

        {C::RequestVoucherList, vouchers, "Talep Fiş Listesi", {}, Qt::Key_F2, "F2   Talep Fiş Listesi", false, true, notBuilt},
        {C::NewEntryVoucher, vouchers, "Yeni Giriş Fişi", Right::Ekle, Qt::Key_F3, "F3   Yeni Giriş Fişi", false, false, notBuilt},
        {C::EntryVoucherList, vouchers, "Giriş Fiş Listesi", {}, Qt::Key_F4, "F4   Giriş Fiş Listesi", false, true, notBuilt},
        {C::NewIssueVoucher, vouchers, "Yeni Çıkış Fişi", Right::Ekle, Qt::Key_F5, "F5   Yeni Çıkış Fişi", false, false, notBuilt},
        {C::IssueVoucherList, vouchers, "Çıkış Fiş Listesi", {}, Qt::Key_F6, "F6  Çıkış Fiş Listesi ", false, false, notBuilt},

        {C::ConsumablesLedger, ledgers, "Tüketim Malzeme Defteri", {}, 0, nullptr, false, false, notBuilt},
        {C::ManagementAccountTable, ledgers, "Harcama Birimi Taşınır Yönetim Hesabı Cetveli", {}, 0, nullptr, false, false, notBuilt},

        {C::HandoverReport, records, "Ambar Devir Ve Teslim Tutanağı", {}, 0, nullptr, false, true, notBuilt},
        {C::CountReport, records, "Ambar Sayım Tutanağı", {}, 0, nullptr, false, false, notBuilt},

        {C::StockCardsReport, reports, "Stok Kartları Listesi", {}, 0, nullptr, false, true, notBuilt},
        {C::GeneralMovementReport, reports, "Genel Stok Hareket İşlem Listesi", {}, 0, nullptr, false, false, notBuilt},
        {C::StockValueReport, reports, "Stok Değer Listesi", {}, Qt::Key_F8, "F8   Stok Değer Listesi", false, true, notBuilt},
        {C::DepotTotalsReport, reports, "Depo Giriş - Çıkış Toplamlı Liste", {}, 0, nullptr, false, false, notBuilt},
        {C::DepotMovementReport, reports, "Depoya Göre Stok İşlem Listesi", {}, 0, nullptr, false, true, notBuilt},
        {C::RequestVouchersReport, reports, "İstek Fişleri Listesi ", {}, 0, nullptr, false, true, notBuilt},
        {C::EntryVouchersReport, reports, "Alış Fişleri Listesi", {}, 0, nullptr, false, false, notBuilt},
        {C::IssueVouchersReport, reports, "Çıkış Fişleri Listesi", {}, 0, nullptr, false, true, notBuilt},
        {C::PeriodIssueTotals, reports, "Stok Toplamlı Tarih Aralığı Raporu (Alışlar)", {}, 0, nullptr, false, false, notBuilt},
        {C::PeriodEntryTotals, reports, "Stok Toplamlı Tarih Aralığı Raporu (Çıkışlar)", {}, 0, nullptr, false, false, notBuilt},
        {C::PeriodBalance, reports, "Stok Toplamlı Tarih Aralığı Raporu (Giriş Çıkış Kalan)", {}, 0, nullptr, false, true, notBuilt},
        {C::UserReports, reports, "Kullanıcı Raporları", {}, 0, nullptr, false, false, opens(userReports)},

        {C::About, bar, "Molvena", {}, 0, nullptr, false, false, opens(about)},
        {C::Exit, bar, "&Cıkış", {}, 0, nullptr, false, false, runs(leave)},
    };
    // clang-format on
    return table;
}

const CommandRow &commandRow(Command command)
{
    for (const CommandRow &row : commandTable())
        if (row.command == command)
            return row;
    throw std::logic_error("a command without a row in the command table");
}

} // namespace stokdepo
