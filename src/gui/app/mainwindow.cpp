/*
 * Builds the main window as a centred summary label with a company panel in the status bar, then
 * fills them once the window is first shown. The first showEvent queues openBooks, which reads the
 * connection settings, opens the company list on the qsirket connection and takes the company with
 * the newest working year. It then opens that company's books on the bag connection and shows its
 * name, year, stock card count and movement line count. Any exception along the way becomes the
 * summary text, so the window stays open and shows what went wrong.
 */
#include "mainwindow.h"

#include "data/apppaths.h"
#include "data/databases.h"
#include "data/dberror.h"
#include "data/settings.h"

#include <QLabel>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>

namespace stokdepo {

Tanaform::Tanaform(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("anaform"));
    setWindowTitle(QStringLiteral("Molvena - Stok / Depo"));
    m_summary = new QLabel(this);
    m_summary->setAlignment(Qt::AlignCenter);
    m_summary->setWordWrap(true);
    setCentralWidget(m_summary);
    m_companyPanel = new QLabel(this);
    statusBar()->addWidget(m_companyPanel);
}

void Tanaform::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        // The zero-delay timer lets the window paint before the database work starts; m_opened
        // makes sure a later show does not open the books again.
        QTimer::singleShot(0, this, &Tanaform::openBooks);
    }
}

// Until the sign-in dialog exists, the window opens the newest company of the list.
void Tanaform::openBooks()
{
    try {
        const ConnectionSettings settings = ConnectionSettings::read(SettingsFile(AppPaths::settingsFilePath()));
        m_qsirket.arm();
        // With no company list database the window stops and points to the admin tool, instead of
        // letting the open fail.
        if (!databaseExists(settings, settings.companyListDb)) {
            m_summary->setText(QStringLiteral("Şirket listesi veritabanı (%1) bulunamadı.\n"
                                              "Örnek şirket için: stokdepo-admin demo").arg(settings.companyListDb));
            return;
        }
        openCompanyList(m_qsirket, settings);
        // Sorting by CalismaYili descending makes the first row the newest year: with rows for
        // 2023 and 2024, the 2024 company is opened.
        QSqlQuery companies = m_qsirket.exec(
            QStringLiteral("SELECT SirketAdi, CalismaYili, DBAdi FROM sirketler ORDER BY CalismaYili DESC"));
        if (!companies.next()) {
            m_summary->setText(QStringLiteral("Şirket listesinde hiç şirket yok.\n"
                                              "Şirket eklemek için: stokdepo-admin company add"));
            return;
        }
        const QString companyName = companies.value(0).toString();
        m_bag.arm();
        // Column 2 is DBAdi, the database name of the chosen company's books.
        openCompany(m_bag, settings, companies.value(2).toString());
        const int cards = m_bag.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt();
        const int lines = m_bag.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt();
        m_companyPanel->setText(companyName);
        m_summary->setText(QStringLiteral("%1 — %2\n%3 stok kartı, %4 hareket satırı")
                               .arg(companyName, companies.value(1).toString())
                               .arg(cards)
                               .arg(lines));
    } catch (const std::exception &error) {
        // This covers settings, opening and the count queries alike; the window is left with the
        // message and no books open.
        m_summary->setText(QString::fromUtf8(error.what()));
    }
}

} // namespace stokdepo
