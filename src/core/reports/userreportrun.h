#pragma once

#include "core/reports/userreports.h"

#include <QMutex>

#include <atomic>

struct pg_cancel;
struct sqlite3;

namespace stokdepo {
class Connection;
}

namespace stokdepo::reports {

// One run of a user report on a connection of its own to the books `books` has open, so that it
// can run off the GUI thread and be cancelled, and nothing the report text does reaches the
// program's connections:
// - PostgreSQL: signs in as the report role (UserReportSettings), sends the text as one prepared
//   statement (the server refuses a second one) in a READ ONLY transaction with statement_timeout,
//   reads the rows one by one and rolls back;
// - SQLite: opens the file again, allows reads only through an authorizer (and query_only), runs the
//   one statement the engine compiles and stops it past the time limit.
// run() may be called from any thread, once; cancel() from any other thread, at any time.
class UserReportRun {
public:
    UserReportRun(const Connection &books, UserReportSettings settings);
    ~UserReportRun();
    UserReportRun(const UserReportRun &) = delete;
    UserReportRun &operator=(const UserReportRun &) = delete;

    UserReportResult run(const QString &text);
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    static QString cancelledMessage() { return QStringLiteral("Rapor iptal edildi."); }
    static QString rowLimitMessage(int limit);
    static QString timeoutMessage(int seconds);

private:
    UserReportResult runPostgres(const QString &statement);
    UserReportResult runSqlite(const QString &statement);
    [[noreturn]] void failStopped(bool timedOut, bool pastRowLimit) const;

    Engine m_engine;
    QString m_sqliteFile;
    QString m_host;
    int m_port = 0;
    QString m_database;
    UserReportSettings m_settings;

    std::atomic<bool> m_cancelled{false};
    QMutex m_handleLock; // guards the two handles below against cancel() from another thread
    pg_cancel *m_pgCancel = nullptr;
    sqlite3 *m_sqlite = nullptr;
};

} // namespace stokdepo::reports
