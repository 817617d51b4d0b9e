#pragma once

#include <QHeaderView>
#include <QMap>
#include <QTableView>
#include <QVector>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace stokdepo {

// The column header of the data grid with the filter row under the captions: one cell per column
// that reads "Arama işlemi için tıklayınız." while empty.
class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QTableView *view);

    static QString hint(); // "Arama işlemi için tıklayınız."

    // The filter cell of a model column; nullptr when there is none.
    QLineEdit *cell(int logicalIndex) const { return m_cells.value(logicalIndex, nullptr); }
    void setCellText(int logicalIndex, const QString &text);
    void clearCells();

    QSize sizeHint() const override;

Q_SIGNALS:
    void cellEdited(int logicalIndex, const QString &text);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void updateGeometries() override;

private:
    void rebuildCells();
    void placeCells();
    int cellHeight() const;

    QVector<QLineEdit *> m_cells;
};

// The footer under the grid: one summary text under each column that has one.
class FooterBar : public QWidget {
    Q_OBJECT
public:
    explicit FooterBar(QTableView *view, QWidget *parent = nullptr);

    void setText(int logicalIndex, const QString &text);
    QString text(int logicalIndex) const { return m_texts.value(logicalIndex); }
    void clear();
    // A line across the whole footer while there are no summaries to show ("Satırlar okunuyor: ...").
    void setNote(const QString &note);
    const QString &note() const { return m_note; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_view;
    QMap<int, QString> m_texts;
    QString m_note;
};

// The table of the data grid: read-only rows, and typing searches the current column for a row that
// starts with what was typed (incremental search).
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    void keyboardSearch(const QString &search) override;
    const QString &searchText() const { return m_search; }
    // Runs before every search: the grid reads the rows it has not read yet, so none is missed.
    void setBeforeSearch(std::function<void()> beforeSearch) { m_beforeSearch = std::move(beforeSearch); }

Q_SIGNALS:
    void rowActivated(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_search;
    qint64 m_lastKeyMs = 0;
    std::function<void()> m_beforeSearch;
};

} // namespace stokdepo
