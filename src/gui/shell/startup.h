#pragma once

#include "core/auth/signedinuser.h"
#include "core/settings/settings.h"

class QWidget;

namespace stokdepo {

class Connection;

enum class StartOutcome {
    SignedIn, // the company connection is open and `user` signed in
    Leave,    // the user chose "&Kapat": the program ends, the company database never opened
    Failed,   // the company list could not be opened; the error was shown and the run ends
};

struct StartResult {
    StartOutcome outcome = StartOutcome::Failed;
    tkullanici user;
    ConnectionSettings settings;
};

// What the main window does when it is first shown: reads the settings, arms and opens the company
// list, and leads the user to a signed-in company: through the first-start setup when there is no
// company list or no user yet, otherwise through the company dialog `SignInDialog`.
StartResult runStartUp(Connection &companyList, Connection &books, QWidget *owner);

} // namespace stokdepo
