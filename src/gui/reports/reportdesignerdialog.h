#pragma once

#include "core/auth/signedinuser.h"
#include "core/reports/dataset.h"
#include "core/reports/reportdefinitions.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace stokdepo {

class ReportPages;

// "Rapor Tasarımı": the template source of one layout (rapor/<ID>.html, empty when there is none yet)
// beside its pages rendered live over the print's data. `fieldsTree` lists the datasets and the names a
// template can use in each (a double click puts the tag at the cursor: a section for a dataset,
// {{NAME}} for a name); `statusLabel` tells where the design is saved or why it cannot be read. "Kaydet"
// writes the file; "Ö&n İzleme" opens the preview with print and PDF; "Kapat" asks before dropping
// unsaved changes.
class ReportDesignerDialog : public QDialog {
    Q_OBJECT
public:
    ReportDesignerDialog(const reports::ReportDefinition &definition, reports::DatasetList data, const tkullanici &user,
                         QWidget *parent = nullptr);

    QPlainTextEdit *source() const { return m_source; }
    ReportPages *pages() const { return m_pages; }
    QTreeWidget *names() const { return m_names; }
    QString status() const;
    bool isModified() const;
    // The file the design is saved to.
    QString fileName() const;

public Q_SLOTS:
    // Kapat, Esc and the close box.
    void reject() override;
    void save();  // "Kaydet"
    void print(); // "Ö&n İzleme"
    // Renders the source again and shows its pages; a template that cannot be read leaves the last
    // pages and says why in `statusLabel`.
    void updatePreview();
    void insertName(QTreeWidgetItem *item);

private:
    void fillNames();
    bool render(QString &html);

    reports::ReportDefinition m_definition;
    reports::DatasetList m_data;
    tkullanici m_user;

    QTreeWidget *m_names;
    QPlainTextEdit *m_source;
    ReportPages *m_pages;
    QLabel *m_status;
    QTimer *m_typing;
};

} // namespace stokdepo
