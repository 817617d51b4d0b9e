#pragma once

#include "core/reports/dataset.h"
#include "core/vouchers/numbering.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class QMenuBar;
class QWidget;

namespace stokdepo {

class Connection;
class DataGrid;

// What a list form prints: the rows the user sees in its grid, in the order shown, handed to the
// templates as dataset `datasetName` ("dmSTOK", "DMHESAP", "DMADOTSATICI"), and the grid's filter
// as the heading text `secenek` of "DMTBLBASLIK".
struct PrintRows {
    QString datasetName;
    QStringList fields; // every field of the grid's query, in the schema's spelling
    QVector<QVector<QVariant>> rows;
    QString secenek;

    // The rows `grid` shows (DataGrid::rowsUserSees) and its filter text.
    static PrintRows fromGrid(const DataGrid &grid, const QString &datasetName);
};

// The print commands. Each shows the output choice `OutputChoiceDialog` for its report key modally above
// `owner`; the definitions list opened from there works with the rights of the user signed in to the
// main window `owner` belongs to. An error is shown (as `guarded` does) and `owner` stays usable.

// "&Yazdır Ön İzleme" of a list form: the output choice for `reportKey` ("STOKLISTE",
// "SATICILISTE", ...) over `rows`, with the institution and heading datasets beside them.
void printReport(QWidget *owner, Connection &books, const QString &reportKey, const PrintRows &rows);

// "Ö&n İzleme" of a voucher: the output choice for the key of `kind` ("STOKGIRISFIS", "STOKCIKISFIS",
// "ISTEKFIS") over voucher `number`, its header with its lines nested under it, its lines and the
// depots (reports::voucherPrintDatasets).
void printReport(QWidget *owner, Connection &books, VoucherKind kind, const QString &number);

// A report form with datasets of its own: the output choice for `reportKey` over `datasets`, which
// hold the shared ones too (reports::sharedDatasets, with the heading row as the form words it).
void printReport(QWidget *owner, Connection &books, const QString &reportKey, const reports::DatasetList &datasets);

// The menu bar of a form whose documents carry the signatories: its item "İmzalar" (`signersAction`)
// runs `openSigners` (the institution constants, given by the main window) when there is one.
QMenuBar *addSignersMenu(QWidget *form, const std::function<void(QWidget *)> &openSigners);

} // namespace stokdepo
