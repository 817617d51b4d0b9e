/*
 * Builds the exit voucher window on top of VoucherForm. The constructor adds the menu and a header
 * of register lookups plus an editable kind list, hides the three words and count fields, and
 * chains Enter from the date through the header into the line grid. showOwnHeader and
 * collectOwnHeader copy the header between these widgets and the voucher's columns (CDEPO,
 * TESLIMEDEN, ISLEMTIPI, TESLIMALAN, GDEPO, KAYITYET, KOMBASKAN), and fieldWidget maps the same
 * column names back to widgets. lineDepot hands VoucherForm the issuing depot's code for the
 * lines, and changing that depot marks each filled line's balance again.
 */
#include "gui/vouchers/exitvoucherform.h"

#include "gui/vouchers/voucherfields.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/widgets/dateedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace stokdepo {

ExitVoucherForm::ExitVoucherForm(Connection &books, const tkullanici &user, QWidget *parent)
    : VoucherForm(books, user, VoucherKind::Exit, parent)
{
    setObjectName(QStringLiteral("exitVoucherForm"));
    setWindowTitle(QStringLiteral("Stok Çıkış İşlem Fişi"));
    buildMenu();
    assemble(buildHeader());
    // An exit writes no counts in words: its total in words, line count and quantity stay hidden.
    for (QLineEdit *hidden : {amountWordsField(), lineCountField(), quantityWordsField()})
        hidden->hide();

    // `to` wraps a fixed widget in a callable that returns it, because setEnterOrder takes for
    // each field a function choosing the next one; every step here is fixed, and the chair hands
    // over to the line grid.
    const auto to = [](QWidget *next) { return [next] { return next; }; };
    setEnterOrder({{dateField(), to(numberField())},
                   {numberField(), to(m_issuingDepot)},
                   {m_issuingDepot, to(m_deliverer)},
                   {m_deliverer, to(m_kind)},
                   {m_kind, to(m_receiver)},
                   {m_receiver, to(m_receivingDepot)},
                   {m_receivingDepot, to(m_recorder)},
                   {m_recorder, to(m_chair)},
                   {m_chair, to(linesGrid())}});
}

QWidget *ExitVoucherForm::buildHeader()
{
    auto *h = new QWidget(this);
    makeDateAndNumber(h);
    DateEdit *date = dateField();
    QLineEdit *number = numberField();
    // One place to create a register lookup of the given kind inside the header and give it its
    // object name; the six lookups below all come from it.
    const auto lookup = [this, h](RegisterKind kind, const char *name) {
        auto *field = new RegisterLookup(m_books, kind, h);
        field->setObjectName(QString::fromLatin1(name));
        return field;
    };
    m_issuingDepot = lookup(RegisterKind::Depot, "issuingDepotLookup");
    m_deliverer = lookup(RegisterKind::Person, "delivererLookup");
    m_kind = new QComboBox(h);
    m_kind->setObjectName(QStringLiteral("kindCombo"));
    // NoInsert keeps a typed kind as the current text, which collectOwnHeader reads, without
    // adding it to the list. The empty first item lets the kind stay blank.
    m_kind->setEditable(true); // the list's kinds, or one typed
    m_kind->setInsertPolicy(QComboBox::NoInsert);
    m_kind->addItems({QString(), QStringLiteral("CIKIS"), QStringLiteral("IADE"), QStringLiteral("SAYIM NOKSANI"),
                      QStringLiteral("TUKETIM"), QStringLiteral("ZAYII")});
    m_receiver = lookup(RegisterKind::Person, "receiverLookup");
    m_receivingDepot = lookup(RegisterKind::Depot, "receivingDepotLookup");
    m_receivingDepot->setMinimumWidth(250);
    m_recorder = lookup(RegisterKind::Person, "recorderLookup");
    m_chair = lookup(RegisterKind::Person, "chairLookup");
    // Balances are marked from row 0 up to the first row whose code is empty, so rows after a
    // blank one are skipped. For example, with codes in rows 0, 1 and 3 and row 2 blank, only rows
    // 0 and 1 are marked. Each row goes through run on its own.
    connect(m_issuingDepot, &QComboBox::currentIndexChanged, this, [this] {
        for (int r = 0; r < linesGrid()->rowCount() && !linesGrid()->item(r, VoucherLineGrid::Code)->text().isEmpty(); ++r)
            run([&] { markBalance(r); });
    });

    QWidget *dateAndNumber = dateAndNumberSideBySide(h);

    namespace vf = voucherfields;
    auto *grid = new QGridLayout(h);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    // Puts a caption in column c and its field in column c + 1. The captions sit in columns 0 and
    // 2, so the fields land in columns 1 and 3, the two columns given stretch below.
    const auto row = [&](int r, int c, const char *caption, QWidget *field, const char *name) {
        grid->addWidget(vf::caption(h, QString::fromUtf8(caption), field, QString::fromUtf8(name)), r, c);
        grid->addWidget(field, r, c + 1);
    };
    // The date caption is added by hand because its field cell holds the date and number side by
    // side; the number gets only its accessible name.
    grid->addWidget(vf::caption(h, QStringLiteral("&Tarih / Fiş No ................"), date, QStringLiteral("Tarih")), 0, 0);
    vf::name(number, QStringLiteral("Fiş No"));
    grid->addWidget(dateAndNumber, 0, 1);
    row(1, 0, "Çıkış Deposu ....................", m_issuingDepot, "Çıkış Deposu");
    row(2, 0, "Teslim Eden .....................", m_deliverer, "Teslim Eden");
    row(3, 0, "İşlem Tipi ...................", m_kind, "İşlem Tipi");
    row(0, 2, "Teslim Alan ...............", m_receiver, "Teslim Alan");
    row(1, 2, "Giriş Deposu .....................", m_receivingDepot, "Giriş Deposu");
    row(2, 2, "Kayıt Yetkilisi ..........", m_recorder, "Kayıt Yetkilisi");
    row(3, 2, "Kom. Başkanı ...........", m_chair, "Kom. Başkanı");
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    return h;
}

