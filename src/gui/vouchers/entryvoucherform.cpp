#include "gui/vouchers/entryvoucherform.h"
#include "gui/widgets/formbutton.h"

#include "core/auth/signedinuser.h"
#include "core/common/numberwords.h"
#include "core/costing/stockbalance.h"
#include "core/db/dberror.h"
#include "core/vouchers/lineentry.h"
#include "core/vouchers/numbering.h"
#include "core/vouchers/spreadsheetlines.h"
#include "gui/masterdata/registerdialogs.h"
#include "gui/masterdata/stockcarddialog.h"
#include "gui/masterdata/stocklistdialog.h"
#include "gui/reports/printcommand.h"
#include "gui/vouchers/stockpickerdialog.h"
#include "gui/vouchers/unitpricedialog.h"
#include "gui/vouchers/voucherfields.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/displayformat.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/modalcommand.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

QLineEdit *shownTotal(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

} // namespace

EntryVoucherForm::EntryVoucherForm(Connection &books, const tkullanici &user, QWidget *parent)
    : RecordForm(parent), m_books(books), m_user(user), m_store(books, VoucherKind::Entry, user.rights())
{
    setObjectName(QStringLiteral("entryVoucherForm"));
    setWindowTitle(QStringLiteral("Stok Giriş İşlem Fişi"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titlePanel"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMinimumHeight(26);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: white; background: #1f4e79;"));

    m_lines = new VoucherLineGrid(this);
    m_lines->setObjectName(QStringLiteral("linesGrid"));
    m_view = new QTableWidget(0, 8, this);
    m_view->setObjectName(QStringLiteral("viewGrid"));
    m_view->setAccessibleName(QStringLiteral("Fiş Satırları"));
    m_view->setHorizontalHeaderLabels({QStringLiteral("STOK KODU"), QStringLiteral("STOK ADI"), QStringLiteral("BIRIM"),
                                       QStringLiteral("KDV%"), QStringLiteral("ADET"), QStringLiteral("FIYAT"), QStringLiteral("KDVTUTAR"),
                                       QStringLiteral("TUTARI")});
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setColumnWidth(1, 260);
    m_view->verticalHeader()->setDefaultSectionSize(22);

    auto *layout = new QVBoxLayout(this);
    buildMenu();
    layout->setMenuBar(findChild<QMenuBar *>(QStringLiteral("menuBar")));
    layout->addWidget(m_title);
    layout->addWidget(buildHeader());
    layout->addWidget(m_lines, 1);
    layout->addWidget(m_view, 1);
    layout->addWidget(buildFooter());

    connect(m_lines, &VoucherLineGrid::totalsChanged, this, [this] { updateTotals(); });
    connect(m_lines, &VoucherLineGrid::stockCodeEntered, this, [this](int row) { run([&] { stockCodeEntered(row); }); });
    connect(m_lines, &VoucherLineGrid::badInput, this, [this](int, int, const QString &message) { dialogs().ShowWarning(message); });
    connect(m_lines, &VoucherLineGrid::pickerWanted, this, [this] {
        if (editing())
            pickStock();
    });

    setTitleLabel(m_title);
    bindKey(Qt::Key_F9, [this] { pickStock(); });
    const auto to = [](QWidget *next) { return [next] { return next; }; };
    setEnterOrder({{m_date, to(m_number)},
                   {m_number, to(m_inspectionDate)},
                   {m_inspectionDate, to(m_inspectionNumber)},
                   {m_inspectionNumber, to(m_kind)},
                   {m_kind, to(m_supplier)},
                   {m_supplier, to(m_documentDate)},
                   {m_documentDate, to(m_documentNumber)},
                   {m_documentNumber, to(m_recorder)},
                   {m_recorder, to(m_chair)},
                   {m_chair, to(m_member1)},
                   {m_member1, to(m_member2)},
                   {m_member2, to(m_lines)},
                   {m_depot, to(m_receiver)},
                   {m_receiver, to(m_supplier)}});
    setExitRule(m_number, [this] { numberLeft(); });

    setMode(Mode::Browse, QString());
    resize(1000, 680);
}

