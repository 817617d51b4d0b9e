// The main window's command table: the menu, caption, function key, right and target of every
// command. A form that gets built is wired by filling in its row's target.

#include "gui/shell/commands.h"

#include "core/reports/listreports.h"
#include "gui/auth/passwordchangedialog.h"
#include "gui/auth/usersdialog.h"
#include "gui/masterdata/accountlistdialog.h"
#include "gui/masterdata/institutiondialog.h"
#include "gui/masterdata/registerdialogs.h"
#include "gui/masterdata/stocklistdialog.h"
#include "gui/reports/bookforms.h"
#include "gui/reports/countsheetform.h"
#include "gui/reports/periodtotalsform.h"
#include "gui/reports/listreportforms.h"
#include "gui/reports/reportform.h"
#include "gui/reports/userreportsdialog.h"
#include "gui/shell/aboutdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/vouchers/entryvoucherform.h"
#include "gui/vouchers/exitvoucherform.h"
#include "gui/vouchers/voucherlistdialog.h"
#include "gui/widgets/modalcommand.h"

#include <stdexcept>

namespace stokdepo {

// The price maintenance commands (pricecommands.cpp).
void recostIssues(MainWindow &window);
// These are declared outside the anonymous namespace so that they name the stokdepo functions with
// external linkage that the table's runs() rows point at.
void applyLastPurchasePrices(MainWindow &window);
void applyAveragePurchasePrices(MainWindow &window);
// The administrator's commands on the books as a whole (bookcommands.cpp).
void backupBooks(MainWindow &window);
// These three are the stokdepo functions defined in bookcommands.cpp, declared here so the table
// can take their addresses.
void restoreBooks(MainWindow &window);
void newWorkingYear(MainWindow &window);

namespace {

// This builds a target with only the form factory set; the run pointer stays null.
CommandTarget opens(ModalCommand (*form)(MainWindow &)) { return {form, nullptr}; }
// This builds a target with only the run function set; the form pointer stays null.
CommandTarget runs(void (*run)(MainWindow &)) { return {nullptr, run}; }
const CommandTarget notBuilt{};

// Each factory below captures the window by reference, so the ModalCommand it returns must not
// outlive the MainWindow.
ModalCommand changePassword(MainWindow &w)
{
    // The password dialog gets the company list and the user's short name, so it works on the
    // logged-in user.
    return ModalCommand::of<PasswordChangeDialog>(
        [&w](QWidget *owner) { return new PasswordChangeDialog(w.companyList(), w.user().KullaniciKisaAdi, owner); });
}
ModalCommand users(MainWindow &w)
{
    // The users dialog gets the whole user object rather than the short name alone.
    return ModalCommand::of<UsersDialog>([&w](QWidget *owner) { return new UsersDialog(w.companyList(), w.user(), owner); });
}
ModalCommand depots(MainWindow &w)
{
    // The register dialogs are built on the window's current books, so they show the company that
    // is open at the moment the command runs.
    return ModalCommand::of<DepotDialog>([&w](QWidget *owner) { return new DepotDialog(w.books(), w.user(), owner); });
}
ModalCommand suppliers(MainWindow &w)
{
    // Suppliers and persons open in the List role of the shared register dialogs.
    return ModalCommand::of<SupplierDialog>(
        [&w](QWidget *owner) { return new SupplierDialog(w.books(), w.user(), RegisterRole::List, owner); });
}
ModalCommand persons(MainWindow &w)
{
    return ModalCommand::of<PersonDialog>(
        [&w](QWidget *owner) { return new PersonDialog(w.books(), w.user(), RegisterRole::List, owner); });
}
ModalCommand institution(MainWindow &w)
{
    // The institution dialog works on the window's institution object, which is also what
    // signersOf below opens.
    return ModalCommand::of<InstitutionDialog>([&w](QWidget *owner) { return new InstitutionDialog(w.institution(), owner); });
}
ModalCommand stockList(MainWindow &w)
{
    return ModalCommand::of<StockListDialog>([&w](QWidget *owner) { return new StockListDialog(w.books(), w.user(), owner); });
}
ModalCommand accountPlan(MainWindow &w)
{
    // The account plan opens in Browse role with an empty QString as its last argument before the
    // owner.
    return ModalCommand::of<AccountListDialog>(
        [&w](QWidget *owner) { return new AccountListDialog(w.books(), w.user(), AccountListDialog::Role::Browse, QString(), owner); });
}
ModalCommand userReports(MainWindow &w)
{
    return ModalCommand::of<UserReportsDialog>([&w](QWidget *owner) { return new UserReportsDialog(w.books(), owner); });
}
// The key is captured by value because the reference parameter dies when listReport returns, while
// the factory runs later.
ModalCommand listReport(MainWindow &w, const QString &key)
{
    // All five list reports share ReportForm and differ only in the key they pass to
    // newListReportForm.
    return ModalCommand::of<ReportForm>([&w, key](QWidget *owner) { return newListReportForm(w.books(), key, owner); });
}
ModalCommand exitVouchersReport(MainWindow &w) { return listReport(w, reports::keys::exitVouchersReport()); }
ModalCommand entryVouchersReport(MainWindow &w) { return listReport(w, reports::keys::entryVouchersReport()); }
ModalCommand requestVouchersReport(MainWindow &w) { return listReport(w, reports::keys::requestVouchersReport()); }
ModalCommand stockCardsReport(MainWindow &w) { return listReport(w, reports::keys::stockCardsReport()); }
ModalCommand generalMovementsReport(MainWindow &w) { return listReport(w, reports::keys::generalMovementsReport()); }
ModalCommand stockValue(MainWindow &w)
{
    // Unlike the other reports, the stock value form gets the whole window rather than only the
    // books.
    return ModalCommand::of<ReportForm>([&w](QWidget *owner) { return newStockValueForm(w, owner); });
}
ModalCommand depotMovements(MainWindow &w)
{
    return ModalCommand::of<ReportForm>([&w](QWidget *owner) { return newDepotMovementsForm(w.books(), owner); });
}
ModalCommand newEntryVoucher(MainWindow &w)
{
    // The voucher form is built first; then beforeShow puts it into a new voucher before it is
    // shown.
    ModalCommand command =
        ModalCommand::of<EntryVoucherForm>([&w](QWidget *owner) { return new EntryVoucherForm(w.books(), w.user(), owner); });
    // The cast relies on the form being the EntryVoucherForm that this command's factory builds.
    command.beforeShow = [](QDialog &form) { static_cast<EntryVoucherForm &>(form).startNew(); };
    return command;
}
ModalCommand voucherList(MainWindow &w, VoucherKind kind)
{
    // The kind is captured by value, so each of the three list commands keeps its own kind.
    return ModalCommand::of<VoucherListDialog>(
        [&w, kind](QWidget *owner) { return new VoucherListDialog(w.books(), w.user(), kind, owner); });
}
ModalCommand requestVoucherList(MainWindow &w) { return voucherList(w, VoucherKind::Request); }
ModalCommand entryVoucherList(MainWindow &w) { return voucherList(w, VoucherKind::Entry); }
ModalCommand issueVoucherList(MainWindow &w) { return voucherList(w, VoucherKind::Exit); }
ModalCommand newExitVoucher(MainWindow &w)
{
    ModalCommand command =
        ModalCommand::of<ExitVoucherForm>([&w](QWidget *owner) { return new ExitVoucherForm(w.books(), w.user(), owner); });
    // The cast relies on the form being the ExitVoucherForm that this command's factory builds.
    command.beforeShow = [](QDialog &form) { static_cast<ExitVoucherForm &>(form).startNew(); };
    return command;
}
// The window parameter is unused because the about dialog needs only its owner.
ModalCommand about(MainWindow &)
{
    return ModalCommand::of<AboutDialog>([](QWidget *owner) { return new AboutDialog(owner); });
}
// "İmzalar" of the report forms: the institution constants above the form, so the signers can be
// changed just before printing.
std::function<void(QWidget *)> signersOf(MainWindow &w)
{
    // The returned function runs the institution command modally for the current user, with the
    // form that calls it as owner.
    return [&w](QWidget *owner) { runModal(institution(w), w.user(), owner); };
}
ModalCommand countSheet(MainWindow &w, reports::CountSheetKind kind)
{
    // Both count sheets share CountSheetForm; they differ only in the kind, and both get the
    // signers callback.
    return ModalCommand::of<CountSheetForm>(
        [&w, kind](QWidget *owner) { return new CountSheetForm(w.books(), kind, signersOf(w), owner); });
}
ModalCommand handoverReport(MainWindow &w) { return countSheet(w, reports::CountSheetKind::Handover); }
ModalCommand countReport(MainWindow &w) { return countSheet(w, reports::CountSheetKind::Count); }
ModalCommand consumablesLedger(MainWindow &w)
{
    // The consumables ledger gets no signers callback, unlike the management account table below.
    return ModalCommand::of<ConsumablesLedgerForm>([&w](QWidget *owner) { return new ConsumablesLedgerForm(w.books(), owner); });
}
ModalCommand managementAccount(MainWindow &w)
{
    return ModalCommand::of<ManagementAccountForm>(
        [&w](QWidget *owner) { return new ManagementAccountForm(w.books(), signersOf(w), owner); });
}
ModalCommand periodTotals(MainWindow &w, PeriodTotalsKind kind)
{
    // The four period total reports share ReportForm and are told apart only by the setup that
    // periodTotalsSetup builds for each kind.
    return ModalCommand::of<ReportForm>([&w, kind](QWidget *owner) { return new ReportForm(w.books(), periodTotalsSetup(kind), owner); });
}
ModalCommand movementTotals(MainWindow &w) { return periodTotals(w, PeriodTotalsKind::MovementTotals); }
ModalCommand inOutRemaining(MainWindow &w) { return periodTotals(w, PeriodTotalsKind::InOutRemaining); }
// The main menu pairs "(Alışlar)" with the issue totals and "(Çıkışlar)" with the receipt totals.
ModalCommand issueTotals(MainWindow &w) { return periodTotals(w, PeriodTotalsKind::IssueTotals); }
ModalCommand receiptTotals(MainWindow &w) { return periodTotals(w, PeriodTotalsKind::ReceiptTotals); }
// Exit has no form; it calls leaveAtOnce on the window directly.
void leave(MainWindow &w) { w.leaveAtOnce(); }

} // namespace

// The table is a function-local static, so it is built on the first call; C++ makes that first
// build thread-safe, and every later call returns the same vector.
const std::vector<CommandRow> &commandTable()
{
    using C = Command;
    // These locals are read only while the static table is built on the first call; the rows copy
    // the pointers, which point to string literals that live for the whole program.
    const char *const system = "Sistem İşlemleri";
    const char *const definitions = "Tanımlar";
    const char *const stocks = "Stoklar";
    const char *const vouchers = "İşlem Fişleri";
    const char *const ledgers = "Defterler";
    const char *const records = "Tutanaklar";
    const char *const reports = "Raporlar";
    // About and Exit are the only rows that use this menu.
    const char *const menuBar = "";
    // An empty optional right; every row without Yonet or Ekle uses it.
    const std::optional<Right> anyone;
    // ApplyAveragePurchasePrices is the only row marked hidden.
    const bool hidden = true;
    // In the table, Users, NewWorkingYear and most of the definitions rows set this, and so do the
    // list and report rows that start a group.
    const bool line = true; // a separator follows the item
    // clang-format off
    static const std::vector<CommandRow> table{
        // command                       menu         caption                                                  right        key         button caption                 hidden  separator target
        {C::ChangePassword,             system,      "Kullanıcı Şifre Değiştirme",                             anyone,      0,          nullptr,                       false,  line,   opens(changePassword)},
        {C::Users,                      system,      "Kullanıcı Tanımlama",                                    Right::Yonet, 0,         nullptr,                       false,  line,   opens(users)},
        {C::BackupBooks,                system,      "Yedek Al",                                               Right::Yonet, 0,         nullptr,                       false,  false,  runs(backupBooks)},
        {C::RestoreBooks,               system,      "Yedekten Dön",                                           Right::Yonet, 0,         nullptr,                       false,  false,  runs(restoreBooks)},
        {C::NewWorkingYear,             system,      "Yeni Çalışma Yılı",                                      Right::Yonet, 0,         nullptr,                       false,  line,   runs(newWorkingYear)},
        {C::RecostIssues,               system,      "Ağırlıklı ortalama maliyet tablosunu düzenle",           anyone,      0,          nullptr,                       false,  false,  runs(recostIssues)},
        {C::ApplyLastPurchasePrices,    system,      "Son Alış Fiyatlarını İşle",                              anyone,      0,          nullptr,                       false,  false,  runs(applyLastPurchasePrices)},
        {C::ApplyAveragePurchasePrices, system,      "Ortala Fiyatı Alış işle",                                anyone,      0,          nullptr,                       hidden, false,  runs(applyAveragePurchasePrices)},

        {C::Depots,                     definitions, "Depo Tanımları / Listesi",                               anyone,      0,          nullptr,                       false,  line,   opens(depots)},
        {C::Suppliers,                  definitions, "Firma (Satıcı) Tanımlama / Listesi",                     anyone,      0,          nullptr,                       false,  line,   opens(suppliers)},
        {C::Persons,                    definitions, "Personel Tanımlama / Listesi",                           anyone,      0,          nullptr,                       false,  line,   opens(persons)},
        {C::Institution,                definitions, "Kurum Sabit Bilgileri",                                  anyone,      0,          nullptr,                       false,  line,   opens(institution)},

        {C::StockList,                  stocks,      "Stok  Listesi",                                          anyone,      Qt::Key_F7, "F7  Stok (Malzeme) Listesi",  false,  line,   opens(stockList)},
        {C::AccountPlan,                stocks,      "Stok Grup Listesi",                                      anyone,      0,          nullptr,                       false,  false,  opens(accountPlan)},

        {C::RequestVoucherList,         vouchers,    "Talep Fiş Listesi",                                      anyone,      Qt::Key_F2, "F2   Talep Fiş Listesi",      false,  line,   opens(requestVoucherList)},
        {C::NewEntryVoucher,            vouchers,    "Yeni Giriş Fişi",                                        Right::Ekle, Qt::Key_F3, "F3   Yeni Giriş Fişi",        false,  false,  opens(newEntryVoucher)},
        {C::EntryVoucherList,           vouchers,    "Giriş Fiş Listesi",                                      anyone,      Qt::Key_F4, "F4   Giriş Fiş Listesi",      false,  line,   opens(entryVoucherList)},
        {C::NewIssueVoucher,            vouchers,    "Yeni Çıkış Fişi",                                        Right::Ekle, Qt::Key_F5, "F5   Yeni Çıkış Fişi",        false,  false,  opens(newExitVoucher)},
        {C::IssueVoucherList,           vouchers,    "Çıkış Fiş Listesi",                                      anyone,      Qt::Key_F6, "F6  Çıkış Fiş Listesi ",      false,  false,  opens(issueVoucherList)},

        {C::ConsumablesLedger,          ledgers,     "Tüketim Malzeme Defteri",                                anyone,      0,          nullptr,                       false,  false,  opens(consumablesLedger)},
        {C::ManagementAccountTable,     ledgers,     "Harcama Birimi Taşınır Yönetim Hesabı Cetveli",          anyone,      0,          nullptr,                       false,  false,  opens(managementAccount)},

        {C::HandoverReport,             records,     "Ambar Devir Ve Teslim Tutanağı",                         anyone,      0,          nullptr,                       false,  line,   opens(handoverReport)},
        {C::CountReport,                records,     "Ambar Sayım Tutanağı",                                   anyone,      0,          nullptr,                       false,  false,  opens(countReport)},

        {C::StockCardsReport,           reports,     "Stok Kartları Listesi",                                  anyone,      0,          nullptr,                       false,  line,   opens(stockCardsReport)},
        {C::GeneralMovementReport,      reports,     "Genel Stok Hareket İşlem Listesi",                       anyone,      0,          nullptr,                       false,  false,  opens(generalMovementsReport)},
        {C::StockValueReport,           reports,     "Stok Değer Listesi",                                     anyone,      Qt::Key_F8, "F8   Stok Değer Listesi",     false,  line,   opens(stockValue)},
        {C::DepotTotalsReport,          reports,     "Depo Giriş - Çıkış Toplamlı Liste",                      anyone,      0,          nullptr,                       false,  false,  opens(movementTotals)},
        {C::DepotMovementReport,        reports,     "Depoya Göre Stok İşlem Listesi",                         anyone,      0,          nullptr,                       false,  line,   opens(depotMovements)},
        {C::RequestVouchersReport,      reports,     "İstek Fişleri Listesi ",                                 anyone,      0,          nullptr,                       false,  line,   opens(requestVouchersReport)},
        {C::EntryVouchersReport,        reports,     "Alış Fişleri Listesi",                                   anyone,      0,          nullptr,                       false,  false,  opens(entryVouchersReport)},
        {C::IssueVouchersReport,        reports,     "Çıkış Fişleri Listesi",                                  anyone,      0,          nullptr,                       false,  line,   opens(exitVouchersReport)},
        {C::PeriodIssueTotals,          reports,     "Stok Toplamlı Tarih Aralığı Raporu (Alışlar)",           anyone,      0,          nullptr,                       false,  false,  opens(issueTotals)},
        {C::PeriodEntryTotals,          reports,     "Stok Toplamlı Tarih Aralığı Raporu (Çıkışlar)",          anyone,      0,          nullptr,                       false,  false,  opens(receiptTotals)},
        {C::PeriodBalance,              reports,     "Stok Toplamlı Tarih Aralığı Raporu (Giriş Çıkış Kalan)", anyone,      0,          nullptr,                       false,  line,   opens(inOutRemaining)},
        {C::UserReports,                reports,     "Kullanıcı Raporları",                                    anyone,      0,          nullptr,                       false,  false,  opens(userReports)},

        {C::About,                      menuBar,     "Molvena",                                                anyone,      0,          nullptr,                       false,  false,  opens(about)},
        {C::Exit,                       menuBar,     "&Cıkış",                                                 anyone,      0,          nullptr,                       false,  false,  runs(leave)},
    };
    // clang-format on
    return table;
}

// The search is linear over the 37 rows and returns the first row that matches, so if a command
// had two rows the later one would never be found.
const CommandRow &commandRow(Command command)
{
    for (const CommandRow &row : commandTable())
        if (row.command == command)
            return row;
    // Reaching this line means the Command value has no row in the table, which counts as a
    // programming error rather than user input.
    throw std::logic_error("a command without a row in the command table");
}

} // namespace stokdepo
