#include "gui/vouchers/requestvoucherform.h"

#include "core/masterdata/registerchoices.h"
#include "core/vouchers/lineentry.h"
#include "gui/vouchers/stockpanel.h"
#include "gui/vouchers/voucherfields.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/displayformat.h"
#include "gui/widgets/formbutton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

QLineEdit *shownTitle(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    voucherfields::name(edit, accessibleName);
    return edit;
}

} // namespace

RequestVoucherForm::RequestVoucherForm(Connection &books, const tkullanici &user, QWidget *parent)
    : VoucherForm(books, user, VoucherKind::Request, VoucherLineGrid::Layout::Request, parent)
{
    setObjectName(QStringLiteral("requestVoucherForm"));
    setWindowTitle(QStringLiteral("İstek Fişi İşlemleri"));

    m_view = new QTableWidget(0, 5, this);
    m_view->setObjectName(QStringLiteral("viewGrid"));
    m_view->setAccessibleName(QStringLiteral("Fiş Satırları"));
    m_view->setHorizontalHeaderLabels({QStringLiteral("STOK KODU"), QStringLiteral("STOK ADI"), QStringLiteral("BIRIM"),
                                       QStringLiteral("İSTEK ADETİ"), QStringLiteral("KARŞILANAN")});
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setColumnWidth(1, 300);
    m_view->verticalHeader()->setDefaultSectionSize(22);

    auto *layout = new QVBoxLayout(this);
    buildMenu();
    layout->setMenuBar(findChild<QMenuBar *>(QStringLiteral("menuBar")));
    layout->addWidget(m_title);
    layout->addWidget(buildHeader());
    layout->addWidget(m_lines, 1);
    layout->addWidget(m_view, 1);
    layout->addWidget(buildFooter());

    m_panel = new StockPanel(m_books, this);
    connect(m_panel, &StockPanel::chosen, this, &RequestVoucherForm::takeStock);
    connect(m_panel, &StockPanel::dismissed, this, &RequestVoucherForm::backToQuantity);

    connect(m_lines, &VoucherLineGrid::stockCodeEntered, this, [this](int row) { run([&] { stockCodeEntered(row); }); });
    connect(m_lines, &VoucherLineGrid::badInput, this, [](int, int, const QString &message) { dialogs().ShowWarning(message); });
    connect(m_lines, &VoucherLineGrid::pickerWanted, this, [this](int row) {
        if (editing() && m_lines->currentColumn() == VoucherLineGrid::Code)
            openStockPanel(row);
    });

    const auto to = [](QWidget *next) { return [next] { return next; }; };
    setEnterOrder({{m_date, to(m_number)},
                   {m_number, to(m_unit)},
                   {m_unit, to(m_recorder)},
                   {m_recorder, to(m_unitHead)},
                   {m_unitHead, to(m_lines)}});

    setMode(Mode::Browse, QString());
    resize(900, 620);
}

QWidget *RequestVoucherForm::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("headerPanel"));
    QWidget *h = m_header;
    m_unit = new RegisterLookup(m_books, RegisterKind::Depot, h);
    m_unit->setObjectName(QStringLiteral("unitLookup"));
    m_recorder = new RegisterLookup(m_books, RegisterKind::Person, h);
    m_recorder->setObjectName(QStringLiteral("recorderLookup"));
    m_unitHead = new RegisterLookup(m_books, RegisterKind::Person, h);
    m_unitHead->setObjectName(QStringLiteral("unitHeadLookup"));
    m_recorderTitle = shownTitle(h, "recorderTitleEdit", QStringLiteral("Kayıt Yetkilisi Ünvanı"));
    m_unitHeadTitle = shownTitle(h, "unitHeadTitleEdit", QStringLiteral("Birim Yönetici Ünvanı"));
    for (RegisterLookup *person : {m_recorder, m_unitHead})
        connect(person, &QComboBox::currentIndexChanged, this, [this] { run([&] { showTitles(); }); });

    auto *dateAndNumber = new QWidget(h);
    auto *pair = new QHBoxLayout(dateAndNumber);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(m_date, 1);
    pair->addWidget(m_number, 1);

    namespace vf = voucherfields;
    auto *grid = new QGridLayout(h);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    grid->addWidget(vf::caption(h, QStringLiteral("&Tarih / Fiş No ................"), m_date, QStringLiteral("Tarih")), 0, 0);
    vf::name(m_number, QStringLiteral("Fiş No"));
    grid->addWidget(dateAndNumber, 0, 1);
    grid->addWidget(vf::caption(h, QStringLiteral("İstek Yapan Birim ......"), m_unit, QStringLiteral("İstek Yapan Birim")), 1, 0);
    grid->addWidget(m_unit, 1, 1, 1, 2);
    auto *nameHeading = new QLabel(QStringLiteral("Adı"), h);
    auto *titleHeading = new QLabel(QStringLiteral("Ünvanı"), h);
    for (QLabel *heading : {nameHeading, titleHeading})
        heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(nameHeading, 2, 1);
    grid->addWidget(titleHeading, 2, 2);
    grid->addWidget(vf::caption(h, QStringLiteral("Kayıt Yetkilisi ...."), m_recorder, QStringLiteral("Kayıt Yetkilisi")), 3, 0);
    grid->addWidget(m_recorder, 3, 1);
    grid->addWidget(m_recorderTitle, 3, 2);
    grid->addWidget(vf::caption(h, QStringLiteral("Birim Yönetici ....."), m_unitHead, QStringLiteral("Birim Yönetici")), 4, 0);
    grid->addWidget(m_unitHead, 4, 1);
    grid->addWidget(m_unitHeadTitle, 4, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    return h;
}

