#include "gui/shell/mainwindow.h"

#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"
#include "gui/shell/mainmenu.h"
#include "gui/shell/startup.h"
#include "gui/shell/statuspanels.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// The left panel's buttons with their function keys, top to bottom.
struct SideButton {
    const char *name;
    const char *caption;
    int key;
    void (MainWindow::*handler)();
};

const SideButton kSideButtons[] = {
    {"oxtalep", "F2   Talep Fiş Listesi", Qt::Key_F2, &MainWindow::oxtalepClick},
    {"oxyenigiris", "F3   Yeni Giriş Fişi", Qt::Key_F3, &MainWindow::oxyenigirisClick},
    {"oxstokfisi", "F4   Giriş Fiş Listesi", Qt::Key_F4, &MainWindow::oxstokfisiClick},
    {"oxcikisfisi", "F5   Yeni Çıkış Fişi", Qt::Key_F5, &MainWindow::oxcikisfisiClick},
    {"OXCIKISLISTE", "F6  Çıkış Fiş Listesi ", Qt::Key_F6, &MainWindow::OXCIKISLISTEClick},
    {"oxSTOKK", "F7  Stok (Malzeme) Listesi", Qt::Key_F7, &MainWindow::oxSTOKKClick},
    {"OXZIMMET", "F8   Stok Değer Listesi", Qt::Key_F8, &MainWindow::OXZIMMETClick},
};

