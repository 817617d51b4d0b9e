#pragma once

#include "core/common/refusal.h"

#include "core/auth/signin.h"

#include <QString>

namespace stokdepo {

class Connection;
struct ConnectionSettings;

// What the first start asks: the institution and its working year (only while the company list has
// no company) and the administrator who signs in.
struct FirstStartInput {
    QString institutionName;
    int workingYear = 0;
    QString adminFullName;
    QString adminShortName;
    QString password;
    QString passwordAgain;
};

// The first problem of the input, in Turkish, or an empty text. `needsCompany` says whether the
// institution fields are asked for.
QString firstStartProblem(const FirstStartInput &input, bool needsCompany);

struct FirstStartResult {
    CompanyEntry company;
    tkullanici user; // the administrator, signed in
};

// Creates what a first start needs, all or nothing: the company-list database when missing, the
// administrator with every right, and, when the list has no company, the institution's company
// database with its SIRKET row. Leaves `companyList` open. Throws Refusal for a
// problem of the input and DbError when a database refuses.
FirstStartResult runFirstStart(Connection &companyList, const ConnectionSettings &settings, const FirstStartInput &input);

} // namespace stokdepo