QWidget *RequestVoucherForm::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footerPanel"));
    auto *buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(4, 2, 4, 2);
    const auto add = [&](const char *name, const QString &caption, auto slot) {
        QPushButton *b = formButton(footer, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    add("newButton", QStringLiteral("Yeni Fiş"), &RequestVoucherForm::startNew);
    add("saveButton", QStringLiteral("Kaydet"), &RequestVoucherForm::save);
    add("editButton", QStringLiteral("Düzelt"), &RequestVoucherForm::startCorrection);
    add("deleteLineButton", QStringLiteral("Satır Sil Stok"), &RequestVoucherForm::deleteLine);
    add("cancelButton", QStringLiteral("İptal"), &RequestVoucherForm::cancel);
    add("printButton", QStringLiteral("Ö&n İzleme"), &RequestVoucherForm::print);
    buttons->addStretch();
    m_closeButton = formButton(footer, "closeButton", QStringLiteral("Kapat"));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(m_closeButton);
    return footer;
}

void RequestVoucherForm::buildMenu()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu *persons = bar->addMenu(QStringLiteral("&3 İsim Listesi"));
    addMenuItem(persons, "personsAction", QStringLiteral("İsim Listesi"), [this] { openPersons(); });
    QMenu *helpers = bar->addMenu(QStringLiteral("&4 Yardımcı İşlemler"));
    addMenuItem(helpers, "copyFromEntryListAction", QStringLiteral("Giriş Fişleri Listesi (Fiş seçerek içerik doldurma)"),
                [this] { copyFromEntryList(); });
    addMenuItem(helpers, "copyFromExitListAction", QStringLiteral("Çıkış Fişleri Listesi (Fiş seçerek içerik doldurma)"),
                [this] { copyFromExitList(); });
    helpers->addSeparator();
    addMenuItem(helpers, "deleteVoucherAction", QStringLiteral("Sil"), [this] { removeVoucher(); });
    QMenu *stocks = bar->addMenu(QStringLiteral("&8 Stok"));
    addMenuItem(stocks, "newStockCardAction", QStringLiteral("&8 Yeni Stok Kartı"), [this] { openNewStockCard(); });
    addMenuItem(stocks, "stockListAction", QStringLiteral("&9 Stok Listesi"), [this] { openStockList(); });
}

QWidget *RequestVoucherForm::fieldWidget(const QString &column) const
{
    const QHash<QString, QWidget *> fields{{QStringLiteral("TARIH"), m_date},
                                           {QStringLiteral("FISNO"), m_number},
                                           {QStringLiteral("IDEPO"), m_unit},
                                           {QStringLiteral("KAYITYET"), m_recorder},
                                           {QStringLiteral("BIRIMYON"), m_unitHead}};
    return fields.value(column);
}

void RequestVoucherForm::modeChanged(Mode mode)
{
    const bool edit = mode != Mode::Browse;
    m_header->setEnabled(edit);
    m_lines->setVisible(edit);
    m_view->setVisible(!edit);
    if (!edit)
        m_panel->hide();
    m_closeButton->setDefault(false);
}

void RequestVoucherForm::changeEvent(QEvent *event)
{
    VoucherForm::changeEvent(event);
    // Opened for a new voucher, the form is ready for the next one whenever it comes back to the
    // front while viewing (after the print preview of the voucher just saved, say).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_openedForNew && !editing() && !m_closing && isVisible())
        startNew();
}

void RequestVoucherForm::showHeader()
{
    const Voucher &v = m_voucher;
    m_date->setDate(v.field(QStringLiteral("TARIH")).toDate());
    m_number->setText(v.number);
    m_unit->setCode(v.field(QStringLiteral("IDEPO")));
    m_recorder->setCode(v.field(QStringLiteral("KAYITYET")));
    m_unitHead->setCode(v.field(QStringLiteral("BIRIMYON")));
    showTitles();
}

void RequestVoucherForm::showTitles()
{
    m_recorderTitle->setText(personTitle(m_books, m_recorder->code()));
    m_unitHeadTitle->setText(personTitle(m_books, m_unitHead->code()));
}

