#pragma once

#include "core/auth/rights.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace stokdepo {

struct tkullanici;

// One command that opens a working form modally. Every form of the program is opened this way:
//   1. the right, when the command needs one, is checked; without it nothing happens and nothing
//      is said;
//   2. the form is created above its owner;
//   3. `prepare` opens what the form expects;
//   4. `beforeShow` runs the form's own first action (a new voucher, say);
//   5. the form is shown modally;
//   6. afterwards, and also when an error escapes steps 3 to 5, `release` closes what `prepare`
//      opened and the form is freed. The error is shown in the standard error box and the owner
//      stays usable.
struct ModalCommand {
    std::optional<Right> right;
    std::function<std::unique_ptr<QDialog>(QWidget *owner)> create;
    std::function<void(QDialog &form)> prepare;
    std::function<void(QDialog &form)> beforeShow;
    std::function<void()> release;

    // A command that only creates and shows `Form`, made by `make(owner)`.
    template <typename Form, typename Make> static ModalCommand of(Make make, std::optional<Right> right = std::nullopt)
    {
        ModalCommand command;
        command.right = right;
        command.create = [make](QWidget *owner) -> std::unique_ptr<QDialog> { return std::unique_ptr<Form>(make(owner)); };
        return command;
    }
};

enum class ModalOutcome {
    NotAllowed, // the right was missing: nothing happened
    Shown,      // the form was shown and closed
    Failed,     // an error ended the command; it was shown
};

// Runs `command` for `user` above `owner` (the window the command came from).
ModalOutcome runModal(const ModalCommand &command, const tkullanici &user, QWidget *owner);

} // namespace stokdepo
