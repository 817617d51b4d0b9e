#include "print/reportprinter.h"

#include "core/reports/turkishformat.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace stokdepo::print {

namespace {

QFont reportFont(double points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    // Drawn glyph by glyph without shaping: no ligature ("fi" in "Misafir") stands in the PDF's text
    // layer, so every word is found by search. Turkish needs no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

std::unique_ptr<QTextDocument> layDocument(const QString &html, QPagedPaintDevice &device, double width)
{
    // Laid out for the device itself: point sizes and the template's pixel widths (borders,
    // padding) scale to its resolution, as Qt's own printing does.
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(&device);
    document->setDefaultFont(reportFont(9));
    document->setHtml(html);
    document->setDocumentMargin(0);
    document->setTextWidth(width); // one long page: the loop below cuts it
    return document;
}

// The part of the HTML between <!-- sayfa-basi --> and <!-- /sayfa-basi -->, as a document of its
// own with the template's head (its styles); empty when there is none.
QString pageHeadHtml(const QString &html)
{
    static const QRegularExpression marked(QStringLiteral("<!--\\s*sayfa-basi\\s*-->(.*?)<!--\\s*/sayfa-basi\\s*-->"),
                                           QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bodyTag(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch head = marked.match(html);
    if (!head.hasMatch())
        return {};
    const QRegularExpressionMatch body = bodyTag.match(html);
    const QString start = body.hasMatch() ? html.left(body.capturedEnd()) : QStringLiteral("<html><body>");
    return start + head.captured(1) + QStringLiteral("</body></html>");
}

// A place where a page may end: this page shows the document up to `end`, the next one from `next`.
struct Break {
    double end;
    double next;
};

// A column whose amounts are carried from page to page ("Nakli Yekün").
struct CarriedColumn {
    double left = 0;
    double right = 0;
};

// A carried amount of one table row.
struct CarriedValue {
    double rowTop;
    QString column;
    double value;
};

struct TableInfo {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    double headerEnd = -1; // the end of its repeated header rows (<thead>); < 0 when it has none
    std::map<QString, CarriedColumn> columns;
    std::vector<CarriedValue> values;
    double firstCarried = 0; // top of the first row with a carried amount

    bool carries() const { return !values.empty(); }
    bool continuesAt(double y) const { return y > top + 0.5 && y < bottom - 0.5; }
};

// What the page loop needs to know of a laid-out document: where it may break, its tables.
class DocumentMap {
public:
    DocumentMap(QTextDocument &document, double pixel) : m_layout(document.documentLayout()), m_pixel(pixel)
    {
        m_layout->documentSize(); // lays the whole document out: positions asked below are final
        walk(document.rootFrame());
        std::sort(m_breaks.begin(), m_breaks.end(), [](const Break &a, const Break &b) { return a.end < b.end; });
        std::sort(m_forced.begin(), m_forced.end());
    }

    double height() const { return m_height; }
    const std::vector<Break> &breaks() const { return m_breaks; }
    const std::vector<double> &forced() const { return m_forced; }
    const std::vector<TableInfo> &tables() const { return m_tables; }

private:
    QRectF rectOf(const QTextBlock &block) const { return m_layout->blockBoundingRect(block); }

    void addBreakAt(double y) { m_breaks.push_back({y, y}); }

    void walk(QTextFrame *frame)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    walkTable(table);
                else
                    walk(child);
                continue;
            }
            const QTextBlock block = it.currentBlock();
            const QRectF rect = rectOf(block);
            if (!block.text().trimmed().isEmpty() || block.layout()->lineCount() > 1)
                m_height = std::max(m_height, rect.bottom()); // trailing empty paragraphs get no page of their own
            if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                m_forced.push_back(rect.top());
            addBreakAt(rect.top());
            const QTextLayout *lines = block.layout();
            for (int i = 1; lines && i < lines->lineCount(); ++i)
                addBreakAt(rect.top() + lines->lineAt(i).y());
        }
    }

    void walkTable(QTextTable *table)
    {
        const QRectF frame = m_layout->frameBoundingRect(table);
        m_height = std::max(m_height, frame.bottom());
        if (table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            m_forced.push_back(frame.top());
        addBreakAt(frame.top());
        addBreakAt(frame.bottom());

        // The span of each row's contents; a row is never cut, so the page may only end between rows.
        const int rows = table->rows();
        std::vector<double> tops(std::size_t(rows), frame.bottom());
        std::vector<double> bottoms(std::size_t(rows), frame.top());
        TableInfo info;
        m_lastCarriedRow = -1;
        info.top = frame.top();
        info.bottom = frame.bottom();
        info.left = frame.left();
        info.right = frame.right();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                const QTextBlock first = cell.firstCursorPosition().block();
                const QTextBlock last = cell.lastCursorPosition().block();
                tops[std::size_t(r)] = std::min(tops[std::size_t(r)], rectOf(first).top());
                const int bottomRow = r + cell.rowSpan() - 1;
                bottoms[std::size_t(bottomRow)] = std::max(bottoms[std::size_t(bottomRow)], rectOf(last).bottom());
                for (QTextBlock b = first; b.isValid(); b = b.next()) {
                    collectCarried(b, r, info);
                    if (b == last)
                        break;
                }
            }
        }
        // Row tops, for the carried values collected above by row number.
        for (CarriedValue &value : info.values)
            value.rowTop = tops[std::size_t(int(value.rowTop))];

        const int headerRows = table->format().headerRowCount();
        for (int r = 1; r < rows; ++r) {
            if (headerRows > 0 && r <= headerRows)
                continue; // the header stays with the first row under it
            if (info.carries() && r > m_lastCarriedRow)
                continue; // the totals under carried rows stay with the last of them
            const double previousBottom = bottoms[std::size_t(r - 1)];
            const double nextTop = tops[std::size_t(r)];
            if (nextTop < previousBottom - 0.5)
                continue; // a cell spans both rows
            // Between the rows lie their paddings and the border: this page keeps the border under
            // the row, the next one shows it again above the next row.
            const double middle = (previousBottom + nextTop) / 2;
            m_breaks.push_back({std::max(middle, nextTop - m_pixel), std::min(middle, previousBottom + m_pixel)});
        }
        if (headerRows > 0 && headerRows < rows)
            info.headerEnd = tops[std::size_t(headerRows)] - m_pixel;
        if (info.carries()) {
            info.firstCarried = info.values.front().rowTop;
            for (const CarriedValue &v : info.values)
                info.firstCarried = std::min(info.firstCarried, v.rowTop);
        }
        m_tables.push_back(std::move(info));
    }

