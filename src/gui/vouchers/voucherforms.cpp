/*
 * Opens the voucher form of a kind as a modal command, either starting a new voucher or showing a
 * stored one by its number. openVoucherForm picks the form type from the kind, and openForm looks
 * the number up first, so a number no longer stored gives a warning and opens no form.
 */
#include "gui/vouchers/voucherforms.h"

#include "core/auth/signedinuser.h"
#include "core/vouchers/voucherlist.h"
#include "gui/vouchers/entryvoucherform.h"
#include "gui/vouchers/exitvoucherform.h"
#include "gui/vouchers/requestvoucherform.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/modalcommand.h"

namespace stokdepo {

namespace {

// A voucher form of type `Form` (with the entry form's startNew() and showVoucher(id)).
template <typename Form> void openForm(QWidget *parent, Connection &books, const tkullanici &user, VoucherKind kind, const QString &number)
{
    ModalCommand command = ModalCommand::of<Form>([&](QWidget *owner) { return new Form(books, user, owner); });
    // A blank or whitespace-only number means a new voucher, which needs the Ekle right.
    if (number.trimmed().isEmpty()) {
        command.right = Right::Ekle;
        command.beforeShow = [](QDialog &form) { static_cast<Form &>(form).startNew(); };
    } else {
        int id = 0;
        // A failed lookup is shown by guarded and nothing opens.
        if (!guarded([&] { id = storedVoucherId(books, kind, number.trimmed()); }))
            return;
        // An id of 0 means no stored voucher of this kind has that number.
        if (id == 0) {
            dialogs().ShowWarning(storedVoucherGoneMessage(number.trimmed()));
            return;
        }
        command.beforeShow = [id](QDialog &form) { static_cast<Form &>(form).showVoucher(id); };
    }
    runModal(command, user, parent);
}

} // namespace

QString storedVoucherGoneMessage(const QString &number)
{
    return QStringLiteral("\"%1\" numaralı fiş bulunamadı; başka bir kullanıcı silmiş olabilir.").arg(number);
}

void openVoucherForm(QWidget *parent, Connection &books, const tkullanici &user, VoucherKind kind, const QString &number)
{
    // A kind not listed here opens nothing.
    switch (kind) {
    case VoucherKind::Entry: openForm<EntryVoucherForm>(parent, books, user, kind, number); return;
    case VoucherKind::Exit: openForm<ExitVoucherForm>(parent, books, user, kind, number); return;
    case VoucherKind::Request: openForm<RequestVoucherForm>(parent, books, user, kind, number); return;
    }
}

} // namespace stokdepo
