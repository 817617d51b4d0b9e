/*
 * Runs a ModalCommand in order: right check, create, prepare, beforeShow, modal exec, then release
 * and freeing the form, and reports the result as a ModalOutcome. All exceptions are caught
 * inside, so none escapes to the caller. Messages are only collected while the command runs; they
 * are shown after release has run and the form is freed.
 */
#include "gui/widgets/modalcommand.h"

#include "core/common/refusal.h"

#include "core/auth/signedinuser.h"
#include "gui/widgets/dialogs.h"

#include <exception>

namespace stokdepo {

ModalOutcome runModal(const ModalCommand &command, const tkullanici &user, QWidget *owner)
{
    // A missing right and a missing create both give NotAllowed without a word.
    if (command.right && !hasRight(user, *command.right))
        return ModalOutcome::NotAllowed;
    if (!command.create)
        return ModalOutcome::NotAllowed;

    std::unique_ptr<QDialog> form;
    bool prepareStarted = false;
    bool denied = false;
    QString refusal;
    QString failure;
    try {
        form = command.create(owner);
        if (!form)
            return ModalOutcome::Failed;
        form->setAttribute(Qt::WA_DeleteOnClose, false); // freed here, once, after it closes
        // Set before prepare, so release still runs when prepare throws.
        prepareStarted = true;
        if (command.prepare)
            command.prepare(*form);
        if (command.beforeShow)
            command.beforeShow(*form);
        form->exec();
    } catch (const Refusal &refused) {
        denied = true; // a missing right is as silent as the check above; a rule says why
        refusal = refused.message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
        if (failure.isEmpty())
            failure = QStringLiteral("Beklenmeyen bir hata oluştu.");
    } catch (...) {
        failure = QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
    // What prepare opened is closed even when prepare itself failed half-way.
    if (prepareStarted && command.release) {
        try {
            command.release();
        } catch (const std::exception &error) {
            // The first failure wins: an error from release is shown only when nothing failed
            // before it.
            if (failure.isEmpty())
                failure = QString::fromUtf8(error.what());
        }
    }
    // The form is freed before any message box opens.
    form.reset();
    if (!failure.isEmpty()) {
        dialogs().error(failure);
        return ModalOutcome::Failed;
    }
    // A refusal with an empty message shows nothing but still reports NotAllowed.
    if (!refusal.isEmpty())
        dialogs().ShowWarning(refusal);
    return denied ? ModalOutcome::NotAllowed : ModalOutcome::Shown;
}

} // namespace stokdepo
