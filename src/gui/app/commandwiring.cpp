// The forms the main window's commands open. A command whose form is built gets one line here;
// the others stay disabled in the menu. The right a command needs is the window's (Tanaform::rightOf),
// so a wiring cannot forget it.

#include "aboutwindow.h"
#include "institutionwindow.h"
#include "mainwindow.h"
#include "passwordwindow.h"
#include "userswindow.h"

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
}

} // namespace stokdepo
