// The forms the main window's commands open. A command whose form is built gets one line here;
// the others stay disabled in the menu. The right a command needs is the window's (MainWindow::rightOf),
// so a wiring cannot forget it.

#include "gui/shell/aboutdialog.h"
#include "gui/masterdata/institutiondialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/masterdata/accountlistdialog.h"
#include "gui/masterdata/registerdialogs.h"
#include "gui/masterdata/stocklistdialog.h"
#include "gui/auth/passwordchangedialog.h"
#include "gui/reports/userreportsdialog.h"
#include "gui/auth/usersdialog.h"

namespace stokdepo {

// Each call pairs a handler key with a form factory; the keys are the same strings that
// mainmenu.cpp stores in its items' `command` field and passes to isWired.
void MainWindow::wireOwnForms()
{
    // Every factory captures this, so the wired commands must not outlive the window.
    wire(QStringLiteral("KullancifreDeitirme1Click"), ModalCommand::of<PasswordChangeDialog>([this](QWidget *owner) {
             // The dialog gets the company list m_qsirket and the logged-in user's short name.
             return new PasswordChangeDialog(m_qsirket, m_user.KullaniciKisaAdi, owner);
         }));
    wire(QStringLiteral("KullancTanmlama1Click"),
         ModalCommand::of<UsersDialog>([this](QWidget *owner) { return new UsersDialog(m_qsirket, m_user, owner); }));
    wire(QStringLiteral("KurumSabitBilgileri1Click"),
         ModalCommand::of<InstitutionDialog>([this](QWidget *owner) { return new InstitutionDialog(m_institution, owner); }));
    // The about factory captures nothing, because the dialog needs only its owner.
    wire(QStringLiteral("Molvena1Click"), ModalCommand::of<AboutDialog>([](QWidget *owner) { return new AboutDialog(owner); }));
    // The register and list dialogs below are all built on m_bag with the current user.
    wire(QStringLiteral("DepoTanmlar1Click"),
         ModalCommand::of<DepotDialog>([this](QWidget *owner) { return new DepotDialog(m_bag, m_user, owner); }));
    // This key is wired to the supplier register, in the List role.
    wire(QStringLiteral("StokGrupTanmlar1Click"),
         ModalCommand::of<SupplierDialog>([this](QWidget *owner) { return new SupplierDialog(m_bag, m_user, RegisterRole::List, owner); }));
    wire(QStringLiteral("KullancTanmlar1Click"),
         ModalCommand::of<PersonDialog>([this](QWidget *owner) { return new PersonDialog(m_bag, m_user, RegisterRole::List, owner); }));
    // The stock list is wired under "oxSTOKKClick", the key of the "Stok  Listesi" menu item,
    // rather than under that item's own handler name.
    wire(QStringLiteral("oxSTOKKClick"),
         ModalCommand::of<StockListDialog>([this](QWidget *owner) { return new StockListDialog(m_bag, m_user, owner); }));
    wire(QStringLiteral("StokGrupListesi1Click"),
         ModalCommand::of<AccountListDialog>([this](QWidget *owner) { return new AccountListDialog(m_bag, m_user, AccountListDialog::Role::Browse, QString(), owner); }));
    wire(QStringLiteral("KullancRaporlar1Click"),
         ModalCommand::of<UserReportsDialog>([this](QWidget *owner) { return new UserReportsDialog(m_bag, owner); }));
}

} // namespace stokdepo
