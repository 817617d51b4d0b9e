// The forms the main window's commands open. A command whose form is built gets one line here;
// the others stay disabled in the menu. The right a command needs is the window's (Tanaform::rightOf),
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

void Tanaform::wireOwnForms()
{
    wire(QStringLiteral("KullancifreDeitirme1Click"), ModalCommand::of<TFKUL_SIF>([this](QWidget *owner) {
             return new TFKUL_SIF(m_qsirket, m_user.KullaniciKisaAdi, owner);
         }));
    wire(QStringLiteral("KullancTanmlama1Click"),
         ModalCommand::of<Tsabitparamet>([this](QWidget *owner) { return new Tsabitparamet(m_qsirket, m_user, owner); }));
    wire(QStringLiteral("KurumSabitBilgileri1Click"),
         ModalCommand::of<TFSIRKETLIST>([this](QWidget *owner) { return new TFSIRKETLIST(m_institution, owner); }));
    wire(QStringLiteral("Molvena1Click"), ModalCommand::of<Thak>([](QWidget *owner) { return new Thak(owner); }));
    wire(QStringLiteral("DepoTanmlar1Click"),
         ModalCommand::of<TfDEPO>([this](QWidget *owner) { return new TfDEPO(m_bag, m_user, owner); }));
    wire(QStringLiteral("StokGrupTanmlar1Click"),
         ModalCommand::of<Tfsatici>([this](QWidget *owner) { return new Tfsatici(m_bag, m_user, RegisterRole::List, owner); }));
    wire(QStringLiteral("KullancTanmlar1Click"),
         ModalCommand::of<Tfisimtanim>([this](QWidget *owner) { return new Tfisimtanim(m_bag, m_user, RegisterRole::List, owner); }));
    wire(QStringLiteral("oxSTOKKClick"),
         ModalCommand::of<Tfstoklis>([this](QWidget *owner) { return new Tfstoklis(m_bag, m_user, owner); }));
    wire(QStringLiteral("StokGrupListesi1Click"),
         ModalCommand::of<TFHESAPLIS>([this](QWidget *owner) { return new TFHESAPLIS(m_bag, m_user, TFHESAPLIS::Role::Browse, QString(), owner); }));
    wire(QStringLiteral("KullancRaporlar1Click"),
         ModalCommand::of<TFRaporlar>([this](QWidget *owner) { return new TFRaporlar(m_bag, owner); }));
}

} // namespace stokdepo
