/*
 * Lets the user pick a company from a table and a user from a list, checks the password and, on
 * success, opens that company's books before the dialog ends. The constructor builds the widgets
 * and calls readLists. readLists fills both lists from the company-list connection, and when
 * either list is empty it shows a notice and turns "&Giris" off. signIn runs the password check
 * and openBooks in one try block, and only when both succeed are m_user, m_company and m_canClose
 * set. Until signIn or leave sets m_canClose, closeEvent and reject refuse to close, so the window
 * can end only through those two buttons.
 */
#include "gui/auth/signindialog.h"

#include "core/db/connection.h"
#include "gui/widgets/dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace stokdepo {

SignInDialog::SignInDialog(Connection &companyList, Connection &books, const ConnectionSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_list(companyList), m_books(books), m_settings(settings)
{
    setObjectName(QStringLiteral("signInDialog"));
    setWindowTitle(QStringLiteral("Şirket Seçin"));
    setModal(true);

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("companiesGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Sirket Adi"), QStringLiteral("Calisma Yili")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The filter lets eventFilter swallow Ctrl+Delete before the grid sees it.
    m_grid->installEventFilter(this);

    m_users = new QComboBox(this);
    m_users->setObjectName(QStringLiteral("userCombo"));
    m_users->setEditable(false);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("noticeLabel"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: #a40000;"));
    m_notice->hide();

    m_signIn = new QPushButton(QStringLiteral("&Giris"), this);
    m_signIn->setObjectName(QStringLiteral("signInButton"));
    m_signIn->setDefault(true);
    m_leaveButton = new QPushButton(QStringLiteral("&Kapat"), this);
    m_leaveButton->setObjectName(QStringLiteral("closeButton"));
    m_leaveButton->setAutoDefault(false);
    connect(m_signIn, &QPushButton::clicked, this, &SignInDialog::signIn);
    connect(m_leaveButton, &QPushButton::clicked, this, &SignInDialog::leave);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı : "), m_users);
    form->addRow(QStringLiteral("Şifre :  "), m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_signIn);
    buttons->addWidget(m_leaveButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_notice);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(460, 340);
    // Fixes the dialog at the 460 by 340 size just set, so it cannot be resized.
    setFixedSize(size());
    // Centres the dialog on the primary screen's free area; with no primary screen the window
    // keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    readLists();
}

void SignInDialog::readLists()
{
    // Users are listed by short name, and the combo's current text is what signIn passes on as the
    // user.
    m_users->addItems(listUserShortNames(m_list));
    m_companies = listCompanies(m_list);
    m_grid->setRowCount(int(m_companies.size()));
    for (int row = 0; row < m_companies.size(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem(m_companies.at(row).name));
        auto *year = new QTableWidgetItem(QString::number(m_companies.at(row).workingYear));
        year->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(row, 1, year);
    }
    // Selecting row 0 gives currentCompany a defined row before any click.
    if (!m_companies.isEmpty())
        m_grid->selectRow(0);
    if (m_users->count() > 0)
        m_users->setCurrentIndex(0);

    // An empty notice means both lists have entries; it hides the label and enables "&Giris". With
    // no companies, the company message wins even when users are missing too.
    QString notice;
    if (m_companies.isEmpty())
        notice = QStringLiteral("Şirket listesinde kayıtlı şirket yok; giriş yapılamaz. Yönetici yeni şirketi "
                                "\"stokdepo-admin company add --name AD --year YIL --db VERITABANI\" komutuyla ekleyebilir.");
    else if (m_users->count() == 0)
        notice = QStringLiteral("Tanımlı kullanıcı yok; giriş yapılamaz. Yönetici kullanıcıyı \"stokdepo-admin user add\" "
                                "komutuyla ekleyebilir.");
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
    m_signIn->setEnabled(notice.isEmpty());
    m_password->setFocus();
}

CompanyEntry SignInDialog::currentCompany() const
{
    const int row = m_grid->currentRow();
    // A negative current row falls back to row 0. QList::value returns a default-constructed entry
    // when that index does not exist either, as with an empty list.
    return m_companies.value(row >= 0 ? row : 0);
}

void SignInDialog::signIn()
{
    // Repeats the readLists check because the slot is public and can be called while the button is
    // off.
    if (m_companies.isEmpty() || m_users->currentIndex() < 0)
        return;
    const CompanyEntry company = currentCompany();
    try {
        const auto user = stokdepo::signIn(m_list, m_users->currentText(), m_password->text(), company.name);
        if (!user) {
            dialogs().information(QStringLiteral("Yanlış Kullanıcı Şifresi"));
            m_password->selectAll();
            m_password->setFocus();
            return;
        }
        // Books are opened before m_user and m_company are assigned, so a throw here leaves both
        // at their earlier values and the dialog open.
        openBooks(m_books, m_settings, company);
        m_user = *user;
        m_company = company;
    } catch (const std::exception &error) {
        // Any std::exception from the check or from opening the books is shown, and the dialog
        // stays open for another try.
        dialogs().error(QString::fromUtf8(error.what()));
        return;
    }
    m_canClose = true;
    accept();
}

void SignInDialog::leave()
{
    // m_leave is what leaveRequested reports, and m_canClose lets later close requests through.
    m_leave = true;
    m_canClose = true;
    done(QDialog::Rejected);
}

void SignInDialog::closeEvent(QCloseEvent *event)
{
    // Closing from the frame or by close() is ignored until signIn succeeds or leave is chosen.
    if (m_canClose)
        event->accept();
    else
        event->ignore();
}

void SignInDialog::reject()
{
    if (m_canClose)
        QDialog::reject();
}

bool SignInDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true; // no company row is deleted here
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace stokdepo