void ExitVoucherForm::buildMenu()
{
    QMenuBar *bar = menu();
    QMenu *helpers = addPersonsAndHelperMenus();
    QAction *moveLines =
        menuItem(helpers, "copyMovementsToNewVoucherAction", QStringLiteral("Yeni Fiş Aç Stok Hareketlerini Aktar "), [] {});
    moveLines->setEnabled(false); // present, as clerks know it, but it does nothing
    menuItem(helpers, "deleteVoucherAction", QStringLiteral("Sil (Geri Dönüşü yok)"), [this] { removeVoucher(); });
    QMenu *price = bar->addMenu(QStringLiteral("&5 Fiyatı Hesapla"));
    menuItem(price, "recomputeAction", QStringLiteral("Fiyatı Hesapla"), [this] { recomputeLine(); });
    QMenu *stocks = bar->addMenu(QStringLiteral("&9 Stok Listesi"));
    menuItem(stocks, "stockListAction", QStringLiteral("Stok Listesi"), [this] { openStockList(); });
    // This copy action sits directly on the menu bar rather than inside a menu.
    QAction *copy = bar->addAction(QStringLiteral("Giriş Fişleri Listesi (Fiş seçerek içerik doldurma)"));
    copy->setObjectName(QStringLiteral("copyFromEntryListAction"));
    connect(copy, &QAction::triggered, this, &ExitVoucherForm::copyFromEntryList);
}

void ExitVoucherForm::copyFromEntryList() { copyFromList(VoucherKind::Entry); }

QWidget *ExitVoucherForm::fieldWidget(const QString &column) const
{
    // The keys are the same column names that showOwnHeader and collectOwnHeader use. QHash::value
    // returns null for any other column. The table is built again on each call.
    const QHash<QString, QWidget *> fields{
        {QStringLiteral("TARIH"), dateField()},      {QStringLiteral("FISNO"), numberField()}, {QStringLiteral("CDEPO"), m_issuingDepot},
        {QStringLiteral("TESLIMEDEN"), m_deliverer}, {QStringLiteral("ISLEMTIPI"), m_kind},    {QStringLiteral("TESLIMALAN"), m_receiver},
        {QStringLiteral("GDEPO"), m_receivingDepot}, {QStringLiteral("KAYITYET"), m_recorder}, {QStringLiteral("KOMBASKAN"), m_chair}};
    return fields.value(column);
}

void ExitVoucherForm::showOwnHeader(const Voucher &v)
{
    m_issuingDepot->setCode(v.field(QStringLiteral("CDEPO")));
    m_deliverer->setCode(v.field(QStringLiteral("TESLIMEDEN")));
    m_kind->setCurrentText(v.field(QStringLiteral("ISLEMTIPI")).toString());
    m_receiver->setCode(v.field(QStringLiteral("TESLIMALAN")));
    m_receivingDepot->setCode(v.field(QStringLiteral("GDEPO")));
    m_recorder->setCode(v.field(QStringLiteral("KAYITYET")));
    m_chair->setCode(v.field(QStringLiteral("KOMBASKAN")));
}

void ExitVoucherForm::collectOwnHeader(Voucher &v) const
{
    v.setField(QStringLiteral("CDEPO"), m_issuingDepot->code());
    v.setField(QStringLiteral("TESLIMEDEN"), m_deliverer->code());
    // Trimmed so that spaces typed around a kind are not stored.
    v.setField(QStringLiteral("ISLEMTIPI"), m_kind->currentText().trimmed());
    v.setField(QStringLiteral("TESLIMALAN"), m_receiver->code());
    v.setField(QStringLiteral("GDEPO"), m_receivingDepot->code());
    v.setField(QStringLiteral("KAYITYET"), m_recorder->code());
    v.setField(QStringLiteral("KOMBASKAN"), m_chair->code());
}

QString ExitVoucherForm::lineDepot() const { return m_issuingDepot->code().toString(); }

// Only the six lookups are reloaded; the kind list is fixed in buildHeader.
void ExitVoucherForm::reloadLookups()
{
    for (RegisterLookup *lookup : {m_issuingDepot, m_deliverer, m_receiver, m_receivingDepot, m_recorder, m_chair})
        lookup->reload();
}

} // namespace stokdepo
