/*
 * Shows and edits one stock card's opening transfer entry. showEntryOf loads the card's stored
 * lines: one line goes into the fields, several go into a read-only table with empty fields. start
 * begins an edit with the entry OpeningEntries supplies. Leaving quantity or price recomputes VAT
 * and total, save writes m_entry, cancel puts m_stored back and remove deletes and reloads.
 * m_stockCode, m_stored, m_entry and m_editing are the state these calls share. The panel is
 * enabled only while m_editing is set.
 */
#include "gui/masterdata/openingentrypanel.h"

#include "gui/widgets/dateedit.h"
#include "gui/widgets/numberfield.h"

#include "core/db/connection.h"
#include "core/masterdata/records.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/displayformat.h"
#include "gui/widgets/guarded.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace stokdepo {

namespace {

// Right-aligned amount edit; red is used for the two computed, read-only amounts.
QLineEdit *amountEdit(QWidget *parent, const char *name, bool red)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    if (red)
        edit->setStyleSheet(QStringLiteral("QLineEdit { color: red; }"));
    return edit;
}

double numberIn(const QLineEdit *edit)
{
    const QVariant value = numberOf(edit);
    // A value that numberOf returns as a string counts as 0.0, so the computation never gets text.
    return value.typeId() == QMetaType::QString ? 0.0 : value.toDouble();
}

} // namespace

OpeningEntryPanel::OpeningEntryPanel(Connection &books, const tkullanici &user, QWidget *parent)
    : QGroupBox(QStringLiteral("Devir Girişi"), parent), m_books(books), m_entries(books, user)
{
    setObjectName(QStringLiteral("openingPanel"));
    m_depot = new QComboBox(this);
    m_depot->setObjectName(QStringLiteral("depotCombo"));
    m_depot->setMinimumContentsLength(20);
    m_date = new DateEdit(this);
    m_date->setObjectName(QStringLiteral("dateEdit"));
    m_quantity = amountEdit(this, "quantityEdit", false);
    m_price = amountEdit(this, "priceEdit", false);
    makeNumberField(m_quantity);
    makeNumberField(m_price);
    // VAT and total are never typed: they are read-only and filled by quantityLeft.
    m_vatAmount = amountEdit(this, "vatAmountEdit", true);
    m_amount = amountEdit(this, "totalEdit", true);
    m_vatAmount->setReadOnly(true);
    m_amount->setReadOnly(true);
    m_save = new QPushButton(QStringLiteral("Devir Giriş Kaydet"), this);
    m_save->setObjectName(QStringLiteral("saveOpeningButton"));
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &OpeningEntryPanel::save);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Depo :"), m_depot);
    form->addRow(QStringLiteral("Tarih :"), m_date);
    form->addRow(QStringLiteral("Miktarı :"), m_quantity);
    form->addRow(QStringLiteral("Fiyatı :"), m_price);
    form->addRow(QStringLiteral("KDV Tutarı :"), m_vatAmount);
    form->addRow(QStringLiteral("Toplam :"), m_amount);
    form->addRow(m_save);
    // Five read-only columns, hidden until a card has more than one opening line.
    m_lines = new QTableWidget(0, 5, this);
    m_lines->setObjectName(QStringLiteral("openingLinesTable"));
    m_lines->setAccessibleName(QStringLiteral("Devir Satırları"));
    m_lines->setHorizontalHeaderLabels(
        {QStringLiteral("Depo"), QStringLiteral("Tarih"), QStringLiteral("Miktarı"), QStringLiteral("Fiyatı"), QStringLiteral("Toplam")});
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->verticalHeader()->hide();
    m_lines->hide();
    form->addRow(m_lines);
    // The filter gives these four inputs Enter navigation, and lets quantity and price recompute
    // on focus-out.
    for (QWidget *w : {static_cast<QWidget *>(m_depot), static_cast<QWidget *>(m_date), static_cast<QWidget *>(m_quantity),
                       static_cast<QWidget *>(m_price)})
        w->installEventFilter(this);
    // Disabled until start or setEditing(true).
    setEnabled(false);
}

void OpeningEntryPanel::loadDepots()
{
    // Blocked because clear and addItem would otherwise emit index-change signals.
    const QSignalBlocker quiet(m_depot);
    m_depot->clear();
    // An empty first item with an empty code, so an entry with no depot selects it.
    m_depot->addItem(QString(), QString());
    QSqlQuery depots = m_books.exec(QStringLiteral("SELECT KODU, ADI FROM DEPO ORDER BY KODU"));
    while (depots.next())
        m_depot->addItem(depots.value(1).toString(), depots.value(0).toString());
}

void OpeningEntryPanel::showEntryOf(const QString &stockCode)
{
    m_stockCode = stockCode;
    m_editing = false;
    // An empty stock code skips the lookup and counts as no lines.
    const std::vector<OpeningEntry> all = stockCode.isEmpty() ? std::vector<OpeningEntry>{} : m_entries.findAll(stockCode);
    m_lineCount = int(all.size());
    // The first line is kept even when there are several, so hasEntry is true for them too.
    m_stored = all.empty() ? std::nullopt : std::optional<OpeningEntry>(all.front());
    loadDepots();
    // Only exactly one line fills the fields. With 0 lines, or 3, the fields stay blank, and for 3
    // the table gets 3 rows.
    showEntry(all.size() == 1 ? all.front() : OpeningEntry{});
    m_lines->setRowCount(all.size() > 1 ? int(all.size()) : 0);
    if (all.size() > 1)
        for (int row = 0; row < int(all.size()); ++row) {
            const OpeningEntry &line = all[std::size_t(row)];
            const QStringList cells{line.depot, formatDate(line.date), formatQuantity(line.quantity), formatMoney(line.price),
                                    formatMoney(line.amount)};
            for (int column = 0; column < int(cells.size()); ++column)
                m_lines->setItem(row, column, new QTableWidgetItem(cells.at(column)));
        }
    m_lines->setVisible(all.size() > 1);
    setEditing(false);
}