    // A cell marks its amount as carried with <a name="nakli-COLUMN-RAWVALUE">.
    void collectCarried(const QTextBlock &block, int row, TableInfo &info)
    {
        static const QRegularExpression mark(QStringLiteral("^nakli-([^-]+)-(.*)$"));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString &name : it.fragment().charFormat().anchorNames()) {
                const QRegularExpressionMatch m = mark.match(name);
                if (!m.hasMatch())
                    continue;
                const QString column = m.captured(1);
                const QRectF rect = rectOf(block);
                auto found = info.columns.find(column);
                if (found == info.columns.end())
                    info.columns[column] = {rect.left(), rect.right()};
                info.values.push_back({double(row), column, m.captured(2).toDouble()});
                m_lastCarriedRow = std::max(m_lastCarriedRow, row);
                return;
            }
        }
    }

    QAbstractTextDocumentLayout *m_layout;
    double m_pixel;
    double m_height = 0;
    int m_lastCarriedRow = -1; // of the table being walked
    std::vector<Break> m_breaks;
    std::vector<double> m_forced;
    std::vector<TableInfo> m_tables;
};

struct Page {
    double start;
    double end;
    double top;                  // where the document's slice begins on the page
    const TableInfo *continuing; // the table the page begins inside of, if any
};

} // namespace

QString pageFooter(int page, int pageCount) { return QStringLiteral("Sayfa %1 / %2").arg(page).arg(pageCount); }

QString carriedCaption() { return QStringLiteral("Nakli Yekün"); }