QWidget *EntryVoucherForm::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("headerPanel"));
    QWidget *h = m_header;
    m_date = new DateField(h);
    m_date->setObjectName(QStringLiteral("dateEdit"));
    m_number = new QLineEdit(h);
    m_number->setObjectName(QStringLiteral("numberEdit"));
    m_number->setMaxLength(20);
    voucherfields::selectOnEntry(m_number);
    m_inspectionDate = new DateField(h);
    m_inspectionDate->setObjectName(QStringLiteral("inspectionDateEdit"));
    m_inspectionNumber = new QLineEdit(h);
    m_inspectionNumber->setObjectName(QStringLiteral("inspectionNumberEdit"));
    m_inspectionNumber->setMaxLength(20);
    m_kind = new QComboBox(h);
    m_kind->setObjectName(QStringLiteral("kindCombo"));
    m_kind->addItems({QString(), QStringLiteral("SATIN ALMA"), QStringLiteral("DEVİR"), QStringLiteral("TAHSİS"), QStringLiteral("HİBE"),
                      QStringLiteral("BAĞIŞ"), QStringLiteral("DEĞER ARTIŞI"), QStringLiteral("SAYIM FAZLASI")});
    m_supplier = new RegisterLookup(m_books, RegisterKind::Supplier, h);
    m_supplier->setObjectName(QStringLiteral("supplierLookup"));
    m_supplier->setMinimumContentsLength(40);
    m_documentDate = new DateField(h);
    m_documentDate->setObjectName(QStringLiteral("documentDateEdit"));
    m_documentNumber = new QLineEdit(h);
    m_documentNumber->setObjectName(QStringLiteral("documentNumberEdit"));
    m_documentNumber->setMaxLength(20);
    const auto person = [this, h](const char *name) {
        auto *lookup = new RegisterLookup(m_books, RegisterKind::Person, h);
        lookup->setObjectName(QString::fromLatin1(name));
        return lookup;
    };
    m_recorder = person("recorderLookup");
    m_chair = person("chairLookup");
    m_member1 = person("member1Lookup");
    m_member2 = person("member2Lookup");
    m_receiver = person("receiverLookup");
    m_depot = new RegisterLookup(m_books, RegisterKind::Depot, h);
    m_depot->setObjectName(QStringLiteral("depotLookup"));
    connect(m_depot, &QComboBox::currentIndexChanged, this, [this] {
        for (int r = 0; r < m_lines->rowCount() && !m_lines->item(r, VoucherLineGrid::Code)->text().isEmpty(); ++r)
            run([&] { markBalance(r); });
    });
    auto *fill = formButton(h, "fillDatesButton", QStringLiteral("↓ Tarih / No"));
    fill->setToolTip(QStringLiteral("Muayene ve dayanak tarihlerini ve numarasını fişten doldurur"));
    fill->setAccessibleName(QStringLiteral("Muayene ve dayanak tarih ve numarasını doldur"));
    connect(fill, &QPushButton::clicked, this, &EntryVoucherForm::fillDates);

    const auto pair = [h](QWidget *first, QWidget *second) {
        auto *box = new QWidget(h);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(first, 1);
        row->addWidget(second, 1);
        return box;
    };
    namespace vf = voucherfields;
    auto *grid = new QGridLayout(h);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    grid->addWidget(vf::caption(h, QStringLiteral("&Tarih / Fiş No ................"), m_date, QStringLiteral("Tarih")), 0, 0);
    vf::name(m_number, QStringLiteral("Fiş No"));
    grid->addWidget(pair(m_date, m_number), 0, 1);
    grid->addWidget(vf::caption(h, QStringLiteral("Muay.Tarihi / No .."), m_inspectionDate, QStringLiteral("Muay.Tarihi")), 1, 0);
    vf::name(m_inspectionNumber, QStringLiteral("Muay.No"));
    grid->addWidget(pair(m_inspectionDate, m_inspectionNumber), 1, 1);
    grid->addWidget(fill, 1, 2);
    grid->addWidget(vf::caption(h, QStringLiteral("İşlem Tipi ..................."), m_kind, QStringLiteral("İşlem Tipi")), 2, 0);
    grid->addWidget(m_kind, 2, 1);
    grid->addWidget(
        vf::caption(h, QStringLiteral("Teslim Eden / Geldiği Yer Ünvanı"), m_supplier, QStringLiteral("Teslim Eden / Geldiği Yer Ünvanı")),
        3, 0);
    grid->addWidget(m_supplier, 3, 1, 1, 2);
    grid->addWidget(vf::caption(h, QStringLiteral("Day.Tarihi / No ....."), m_documentDate, QStringLiteral("Day.Tarihi")), 4, 0);
    vf::name(m_documentNumber, QStringLiteral("Day.No"));
    grid->addWidget(pair(m_documentDate, m_documentNumber), 4, 1);

    grid->addWidget(vf::caption(h, QStringLiteral("Kayıt Yetkilisi ........."), m_recorder, QStringLiteral("Kayıt Yetkilisi")), 0, 3);
    grid->addWidget(m_recorder, 0, 4);
    grid->addWidget(vf::caption(h, QStringLiteral("Kom. Başkanı.........."), m_chair, QStringLiteral("Kom. Başkanı")), 1, 3);
    grid->addWidget(m_chair, 1, 4);
    grid->addWidget(vf::caption(h, QStringLiteral("Üye 1......................."), m_member1, QStringLiteral("Üye 1")), 2, 3);
    grid->addWidget(m_member1, 2, 4);
    grid->addWidget(vf::caption(h, QStringLiteral("Üye2 ......................"), m_member2, QStringLiteral("Üye2")), 3, 3);
    grid->addWidget(m_member2, 3, 4);
    grid->addWidget(vf::caption(h, QStringLiteral("Giriş Deposu ....................."), m_depot, QStringLiteral("Giriş Deposu")), 4, 3);
    grid->addWidget(m_depot, 4, 4);
    grid->addWidget(vf::caption(h, QStringLiteral("Teslim Alan ..............."), m_receiver, QStringLiteral("Teslim Alan")), 5, 3);
    grid->addWidget(m_receiver, 5, 4);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(4, 2);
    return h;
}

