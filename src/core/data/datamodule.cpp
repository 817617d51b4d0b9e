/*
 * Wraps the company Connection for forms. Two member queries are reused by the statement runners,
 * while transactions and balance reads go straight to the connection. RefreshAndLocate re-executes
 * a model's stored statement and finds its old row again. Each RunSql call replaces the previous
 * result of its query, so rows still being read from q() need the second query, RunSql2.
 */
#include "datamodule.h"

#include "connection.h"
#include "dberror.h"

#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace stokdepo {

DataModule::DataModule(Connection &company) : m_company(company) {}

QSqlQuery &DataModule::run(QSqlQuery &query, const QString &statement, const QVariantList &values, const QVariantMap &named)
{
    // Releases the query's previous result before it is reassigned.
    query.finish();
    // Any text not starting with SELECT, including " select" with a leading space or a WITH query,
    // first goes through ensureWritable.
    if (statement.left(6).toUpper() != QLatin1String("SELECT"))
        m_company.ensureWritable();
    // Named values win when both kinds are given; with neither, the statement runs without
    // bindings.
    query = values.isEmpty() && named.isEmpty() ? m_company.exec(statement)
            : named.isEmpty()                   ? m_company.exec(statement, values)
                                                : m_company.exec(statement, named);
    return query;
}

QSqlQuery &DataModule::RunSql(const QString &statement, const QVariantList &values)
{
    return run(m_q, statement, values, {});
}

QSqlQuery &DataModule::RunSql(const QString &statement, const QVariantMap &values)
{
    return run(m_q, statement, {}, values);
}

QSqlQuery &DataModule::RunSql2(const QString &statement, const QVariantList &values)
{
    return run(m_q2, statement, values, {});
}

void DataModule::SetTransaction(int mode)
{
    switch (mode) {
    case 0: m_company.begin(); break;
    case 1: m_company.commit(); break;
    case 2: m_company.rollback(); break;
    default: break;
    }
}

QString DataModule::StockBalanceSql()
{
    return QStringLiteral("COALESCE((SELECT SUM(ADET) FROM STOKHAREKET WHERE GDEPO LIKE :depo AND STOKKODU=:stok),0)"
                          "-COALESCE((SELECT SUM(ADET) FROM STOKHAREKET WHERE CDEPO LIKE :depo AND STOKKODU=:stok),0)");
}

double DataModule::stockBalance(const QString &depotPattern, const QString &stockCode)
{
    QSqlQuery query = m_company.exec(QStringLiteral("SELECT ") + StockBalanceSql(),
                                     QVariantMap{{QStringLiteral("depo"), depotPattern}, {QStringLiteral("stok"), stockCode}});
    return query.next() ? FieldAsFloat(query.value(0)) : 0.0;
}

double DataModule::FieldAsFloat(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return 0.0;
    return value.toDouble();
}

int DataModule::RefreshAndLocate(QSqlQueryModel &model, const QString &keyField, int currentRow)
{
    const auto keyAt = [&](int row) { return model.record(row).value(keyField).toInt(); };
    // With no valid current row the remembered key is 0.
    const int rememberedKey = model.rowCount() > 0 && currentRow >= 0 && currentRow < model.rowCount() ? keyAt(currentRow) : 0;

    const QSqlQuery previous = model.query();
    model.setQuery(m_company.queryForModel(previous.lastQuery(), previous.boundValues()));
    // Fetches every batch, so the search below sees all rows and not just the first batch the
    // driver delivers.
    while (model.canFetchMore())
        model.fetchMore();

    if (model.rowCount() == 0)
        return -1;
    for (int row = 0; row < model.rowCount(); ++row)
        if (keyAt(row) == rememberedKey)
            return row;
    return 0;
}

} // namespace stokdepo
