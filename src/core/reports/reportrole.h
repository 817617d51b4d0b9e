#pragma once

#include "core/reports/userreports.h"

namespace stokdepo {
class Connection;
}

namespace stokdepo::reports {

// The PostgreSQL login role user reports run as (UserReportRun): it may sign in and SELECT the
// company's tables and views, nothing else. Made by whoever administers the books (stokdepo-admin),
// whose login needs CREATEROLE for it. On SQLite there is no such role and both calls do nothing.
class ReportRole {
public:
    // Creates the role named in `settings` with its password, or brings an existing one back to a
    // plain login with that password. `admin` is a connection of the administrator's login to any
    // database of the server. Refuses (DbError) a name that is not a plain lower-case word, the
    // administrator's own login, and a role with more powers (superuser, CREATEROLE, CREATEDB,
    // replication, BYPASSRLS, members of other roles). Two administrators at once take turns.
    static void ensure(Connection &admin, const UserReportSettings &settings);

    // Lets the role connect to the books `books` has open and read their tables and views, those
    // this login makes later included.
    static void grantOn(Connection &books, const UserReportSettings &settings);

    // Both: the role, then its rights on `books`.
    static void prepare(Connection &books, const UserReportSettings &settings)
    {
        ensure(books, settings);
        grantOn(books, settings);
    }
};

} // namespace stokdepo::reports
