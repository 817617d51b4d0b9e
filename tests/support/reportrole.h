#pragma once

// The settings a test's user reports run with: on PostgreSQL a report role of this test program
// (made once, with a fresh password) that may read the test's books.

#include "core/reports/reportrole.h"
#include "core/reports/userreports.h"

#include <QCoreApplication>

namespace stokdepo::testing {

inline reports::UserReportSettings reportSettingsFor(Connection &books, int rowLimit = 100000, int timeoutSeconds = 60)
{
    static const QString role = QStringLiteral("rapor_test_%1").arg(QCoreApplication::applicationPid());
    static const QString password = reports::UserReportSettings::randomPassword();
    reports::UserReportSettings settings;
    settings.roleName = role;
    settings.rolePassword = password;
    settings.passwordSet = true;
    settings.rowLimit = rowLimit;
    settings.timeoutSeconds = timeoutSeconds;
    reports::ReportRole::prepare(books, settings);
    return settings;
}

} // namespace stokdepo::testing
