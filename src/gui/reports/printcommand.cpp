/*
 * Routes every print to the output choice dialog. The three printReport overloads take ready
 * datasets, the rows a grid shows, or a voucher kind and number; they build the datasets through
 * core where needed and open OutputChoiceDialog modally for the user of the owning main window.
 * Dataset building runs inside guarded, so a failure stops before any dialog opens.
 */
#include "gui/reports/printcommand.h"

#include "core/reports/reportdata.h"
#include "gui/reports/outputchoicedialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/modalcommand.h"

#include <QAction>
#include <QMenuBar>

namespace stokdepo {

namespace {

// The user signed in to the main window a form belongs to; nobody (no right at all) for a form
// opened elsewhere.
tkullanici signedInUserOf(QWidget *owner)
{
    // Walks up parent widgets, so a form nested anywhere under the main window still finds it.
    for (QWidget *widget = owner; widget; widget = widget->parentWidget())
        if (const auto *main = qobject_cast<const MainWindow *>(widget))
            return main->user();
    return {};
}

void showOutputChoice(QWidget *owner, Connection &books, const QString &reportKey, reports::DatasetList datasets)
{
    const tkullanici user = signedInUserOf(owner);
    // The factory captures datasets by reference and moves from it, so it can build a dialog only
    // once, inside runModal.
    runModal(ModalCommand::of<OutputChoiceDialog>(
                 [&](QWidget *parent) { return new OutputChoiceDialog(books, user, reportKey, std::move(datasets), parent); }),
             user, owner);
}

} // namespace

// Copies every table field of each row the user sees, in rowsUserSees order, together with the
// grid's filter text; for example, 3 visible rows out of 50 give 3 value vectors.
PrintRows PrintRows::fromGrid(const DataGrid &grid, const QString &datasetName)
{
    PrintRows print;
    print.datasetName = datasetName;
    const GridTableModel *table = grid.table();
    print.fields = table->fields();
    const QList<int> shown = grid.rowsUserSees();
    print.rows.reserve(shown.size());
    for (const int row : shown) {
        QVector<QVariant> values;
        values.reserve(print.fields.size());
        for (int column = 0; column < print.fields.size(); ++column)
            values << table->value(row, column);
        print.rows << values;
    }
    print.secenek = grid.filterText();
    return print;
}

void printReport(QWidget *owner, Connection &books, const QString &reportKey, const reports::DatasetList &datasets)
{
    showOutputChoice(owner, books, reportKey, datasets);
}

void printReport(QWidget *owner, Connection &books, const QString &reportKey, const PrintRows &rows)
{
    reports::DatasetList datasets;
    if (!guarded([&] { datasets = reports::listPrintDatasets(books, rows.datasetName, rows.fields, rows.rows, rows.secenek); }))
        return;
    showOutputChoice(owner, books, reportKey, std::move(datasets));
}

void printReport(QWidget *owner, Connection &books, VoucherKind kind, const QString &number)
{
    reports::DatasetList datasets;
    if (!guarded([&] { datasets = reports::voucherPrintDatasets(books, kind, number); }))
        return;
    showOutputChoice(owner, books, reports::reportKeyOf(kind), std::move(datasets));
}

QMenuBar *addSignersMenu(QWidget *form, const std::function<void(QWidget *)> &openSigners)
{
    auto *menu = new QMenuBar(form);
    QAction *signers = menu->addAction(QStringLiteral("İmzalar"));
    signers->setObjectName(QStringLiteral("signersAction"));
    // openSigners is captured by copy. When it is empty the action does nothing; otherwise it runs
    // inside guarded with the form as its argument.
    QObject::connect(signers, &QAction::triggered, form, [form, openSigners] {
        if (openSigners)
            guarded([&] { openSigners(form); });
    });
    return menu;
}

} // namespace stokdepo