QWidget *EntryVoucherForm::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footerPanel"));
    m_totals = new QWidget(footer);
    m_totals->setObjectName(QStringLiteral("totalsPanel"));
    m_amount = shownTotal(m_totals, "amountEdit");
    m_vat = shownTotal(m_totals, "vatTotalEdit");
    m_grandTotal = shownTotal(m_totals, "grandTotalEdit");
    m_words = shownTotal(footer, "amountInWordsEdit");
    m_lineCount = shownTotal(footer, "lineCountEdit");
    m_quantityWords = shownTotal(footer, "quantityInWordsEdit");
    for (QLineEdit *total : {m_amount, m_vat, m_grandTotal})
        total->setAlignment(Qt::AlignRight);
    namespace vf = voucherfields;
    auto *totals = new QGridLayout(m_totals);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->addWidget(vf::caption(m_totals, QStringLiteral("Tutarı :"), m_amount, QStringLiteral("Tutarı")), 0, 0);
    totals->addWidget(m_amount, 0, 1);
    totals->addWidget(vf::caption(m_totals, QStringLiteral("Kdv Tutar :"), m_vat, QStringLiteral("Kdv Tutar")), 1, 0);
    totals->addWidget(m_vat, 1, 1);
    totals->addWidget(vf::caption(m_totals, QStringLiteral("Genel Toplam :"), m_grandTotal, QStringLiteral("Genel Toplam")), 2, 0);
    totals->addWidget(m_grandTotal, 2, 1);
    vf::name(m_words, QStringLiteral("Yazı ile"));
    vf::name(m_lineCount, QStringLiteral("Kalem"));
    vf::name(m_quantityWords, QStringLiteral("Adet"));

    auto *buttons = new QHBoxLayout;
    const auto add = [&](const char *name, const QString &caption, void (EntryVoucherForm::*slot)()) {
        QPushButton *b = formButton(footer, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    add("newButton", QStringLiteral("Yeni Fiş"), &EntryVoucherForm::startNew);
    add("editButton", QStringLiteral("Düzelt"), &EntryVoucherForm::startCorrection);
    add("saveButton", QStringLiteral("&Kaydet"), &EntryVoucherForm::save);
    add("deleteLineButton", QStringLiteral("Satır Sil Stok"), &EntryVoucherForm::deleteLine);
    add("importLinesButton", QStringLiteral("Excel'den Satır Al"), &EntryVoucherForm::importLines);
    add("cancelButton", QStringLiteral("İptal"), &EntryVoucherForm::cancel);
    add("printButton", QStringLiteral("Ö&n İzleme"), &EntryVoucherForm::print);
    buttons->addStretch();
    m_closeButton = formButton(footer, "closeButton", QStringLiteral("Kapat"));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(m_closeButton);

    auto *words = new QVBoxLayout;
    words->addWidget(m_words);
    words->addWidget(m_lineCount);
    words->addWidget(m_quantityWords);
    words->addLayout(buttons);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(4, 2, 4, 2);
    row->addLayout(words, 3);
    row->addWidget(m_totals, 1);
    return footer;
}

void EntryVoucherForm::buildMenu()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, std::function<void()> action) {
        QAction *a = menu ? menu->addAction(caption) : nullptr;
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [action] { action(); });
        return a;
    };
    const auto open = [this](ModalCommand command, QWidget *focusAfter) {
        runModal(command, m_user, this);
        reloadLookups();
        if (focusAfter)
            focusAfter->setFocus();
    };
    QMenu *persons = bar->addMenu(QStringLiteral("&3 İsim Listesi"));
    item(persons, "personsAction", QStringLiteral("İsim Listesi"), [this, open] {
        open(ModalCommand::of<PersonDialog>([this](QWidget *o) { return new PersonDialog(m_books, m_user, RegisterRole::List, o); }),
             nullptr);
    });
    QMenu *helpers = bar->addMenu(QStringLiteral("&4 Yardımcı İşlemler"));
    item(helpers, "deleteVoucherAction", QStringLiteral("Sil"), [this] { removeVoucher(); });
    QMenu *price = bar->addMenu(QStringLiteral("&5 Fiyatı Hesapla"));
    item(price, "recomputeAction", QStringLiteral("Fiyatı Hesapla"), [this] { recomputeLine(); });
    item(price, "unitPriceAction", QStringLiteral("Adet Fiyatı Bul"), [this] { findUnitPrice(); });
    QMenu *suppliers = bar->addMenu(QStringLiteral("&6 Cari"));
    item(suppliers, "newSupplierAction", QStringLiteral("&6 Yeni Cari Kartı"), [this, open] {
        open(ModalCommand::of<SupplierDialog>([this](QWidget *o) { return new SupplierDialog(m_books, m_user, RegisterRole::New, o); }),
             m_supplier);
    });
    item(suppliers, "supplierListAction", QStringLiteral("&7 Cari Listesi"), [this, open] {
        open(ModalCommand::of<SupplierDialog>([this](QWidget *o) { return new SupplierDialog(m_books, m_user, RegisterRole::List, o); }),
             m_supplier);
    });
    QMenu *stocks = bar->addMenu(QStringLiteral("&8 Stok"));
    item(stocks, "newStockCardAction", QStringLiteral("&8 Yeni Stok Kartı"), [this, open] {
        open(ModalCommand::of<StockCardDialog>(
                 [this](QWidget *o) { return new StockCardDialog(m_books, m_user, 0, StockCardDialog::Hint::NewCard, o); }, Right::Ekle),
             nullptr);
    });
    item(stocks, "stockListAction", QStringLiteral("&9 Stok Listesi"), [this, open] {
        open(ModalCommand::of<StockListDialog>([this](QWidget *o) { return new StockListDialog(m_books, m_user, o); }), nullptr);
    });
}

