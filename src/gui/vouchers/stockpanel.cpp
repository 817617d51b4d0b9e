/*
 * Builds and drives the stock list panel that floats over a voucher's line grid. The constructor
 * lays out a DataGrid of stock cards with a title and a close button, wires Enter, double click
 * and F12 to chooseCurrent and Esc and "Kapat" to dismiss, then hides the panel. open must run
 * before a choice can be made, because it loads the cards and places and shows the panel.
 * chooseCurrent and dismiss each hide it again and report through chosen or dismissed, and both do
 * nothing while it is hidden.
 */
#include "gui/vouchers/stockpanel.h"

#include "core/schema/sharedstatements.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/formbutton.h"
#include "gui/widgets/gridparts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace stokdepo {

StockPanel::StockPanel(Connection &books, QWidget *parent) : QFrame(parent), m_books(books)
{
    setObjectName(QStringLiteral("stockPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("stocksGrid"));
    m_grid->setColumns({{QStringLiteral("STOKADI"), QString(), GridFormat::Auto, 260},
                        {QStringLiteral("STOKKODU"), QString(), GridFormat::StockCode, 0},
                        {QStringLiteral("KDVORAN"), QStringLiteral("KDV"), GridFormat::Auto, 0},
                        {QStringLiteral("BIRIM"), QString(), GridFormat::Auto, 0},
                        {QStringLiteral("BARKOD"), QString(), GridFormat::Auto, 0}});
    // The Count summary under STOKKODU shows how many cards the list holds, and ID is the field
    // that identifies a row.
    m_grid->setSummary(QStringLiteral("STOKKODU"), GridSummary::Count);
    m_grid->setKeyField(QStringLiteral("ID"));
    m_grid->setAccessibleName(QStringLiteral("Stok Listesi"));
    connect(m_grid, &DataGrid::rowActivated, this, &StockPanel::chooseCurrent);

    auto *title = new QLabel(QStringLiteral("S t o k    &L i s t e s i"), this);
    title->setObjectName(QStringLiteral("stockPanelTitle"));
    title->setBuddy(m_grid->view());
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *close = formButton(this, "closePanelButton", QStringLiteral("Kapat"));
    connect(close, &QPushButton::clicked, this, &StockPanel::dismiss);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    // WidgetWithChildrenShortcut limits F12 and Esc to the panel and its grid, so the same keys
    // elsewhere on the form keep their own meaning.
    for (const auto &[key, slot] : {std::pair{QKeySequence(Qt::Key_F12), &StockPanel::chooseCurrent},
                                    std::pair{QKeySequence(Qt::Key_Escape), &StockPanel::dismiss}}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    }
    // Starts hidden at its largest size; open later places and sizes it against the parent.
    resize(640, 300);
    hide();
}

void StockPanel::open(const QPoint &topLeft)
{
    // The query runs again on every open, and the list is then sorted by name, so the first row is
    // the first card by name.
    m_grid->setQuery(m_books, statements::stockCards());
    m_grid->view()->sortByColumn(m_grid->table()->fieldIndex(QStringLiteral("STOKADI")), Qt::AscendingOrder);
    if (auto *owner = parentWidget()) {
        // The panel takes the room below topLeft inside the parent, kept between 150 and 300
        // pixels high and at most 640 wide: with a parent 500 high and topLeft at y 420, the 80
        // pixels left are raised to 150.
        const int height = qMin(300, qMax(150, owner->height() - topLeft.y()));
        setGeometry(QRect(topLeft, QSize(qMin(640, owner->width() - topLeft.x()), height)));
    }
    show();
    raise();
    // A current row is set only when none exists, so a reopened panel keeps the card that the
    // previous choice advanced to.
    if (m_grid->view()->model()->rowCount() > 0 && !m_grid->view()->currentIndex().isValid())
        m_grid->view()->setCurrentIndex(m_grid->view()->model()->index(0, 0));
    m_grid->view()->setFocus(Qt::OtherFocusReason);
}

void StockPanel::chooseCurrent()
{
    // A shortcut or double click that arrives after the panel has hidden is ignored.
    if (!isVisible())
        return;
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    const StockCardLine card{m_grid->value(row, QStringLiteral("STOKKODU")).toString(),
                             m_grid->value(row, QStringLiteral("STOKADI")).toString(),
                             m_grid->value(row, QStringLiteral("BIRIM")).toString(),
                             m_grid->value(row, QStringLiteral("KDVORAN")).toDouble(),
                             m_grid->value(row, QStringLiteral("BARKOD")).toString()};
    // The list moves on to the next card, so a following line starts there.
    const QModelIndex current = m_grid->view()->currentIndex();
    if (current.row() + 1 < m_grid->view()->model()->rowCount())
        m_grid->view()->setCurrentIndex(current.sibling(current.row() + 1, current.column()));
    // The panel is hidden before emitting, so a receiver that reopens it or moves the focus finds
    // it already closed.
    hide();
    Q_EMIT chosen(card);
}

void StockPanel::dismiss()
{
    if (!isVisible())
        return;
    hide();
    Q_EMIT dismissed();
}

} // namespace stokdepo
