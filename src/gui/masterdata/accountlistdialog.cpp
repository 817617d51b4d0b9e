/*
 * Shows the account plan in a grid that can be narrowed three ways: by code prefix, by name part,
 * and by a type tab. The two searches replace the grid's query through load(). A tab sets a grid
 * condition on top of whatever query is loaded. openDefinition runs the account form modally, then
 * rebuilds the type tabs, keeps the chosen type where it still exists and refreshes the grid. In
 * the Pick role, pickAndClose copies the current row's code and name into the picked fields before
 * accepting.
 */
#include "gui/masterdata/accountlistdialog.h"
#include "gui/widgets/formbutton.h"

#include "core/auth/signedinuser.h"
#include "gui/masterdata/accountdialog.h"
#include "gui/masterdata/formparts.h"
#include "gui/reports/printcommand.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/modalcommand.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace stokdepo {

namespace {
// Column that TABChange filters on; it matches the "TIP" grid column.
const QString kType = QStringLiteral("TIP");
} // namespace

AccountListDialog::AccountListDialog(Connection &books, const tkullanici &user, Role role, const QString &codePrefix, QWidget *parent)
    : QDialog(parent), m_books(books), m_user(user), m_store(books, user), m_role(role)
{
    setObjectName(QStringLiteral("accountListDialog"));
    setWindowTitle(QStringLiteral("Hesap Kodu Tanımları / Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_codeSearch = new QLineEdit(this);
    m_codeSearch->setObjectName(QStringLiteral("codeSearchEdit"));
    m_nameSearch = new QLineEdit(this);
    m_nameSearch->setObjectName(QStringLiteral("nameSearchEdit"));
    // The filter lets Enter in the code search jump to the name search (see eventFilter) instead
    // of reaching the dialog.
    m_codeSearch->installEventFilter(this);
    auto *codeLabel = new QLabel(QStringLiteral("&K"), this);
    codeLabel->setBuddy(m_codeSearch);
    auto *nameLabel = new QLabel(QStringLiteral("&A"), this);
    nameLabel->setBuddy(m_nameSearch);
    auto *search = new QHBoxLayout;
    search->addWidget(codeLabel);
    search->addWidget(m_codeSearch, 1);
    search->addWidget(nameLabel);
    search->addWidget(m_nameSearch, 2);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("recordsGrid"));
    QList<GridColumn> columns;
    // Eight columns in this order, each with an empty caption, automatic format and 0 as its last
    // value.
    for (const char *field : {"KODU", "ACIKLAMA", "KULLANICI", "TIP", "KEBIR", "SEVIYE", "AYIR", "ARTAN"})
        columns.append({QString::fromLatin1(field), QString(), GridFormat::Auto, 0});
    m_grid->setColumns(columns);
    m_grid->setSummary(QStringLiteral("KODU"), GridSummary::Count);
    // ARTAN is the row key; showDetail reads it back as the account id for the definition form.
    m_grid->setKeyField(QStringLiteral("ARTAN"));
    // Activating a row takes the same path as "Seç Kapat", so in the Browse role it does nothing.
    connect(m_grid, &DataGrid::rowActivated, this, &AccountListDialog::pickAndClose);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("typeTabs"));
    m_tabs->setShape(QTabBar::RoundedSouth);

    auto *buttons = new QHBoxLayout;
    // Each call makes a button, wires its click to the given member slot and appends it to the
    // row, so buttons appear in call order.
    const auto add = [&](const char *name, const QString &caption, void (AccountListDialog::*slot)()) {
        QPushButton *b = formButton(this, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add("newButton", QStringLiteral("Yeni Hesap"), &AccountListDialog::newAccount);
    add("pickButton", QStringLiteral("Seç Kapat"), &AccountListDialog::pickAndClose);
    add("allButton", QStringLiteral("&Tüm Liste"), &AccountListDialog::showAll);
    add("detailButton", QStringLiteral("Detay göster"), &AccountListDialog::showDetail);
    add("printButton", QStringLiteral("&Yazdır Ön İzleme"), &AccountListDialog::print);
    add("exportButton", QStringLiteral("Excel Gönder"), &AccountListDialog::exportToSpreadsheet);
    buttons->addStretch();
    QPushButton *close = formButton(this, "closeButton", QStringLiteral("Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    resize(860, 560);

    // Tabs and the first query are set up before the signals below are connected, so this initial
    // setup cannot call TABChange or the search handlers.
    buildTabs();
    // An empty prefix lists every account; a prefix such as "15" lists only codes starting with
    // "15".
    load(codePrefix.isEmpty() ? AccountStore::all() : AccountStore::byCodePrefix(codePrefix));
    connect(m_tabs, &QTabBar::currentChanged, this, &AccountListDialog::TABChange);
    connect(m_codeSearch, &QLineEdit::textChanged, this, &AccountListDialog::Edit1Change);
    connect(m_nameSearch, &QLineEdit::textChanged, this, &AccountListDialog::Edit2Change);
}

// Every list change ends here: the grid runs the query's SQL with its bound values on m_books.
void AccountListDialog::load(const BoundQuery &query) { m_grid->setQuery(m_books, query.sql, query.values); }

void AccountListDialog::buildTabs()
{
    // Removing and adding tabs moves the current index; without the blocker each step would emit
    // currentChanged and run TABChange.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    // "Hepsi" is always index 0, so type tabs start at 1; TABChange relies on this.
    m_tabs->addTab(QStringLiteral("Hepsi"));
    for (const QString &type : m_store.types())
        m_tabs->addTab(type);
    m_tabs->setCurrentIndex(0);
}

void AccountListDialog::TABChange(int index)
{
    // "Hepsi" shows every account; another tab those of its type. The searches keep the tab.
    QList<FilterCondition> conditions;
    // Index 0, or -1 when no tab is current, leaves the list empty, which clears the type filter.
    if (index > 0)
        conditions << FilterCondition{kType, FilterOp::Equal, m_tabs->tabText(index), m_tabs->tabText(index)};
    m_grid->setConditions(conditions);
}

void AccountListDialog::Edit1Change(const QString &text)
{
    // Runs on every text change. An empty text is passed through as it is.
    guarded([&] { load(AccountStore::byCodePrefix(text)); });
}

void AccountListDialog::Edit2Change(const QString &text)
{
    // Unlike the code search, this goes through m_store, which was built with the connection and
    // user.
    guarded([&] { load(m_store.byNamePart(text)); });
}

void AccountListDialog::showAll()
{
    guarded([this] { load(AccountStore::all()); });
}

void AccountListDialog::pickAndClose()
{
    // Returns quietly in the Browse role or when the grid has no current row (-1).
    if (m_role != Role::Pick || m_grid->currentRow() < 0)
        return;
    m_pickedCode = m_grid->currentValue(QStringLiteral("KODU")).toString();
    m_pickedName = m_grid->currentValue(QStringLiteral("ACIKLAMA")).toString();
    accept();
}

void AccountListDialog::openDefinition(int accountId, bool newAccount)
{
    ModalCommand command = ModalCommand::of<AccountDialog>([&](QWidget *owner) {
        return new AccountDialog(m_books, m_user, accountId, newAccount ? AccountDialog::Role::New : AccountDialog::Role::Show, owner);
    });
    // Only a new account sets a right on the command; showing an existing one leaves the command's
    // right as it is.
    if (newAccount)
        command.right = Right::Ekle;
    // Only a refusal skips the rebuild; any other outcome refreshes the tabs and grid.
    if (runModal(command, m_user, this) == ModalOutcome::NotAllowed)
        return;
    guarded([this] {
        // The type is kept by its text, not its index, because a saved account can add or remove a
        // type and shift the indexes. If the type is gone, the list stays on "Hepsi".
        const QString type = m_tabs->tabText(m_tabs->currentIndex());
        buildTabs();
        {
            // Blocked so that reselecting the tab does not filter; TABChange is then called
            // exactly once below.
            const QSignalBlocker quiet(m_tabs);
            for (int i = 0; i < m_tabs->count(); ++i)
                if (m_tabs->tabText(i) == type)
                    m_tabs->setCurrentIndex(i);
        }
        TABChange(m_tabs->currentIndex());
        // Re-runs the current query so an added or changed account shows up.
        m_grid->refresh();
    });
}

void AccountListDialog::newAccount() { openDefinition(0, true); }

void AccountListDialog::showDetail()
{
    // Without a current row nothing opens; otherwise the ARTAN value is the account id.
    if (m_grid->currentRow() >= 0)
        openDefinition(m_grid->currentValue(QStringLiteral("ARTAN")).toInt(), false);
}

void AccountListDialog::print()
{
    guarded([this] { printReport(this, m_books, QStringLiteral("STOKLISTE"), PrintRows::fromGrid(*m_grid, QStringLiteral("DMHESAP"))); });
}

// Called directly, not through guarded as print is.
void AccountListDialog::exportToSpreadsheet() { ExportGridToXls(*m_grid); }

bool AccountListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_codeSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed (true) so it cannot trigger the dialog's default button; every other
        // event goes to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_nameSearch->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace stokdepo
