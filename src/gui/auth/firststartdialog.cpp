/*
 * Builds the "İlk Kurulum" dialog and runs the first setup from it. The constructor lays out an
 * institution group, visible only when a company is needed, and an administrator group; the create
 * button calls setUp. setUp gathers the fields into a FirstStartInput, checks them with
 * firstStartProblem, then runs runFirstStart on the company list connection and opens the new
 * company's books on the books connection. The signed-in user is kept for user(), and the dialog
 * is accepted only when every step succeeded. A problem or failure leaves it open for another try.
 */
#include "gui/auth/firststartdialog.h"

#include "core/auth/signin.h"
#include "core/common/refusal.h"
#include "core/db/connection.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace stokdepo {

namespace {
// Makes a named line edit that takes at most maxLength characters; secret masks the typed text, as
// both password fields need.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength, bool secret = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

FirstStartDialog::FirstStartDialog(Connection &companyList, Connection &books, const ConnectionSettings &settings, bool needsCompany,
                                   QWidget *parent)
    : QDialog(parent), m_list(companyList), m_books(books), m_settings(settings), m_needsCompany(needsCompany)
{
    setObjectName(QStringLiteral("firstStartDialog"));
    setWindowTitle(QStringLiteral("İlk Kurulum"));
    setModal(true);

    auto *intro = new QLabel(needsCompany ? QStringLiteral("StokDepo ilk kez açılıyor. Kurumun adını, çalışma yılını ve programı yönetecek "
                                                           "kullanıcıyı yazınız; şirket ve yönetici oluşturulup giriş yapılacaktır.")
                                          : QStringLiteral("Şirket listesinde hiç kullanıcı yok. Programı yönetecek kullanıcıyı yazınız; "
                                                           "yönetici oluşturulup giriş yapılacaktır."),
                             this);
    intro->setWordWrap(true);

    m_institution = lineEdit(this, "institutionEdit", 50);
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("yearSpin"));
    // The range keeps the working year to four digits, and the default is the current year.
    m_year->setRange(1900, 9999);
    m_year->setValue(QDate::currentDate().year());
    m_fullName = lineEdit(this, "fullNameEdit", 30);
    m_shortName = lineEdit(this, "shortNameEdit", 15);
    m_password = lineEdit(this, "passwordEdit", 128, true);
    m_passwordAgain = lineEdit(this, "passwordRepeatEdit", 128, true);

    auto *company = new QGroupBox(QStringLiteral("Kurum"), this);
    auto *companyForm = new QFormLayout(company);
    companyForm->addRow(QStringLiteral("Kurum Adı : "), m_institution);
    companyForm->addRow(QStringLiteral("Çalışma Yılı : "), m_year);
    // The hidden group's fields still go into input(); setUp passes m_needsCompany to
    // firstStartProblem alongside them.
    company->setVisible(needsCompany);

    auto *admin = new QGroupBox(QStringLiteral("Yönetici"), this);
    auto *adminForm = new QFormLayout(admin);
    adminForm->addRow(QStringLiteral("Adı Soyadı : "), m_fullName);
    adminForm->addRow(QStringLiteral("Kısa Adı : "), m_shortName);
    adminForm->addRow(QStringLiteral("Şifre : "), m_password);
    adminForm->addRow(QStringLiteral("Şifre (Tekrar) : "), m_passwordAgain);

    m_create = new QPushButton(QStringLiteral("&Oluştur ve Giriş Yap"), this);
    m_create->setObjectName(QStringLiteral("setUpButton"));
    m_create->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Kapat"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    // Close never becomes the default, so Enter keeps triggering the create button even while
    // Close has the focus.
    m_close->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &FirstStartDialog::setUp);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_create);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(company);
    layout->addWidget(admin);
    layout->addLayout(buttons);
    setMinimumWidth(440);
    // Sizing first gives rect() its final size, so the centring below uses the real window size;
    // with no primary screen the position is left to the system.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    (needsCompany ? m_institution : m_fullName)->setFocus();
}

FirstStartInput FirstStartDialog::input() const
{
    // The brace list follows FirstStartInput's field order, so reordering either side mixes up the
    // values.
    return {m_institution->text(), m_year->value(), m_fullName->text(), m_shortName->text(), m_password->text(), m_passwordAgain->text()};
}

void FirstStartDialog::setUp()
{
    const FirstStartInput in = input();
    // An empty text means the input passed; any other text is shown as it is and nothing is
    // created.
    const QString problem = firstStartProblem(in, m_needsCompany);
    if (!problem.isEmpty()) {
        dialogs().ShowWarning(problem);
        return;
    }
    try {
        const FirstStartResult result = runFirstStart(m_list, m_settings, in);
        // The books are opened only after runFirstStart returned, on the company it reports.
        openBooks(m_books, m_settings, result.company);
        // The user is stored last, so user() holds a signed-in user only when setup and opening
        // both succeeded.
        m_user = result.user;
    } catch (const Refusal &refused) {
        // A Refusal gets its own warning; any other exception becomes an error dialog, and in both
        // cases the dialog stays open.
        warnOfRefusal(refused);
        return;
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
        return;
    }
    // Reached only on full success, so the caller can read user() after an accepted dialog.
    accept();
}

} // namespace stokdepo