template <typename Action> void EntryVoucherForm::run(Action &&action)
{
    guarded(std::forward<Action>(action), [this](const Refusal &refusal) {
        tellRefusal(refusal);
        if (refusal.reason() == Refusal::Reason::NumberTaken) {
            m_number->setFocus();
            m_number->selectAll();
        }
    });
}

QWidget *EntryVoucherForm::fieldWidget(const QString &column) const
{
    const QHash<QString, QWidget *> fields{{QStringLiteral("TARIH"), m_date},
                                           {QStringLiteral("FISNO"), m_number},
                                           {QStringLiteral("MTARIH"), m_inspectionDate},
                                           {QStringLiteral("MFISNO"), m_inspectionNumber},
                                           {QStringLiteral("ISLEMTIPI"), m_kind},
                                           {QStringLiteral("CARIKODU"), m_supplier},
                                           {QStringLiteral("DTARIH"), m_documentDate},
                                           {QStringLiteral("DNO"), m_documentNumber},
                                           {QStringLiteral("KAYITYET"), m_recorder},
                                           {QStringLiteral("KOMBASKAN"), m_chair},
                                           {QStringLiteral("UYE1"), m_member1},
                                           {QStringLiteral("UYE2"), m_member2},
                                           {QStringLiteral("GDEPO"), m_depot},
                                           {QStringLiteral("TESLIMALAN"), m_receiver}};
    return fields.value(column);
}