void OpeningEntryPanel::showEntry(const OpeningEntry &entry)
{
    m_entry = entry;
    int index = m_depot->findData(entry.depot);
    // For example, a stored depot "D9" missing from DEPO is appended as "(D9)" and selected.
    if (index < 0) { // a code with no depot behind it: shown as it is
        m_depot->addItem(QStringLiteral("(%1)").arg(entry.depot), entry.depot);
        index = m_depot->count() - 1;
    }
    m_depot->setCurrentIndex(index);
    // An entry without a valid date shows today's date.
    m_date->setDate(entry.date.isValid() ? entry.date : QDate::currentDate());
    // An empty stock code marks the blank entry, shown as empty fields rather than zeros.
    const bool any = !entry.stockCode.isEmpty();
    showNumber(m_quantity, any ? QVariant(entry.quantity) : QVariant());
    showNumber(m_price, any ? QVariant(entry.price) : QVariant());
    m_vatAmount->setText(any ? formatMoney(entry.vatAmount) : QString());
    m_amount->setText(any ? formatMoney(entry.amount) : QString());
}

void OpeningEntryPanel::setEditing(bool editing)
{
    m_editing = editing;
    setEnabled(editing);
    // Any red mark on the quantity is cleared when the mode changes.
    markQuantity(false);
}

void OpeningEntryPanel::markQuantity(bool wrong)
{
    m_quantity->setStyleSheet(wrong ? QStringLiteral("QLineEdit { background: red; }") : QString());
}

void OpeningEntryPanel::start(const QString &stockCode, const QString &unit, double vatRate)
{
    m_stockCode = stockCode;
    loadDepots();
    // The entry comes from m_entries.start with the card's unit and VAT rate; the fields then show
    // it.
    showEntry(m_entries.start(stockCode, unit, vatRate));
    setEditing(true);
    m_depot->setFocus();
}

void OpeningEntryPanel::readFields()
{
    m_entry.depot = m_depot->currentData().toString();
    m_entry.date = m_date->date();
    m_entry.quantity = numberIn(m_quantity);
    m_entry.price = numberIn(m_price);
}

void OpeningEntryPanel::quantityLeft()
{
    // Focus-out fires outside edit mode too; without this it would overwrite shown amounts.
    if (!m_editing)
        return;
    readFields();
    // computeOpeningAmounts fills m_entry's VAT amount and total from the fields just read.
    computeOpeningAmounts(m_entry);
    m_vatAmount->setText(formatMoney(m_entry.vatAmount));
    m_amount->setText(formatMoney(m_entry.amount));
}

void OpeningEntryPanel::save()
{
    if (!m_editing)
        return;
    // Recomputing first means the saved amounts match the typed quantity and price even if those
    // fields were never left.
    quantityLeft();
    guarded(
        [this] {
            m_entries.save(m_entry);
            // The stored copy is updated so that a later cancel shows what was saved.
            m_stored = m_entry;
            setEditing(false);
        },
        [this](const Refusal &refused) {
            // A missing right returns without marking any field.
            if (refused.reason() == Refusal::Reason::MissingRight)
                return;
            // A refusal on ADET marks the quantity red and focuses it; any other refusal is shown
            // and the focus goes back to the depot.
            if (refused.field() == QLatin1String("ADET")) {
                markQuantity(true);
                m_quantity->setFocus();
                return;
            }
            warnOfRefusal(refused);
            m_depot->setFocus();
        });
}

void OpeningEntryPanel::cancel()
{
    if (!m_editing)
        return;
    // With nothing stored, cancel shows a blank entry.
    showEntry(m_stored.value_or(OpeningEntry{}));
    setEditing(false);
}

void OpeningEntryPanel::remove()
{
    // Deleting works only outside edit mode and only when an entry is stored.
    if (m_editing || !m_stored)
        return;
    guarded([this] {
        m_entries.remove(m_stockCode);
        // Reloading shows what remains for the card after the delete.
        showEntryOf(m_stockCode);
        dialogs().ShowWarning(QStringLiteral("Evrak Silindi"));
    });
}

bool OpeningEntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Quantity and price recompute on focus-out. The event is not consumed and continues to the
    // base filter.
    if (event->type() == QEvent::FocusOut && (watched == m_quantity || watched == m_price))
        quantityLeft();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves depot → date → quantity → price → VAT amount; the key press is then
            // consumed.
            QWidget *next = watched == m_depot ? static_cast<QWidget *>(m_date)
                : watched == m_date            ? static_cast<QWidget *>(m_quantity)
                : watched == m_quantity        ? static_cast<QWidget *>(m_price)
                                               : static_cast<QWidget *>(m_vatAmount);
            next->setFocus();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace stokdepo
