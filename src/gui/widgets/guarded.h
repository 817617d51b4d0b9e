#pragma once

#include "core/common/refusal.h"
#include "gui/widgets/dialogs.h"

#include <QString>

#include <exception>
#include <functional>

namespace stokdepo {

// How a form tells a refusal: by default a warning with its message (none when the message is
// empty, as for a missing right); a form that focuses the refused field or tells it another way
// passes its own.
using RefusalTeller = std::function<void(const Refusal &)>;

inline void warnOfRefusal(const Refusal &refusal)
{
    if (!refusal.message().isEmpty())
        dialogs().ShowWarning(refusal.message());
}

// Runs what a button, key or menu item asked for; answers whether it finished. This is the one place
// refusals are caught: a Refusal goes to `tell`; any other error is a fault and is shown in the
// standard error box, and the program goes on. Slots must not let an exception reach Qt's event
// loop, so every handler that can fail runs through here.
template <typename Action> bool guarded(Action &&action, const RefusalTeller &tell = warnOfRefusal)
{
    try {
        action();
        return true;
    } catch (const Refusal &refusal) {
        tell(refusal);
        return false;
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace stokdepo
