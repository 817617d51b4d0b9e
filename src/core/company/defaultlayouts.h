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

// Inserts the default definitions into an empty RAPOR of a new company database, with their IDs,
// and moves PostgreSQL's identity past them. Does nothing when RAPOR has rows already.
void seedDefaultReportDefinitions(Connection &books);

// Copies each shipped template to rapor/<ID>.html in `programFolder` (the program folder when
// empty) unless the file is there: a template the user has edited is never overwritten. Answers
// how many files were written; a folder that cannot be written is not an error (answers -1).
int installMissingDefaultTemplates(const QString &programFolder = QString());

// The shipped template of a layout ID; empty when the ID is not a default layout.
QString shippedTemplate(int id);

} // namespace stokdepo::reports
