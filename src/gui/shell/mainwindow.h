#pragma once

#include "app/institution.h"
#include "app/signedinuser.h"
#include "gui/widgets/modalcommand.h"
#include "data/connection.h"
#include "data/settings.h"

#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QPushButton;

namespace stokdepo {

class DataModule;
class StatusPanels;

// The main window "anaform", the program's only top-level window. It owns the two connections of a
// run (`qsirket`: company list, `bag`: the company's books), the signed-in user `Kullanici` and the
// institution dataset `QSIRKET`; it offers every command through the main menu, the F2-F8 buttons of
// its left panel and the function keys, and opens each working form modally (runModal).
//
// A command runs only once a form has been wired to it (wire); until then its menu item and button
// stay disabled. Handlers keep the names the menu gives them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    Connection &bag() { return m_bag; }
    Connection &qsirket() { return m_qsirket; }
    const ConnectionSettings &settings() const { return m_settings; }
    void setDataModule(DataModule *dataModule) { m_dataModule = dataModule; }
    DataModule *DMSTOK() const { return m_dataModule; }
    InstitutionDataset &QSIRKET() { return m_institution; }
    const tkullanici &Kullanici() const { return m_user; }
    bool isSignedIn() const { return m_signedIn; }

    // The sign-in is done (the company connection is open): keeps the user record, fills status bar
    // panels 1 and 3 and opens the institution dataset for the run.
    void signedIn(const tkullanici &user, const ConnectionSettings &settings);

    // Wires the form a command opens; its menu items and button become enabled. The right a command
    // needs belongs to the command, not to the wiring.
    void wire(const QString &command, ModalCommand form);
    // Wires a command that opens no form (a price maintenance run, say).
    void wireAction(const QString &command, std::function<void()> action);
    bool isWired(const QString &command) const;
    // The right a command needs, if any.
    static std::optional<Right> rightOf(const QString &command);

    QString panelText(int panel) const;
    QString supportAddress() const;

    // How the program ends; tests listen instead of ending.
    void setQuitHandler(std::function<void(int exitCode)> quit) { m_quit = std::move(quit); }

public Q_SLOTS:
    void FormShow();

    // "Sistem İşlemleri"
    void KullancifreDeitirme1Click();
    void KullancTanmlama1Click();
    void Arlklortalamamaliyettablosunudzenle1Click();
    void SonAlFiyatlarnle1Click();
    void OrtalaFiyatle1Click();
    // "Tanımlar"
    void DepoTanmlar1Click();
    void StokGrupTanmlar1Click();
    void KullancTanmlar1Click();
    void KurumSabitBilgileri1Click();
    // "Stoklar"
    void StokListesi1Click();
    void StokGrupListesi1Click();
    // "İşlem Fişleri"
    void alepFiListesi1Click();
    void YeniGiriFii1Click();
    void FiListesi1Click();
    void YenikFii1Click();
    void kFiListesi1Click();
    // "Defterler"
    void ketimMalzemeDefteri1Click();
    void HarcamaBirimiTanrYnetimHesabCetveli1Click();
    // "Tutanaklar"
    void AmbarDevirVeTeslimTutana1Click();
    void AmbarSaymTutana1Click();
    // "Raporlar"
    void StokFileriListesi2Click();
    void GenelStoklemListesi3Click();
    void DepoGirikToplamlListe1Click();
    void lemTrneGreStoklemListesi3Click();
    void stekFileriListesi1Click();
    void AlFileriListesi3Click();
    void kFileriListesi1Click();
    void StokToplamlTarihAralRaporuAllar1Click();
    void StokToplamlTarihAralRaporu1Click();
    void StokToplamlTarihAralRaporuGirikKalan1Click();
    void KullancRaporlar1Click();
    // "Molvena", "&Cıkış"
    void Molvena1Click();
    void Kapat1Click();
    // The left panel and the function keys F2-F8.
    void oxtalepClick();
    void oxyenigirisClick();
    void oxstokfisiClick();
    void OXCIKISLISTEClick();
    void oxcikisfisiClick();
    void oxSTOKKClick();
    void OXZIMMETClick();
    void Label3Click();
    void AdvGlowButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLeftPanel();
    void wireOwnForms();
    void wirePriceCommands();
    void runCommand(const QString &command);
    void enableCommand(const QString &command);
    bool FormKeyDown(int key);
    void quit(int exitCode);

    Connection m_bag{QStringLiteral("bag")};
    Connection m_qsirket{QStringLiteral("qsirket")};
    ConnectionSettings m_settings;
    DataModule *m_dataModule = nullptr;
    InstitutionDataset m_institution{m_bag};
    tkullanici m_user;
    bool m_signedIn = false;
    bool m_started = false;
    bool m_leaving = false;

    StatusPanels *m_panels = nullptr;
    QHash<QString, ModalCommand> m_forms;
    QHash<QString, std::function<void()>> m_actions;
    std::function<void(int)> m_quit;
};

} // namespace stokdepo