void EntryVoucherForm::modeChanged(Mode mode)
{
    const bool edit = mode != Mode::Browse;
    m_header->setEnabled(edit);
    m_totals->setEnabled(edit);
    m_lines->setVisible(edit);
    m_view->setVisible(!edit);
    m_closeButton->setDefault(false);
}

void EntryVoucherForm::keyPressEvent(QKeyEvent *event)
{
    // "Kapat" answers Esc only while viewing; a voucher being entered is left through "İptal".
    if (event->key() == Qt::Key_Escape && editing())
        return;
    RecordForm::keyPressEvent(event);
}

void EntryVoucherForm::showHeader()
{
    const Voucher &v = m_voucher;
    m_date->setDate(v.field(QStringLiteral("TARIH")).toDate());
    m_number->setText(v.number);
    m_inspectionDate->setDate(v.field(QStringLiteral("MTARIH")).toDate());
    m_inspectionNumber->setText(v.field(QStringLiteral("MFISNO")).toString());
    m_kind->setCurrentIndex(qMax(0, m_kind->findText(v.field(QStringLiteral("ISLEMTIPI")).toString())));
    m_supplier->setCode(v.field(QStringLiteral("CARIKODU")));
    m_documentDate->setDate(v.field(QStringLiteral("DTARIH")).toDate());
    m_documentNumber->setText(v.field(QStringLiteral("DNO")).toString());
    m_recorder->setCode(v.field(QStringLiteral("KAYITYET")));
    m_chair->setCode(v.field(QStringLiteral("KOMBASKAN")));
    m_member1->setCode(v.field(QStringLiteral("UYE1")));
    m_member2->setCode(v.field(QStringLiteral("UYE2")));
    m_depot->setCode(v.field(QStringLiteral("GDEPO")));
    m_receiver->setCode(v.field(QStringLiteral("TESLIMALAN")));
    m_lineCount->setText(v.field(QStringLiteral("KALEM")).toString());
    m_quantityWords->setText(v.field(QStringLiteral("ADET")).toString());
}

void EntryVoucherForm::collectHeader()
{
    Voucher &v = m_voucher;
    const auto date = [](const DateField *field) { return field->date().isValid() ? QVariant(field->date()) : QVariant(); };
    v.number = m_number->text();
    v.setField(QStringLiteral("TARIH"), date(m_date));
    v.setField(QStringLiteral("MTARIH"), date(m_inspectionDate));
    v.setField(QStringLiteral("MFISNO"), m_inspectionNumber->text());
    v.setField(QStringLiteral("ISLEMTIPI"), m_kind->currentText());
    v.setField(QStringLiteral("CARIKODU"), m_supplier->code());
    v.setField(QStringLiteral("DTARIH"), date(m_documentDate));
    v.setField(QStringLiteral("DNO"), m_documentNumber->text());
    v.setField(QStringLiteral("KAYITYET"), m_recorder->code());
    v.setField(QStringLiteral("KOMBASKAN"), m_chair->code());
    v.setField(QStringLiteral("UYE1"), m_member1->code());
    v.setField(QStringLiteral("UYE2"), m_member2->code());
    v.setField(QStringLiteral("GDEPO"), m_depot->code());
    v.setField(QStringLiteral("TESLIMALAN"), m_receiver->code());
    v.lines = m_lines->lines();
}

