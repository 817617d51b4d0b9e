/*
 * Builds three parts of the data grid. The first is a header whose sections carry a strip of line
 * edits under the captions. The second is a footer that paints per-column summary texts lined up
 * with the header's sections. The third is a read-only table with incremental search. The header
 * makes its size hint taller by one cell height and paints captions only in the upper part,
 * leaving the lower strip for the edits; it recreates them when the section count changes and
 * moves them on resize, move or horizontal scroll. The footer keeps its texts by logical column
 * and reads section positions from the view's header each time it paints. The view reports Enter
 * and double-click as rowActivated and runs an optional hook before every search.
 */
#include "gui/widgets/gridparts.h"

#include "gui/widgets/displayformat.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

namespace stokdepo {

FilterHeader::FilterHeader(QTableView *view) : QHeaderView(Qt::Horizontal, view)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    // The cells follow every change of section geometry: resizing or moving a section, or
    // scrolling sideways, moves them, and a change in the number of sections recreates them.
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeCells);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeCells);
    connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeader::rebuildCells);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FilterHeader::placeCells);
}

QString FilterHeader::hint() { return QStringLiteral("Arama işlemi için tıklayınız."); }

// Text height plus 8 pixels. The same value makes the header taller and cuts the strip off the
// caption rectangle, so both stay in step.
int FilterHeader::cellHeight() const { return fontMetrics().height() + 8; }

QSize FilterHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + cellHeight());
    return size;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Captions get the section rectangle minus the strip at its bottom; the strip is left
    // unpainted because the line edits are placed over it.
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, 0, -cellHeight()), logicalIndex);
}

void FilterHeader::updateGeometries()
{
    QHeaderView::updateGeometries();
    // Keeps exactly one cell per section whenever Qt recomputes the header's geometry, then places
    // the cells again.
    if (m_cells.size() != count())
        rebuildCells();
    placeCells();
}

void FilterHeader::rebuildCells()
{
    // Typed filters are collected so they can survive a rebuild. They are put back only when the
    // old number of cells equals the new count, since otherwise indices would not line up and
    // every cell starts empty.
    QVector<QString> texts;
    for (QLineEdit *cell : std::as_const(m_cells)) {
        texts << cell->text();
        delete cell;
    }
    m_cells.clear();
    for (int i = 0; i < count(); ++i) {
        auto *cell = new QLineEdit(this);
        cell->setObjectName(QStringLiteral("filtre_%1").arg(i));
        cell->setPlaceholderText(hint());
        cell->setFrame(false);
        cell->setStyleSheet(QStringLiteral("QLineEdit { background: #fffff0; border-top: 1px solid #c0c0c0; "
                                           "border-right: 1px solid #c0c0c0; }"));
        if (texts.size() == count())
            cell->setText(texts.at(i));
        // `i` is the cell's logical column. textEdited fires only on user typing, so setCellText
        // and clearCells change the text without emitting cellEdited.
        connect(cell, &QLineEdit::textEdited, this, [this, i](const QString &text) { Q_EMIT cellEdited(i, text); });
        m_cells << cell;
    }
    placeCells();
}

void FilterHeader::placeCells()
{
    const int h = cellHeight();
    // Cells sit in the bottom strip, cellHeight pixels tall.
    const int y = height() - h;
    for (int i = 0; i < m_cells.size(); ++i) {
        QLineEdit *cell = m_cells.at(i);
        if (isSectionHidden(i)) {
            cell->hide();
            continue;
        }
        // The viewport position follows scrolling and moved sections; a hidden section's cell is
        // hidden instead of being placed.
        cell->setGeometry(sectionViewportPosition(i), y, sectionSize(i), h);
        cell->show();
    }
}

void FilterHeader::setCellText(int logicalIndex, const QString &text)
{
    // cell() gives nullptr for an index with no cell, so an unknown column is ignored.
    if (QLineEdit *c = cell(logicalIndex))
        c->setText(text);
}

