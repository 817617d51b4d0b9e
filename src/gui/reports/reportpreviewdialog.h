#pragma once

#include <QDialog>
#include <QString>

namespace stokdepo {

class ReportPages;

// The preview of one printed layout: its pages as they will print (zoom, page turning,
// "Sayfa n / m"), "Yazdır" through the system's printer dialog (the default printer chosen) and
// "PDF" into a file named in the save dialog. Both print the very HTML shown.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `html` is the rendered report; `title` names it in the caption ("12: Taşınır İşlem Fişi").
    ReportPreviewDialog(const QString &html, const QString &title, QWidget *parent = nullptr);

    ReportPages *pages() const { return m_pages; }
    const QString &html() const;

public Q_SLOTS:
    void print();     // "Yazdır"
    void saveAsPdf(); // "PDF"

private:
    ReportPages *m_pages;
};

} // namespace stokdepo
