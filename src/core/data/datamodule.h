#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QSqlQueryModel;

namespace stokdepo {

class Connection;

// The services every form shares on the company connection: two scratch queries driven by
// statement runners, the form-level transaction, and small helpers.
class DataModule {
public:
    explicit DataModule(Connection &company);

    Connection &connection() { return m_company; }

    // Runs a statement on the scratch query `q` (RunSql) or `Q2` (RunSql2). A statement whose first
    // six letters are SELECT, in any case, is opened and its rows are read by the caller through the
    // returned query; any other statement is executed. Values are bound to "?" or ":name".
    QSqlQuery &RunSql(const QString &statement, const QVariantList &values = {});
    QSqlQuery &RunSql(const QString &statement, const QVariantMap &values);
    QSqlQuery &RunSql2(const QString &statement, const QVariantList &values = {});
    QSqlQuery &q() { return m_q; }
    QSqlQuery &Q2() { return m_q2; }

    // 0 begins a transaction (joining an open one), 1 commits, 2 rolls back; commit or roll back
    // with none open, and any other mode, do nothing.
    void SetTransaction(int mode);

    // Stock balance expression: what came into the depots matching :depo minus what left them, for
    // stock :stok. Bind both (":depo" "%" takes every depot). Put "SELECT " in front to read it alone.
    static QString StockBalanceSql();
    // The balance of one stock code in the depots matching `depotPattern`.
    double stockBalance(const QString &depotPattern, const QString &stockCode);

    // Empty (null or empty text) reads as 0.
    static double FieldAsFloat(const QVariant &value);

    // Re-runs the model's statement (with its bound values) and answers the row whose integer
    // `keyField` equals the one of `currentRow` before, or 0 when that row is gone; -1 when the model
    // is empty. The model's query must have come from this module's connection.
    int RefreshAndLocate(QSqlQueryModel &model, const QString &keyField, int currentRow);

private:
    QSqlQuery &run(QSqlQuery &query, const QString &statement, const QVariantList &values, const QVariantMap &named);

    Connection &m_company;
    QSqlQuery m_q;
    QSqlQuery m_q2;
};

} // namespace stokdepo
