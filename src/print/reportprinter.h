#pragma once

#include "core/reports/templaterenderer.h"

#include <QString>

class QPagedPaintDevice;

// Puts a rendered report on paper: A4 in the orientation and with the margins its template
// declares, page after page, with "Sayfa n / m" at the foot of each. The loop decides where pages
// end: never inside a table row (only a row taller than a page is cut) nor inside a line of text.
// On every page after the first it repeats what the template marks as the page head
// (<!-- sayfa-basi --> ... <!-- /sayfa-basi -->) and, for a table that goes on, its header rows
// (<thead>). Cells marked <a name="nakli-COLUMN-VALUE"> carry their amounts: a page the table
// leaves carries "Nakli Yekün" with the sums so far at its foot, and the next page at its head;
// the rows under the last carried row (the totals) stay on that row's page.
// Needs a QGuiApplication (the offscreen platform will do).
namespace stokdepo::print {

// Lays the HTML out for `device` (a QPdfWriter, or a QPrinter of the preview) and paints every
// page. Answers the number of pages.
int printReport(const QString &html, const reports::PageSetup &setup, QPagedPaintDevice &device);
int printReport(const QString &html, QPagedPaintDevice &device); // the setup the HTML declares

// Writes the report as a PDF file; the document title is the HTML's <title>. Throws
// std::runtime_error when the file cannot be written.
int writePdf(const QString &html, const QString &fileName);

// "Sayfa 2 / 5".
QString pageFooter(int page, int pageCount);
// "Nakli Yekün": the caption of the carried totals.
QString carriedCaption();

} // namespace stokdepo::print
