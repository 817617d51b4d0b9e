#include "print/reportprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>

#include <stdexcept>

namespace stokdepo::print {

namespace {

QFont reportFont(double points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

QString pageFooter(int page, int pageCount)
{
    return QStringLiteral("Sayfa %1 / %2").arg(page).arg(pageCount);
}

int printReport(const QString &html, const reports::PageSetup &setup, QPagedPaintDevice &device)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("Rapor sayfaları için grafik ortamı (QGuiApplication) gerekir.");

    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(setup.leftMm, setup.topMm, setup.rightMm, setup.bottomMm), QPageLayout::Millimeter));

    // Laid out for the device itself: point sizes and the template's pixel widths (borders,
    // padding) scale to its resolution, as Qt's own printing does.
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(reportFont(9));
    document.setHtml(html);
    document.setDocumentMargin(0);

    const QFont footerFont = reportFont(7.5);
    const double footerHeight = QFontMetricsF(footerFont, &device).height() * 1.8;
    const QSizeF area(device.width(), device.height());
    const QSizeF body(area.width(), area.height() - footerHeight);
    document.setPageSize(body);
    const int pages = document.pageCount();

    QPainter painter(&device);
    if (!painter.isActive())
        throw std::runtime_error("Rapor sayfaları çizilemedi.");
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.translate(0, -page * body.height());
        // The clip stops a hair above the next page: a table header that repeats there would
        // otherwise be painted (invisibly) on this page too, and read back from the PDF.
        document.drawContents(&painter, QRectF(0, page * body.height(), body.width(), body.height() - 1));
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, body.height(), area.width(), footerHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         pageFooter(page + 1, pages));
    }
    painter.end();
    return pages;
}

int printReport(const QString &html, QPagedPaintDevice &device)
{
    return printReport(html, reports::pageSetupOf(html), device);
}

int writePdf(const QString &html, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("PDF dosyası yazılamadı: %1\r\n%2").arg(fileName, file.errorString()).toStdString());
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("StokDepo"));
        static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"), QRegularExpression::CaseInsensitiveOption);
        writer.setTitle(title.match(html).captured(1).trimmed());
        pages = printReport(html, writer);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("PDF dosyası yazılamadı: %1\r\n%2").arg(fileName, file.errorString()).toStdString());
    return pages;
}

} // namespace stokdepo::print
