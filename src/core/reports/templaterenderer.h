#pragma once

#include "core/reports/dataset.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace stokdepo::reports {

// A template that cannot be read (an unclosed section, say). what() is a Turkish sentence with
// the engine's own words after it.
class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromStdString(what()); }
};

// Renders a report template (HTML with Mustache tags) against named datasets. Pure: reads no file
// and no database.
//
// Every dataset is a Mustache list under its name; each row shows every field twice:
//   NAME     the raw value: numbers in plain notation (1234.5), dates as ISO text (2026-03-05)
//   NAME_TR  the printed value: amounts "1.234,56", quantities "12,5", dates "05.03.2026"
// plus SATIRNO, the row's place in its dataset from 1. A master row carries its detail rows under
// the detail dataset's name. An empty value (NULL or empty text) is false, so
// {{#CARIUNVAN}}...{{/CARIUNVAN}} shows its content only when there is a supplier. {{ }} escapes
// &, <, >, " and ' for HTML.
//
// Throws TemplateError when the template is malformed.
QString renderTemplate(const QString &templateText, const DatasetList &datasets);

// The names a template can use inside a section of `dataset`, in order: each field and its _TR
// companion, SATIRNO, then the names of the detail datasets its rows carry (for the designer).
QStringList templateNames(const Dataset &dataset);

// Suffix of the printed companion of a field.
inline QString printedSuffix() { return QStringLiteral("_TR"); }
// Name of the computed row number.
inline QString rowNumberName() { return QStringLiteral("SATIRNO"); }

// Paper of a template, declared in its head as
//   <meta name="stokdepo-sayfa" content="yon=yatay; kenar=10,12,10,12">
// yon: "dikey" (portrait, the default) or "yatay" (landscape); kenar: margins in millimetres, top,
// right, bottom, left (one value for all four, or two: top/bottom and right/left). Always A4.
struct PageSetup {
    bool landscape = false;
    double topMm = 10;
    double rightMm = 10;
    double bottomMm = 10;
    double leftMm = 10;

    bool operator==(const PageSetup &o) const
    {
        return landscape == o.landscape && topMm == o.topMm && rightMm == o.rightMm && bottomMm == o.bottomMm && leftMm == o.leftMm;
    }
};

// The page setup a template (or the HTML rendered from it) declares; defaults for what it does not
// declare or declares wrongly.
PageSetup pageSetupOf(const QString &html);

// The datasets a template needs, declared in its head as
//   <meta name="stokdepo-veri" content="DMHESAP">
// (several names separated by commas or blanks). Empty when it declares none.
QStringList datasetsNeededBy(const QString &templateText);
// Whether `datasets` can feed the template: every dataset it declares is there. A template that
// declares nothing fits everything.
bool templateFits(const QString &templateText, const DatasetList &datasets);

} // namespace stokdepo::reports
