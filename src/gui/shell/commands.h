#pragma once

#include "core/auth/rights.h"

#include <optional>
#include <vector>

namespace stokdepo {

class MainWindow;
struct ModalCommand;

// Every command the main window offers, in menu order.
enum class Command {
    // "Sistem İşlemleri"
    ChangePassword,
    Users,
    BackupBooks,
    RestoreBooks,
    NewWorkingYear,
    RecostIssues,
    ApplyLastPurchasePrices,
    ApplyAveragePurchasePrices,
    // "Tanımlar"
    Depots,
    Suppliers,
    Persons,
    Institution,
    // "Stoklar"
    StockList,
    AccountPlan,
    // "İşlem Fişleri"
    RequestVoucherList,
    NewEntryVoucher,
    EntryVoucherList,
    NewIssueVoucher,
    IssueVoucherList,
    // "Defterler"
    ConsumablesLedger,
    ManagementAccountTable,
    // "Tutanaklar"
    HandoverReport,
    CountReport,
    // "Raporlar"
    StockCardsReport,
    GeneralMovementReport,
    StockValueReport,
    DepotTotalsReport,
    DepotMovementReport,
    RequestVouchersReport,
    EntryVouchersReport,
    IssueVouchersReport,
    PeriodIssueTotals, // captioned "(Alışlar)", yet it totals the issues
    PeriodEntryTotals, // captioned "(Çıkışlar)", yet it totals the receipts
    PeriodBalance,
    UserReports,
    // on the menu bar itself
    About,
    Exit,
};

// What a command does once its right is granted: open a form modally, or run without one. A command
// with neither is not built yet; its menu item and button stay disabled.
struct CommandTarget {
    ModalCommand (*form)(MainWindow &window) = nullptr;
    void (*run)(MainWindow &window) = nullptr;
};

// One row of the command table. `menu` is the caption of the menu holding the item; an empty menu
// puts the item on the menu bar itself. A command with a function key (a Qt::Key, 0 for none) also
// has a button on the left panel, captioned `buttonCaption`.
struct CommandRow {
    Command command;
    const char *menu;
    const char *caption;
    std::optional<Right> right;
    int key;
    const char *buttonCaption;
    bool hidden;
    bool separatorAfter;
    CommandTarget target;
};

// The table, in menu order.
const std::vector<CommandRow> &commandTable();
const CommandRow &commandRow(Command command);

} // namespace stokdepo
