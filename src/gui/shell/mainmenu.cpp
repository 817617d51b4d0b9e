/*
 * Builds the main window's menu bar from a static table of menus and items. Each menu becomes a
 * QMenu, and each item becomes either a named separator or a QAction carrying its command key, its
 * visibility, an enabled state taken from window.isWired, and a connection from triggered to a
 * MainWindow member. The About and Exit actions are added to the bar itself after the menus; both
 * are forced enabled, and Exit also gets a Ctrl+X shortcut registered on the window. The window
 * must outlive the bar, which it owns as the QMenuBar's parent.
 */
#include "gui/shell/mainmenu.h"

#include "gui/shell/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace stokdepo {

namespace {

using Handler = void (MainWindow::*)();

// One item: caption "-" is a separator. `command` is the command the handler runs; the items of
// "İşlem Fişleri", "Stok  Listesi" and "Stok Değer Listesi" run the commands of the F-keys.
struct Item {
    // The text is read as UTF-8, because the captions contain Turkish letters.
    const char *caption;
    // The name becomes the object name of the action or separator; it is read as Latin-1, so it
    // has to stay within that range.
    const char *name;
    // The handler is null only in separators, which take the separator branch in buildMainMenu and
    // never reach addItem.
    Handler handler;
    // The command key is also stored on the action as the dynamic property "command".
    const char *command;
    // A hidden item is still created, wired and enabled or disabled like any other; it is only
    // made invisible.
    bool hidden;
};

// One top-level menu, whose items are added in vector order.
struct Menu {
    const char *caption;
    const char *name;
    std::vector<Item> items;
};

// A separator keeps only its object name; its handler and command are null.
Item separator(const char *name)
{
    return {"-", name, nullptr, nullptr, false};
}

// The table is a function-local static, built on the first call and shared by every later one.
const std::vector<Menu> &menus()
{
    static const std::vector<Menu> all{
        {"Sistem İşlemleri",
         "Sistemlemleri1",
         {{"Kullanıcı Şifre Değiştirme", "KullancifreDeitirme1", &MainWindow::KullancifreDeitirme1Click, "KullancifreDeitirme1Click", false},
          separator("N1"),
          {"Kullanıcı Tanımlama", "KullancTanmlama1", &MainWindow::KullancTanmlama1Click, "KullancTanmlama1Click", false},
          separator("N2"),
          {"Ağırlıklı ortalama maliyet tablosunu düzenle", "Arlklortalamamaliyettablosunudzenle1",
           &MainWindow::Arlklortalamamaliyettablosunudzenle1Click, "Arlklortalamamaliyettablosunudzenle1Click", false},
          {"Son Alış Fiyatlarını İşle", "SonAlFiyatlarnle1", &MainWindow::SonAlFiyatlarnle1Click, "SonAlFiyatlarnle1Click", false},
          {"Ortala Fiyatı Alış işle", "OrtalaFiyatle1", &MainWindow::OrtalaFiyatle1Click, "OrtalaFiyatle1Click", true}}},
        {"Tanımlar",
         "anmlar1",
         {{"Depo Tanımları / Listesi", "DepoTanmlar1", &MainWindow::DepoTanmlar1Click, "DepoTanmlar1Click", false},
          separator("N3"),
          {"Firma (Satıcı) Tanımlama / Listesi", "StokGrupTanmlar1", &MainWindow::StokGrupTanmlar1Click, "StokGrupTanmlar1Click", false},
          separator("N4"),
          {"Personel Tanımlama / Listesi", "KullancTanmlar1", &MainWindow::KullancTanmlar1Click, "KullancTanmlar1Click", false},
          separator("N5"),
          {"Kurum Sabit Bilgileri", "KurumSabitBilgileri1", &MainWindow::KurumSabitBilgileri1Click, "KurumSabitBilgileri1Click", false},
          separator("N6")}},
        {"Stoklar",
         "Stoklar1",
         {{"Stok  Listesi", "StokListesi1", &MainWindow::StokListesi1Click, "oxSTOKKClick", false},
          separator("N7"),
          {"Stok Grup Listesi", "StokGrupListesi1", &MainWindow::StokGrupListesi1Click, "StokGrupListesi1Click", false}}},
        {"İşlem Fişleri",
         "lemFileri1",
         {{"Talep Fiş Listesi", "alepFiListesi1", &MainWindow::alepFiListesi1Click, "oxtalepClick", false},
          separator("N8"),
          {"Yeni Giriş Fişi", "YeniGiriFii1", &MainWindow::YeniGiriFii1Click, "oxyenigirisClick", false},
          {"Giriş Fiş Listesi", "FiListesi1", &MainWindow::FiListesi1Click, "oxstokfisiClick", false},
          separator("N9"),
          {"Yeni Çıkış Fişi", "YenikFii1", &MainWindow::YenikFii1Click, "oxcikisfisiClick", false},
          {"Çıkış Fiş Listesi", "kFiListesi1", &MainWindow::kFiListesi1Click, "OXCIKISLISTEClick", false}}},
        {"Defterler",
         "Defterler1",
         {{"Tüketim Malzeme Defteri", "ketimMalzemeDefteri1", &MainWindow::ketimMalzemeDefteri1Click, "ketimMalzemeDefteri1Click", false},
          {"Harcama Birimi Taşınır Yönetim Hesabı Cetveli", "HarcamaBirimiTanrYnetimHesabCetveli1",
           &MainWindow::HarcamaBirimiTanrYnetimHesabCetveli1Click, "HarcamaBirimiTanrYnetimHesabCetveli1Click", false}}},
        {"Tutanaklar",
         "Tutanaklar1",
         {{"Ambar Devir Ve Teslim Tutanağı", "AmbarDevirVeTeslimTutana1", &MainWindow::AmbarDevirVeTeslimTutana1Click,
           "AmbarDevirVeTeslimTutana1Click", false},
          separator("N10"),
          {"Ambar Sayım Tutanağı", "AmbarSaymTutana1", &MainWindow::AmbarSaymTutana1Click, "AmbarSaymTutana1Click", false}}},
        {"Raporlar",
         "Raporlar1",
         {{"Stok Kartları Listesi", "StokFileriListesi2", &MainWindow::StokFileriListesi2Click, "StokFileriListesi2Click", false},
          separator("N11"),
          {"Genel Stok Hareket İşlem Listesi", "GenelStoklemListesi3", &MainWindow::GenelStoklemListesi3Click,
           "GenelStoklemListesi3Click", false},
          {"Stok Değer Listesi", "StokDeerListesi1", &MainWindow::OXZIMMETClick, "OXZIMMETClick", false},
          separator("N12"),
          {"Depo Giriş - Çıkış Toplamlı Liste", "DepoGirikToplamlListe1", &MainWindow::DepoGirikToplamlListe1Click,
           "DepoGirikToplamlListe1Click", false},
          {"Depoya Göre Stok İşlem Listesi", "lemTrneGreStoklemListesi3", &MainWindow::lemTrneGreStoklemListesi3Click,
           "lemTrneGreStoklemListesi3Click", false},
          separator("N13"),
          {"İstek Fişleri Listesi ", "stekFileriListesi1", &MainWindow::stekFileriListesi1Click, "stekFileriListesi1Click", false},
          separator("N14"),
          {"Alış Fişleri Listesi", "AlFileriListesi3", &MainWindow::AlFileriListesi3Click, "AlFileriListesi3Click", false},
          {"Çıkış Fişleri Listesi", "kFileriListesi1", &MainWindow::kFileriListesi1Click, "kFileriListesi1Click", false},
          separator("N15"),
          {"Stok Toplamlı Tarih Aralığı Raporu (Alışlar)", "StokToplamlTarihAralRaporuAllar1",
           &MainWindow::StokToplamlTarihAralRaporuAllar1Click, "StokToplamlTarihAralRaporuAllar1Click", false},
          {"Stok Toplamlı Tarih Aralığı Raporu (Çıkışlar)", "StokToplamlTarihAralRaporu1",
           &MainWindow::StokToplamlTarihAralRaporu1Click, "StokToplamlTarihAralRaporu1Click", false},
          {"Stok Toplamlı Tarih Aralığı Raporu (Giriş Çıkış Kalan)", "StokToplamlTarihAralRaporuGirikKalan1",
           &MainWindow::StokToplamlTarihAralRaporuGirikKalan1Click, "StokToplamlTarihAralRaporuGirikKalan1Click", false},
          separator("N16"),
          {"Kullanıcı Raporları", "KullancRaporlar1", &MainWindow::KullancRaporlar1Click, "KullancRaporlar1Click", false}}},
    };
    return all;
}

// The container can be a QMenu or the QMenuBar itself, and it becomes the action's parent.
QAction *addItem(MainWindow &window, QWidget *container, const Item &item)
{
    auto *action = new QAction(QString::fromUtf8(item.caption), container);
    action->setObjectName(QString::fromLatin1(item.name));
    action->setProperty("command", QString::fromLatin1(item.command));
    action->setVisible(!item.hidden);
    // An item whose command key is not wired is shown disabled.
    action->setEnabled(window.isWired(QString::fromLatin1(item.command)));
    // The window is the context object of the connection, so the connection is removed when the
    // window is destroyed.
    QObject::connect(action, &QAction::triggered, &window, item.handler);
    container->addAction(action);
    return action;
}

} // namespace