void RequestVoucherForm::collectHeader()
{
    Voucher &v = m_voucher;
    v.number = m_number->text();
    v.setField(QStringLiteral("TARIH"), m_date->date().isValid() ? QVariant(m_date->date()) : QVariant());
    v.setField(QStringLiteral("IDEPO"), m_unit->code());
    v.setField(QStringLiteral("KAYITYET"), m_recorder->code());
    v.setField(QStringLiteral("BIRIMYON"), m_unitHead->code());
}

void RequestVoucherForm::showViewLines()
{
    m_view->setRowCount(0);
    m_view->setRowCount(int(m_voucher.lines.size()));
    int r = 0;
    for (const VoucherLine &line : m_voucher.lines) {
        const QStringList cells{line.stockCode, line.stockName, line.unit, formatQuantity(line.quantity), formatQuantity(line.met)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            if (c >= 3)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_view->setItem(r, c, cell);
        }
        ++r;
    }
}

QWidget *RequestVoucherForm::viewGrid() const { return m_view; }

void RequestVoucherForm::reloadLookups()
{
    for (RegisterLookup *lookup : {m_unit, m_recorder, m_unitHead})
        lookup->reload();
}

QList<std::pair<DateField *, QString>> RequestVoucherForm::dateFields() const { return {{m_date, QStringLiteral("Tarih")}}; }

bool RequestVoucherForm::confirmLines()
{
    const std::optional<int> above = firstMetAboveRequested(m_voucher.lines);
    if (!above || dialogs().Confirm(metAboveRequestedQuestion(*above, m_voucher.lines[size_t(*above)])))
        return true;
    m_lines->setCurrentCell(m_lines->rowOfLine(*above), VoucherLineGrid::Met);
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
    return false;
}

void RequestVoucherForm::deleteLine()
{
    if (!editing() || !m_store.mayDeleteLines())
        return;
    m_panel->hide();
    VoucherForm::deleteLine();
}

void RequestVoucherForm::takeCopiedLines(const std::vector<VoucherLine> &lines)
{
    if (!editing())
        return;
    m_panel->hide();
    m_lines->putLines(copiedRequestLines(lines));
    {
        const QSignalBlocker quiet(m_lines);
        m_lines->setCurrentCell(0, VoucherLineGrid::Quantity);
    }
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

void RequestVoucherForm::copyFromEntryList()
{
    if (!editing())
        return;
}

void RequestVoucherForm::copyFromExitList()
{
    if (!editing())
        return;
}

void RequestVoucherForm::showStockPanel()
{
    if (editing())
        openStockPanel(qMax(0, m_lines->currentRow()));
}

void RequestVoucherForm::openStockPanel(int row)
{
    if (!editing() || m_panel->isVisible())
        return;
    m_panelRow = row;
    // Just below the row, from the end of the marker column; pulled up where the form ends.
    const QRect cell = m_lines->visualRect(m_lines->model()->index(row, VoucherLineGrid::Code));
    QPoint topLeft = m_lines->viewport()->mapTo(this, cell.bottomLeft());
    topLeft.setY(qMax(0, qMin(topLeft.y(), height() - 200)));
    run([&] { m_panel->open(topLeft); });
}

void RequestVoucherForm::takeStock(const StockCardLine &card)
{
    const int row = m_panelRow;
    const QString quantity = m_lines->item(row, VoucherLineGrid::Quantity)->text();
    m_lines->markUnknownCode(row, false);
    m_lines->putStock(row, card, quantity.trimmed().isEmpty() ? QStringLiteral("1") : quantity, std::nullopt);
    backToQuantity();
}

void RequestVoucherForm::backToQuantity()
{
    {
        const QSignalBlocker quiet(m_lines);
        m_lines->setCurrentCell(m_panelRow, VoucherLineGrid::Quantity);
    }
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

void RequestVoucherForm::stockCodeEntered(int row)
{
    const QString code = m_lines->item(row, VoucherLineGrid::Code)->text().trimmed();
    if (code.isEmpty())
        return;
    std::optional<StockCardLine> card = findStockCard(m_books, code);
    if (!card) {
        // The code stays as typed, red, so the user can put it right; the save refuses it meanwhile.
        m_lines->markUnknownCode(row, true);
        if (!dialogs().yesNo(QStringLiteral("Stok Bulunamadı"), QStringLiteral("Seçtiğiniz Stok Kodu Bulunamadı. Eklensinmi?")))
            return;
        openNewStockCard();
        card = findStockCard(m_books, code);
        if (!card)
            return;
    }
    m_lines->markUnknownCode(row, false);
    const QString quantity = m_lines->item(row, VoucherLineGrid::Quantity)->text();
    m_lines->putStock(row, *card, quantity.trimmed().isEmpty() ? QStringLiteral("1") : quantity, std::nullopt);
}

} // namespace stokdepo
