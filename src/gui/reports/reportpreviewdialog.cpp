/*
 * Wraps a ReportPages in a dialog that puts Yazdır and PDF actions at the front of its tool bar
 * and a close button below it. The HTML is handed to the pages once, at the end of the
 * constructor. Both output actions read it back from the pages, so they send out exactly what the
 * preview shows. Printing uses a fresh high-resolution printer chosen in the system dialog, not
 * the preview's PDF-format printer.
 */
#include "gui/reports/reportpreviewdialog.h"

#include "gui/reports/reportpages.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"
#include "print/reportprinter.h"

#include <QAction>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace stokdepo {

ReportPreviewDialog::ReportPreviewDialog(const QString &html, const QString &title, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("reportPreviewDialog"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Ön İzleme") : QStringLiteral("Ön İzleme - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_pages = new ReportPages(this);
    QToolBar *bar = m_pages->toolBar();
    // This is the first page-turning action; inserting before it leaves Yazdır, PDF and a
    // separator at the left of the bar, in that order.
    QAction *first = bar->actions().value(0);
    QAction *print = new QAction(QStringLiteral("Yazdır"), bar);
    print->setObjectName(QStringLiteral("printAction"));
    print->setToolTip(QStringLiteral("Yazıcıya gönder"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &ReportPreviewDialog::print);
    QAction *pdf = new QAction(QStringLiteral("PDF"), bar);
    pdf->setObjectName(QStringLiteral("saveAsPdfAction"));
    pdf->setToolTip(QStringLiteral("PDF dosyası olarak kaydet"));
    connect(pdf, &QAction::triggered, this, &ReportPreviewDialog::saveAsPdf);
    bar->insertAction(first, print);
    bar->insertAction(first, pdf);
    bar->insertSeparator(first);

    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // Turned off so the button never becomes the dialog's default, and Enter does not close the
    // preview.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pages, 1);
    layout->addWidget(close, 0, Qt::AlignRight);

    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen 1024 by 768 is assumed; with 1366 by 728 available, the dialog
    // becomes 1000 by 728.
    const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
    resize(qMin(1000, available.width()), qMin(900, available.height()));

    // Called last, once the view is in its layout, so the first pages are laid out on the final
    // widget.
    m_pages->setHtml(html);
}

const QString &ReportPreviewDialog::html() const { return m_pages->html(); }

void ReportPreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution); // the system's default printer
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    // A cancelled printer dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The same page loop as the preview, on the printer and settings the user chose.
    guarded([&] { print::printReport(html(), printer); });
}

void ReportPreviewDialog::saveAsPdf()
{
    const QString path =
        dialogs().saveFileName(QStringLiteral("PDF Olarak Kaydet"), QStringLiteral("PDF Dosyası (*.pdf)"), QStringLiteral("pdf"));
    // An empty path writes nothing.
    if (path.isEmpty())
        return;
    guarded([&] { print::writePdf(html(), path); });
}

} // namespace stokdepo