QMenuBar *buildMainMenu(MainWindow &window)
{
    auto *bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const Menu &menu : menus()) {
        QMenu *submenu = bar->addMenu(QString::fromUtf8(menu.caption));
        submenu->setObjectName(QString::fromLatin1(menu.name));
        // Without this, Qt could hide separators at the end of a menu or next to each other; for
        // example, "Tanımlar" ends with separator N6, and that separator stays visible.
        submenu->setSeparatorsCollapsible(false);
        for (const Item &item : menu.items) {
            // The caption is compared byte by byte with "-" to tell separators from items.
            if (QByteArray(item.caption) == "-") {
                QAction *line = submenu->addSeparator();
                line->setObjectName(QString::fromLatin1(item.name));
            } else {
                addItem(window, submenu, item);
            }
        }
    }
    // About is forced enabled after addItem, whatever isWired returned for its key.
    QAction *about = addItem(window, bar, {"Molvena", "Molvena1", &MainWindow::Molvena1Click, "Molvena1Click", false});
    about->setEnabled(true);
    QAction *leave = addItem(window, bar, {"&Cıkış", "Kapat1", &MainWindow::Kapat1Click, "Kapat1Click", false});
    leave->setEnabled(true);
    // Ctrl+X leaves the program; as a WindowShortcut, it responds while this window is the active
    // one.
    leave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    leave->setShortcutContext(Qt::WindowShortcut);
    window.addAction(leave); // the shortcut works wherever the focus is in the window
    return bar;
}

} // namespace stokdepo
