#pragma once

#include <QString>

#include <vector>

namespace stokdepo {
class Connection;
}

namespace stokdepo::reports {

// The layouts the program ships, one per report key whose form exists. Every new company database
// gets their RAPOR rows with these very IDs, so that rapor/<ID>.html in the program folder is the
// matching template whichever company is open.
struct DefaultLayout {
    int id;
    QString key;
    QString description;
    int order;
    QString resource; // the shipped template (":/stokdepo/templates/<KEY>.html")
};

const std::vector<DefaultLayout> &defaultLayouts();

// Gives every report key that has no definition yet its shipped layouts, with their own IDs where
// no definition holds them, and moves PostgreSQL's identity past them: all of them in a new
// company's empty RAPOR, and in older books the layouts of reports added since. A key the books
// already have a definition of is left as the users made it. Answers how many were added.
int seedDefaultReportDefinitions(Connection &books);

// Copies each shipped template to rapor/<ID>.html in `programFolder` (the program folder when
// empty) unless the file is there: a template the user has edited is never overwritten. Answers
// how many files were written; a folder that cannot be written is not an error (answers -1).
int installMissingDefaultTemplates(const QString &programFolder = QString());

// The shipped template of a layout ID; empty when the ID is not a default layout.
QString shippedTemplate(int id);

} // namespace stokdepo::reports
