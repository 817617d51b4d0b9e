#pragma once

#include "core/auth/rights.h"
#include "gui/widgets/dialogs.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace stokdepo {

// Runs what a button, key or menu item asked for; answers whether it finished. A missing right ends
// it without a word; a refused input (std::invalid_argument) is told as a warning; any other error is
// shown in the standard error box, and the program goes on. Slots must not let an exception reach
// Qt's event loop, so every handler that can fail runs through here.
template <typename Action>
bool guarded(Action &&action)
{
    try {
        action();
        return true;
    } catch (const RightDenied &) {
        return false;
    } catch (const std::invalid_argument &refused) {
        dialogs().ShowWarning(QString::fromUtf8(refused.what()));
        return false;
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace stokdepo
