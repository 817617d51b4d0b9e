/*
 * Shows a rendered report's pages in a print preview view, with a tool bar of page-turning and
 * zoom actions around a label naming the shown page. The view draws on a high-resolution printer
 * set to PDF output that the widget owns. setHtml stores the HTML and asks the view to refresh;
 * the view then emits paintRequested, and paintPages lays the stored HTML out through
 * print::printReport on the printer it is handed. The page label is refreshed on previewChanged,
 * and also directly after each page-turning action.
 */
#include "gui/reports/reportpages.h"

#include "gui/widgets/guarded.h"
#include "print/reportprinter.h"

#include <QAction>
#include <QLabel>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace stokdepo {

// m_printer is built in the initializer list because the view below is created on m_printer.get()
// and must find a printer there.
ReportPages::ReportPages(QWidget *parent) : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The pages are laid out for a PDF device of printer resolution; what the system printer makes of
    // them is decided when printing.
    m_printer->setOutputFormat(QPrinter::PdfFormat);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("pageToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action gets an object name, a tool tip and a connection to one slot; the order of the
    // calls below is the order on the bar.
    const auto add = [this](const char *name, const QString &text, const QString &tip, void (ReportPages::*slot)()) {
        QAction *action = m_toolBar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // This stays the bar's first action, and ReportPreviewDialog inserts its own actions in front
    // of whatever action is first.
    add("firstPageAction", QStringLiteral("|◀"), QStringLiteral("İlk sayfa"), &ReportPages::firstPage);
    add("previousPageAction", QStringLiteral("◀"), QStringLiteral("Önceki sayfa"), &ReportPages::previousPage);
    // The label sits between the backward and forward actions because it is added between their
    // add calls.
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setObjectName(QStringLiteral("pageNumberLabel"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    m_toolBar->addWidget(m_pageLabel);
    add("nextPageAction", QStringLiteral("▶"), QStringLiteral("Sonraki sayfa"), &ReportPages::nextPage);
    add("lastPageAction", QStringLiteral("▶|"), QStringLiteral("Son sayfa"), &ReportPages::lastPage);
    m_toolBar->addSeparator();
    add("zoomInAction", QStringLiteral("Büyüt"), QStringLiteral("Yakınlaştır"), &ReportPages::zoomIn);
    add("zoomOutAction", QStringLiteral("Küçült"), QStringLiteral("Uzaklaştır"), &ReportPages::zoomOut);
    add("fitWidthAction", QStringLiteral("Sayfa Genişliği"), QStringLiteral("Sayfayı pencere genişliğine sığdır"), &ReportPages::fitWidth);
    add("fitPageAction", QStringLiteral("Tüm Sayfa"), QStringLiteral("Bütün sayfayı göster"), &ReportPages::fitPage);

    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setObjectName(QStringLiteral("pagesView"));
    // The view emits this whenever it needs pages again, for example after updatePreview, so the
    // layout always comes from the current m_html.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &ReportPages::paintPages);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPages::showPageText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);
    // With no HTML yet the view has no pages, so the label starts as pageFooter(0, 0).
    showPageText();
}

// Child widgets are deleted only by ~QWidget, which runs after the unique_ptr has already
// destroyed the printer; deleting the view here ends it while the printer still exists.
ReportPages::~ReportPages()
{
    // The view paints on the printer to its end.
    delete m_view;
}

void ReportPages::setHtml(const QString &html)
{
    // Stored before updatePreview, because paintPages reads m_html while the view repaints.
    m_html = html;
    m_view->updatePreview();
}

void ReportPages::paintPages(QPrinter *printer)
{
    guarded([&] { print::printReport(m_html, *printer); });
}

int ReportPages::pageCount() const { return m_view->pageCount(); }

int ReportPages::currentPage() const { return m_view->currentPage(); }

bool ReportPages::isLandscape() const { return m_printer->pageLayout().orientation() == QPageLayout::Landscape; }

// With 5 pages and page 2 shown, this is pageFooter(2, 5); with no pages the shown page is passed
// as 0, whatever the view reports.
QString ReportPages::pageText() const { return print::pageFooter(pageCount() > 0 ? currentPage() : 0, pageCount()); }

void ReportPages::showPageText() { m_pageLabel->setText(pageText()); }

void ReportPages::zoomIn() { m_view->zoomIn(); }

void ReportPages::zoomOut() { m_view->zoomOut(); }

void ReportPages::fitWidth() { m_view->fitToWidth(); }

void ReportPages::fitPage() { m_view->fitInView(); }

// The view tells of pages scrolled into sight, not of a page it was sent to: the label follows here.
void ReportPages::firstPage()
{
    m_view->setCurrentPage(1);
    showPageText();
}

void ReportPages::previousPage()
{
    // On page 1 this asks for page 0, and nextPage on the last page asks past the end; the label
    // is read back from the view afterwards, so it shows the page the view kept.
    m_view->setCurrentPage(m_view->currentPage() - 1);
    showPageText();
}

void ReportPages::nextPage()
{
    m_view->setCurrentPage(m_view->currentPage() + 1);
    showPageText();
}

void ReportPages::lastPage()
{
    // The page count is also the number of the last page, because pages are numbered from 1.
    m_view->setCurrentPage(m_view->pageCount());
    showPageText();
}

} // namespace stokdepo
