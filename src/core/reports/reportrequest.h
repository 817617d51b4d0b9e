#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace stokdepo::reports {

// One condition of a report's filter: a field the report offers (never a name taken from typed
// text), an operator of the filter builder and the value as typed (Turkish numbers and dates are
// read by the field's type and bound, never spliced into the statement).
struct FilterCondition {
    QString field;
    QString op;
    QString value;
    bool orWithPrevious = false; // "Veya" instead of "Ve"
};

// What one run of a report asks for beyond its key. Each report reads the parameters it declares in
// ReportKeyInfo::parameters and ignores the others.
struct ReportRequest {
    QString number; // a voucher's number (the voucher keys)
    QDate date;     // reports "on a date"
    QDate from;     // period reports
    QDate to;
    QString depot; // one depot's code; empty for every depot
    QString stock; // one stock code; empty for every card
    std::vector<FilterCondition> conditions;
    QString sortField;           // empty for the report's own order
    bool sortDescending = false; // "Z->A"
};

// A report key that can be run without its form: the key, a Turkish title, and the parameters it
// reads, named as stokdepo-admin's options ("--fisno", "--date", "--from", "--to", "--depot",
// "--stock", "--where").
struct ReportKeyInfo {
    QString key;
    QString title;
    QStringList parameters;
    QString rowsDataset; // the dataset whose rows are the report's rows (what .csv and .xlsx hold)
};

} // namespace stokdepo::reports