void EntryVoucherForm::showViewLines()
{
    m_view->setRowCount(0);
    m_view->setRowCount(int(m_voucher.lines.size()));
    int r = 0;
    for (const VoucherLine &line : m_voucher.lines) {
        const QStringList cells{line.stockCode,
                                line.stockName,
                                line.unit,
                                VoucherLineGrid::numberText(line.vatRate),
                                formatQuantity(line.quantity),
                                formatMoney(line.price),
                                formatMoney(line.vatAmount),
                                formatMoney(line.amount)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            if (c >= 3)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_view->setItem(r, c, cell);
        }
        ++r;
    }
    const VoucherTotals totals = ToplamHesapla(m_voucher.lines);
    m_amount->setText(formatMoney(totals.tutar));
    m_vat->setText(formatMoney(totals.tutarKdv));
    m_grandTotal->setText(formatMoney(totals.gtoplam));
    m_words->setText(AmountInWords(totals.gtoplam));
}

void EntryVoucherForm::updateTotals()
{
    if (!editing())
        return;
    const VoucherTotals totals = m_lines->totals();
    m_amount->setText(formatMoney(totals.tutar));
    m_vat->setText(formatMoney(totals.tutarKdv));
    m_grandTotal->setText(formatMoney(totals.gtoplam));
    m_words->setText(AmountInWords(totals.gtoplam));
}

void EntryVoucherForm::showVoucher(int headerId)
{
    run([&] {
        m_voucher = m_store.load(headerId);
        showHeader();
        setMode(Mode::Browse, QString());
        showViewLines();
    });
}

void EntryVoucherForm::startNew()
{
    if (editing())
        return;
    run([&] {
        m_voucher = m_store.startNew();
        reloadLookups();
        showHeader();
        m_lines->clearLines();
        m_lineCount->clear();
        m_quantityWords->clear();
        setMode(Mode::New, QStringLiteral("Yeni"));
        {
            const QSignalBlocker quiet(m_lines);
            m_lines->setCurrentCell(0, VoucherLineGrid::Code);
        }
        updateTotals();
        m_date->setFocus();
    });
}