void FilterHeader::clearCells()
{
    for (QLineEdit *cell : std::as_const(m_cells))
        cell->clear();
}

FooterBar::FooterBar(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("Footer"));
    QHeaderView *header = view->horizontalHeader();
    // The footer stores no geometry; each of these signals only schedules a repaint, and
    // paintEvent reads positions afresh.
    const auto refresh = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, refresh);
    connect(header, &QHeaderView::sectionMoved, this, refresh);
    connect(header, &QHeaderView::geometriesChanged, this, refresh);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
}

void FooterBar::setText(int logicalIndex, const QString &text)
{
    // Replaces any text already held for that column.
    m_texts.insert(logicalIndex, text);
    update();
}

void FooterBar::clear()
{
    m_texts.clear();
    update();
}

void FooterBar::setNote(const QString &note)
{
    m_note = note;
    update();
}

QSize FooterBar::sizeHint() const { return {100, fontMetrics().height() + 8}; }

void FooterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window().color().darker(104));
    painter.setPen(palette().mid().color());
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.setPen(palette().windowText().color());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // The note and the column texts are drawn independently; when both are set they share the same
    // band.
    if (!m_note.isEmpty())
        painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, m_note);
    const QHeaderView *header = m_view->horizontalHeader();
    // Header section positions are relative to the view's viewport, so the view's frame and, when
    // shown, the vertical header's width are added. This lines the texts up when the footer's left
    // edge is the view's left edge.
    const int offset = m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        // Skips texts for columns beyond the current count (left from a wider query), hidden
        // columns and empty texts.
        if (it.key() >= header->count() || header->isSectionHidden(it.key()) || it.value().isEmpty())
            continue;
        const QRect cell(offset + header->sectionViewportPosition(it.key()), 0, header->sectionSize(it.key()), height());
        // Right-aligned with a 4-pixel margin; TextDontClip lets a long summary run past its
        // column instead of being cut.
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, it.value());
    }
}

GridView::GridView(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    // Rows are text height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(this, &QAbstractItemView::doubleClicked, this, &GridView::rowActivated);
}

void GridView::keyboardSearch(const QString &search)
{
    // The hook runs even when the search then returns early for an empty model or text.
    if (m_beforeSearch)
        m_beforeSearch();
    if (!model() || model()->rowCount() == 0 || search.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A key within the application's keyboard interval of the previous one extends the search.
    // Typing "a" then "b" quickly searches "ab"; after a pause, "b" alone.
    const bool continuing = now - m_lastKeyMs <= QApplication::keyboardInputInterval();
    m_lastKeyMs = now;
    m_search = continuing ? m_search + search : search;

    const QModelIndex current = currentIndex();
    // Searches the current column, or the leftmost visual column when there is no current cell or
    // the current column is hidden.
    int column = current.isValid() ? current.column() : horizontalHeader()->logicalIndex(0);
    if (isColumnHidden(column))
        column = horizontalHeader()->logicalIndex(0);
    // The typed text and each cell text both go through foldTurkish, so they are compared in the
    // same folded form.
    const QString wanted = foldTurkish(m_search);
    const int rows = model()->rowCount();
    // A longer text may still match the current row; a new one starts below it.
    const int start = current.isValid() ? (continuing ? current.row() : current.row() + 1) : 0;
    for (int i = 0; i < rows; ++i) {
        // Wraps around the end: with 10 rows and start 8, rows 8, 9, 0, …, 7 are tried.
        const int row = (start + i) % rows;
        const QModelIndex index = model()->index(row, column);
        // Matches against the display text, so the formatted value is what must start with the
        // typed text.
        if (foldTurkish(index.data(Qt::DisplayRole).toString()).startsWith(wanted)) {
            setCurrentIndex(index);
            scrollTo(index);
            return;
        }
    }
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Enter on a current row is consumed and reported as an activation; other keys go to
    // QTableView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT rowActivated(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace stokdepo
