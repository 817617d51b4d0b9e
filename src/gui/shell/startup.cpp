/*
 * Leads the program from its settings to a signed-in company and reports how it ended in a
 * StartResult. Steps that can throw before the dialogs run in try blocks: the error is shown and
 * the result is returned with its default outcome, Failed, so the caller ends the run.
 */
#include "gui/shell/startup.h"

#include "core/auth/signin.h"
#include "core/db/connection.h"
#include "core/settings/apppaths.h"
#include "gui/auth/firststartdialog.h"
#include "gui/auth/signindialog.h"
#include "gui/widgets/dialogs.h"

#include <exception>

namespace stokdepo {

StartResult runStartUp(Connection &companyList, Connection &books, QWidget *owner)
{
    StartResult result;
    CompanyListState state = CompanyListState::Missing;
    try {
        result.settings = ConnectionSettings::read(SettingsFile::ofProgram());
        companyList.arm();
        state = assessCompanyList(companyList, result.settings);
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
        result.outcome = StartOutcome::Failed;
        return result;
    }

    // No company list, or a list without users, goes to the first-start setup. needsCompany tells
    // the setup whether a company must be created as well, which also holds for a NoUsers list
    // with no companies.
    if (state == CompanyListState::Missing || state == CompanyListState::NoUsers) {
        bool needsCompany = state == CompanyListState::Missing;
        if (!needsCompany) {
            try {
                needsCompany = listCompanies(companyList).isEmpty();
            } catch (const std::exception &error) {
                dialogs().error(QString::fromUtf8(error.what()));
                return result;
            }
        }
        FirstStartDialog setup(companyList, books, result.settings, needsCompany, owner);
        if (setup.exec() != QDialog::Accepted) {
            result.outcome = StartOutcome::Leave;
            return result;
        }
        result.user = setup.user();
        result.outcome = StartOutcome::SignedIn;
        return result;
    }

    // The dialog is built inside try, since its constructor can throw, but run outside it; the
    // unique_ptr keeps it alive across both steps.
    std::unique_ptr<SignInDialog> dialog;
    try {
        dialog = std::make_unique<SignInDialog>(companyList, books, result.settings, owner);
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
        return result;
    }
    // Rejecting either dialog gives Leave, not Failed.
    if (dialog->exec() != QDialog::Accepted) {
        result.outcome = StartOutcome::Leave;
        return result;
    }
    result.user = dialog->user();
    result.outcome = StartOutcome::SignedIn;
    return result;
}

} // namespace stokdepo