// The support label: a click opens the support page.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString &text, QWidget *parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// The background picture of the client area.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("Image1")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
        gradient.setColorAt(1, QColor(0x9d, 0xc3, 0xe6));
        painter.fillRect(rect(), gradient);
        painter.setPen(QColor(255, 255, 255, 200));
        QFont title = font();
        title.setPointSizeF(title.pointSizeF() * 3.2);
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(rect().adjusted(0, 0, 0, -height() / 8), Qt::AlignCenter, QStringLiteral("Stok / Depo"));
        QFont subtitle = font();
        subtitle.setPointSizeF(subtitle.pointSizeF() * 1.4);
        painter.setFont(subtitle);
        painter.drawText(rect().adjusted(0, height() / 8, 0, 0), Qt::AlignCenter,
                         QStringLiteral("Taşınır mal kayıtları ve ambar işlemleri"));
    }
};

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_quit([](int code) { QCoreApplication::exit(code); })
{
    setObjectName(QStringLiteral("anaform"));
    setWindowTitle(QStringLiteral("Molvena - Stok / Depo"));
    setMinimumSize(900, 600);
    resize(1200, 760); // until the window manager maximizes it
    wireOwnForms();
    wirePriceCommands();
    setMenuBar(buildMainMenu(*this));
    buildLeftPanel();
    statusBar()->setObjectName(QStringLiteral("mxStatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    m_panels = new StatusPanels(statusBar());

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &MainWindow::AdvGlowButton1Click);
    qApp->installEventFilter(this); // key preview: F2-F8 whichever control has the focus
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    m_institution.close();
}

void MainWindow::buildLeftPanel()
{
    auto *client = new QWidget(this);
    auto *row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *panel = new QFrame(client);
    panel->setObjectName(QStringLiteral("Ust"));
    panel->setFixedWidth(250);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setStyleSheet(QStringLiteral(
        "#Ust { background: #eef3f8; }"
        "#Ust QPushButton { text-align: left; padding: 9px 10px; font-weight: bold; border: 1px solid #9fb6cd;"
        " border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d6e3f0); }"
        "#Ust QPushButton:hover { background: #fff4c2; }"
        "#Ust QPushButton:disabled { color: #8a9aa9; background: #e6ebf0; }"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(6);
    for (const SideButton &side : kSideButtons) {
        auto *button = new QPushButton(QString::fromUtf8(side.caption), panel);
        button->setObjectName(QString::fromLatin1(side.name));
        button->setProperty("command", QString::fromLatin1(side.name) + QStringLiteral("Click"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(isWired(button->property("command").toString()));
        connect(button, &QPushButton::clicked, this, side.handler);
        column->addWidget(button);
    }
    column->addStretch(1);

    auto *support = new LinkLabel(QStringLiteral("Online Destek Bağlanmak için Tıklayınız"), panel, [this] { Label3Click(); });
    support->setObjectName(QStringLiteral("Label3"));
    support->setWordWrap(true);
    support->setCursor(Qt::PointingHandCursor);
    support->setStyleSheet(QStringLiteral("color: #1a5fb4; text-decoration: underline;"));
    column->addWidget(support);

    auto *version = new QLabel(QStringLiteral("Ver.Tar.16 12 2016"), panel);
    version->setObjectName(QStringLiteral("Label2"));
    version->setToolTip(QStringLiteral("StokDepo %1").arg(QStringLiteral(STOKDEPO_VERSION)));
    column->addWidget(version);

    auto *close = new QPushButton(QStringLiteral("Kapat"), panel);
    close->setObjectName(QStringLiteral("AdvGlowButton1"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &MainWindow::AdvGlowButton1Click);
    column->addWidget(close);

    row->addWidget(panel);
    row->addWidget(new Backdrop(client), 1);
    setCentralWidget(client);
}

void MainWindow::wire(const QString &command, ModalCommand form)
{
    m_actions.remove(command);
    m_forms.insert(command, std::move(form));
    enableCommand(command);
}

void MainWindow::wireAction(const QString &command, std::function<void()> action)
{
    m_forms.remove(command);
    m_actions.insert(command, std::move(action));
    enableCommand(command);
}

bool MainWindow::isWired(const QString &command) const
{
    return m_forms.contains(command) || m_actions.contains(command);
}

void MainWindow::enableCommand(const QString &command)
{
    const QList<QObject *> all = findChildren<QObject *>();
    for (QObject *object : all) {
        if (object->property("command").toString() != command)
            continue;
        if (auto *action = qobject_cast<QAction *>(object))
            action->setEnabled(true);
        else if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setEnabled(true);
    }
}

std::optional<Right> MainWindow::rightOf(const QString &command)
{
    if (command == QLatin1String("oxyenigirisClick") || command == QLatin1String("oxcikisfisiClick"))
        return Right::Ekle;
    if (command == QLatin1String("KullancTanmlama1Click"))
        return Right::Yonet;
    return std::nullopt;
}

void MainWindow::runCommand(const QString &command)
{
    if (!m_signedIn)
        return;
    if (const auto action = m_actions.constFind(command); action != m_actions.cend()) {
        const std::optional<Right> right = rightOf(command);
        if (right && !hasRight(m_user, *right))
            return;
        guarded(*action);
        return;
    }
    const auto form = m_forms.constFind(command);
    if (form == m_forms.cend())
        return;
    ModalCommand run = *form;
    run.right = rightOf(command);
    runModal(run, m_user, this);
}

void MainWindow::signedIn(const tkullanici &user, const ConnectionSettings &settings)
{
    m_user = user;
    m_settings = settings;
    m_signedIn = true;
    m_started = true;
    m_panels->setCompany(user.AktifSirket);
    m_panels->setUser(user.KullaniciKisaAdi);
    guarded([this] { m_institution.open(); });
}

QString MainWindow::panelText(int panel) const
{
    return m_panels->text(panel);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &MainWindow::FormShow);
    }
}

void MainWindow::FormShow()
{
    if (m_signedIn)
        return;
    const StartResult result = runStartUp(m_qsirket, m_bag, this);
    switch (result.outcome) {
    case StartOutcome::SignedIn:
        signedIn(result.user, result.settings);
        break;
    case StartOutcome::Leave:
        m_leaving = true;
        quit(0);
        break;
    case StartOutcome::Failed:
        m_leaving = true;
        quit(1);
        break;
    }
}

void MainWindow::quit(int exitCode)
{
    if (m_quit)
        m_quit(exitCode);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_leaving) {
        event->accept();
        return;
    }
    if (!dialogs().Confirm(QStringLiteral("Cikmak istediginizden emin misiniz?"))) {
        event->ignore();
        return;
    }
    m_institution.close();
    m_leaving = true;
    event->accept();
    quit(1);
}

bool MainWindow::FormKeyDown(int key)
{
    for (const SideButton &side : kSideButtons) {
        if (side.key == key) {
            (this->*side.handler)();
            return true;
        }
    }
    return false;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        m_panels->observeKey(*key);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && !QApplication::activeModalWidget() && key->key() >= Qt::Key_F2
            && key->key() <= Qt::Key_F8)
            return FormKeyDown(key->key());
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::supportAddress() const
{
    return ReadSetting(QStringLiteral("Genel"), QStringLiteral("DestekAdresi"), QString()).trimmed();
}

void MainWindow::Label3Click()
{
    guarded([this] {
        const QString address = supportAddress();
        if (address.isEmpty()) {
            dialogs().ShowWarning(QStringLiteral("Destek sayfasının adresi tanımlı değil. Ayar dosyasının [Genel] "
                                                 "bölümüne DestekAdresi=... satırını ekleyiniz."));
            return;
        }
        QDesktopServices::openUrl(QUrl::fromUserInput(address));
    });
}

void MainWindow::AdvGlowButton1Click() { close(); }

void MainWindow::Kapat1Click()
{
    m_leaving = true;
    m_institution.close();
    close();
    quit(0);
}

void MainWindow::Molvena1Click() { runCommand(QStringLiteral("Molvena1Click")); }

void MainWindow::KullancifreDeitirme1Click() { runCommand(QStringLiteral("KullancifreDeitirme1Click")); }
void MainWindow::KullancTanmlama1Click() { runCommand(QStringLiteral("KullancTanmlama1Click")); }
void MainWindow::Arlklortalamamaliyettablosunudzenle1Click() { runCommand(QStringLiteral("Arlklortalamamaliyettablosunudzenle1Click")); }
void MainWindow::SonAlFiyatlarnle1Click() { runCommand(QStringLiteral("SonAlFiyatlarnle1Click")); }
void MainWindow::OrtalaFiyatle1Click() { runCommand(QStringLiteral("OrtalaFiyatle1Click")); }

void MainWindow::DepoTanmlar1Click() { runCommand(QStringLiteral("DepoTanmlar1Click")); }
void MainWindow::StokGrupTanmlar1Click() { runCommand(QStringLiteral("StokGrupTanmlar1Click")); }
void MainWindow::KullancTanmlar1Click() { runCommand(QStringLiteral("KullancTanmlar1Click")); }
void MainWindow::KurumSabitBilgileri1Click() { runCommand(QStringLiteral("KurumSabitBilgileri1Click")); }

void MainWindow::StokListesi1Click() { oxSTOKKClick(); }
void MainWindow::StokGrupListesi1Click() { runCommand(QStringLiteral("StokGrupListesi1Click")); }

void MainWindow::alepFiListesi1Click() { oxtalepClick(); }
void MainWindow::YeniGiriFii1Click() { oxyenigirisClick(); }
void MainWindow::FiListesi1Click() { oxstokfisiClick(); }
void MainWindow::YenikFii1Click() { oxcikisfisiClick(); }
void MainWindow::kFiListesi1Click() { OXCIKISLISTEClick(); }

void MainWindow::ketimMalzemeDefteri1Click() { runCommand(QStringLiteral("ketimMalzemeDefteri1Click")); }
void MainWindow::HarcamaBirimiTanrYnetimHesabCetveli1Click() { runCommand(QStringLiteral("HarcamaBirimiTanrYnetimHesabCetveli1Click")); }

void MainWindow::AmbarDevirVeTeslimTutana1Click() { runCommand(QStringLiteral("AmbarDevirVeTeslimTutana1Click")); }
void MainWindow::AmbarSaymTutana1Click() { runCommand(QStringLiteral("AmbarSaymTutana1Click")); }

void MainWindow::StokFileriListesi2Click() { runCommand(QStringLiteral("StokFileriListesi2Click")); }
void MainWindow::GenelStoklemListesi3Click() { runCommand(QStringLiteral("GenelStoklemListesi3Click")); }
void MainWindow::DepoGirikToplamlListe1Click() { runCommand(QStringLiteral("DepoGirikToplamlListe1Click")); }
void MainWindow::lemTrneGreStoklemListesi3Click() { runCommand(QStringLiteral("lemTrneGreStoklemListesi3Click")); }
void MainWindow::stekFileriListesi1Click() { runCommand(QStringLiteral("stekFileriListesi1Click")); }
void MainWindow::AlFileriListesi3Click() { runCommand(QStringLiteral("AlFileriListesi3Click")); }
void MainWindow::kFileriListesi1Click() { runCommand(QStringLiteral("kFileriListesi1Click")); }
void MainWindow::StokToplamlTarihAralRaporuAllar1Click() { runCommand(QStringLiteral("StokToplamlTarihAralRaporuAllar1Click")); }
void MainWindow::StokToplamlTarihAralRaporu1Click() { runCommand(QStringLiteral("StokToplamlTarihAralRaporu1Click")); }
void MainWindow::StokToplamlTarihAralRaporuGirikKalan1Click() { runCommand(QStringLiteral("StokToplamlTarihAralRaporuGirikKalan1Click")); }
void MainWindow::KullancRaporlar1Click() { runCommand(QStringLiteral("KullancRaporlar1Click")); }

void MainWindow::oxtalepClick() { runCommand(QStringLiteral("oxtalepClick")); }
void MainWindow::oxyenigirisClick() { runCommand(QStringLiteral("oxyenigirisClick")); }
void MainWindow::oxstokfisiClick() { runCommand(QStringLiteral("oxstokfisiClick")); }
void MainWindow::oxcikisfisiClick() { runCommand(QStringLiteral("oxcikisfisiClick")); }
void MainWindow::OXCIKISLISTEClick() { runCommand(QStringLiteral("OXCIKISLISTEClick")); }
void MainWindow::oxSTOKKClick() { runCommand(QStringLiteral("oxSTOKKClick")); }
void MainWindow::OXZIMMETClick() { runCommand(QStringLiteral("OXZIMMETClick")); }

} // namespace stokdepo