int printReport(const QString &html, const reports::PageSetup &setup, QPagedPaintDevice &device)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("Rapor sayfaları için grafik ortamı (QGuiApplication) gerekir.");

    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(setup.leftMm, setup.topMm, setup.rightMm, setup.bottomMm), QPageLayout::Millimeter));

    const QFont footerFont = reportFont(7.5);
    const double footerHeight = QFontMetricsF(footerFont, &device).height() * 1.8;
    const QSizeF area(device.width(), device.height());
    const double bodyHeight = area.height() - footerHeight;
    const double width = area.width();
    const double pixel = device.logicalDpiY() / 96.0;

    const std::unique_ptr<QTextDocument> document = layDocument(html, device, width);
    const QString headHtml = pageHeadHtml(html);
    const std::unique_ptr<QTextDocument> head = headHtml.isEmpty() ? nullptr : layDocument(headHtml, device, width);
    const double headHeight = head ? head->documentLayout()->documentSize().height() + 4 * pixel : 0.0;

    QFont carryFont = reportFont(8);
    carryFont.setBold(true);
    const double carryHeight = QFontMetricsF(carryFont, &device).height() + 6 * pixel;

    const DocumentMap map(*document, pixel);

    // Where each page begins and ends: as much as fits, ending only where the document may break.
    std::vector<Page> pages;
    double start = 0;
    while (pages.empty() || start < map.height() - pixel) {
        const TableInfo *continuing = nullptr;
        for (const TableInfo &table : map.tables())
            if (table.continuesAt(start))
                continuing = &table;
        double top = pages.empty() ? 0.0 : headHeight;
        if (continuing) {
            if (continuing->headerEnd > continuing->top)
                top += continuing->headerEnd - continuing->top;
            if (continuing->carries() && continuing->firstCarried < start)
                top += carryHeight;
        }
        double room = bodyHeight - top;
        Page page{start, map.height(), top, continuing};
        double next = map.height();
        bool ends = map.height() - start <= room;
        for (const double forced : map.forced())
            if (forced > start + pixel && forced <= start + room) {
                page.end = next = forced;
                ends = false;
                break;
            }
        if (ends || page.end < map.height()) {
            pages.push_back(page);
            if (ends)
                break;
            start = next;
            continue;
        }
        for (const TableInfo &table : map.tables())
            if (table.carries() && table.firstCarried < start + room && table.bottom > start + room - carryHeight) {
                room -= carryHeight; // room for the carried total at the foot
                break;
            }
        const Break *best = nullptr;
        for (const Break &b : map.breaks()) {
            if (b.end > start + room)
                break;
            if (b.end > start + pixel && b.next > start)
                best = &b;
        }
        if (best) {
            page.end = best->end;
            next = best->next;
        } else { // a row taller than a page: cut it where the page ends
            page.end = next = start + room;
        }
        pages.push_back(page);
        start = next;
    }

    QPainter painter(&device);
    if (!painter.isActive())
        throw std::runtime_error("Rapor sayfaları çizilemedi.");
    const int pageCount = int(pages.size());

    // The carried line: the caption before the first carried column, each column's sum below it.
    const auto drawCarried = [&](const TableInfo &table, double y, double below) {
        std::map<QString, double> sums;
        for (const CarriedValue &v : table.values)
            if (v.rowTop < below)
                sums[v.column] += v.value;
        double firstLeft = table.right;
        for (const auto &[column, place] : table.columns)
            firstLeft = std::min(firstLeft, place.left);
        painter.save();
        painter.setFont(carryFont);
        painter.setPen(QPen(Qt::black, pixel));
        const QRectF box(table.left, y + pixel, table.right - table.left, carryHeight - 2 * pixel);
        painter.drawRect(box);
        painter.drawText(QRectF(table.left, box.top(), firstLeft - table.left - 4 * pixel, box.height()), Qt::AlignRight | Qt::AlignVCenter,
                         carriedCaption());
        for (const auto &[column, place] : table.columns) {
            painter.drawLine(QPointF(place.left - 2 * pixel, box.top()), QPointF(place.left - 2 * pixel, box.bottom()));
            painter.drawText(QRectF(place.left, box.top(), place.right - place.left, box.height()), Qt::AlignRight | Qt::AlignVCenter,
                             reports::formatAmount(std::round(sums[column] * 100.0) / 100.0));
        }
        painter.restore();
    };

    for (int k = 0; k < pageCount; ++k) {
        const Page &page = pages[std::size_t(k)];
        if (k > 0)
            device.newPage();
        double y = 0;
        if (k > 0 && head) {
            head->drawContents(&painter, QRectF(0, 0, width, headHeight));
            y = headHeight;
        }
        if (const TableInfo *table = page.continuing) {
            if (table->carries() && table->firstCarried < page.start) {
                drawCarried(*table, y, page.start);
                y += carryHeight;
            }
            if (table->headerEnd > table->top) {
                painter.save();
                painter.translate(0, y - table->top);
                document->drawContents(&painter, QRectF(0, table->top, width, table->headerEnd - table->top));
                painter.restore();
                y += table->headerEnd - table->top;
            }
        }
        painter.save();
        painter.translate(0, page.top - page.start);
        document->drawContents(&painter, QRectF(0, page.start, width, page.end - page.start));
        painter.restore();
        if (k + 1 < pageCount) {
            for (const TableInfo &table : map.tables())
                if (table.carries() && table.firstCarried < page.end && table.bottom > page.end + pixel && table.top < page.end) {
                    drawCarried(table, page.top + page.end - page.start, page.end);
                    break;
                }
        }
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, bodyHeight, area.width(), footerHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         pageFooter(k + 1, pageCount));
    }
    painter.end();
    return pageCount;
}

int printReport(const QString &html, QPagedPaintDevice &device) { return printReport(html, reports::pageSetupOf(html), device); }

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