void EntryVoucherForm::startCorrection()
{
    if (editing() || m_voucher.isNew())
        return;
    run([&] {
        m_voucher = m_store.beginCorrection(m_voucher.id);
        reloadLookups();
        showHeader();
        setMode(Mode::Edit, QStringLiteral("Düzeltme"));
        m_lines->setLines(m_voucher.lines);
        for (int r = 0; r < int(m_voucher.lines.size()); ++r)
            markBalance(r);
        {
            const QSignalBlocker quiet(m_lines);
            m_lines->setCurrentCell(0, VoucherLineGrid::Quantity);
        }
        updateTotals();
        m_lines->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void EntryVoucherForm::save()
{
    if (!editing())
        return;
    run([&] {
        // Dates that cannot be read are told before anything else: nothing typed is thrown away.
        const std::pair<DateField *, QString> dates[] = {{m_date, QStringLiteral("Tarih")},
                                                         {m_inspectionDate, QStringLiteral("Muay.Tarihi")},
                                                         {m_documentDate, QStringLiteral("Day.Tarihi")}};
        for (const auto &[field, caption] : dates) {
            if (!field->isValidOrEmpty() || (field == m_date && !field->date().isValid())) {
                dialogs().ShowWarning(unreadableDateMessage(caption));
                field->setFocus();
                return;
            }
        }
        collectHeader();
        const QString missing = m_store.missingFields(m_voucher);
        if (!missing.isEmpty()) {
            dialogs().information(missing);
            return;
        }
        if (const auto bad = m_lines->firstBadCell()) {
            dialogs().ShowWarning(bad->message);
            m_lines->setCurrentCell(bad->row, bad->column);
            m_lines->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
        if (const auto problem = checkLines(m_books, m_voucher.lines)) {
            dialogs().ShowWarning(problem->message);
            const int column = problem->stockCode        ? VoucherLineGrid::Code
                : problem->column == LineNumber::Price   ? VoucherLineGrid::Price
                : problem->column == LineNumber::VatRate ? VoucherLineGrid::VatRate
                                                         : VoucherLineGrid::Quantity;
            m_lines->setCurrentCell(m_lines->rowOfLine(problem->line), column);
            m_lines->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
        const QDate date = m_date->date();
        const int year = workingYear(m_books);
        if (isOutsideWorkingYear(date, year) && !dialogs().Confirm(outsideWorkingYearQuestion(date, year))) {
            m_date->setFocus();
            return;
        }
        Voucher saving = m_voucher;
        m_store.save(saving); // writes all or nothing; on failure the form keeps what the user entered
        m_voucher = saving;
        showHeader();
        setMode(Mode::Browse, QString());
        showViewLines();
        m_view->setFocus();
    });
}

void EntryVoucherForm::deleteLine()
{
    if (!editing())
        return;
    m_lines->removeLine(m_lines->currentRow());
}

void EntryVoucherForm::cancel()
{
    if (!editing())
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt İptali\nSon Değişikliği İptal Etmek İstiyormusunuz...!")))
        return;
    setMode(Mode::Browse, QString());
    m_closing = true;
    QDialog::reject();
}

bool EntryVoucherForm::askToLeave()
{
    if (!editing() || m_closing)
        return true;
    if (!dialogs().Confirm(QStringLiteral("Değişiklikleri kaydetmeden çıkmak istediğinize emin misiniz?")))
        return false;
    setMode(Mode::Browse, QString());
    return true;
}

void EntryVoucherForm::reject()
{
    if (askToLeave())
        QDialog::reject();
}

void EntryVoucherForm::closeEvent(QCloseEvent *event)
{
    if (!askToLeave()) {
        event->ignore();
        return;
    }
    RecordForm::closeEvent(event);
}

void EntryVoucherForm::print()
{
    if (editing() || m_voucher.isNew())
        return;
    printReport(this, m_books, VoucherKind::Entry, m_voucher.number);
}

void EntryVoucherForm::removeVoucher()
{
    if (!m_user.YetkiSil || editing() || m_voucher.isNew())
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt Silmek\nKaydı Silmek İstiyormusunuz")))
        return;
    bool removed = false;
    run([&] {
        m_store.remove(m_voucher);
        removed = true;
    });
    if (!removed)
        return;
    setMode(Mode::Browse, QString());
    dialogs().ShowWarning(QStringLiteral("Evrak Silindi"));
    m_closing = true;
    QDialog::reject();
}

void EntryVoucherForm::fillDates()
{
    if (!editing())
        return;
    m_inspectionDate->setText(m_date->text());
    m_documentDate->setText(m_date->text());
    m_inspectionNumber->setText(m_number->text());
    m_supplier->setFocus();
}

void EntryVoucherForm::pickStock()
{
    if (!editing())
        return;
    const QString depot = m_depot->code().toString();
    StockPickerDialog picker(
        m_books, VoucherKind::Entry, depot,
        [this](const PickedStock &picked) {
            const int row = m_lines->firstEmptyRow();
            if (row < 0)
                return false;
            m_lines->putStock(row, picked.card, picked.quantity, picked.price);
            markBalance(row);
            const QSignalBlocker quiet(m_lines);
            m_lines->setCurrentCell(row, VoucherLineGrid::Quantity);
            return true;
        },
        this);
    picker.exec();
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

// Lines from an .xlsx or .csv file (stock code or barcode, quantity, price) after those in the grid;
// with any unknown code or bad number nothing is taken and the rows at fault are told.
void EntryVoucherForm::importLines()
{
    if (!editing())
        return;
    const QString path =
        dialogs().openFileName(QStringLiteral("Excel'den Satır Al"), QStringLiteral("Tablolar (*.xlsx *.csv);;Bütün Dosyalar (*)"));
    if (path.isEmpty())
        return;
    run([&] {
        const SheetLines read = voucherLinesFromSheet(m_books, VoucherKind::Entry, readSheet(path));
        if (!read.problems.isEmpty()) {
            QStringList told = read.problems.mid(0, 15);
            if (read.problems.size() > told.size())
                told << QStringLiteral("... ve %1 sorun daha.").arg(read.problems.size() - told.size());
            throw Refusal(QStringLiteral("Satırlar alınmadı:\n") + told.join(QLatin1Char('\n')));
        }
        const int first = m_lines->appendLines(read.lines);
        if (first < 0)
            throw Refusal(
                QStringLiteral("Fişe en çok %1 satır girilebilir; dosyada %2 satır var.").arg(m_lines->rowCount()).arg(read.lines.size()));
        for (int row = first; row < first + int(read.lines.size()); ++row)
            markBalance(row);
    });
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

void EntryVoucherForm::findUnitPrice()
{
    if (!editing())
        return;
    const int row = m_lines->currentRow();
    if (m_lines->currentColumn() == VoucherLineGrid::Price && row >= 0) {
        UnitPriceDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted && dialog.price())
            m_lines->setPrice(row, *dialog.price());
    }
    m_lines->computeRow(row);
    m_lines->setFocus(Qt::ActiveWindowFocusReason);
}

void EntryVoucherForm::recomputeLine()
{
    if (editing())
        m_lines->computeRow(m_lines->currentRow());
}

void EntryVoucherForm::stockCodeEntered(int row)
{
    const QString code = m_lines->item(row, VoucherLineGrid::Code)->text().trimmed();
    if (code.isEmpty())
        return;
    const std::optional<StockCardLine> card = findStockCard(m_books, code);
    if (!card) {
        // The code stays as typed, so the user can put it right.
        m_lines->item(row, VoucherLineGrid::Code)->setForeground(Qt::red);
        dialogs().ShowWarning(unknownStockCodeMessage(code));
        return;
    }
    m_lines->item(row, VoucherLineGrid::Code)->setForeground(QBrush());
    const QString quantity = m_lines->item(row, VoucherLineGrid::Quantity)->text();
    const QString price = m_lines->item(row, VoucherLineGrid::Price)->text();
    m_lines->putStock(row, *card, quantity.trimmed().isEmpty() ? QStringLiteral("1") : quantity,
                      price.trimmed().isEmpty() ? proposedLinePrice(m_books, VoucherKind::Entry, card->code, m_depot->code().toString(), 1)
                                                : readLineNumber(LineNumber::Price, price).value);
    markBalance(row);
}

void EntryVoucherForm::markBalance(int row)
{
    const QString code = m_lines->item(row, VoucherLineGrid::Code)->text().trimmed();
    if (code.isEmpty())
        return;
    const QString depot = m_depot->code().toString();
    double gridQuantity = 0;
    QList<int> rows;
    for (int r = 0; r < m_lines->rowCount(); ++r)
        if (m_lines->item(r, VoucherLineGrid::Code)->text().trimmed() == code) {
            gridQuantity += readLineNumber(LineNumber::Quantity, m_lines->item(r, VoucherLineGrid::Quantity)->text()).value;
            rows << r;
        }
    double saved = 0;
    if (!m_voucher.isNew() && m_voucher.field(QStringLiteral("GDEPO")).toString() == depot)
        for (const VoucherLine &line : m_store.load(m_voucher.id).lines)
            if (line.stockCode == code)
                saved += line.quantity;
    const bool below = !depot.isEmpty() && goesBelowZero(VoucherKind::Entry, StockBalance(m_books).of(depot, code), saved, gridQuantity);
    for (int r : rows)
        m_lines->setBelowZero(r, below);
}

void EntryVoucherForm::numberLeft()
{
    if (!editing())
        return;
    run([&] {
        if (VoucherNumbering(m_books, VoucherKind::Entry).isTakenOnLeave(m_number->text().trimmed(), m_voucher.id)) {
            dialogs().information(VoucherNumbering::takenOnLeaveMessage());
            m_number->setFocus();
        }
    });
}

void EntryVoucherForm::reloadLookups()
{
    for (RegisterLookup *lookup : {m_supplier, m_recorder, m_chair, m_member1, m_member2, m_depot, m_receiver})
        lookup->reload();
}

} // namespace stokdepo
