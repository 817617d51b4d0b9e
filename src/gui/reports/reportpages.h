#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

namespace stokdepo {

// The pages of a rendered report as they will print: A4 in the orientation and with the margins the
// template declares, laid out by the program's own page loop (print::printReport) with "Sayfa n / m"
// at the foot of each. A tool bar above them zooms and turns the pages and says which page is shown.
// The preview window and the designer show their report through it.
class ReportPages : public QWidget {
    Q_OBJECT
public:
    explicit ReportPages(QWidget *parent = nullptr);
    ~ReportPages() override;

    // Lays out `html` (renderTemplate's result) again and shows its pages.
    void setHtml(const QString &html);
    const QString &html() const { return m_html; }

    int pageCount() const;
    int currentPage() const; // from 1
    bool isLandscape() const;
    // "Sayfa 2 / 5": the page shown and how many there are.
    QString pageText() const;

    QToolBar *toolBar() const { return m_toolBar; }
    QPrintPreviewWidget *view() const { return m_view; }

public Q_SLOTS:
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

private:
    void paintPages(QPrinter *printer);
    void showPageText();

    QString m_html;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_view;
    QToolBar *m_toolBar;
    QLabel *m_pageLabel;
};

} // namespace stokdepo
