#pragma once

#include "core/reports/templaterenderer.h"

#include <QString>

class QPagedPaintDevice;

// Puts a rendered report on paper: A4 in the orientation and with the margins its template
// declares, page after page, with "Sayfa n / m" at the foot of each. Table headers (<thead>)
// repeat on every page; a table row is never cut in two. Needs a QGuiApplication (the offscreen
// platform will do).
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

} // namespace stokdepo::print
