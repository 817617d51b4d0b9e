/*
 * Builds the stock entry voucher form on top of VoucherForm, adding its own menus, a header of
 * entry-only fields and the Enter key order. The entry-only fields are the inspection date and
 * number, the kind, the supplier, the document date and number, the committee persons, the entry
 * depot and the receiver. fieldWidget, showOwnHeader and collectOwnHeader link each header widget
 * to a voucher column such as MTARIH or GDEPO, in both directions. ownDates and lineDepot hand the
 * base the two extra dates and the depot code, and a depot change re-marks the balance of the
 * filled grid lines.
 */
#include "gui/vouchers/entryvoucherform.h"

#include "gui/masterdata/registerdialogs.h"
#include "gui/vouchers/voucherfields.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/widgets/dateedit.h"
#include "gui/widgets/formbutton.h"
#include "gui/widgets/modalcommand.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace stokdepo {

EntryVoucherForm::EntryVoucherForm(Connection &books, const tkullanici &user, QWidget *parent)
    : VoucherForm(books, user, VoucherKind::Entry, parent)
{
    setObjectName(QStringLiteral("entryVoucherForm"));
    setWindowTitle(QStringLiteral("Stok Giriş İşlem Fişi"));
    // Menus come first, then the header; assemble receives the widget that buildHeader returns.
    buildMenu();
    assemble(buildHeader());

    // to turns a fixed widget into the function that setEnterOrder expects, one returning the next
    // widget.
    const auto to = [](QWidget *next) { return [next] { return next; }; };
    // Enter walks the left column top to bottom, then the committee on the right, and from Üye2
    // into the lines grid. Giriş Deposu is not on that path: from it Enter goes to Teslim Alan,
    // and from there back to the supplier.
    setEnterOrder({{dateField(), to(numberField())},
                   {numberField(), to(m_inspectionDate)},
                   {m_inspectionDate, to(m_inspectionNumber)},
                   {m_inspectionNumber, to(m_kind)},
                   {m_kind, to(m_supplier)},
                   {m_supplier, to(m_documentDate)},
                   {m_documentDate, to(m_documentNumber)},
                   {m_documentNumber, to(m_recorder)},
                   {m_recorder, to(m_chair)},
                   {m_chair, to(m_member1)},
                   {m_member1, to(m_member2)},
                   {m_member2, to(linesGrid())},
                   {m_depot, to(m_receiver)},
                   {m_receiver, to(m_supplier)}});
}

QWidget *EntryVoucherForm::buildHeader()
{
    auto *h = new QWidget(this);
    // makeDateAndNumber must run first, because dateField and numberField are read right after it.
    makeDateAndNumber(h);
    DateEdit *date = dateField();
    QLineEdit *number = numberField();
    m_inspectionDate = new DateEdit(h);
    // Both extra dates may stay empty; collectOwnHeader stores an empty one as a null value.
    m_inspectionDate->setEmptyAllowed(true);
    m_inspectionDate->setObjectName(QStringLiteral("inspectionDateEdit"));
    m_inspectionNumber = new QLineEdit(h);
    m_inspectionNumber->setObjectName(QStringLiteral("inspectionNumberEdit"));
    m_inspectionNumber->setMaxLength(20);
    m_kind = new QComboBox(h);
    m_kind->setObjectName(QStringLiteral("kindCombo"));
    // Index 0 is an empty entry meaning no kind chosen, and showOwnHeader falls back to it.
    m_kind->addItems({QString(), QStringLiteral("SATIN ALMA"), QStringLiteral("DEVİR"), QStringLiteral("TAHSİS"), QStringLiteral("HİBE"),
                      QStringLiteral("BAĞIŞ"), QStringLiteral("DEĞER ARTIŞI"), QStringLiteral("SAYIM FAZLASI")});
    m_supplier = new RegisterLookup(m_books, RegisterKind::Supplier, h);
    m_supplier->setObjectName(QStringLiteral("supplierLookup"));
    m_supplier->setMinimumContentsLength(40);
    m_documentDate = new DateEdit(h);
    m_documentDate->setEmptyAllowed(true);
    m_documentDate->setObjectName(QStringLiteral("documentDateEdit"));
    m_documentNumber = new QLineEdit(h);
    m_documentNumber->setObjectName(QStringLiteral("documentNumberEdit"));
    m_documentNumber->setMaxLength(20);
    // The five person fields differ only in object name, so one helper builds each of them over
    // the Person register.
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
    // On a depot change, grid rows are re-marked from the top down to the first row with an empty
    // code. With codes in rows 0 and 1 and none in row 2, rows 0 and 1 are re-marked and the loop
    // stops, so rows after a blank one are left as they were.
    connect(m_depot, &QComboBox::currentIndexChanged, this, [this] {
        for (int r = 0; r < linesGrid()->rowCount() && !linesGrid()->item(r, VoucherLineGrid::Code)->text().isEmpty(); ++r)
            run([&] { markBalance(r); });
    });
    auto *fill = formButton(h, "fillDatesButton", QStringLiteral("↓ Tarih / No"));
    fill->setToolTip(QStringLiteral("Muayene ve dayanak tarihlerini ve numarasını fişten doldurur"));
    fill->setAccessibleName(QStringLiteral("Muayene ve dayanak tarih ve numarasını doldur"));
    connect(fill, &QPushButton::clicked, this, &EntryVoucherForm::fillDates);

    namespace vf = voucherfields;
    // Two column groups. On the left, captions sit in column 0 and fields in column 1, with the
    // fill button in column 2; on the right, captions sit in column 3 and fields in column 4. The
    // supplier spans columns 1 and 2, and columns 1 and 4 take the extra width.
    auto *grid = new QGridLayout(h);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    grid->addWidget(vf::caption(h, QStringLiteral("&Tarih / Fiş No ................"), date, QStringLiteral("Tarih")), 0, 0);
    vf::name(number, QStringLiteral("Fiş No"));
    grid->addWidget(dateAndNumberSideBySide(h), 0, 1);
    grid->addWidget(vf::caption(h, QStringLiteral("Muay.Tarihi / No .."), m_inspectionDate, QStringLiteral("Muay.Tarihi")), 1, 0);
    vf::name(m_inspectionNumber, QStringLiteral("Muay.No"));
    grid->addWidget(vf::sideBySide(h, m_inspectionDate, m_inspectionNumber), 1, 1);
    grid->addWidget(fill, 1, 2);
    grid->addWidget(vf::caption(h, QStringLiteral("İşlem Tipi ..................."), m_kind, QStringLiteral("İşlem Tipi")), 2, 0);
    grid->addWidget(m_kind, 2, 1);
    grid->addWidget(
        vf::caption(h, QStringLiteral("Teslim Eden / Geldiği Yer Ünvanı"), m_supplier, QStringLiteral("Teslim Eden / Geldiği Yer Ünvanı")),
        3, 0);
    grid->addWidget(m_supplier, 3, 1, 1, 2);
    grid->addWidget(vf::caption(h, QStringLiteral("Day.Tarihi / No ....."), m_documentDate, QStringLiteral("Day.Tarihi")), 4, 0);
    vf::name(m_documentNumber, QStringLiteral("Day.No"));
    grid->addWidget(vf::sideBySide(h, m_documentDate, m_documentNumber), 4, 1);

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

void EntryVoucherForm::buildMenu()
{
    // The base's persons and helper menus come first and Sil is added to the helper menu; menus 5
    // to 8 then follow on the same bar.
    QMenuBar *bar = menu();
    QMenu *helpers = addPersonsAndHelperMenus();
    menuItem(helpers, "deleteVoucherAction", QStringLiteral("Sil"), [this] { removeVoucher(); });
    QMenu *price = bar->addMenu(QStringLiteral("&5 Fiyatı Hesapla"));
    menuItem(price, "recomputeAction", QStringLiteral("Fiyatı Hesapla"), [this] { recomputeLine(); });
    menuItem(price, "unitPriceAction", QStringLiteral("Adet Fiyatı Bul"), [this] { findUnitPrice(); });
    QMenu *suppliers = bar->addMenu(QStringLiteral("&6 Cari"));
    menuItem(suppliers, "newSupplierAction", QStringLiteral("&6 Yeni Cari Kartı"), [this] {
        // Both supplier items open SupplierDialog, one in role New and one in role List, and hand
        // m_supplier to openFromMenu with it.
        openFromMenu(
            ModalCommand::of<SupplierDialog>([this](QWidget *o) { return new SupplierDialog(m_books, m_user, RegisterRole::New, o); }),
            m_supplier);
    });
    menuItem(suppliers, "supplierListAction", QStringLiteral("&7 Cari Listesi"), [this] {
        openFromMenu(
            ModalCommand::of<SupplierDialog>([this](QWidget *o) { return new SupplierDialog(m_books, m_user, RegisterRole::List, o); }),
            m_supplier);
    });
    QMenu *stocks = bar->addMenu(QStringLiteral("&8 Stok"));
    menuItem(stocks, "newStockCardAction", QStringLiteral("&8 Yeni Stok Kartı"), [this] { openNewStockCard(); });
    menuItem(stocks, "stockListAction", QStringLiteral("&9 Stok Listesi"), [this] { openStockList(); });
}

QWidget *EntryVoucherForm::fieldWidget(const QString &column) const
{
    // The table is rebuilt on every call; a column not in it gives nullptr.
    const QHash<QString, QWidget *> fields{{QStringLiteral("TARIH"), dateField()},       {QStringLiteral("FISNO"), numberField()},
                                           {QStringLiteral("MTARIH"), m_inspectionDate}, {QStringLiteral("MFISNO"), m_inspectionNumber},
                                           {QStringLiteral("ISLEMTIPI"), m_kind},        {QStringLiteral("CARIKODU"), m_supplier},
                                           {QStringLiteral("DTARIH"), m_documentDate},   {QStringLiteral("DNO"), m_documentNumber},
                                           {QStringLiteral("KAYITYET"), m_recorder},     {QStringLiteral("KOMBASKAN"), m_chair},
                                           {QStringLiteral("UYE1"), m_member1},          {QStringLiteral("UYE2"), m_member2},
                                           {QStringLiteral("GDEPO"), m_depot},           {QStringLiteral("TESLIMALAN"), m_receiver}};
    return fields.value(column);
}

void EntryVoucherForm::showOwnHeader(const Voucher &v)
{
    m_inspectionDate->setDateOrEmpty(v.field(QStringLiteral("MTARIH")).toDate());
    m_inspectionNumber->setText(v.field(QStringLiteral("MFISNO")).toString());
    // findText gives -1 for a kind not in the list, and qMax turns that into 0, the empty entry:
    // HİBE selects index 4, while an unknown text selects the blank.
    m_kind->setCurrentIndex(qMax(0, m_kind->findText(v.field(QStringLiteral("ISLEMTIPI")).toString())));
    m_supplier->setCode(v.field(QStringLiteral("CARIKODU")));
    m_documentDate->setDateOrEmpty(v.field(QStringLiteral("DTARIH")).toDate());
    m_documentNumber->setText(v.field(QStringLiteral("DNO")).toString());
    m_recorder->setCode(v.field(QStringLiteral("KAYITYET")));
    m_chair->setCode(v.field(QStringLiteral("KOMBASKAN")));
    m_member1->setCode(v.field(QStringLiteral("UYE1")));
    m_member2->setCode(v.field(QStringLiteral("UYE2")));
    m_depot->setCode(v.field(QStringLiteral("GDEPO")));
    m_receiver->setCode(v.field(QStringLiteral("TESLIMALAN")));
}

void EntryVoucherForm::collectOwnHeader(Voucher &v) const
{
    // An empty date field yields an invalid date, which is stored as a null QVariant rather than
    // as an invalid date value.
    const auto date = [](const DateEdit *field) { return field->dateOrEmpty().isValid() ? QVariant(field->dateOrEmpty()) : QVariant(); };
    v.setField(QStringLiteral("MTARIH"), date(m_inspectionDate));
    v.setField(QStringLiteral("MFISNO"), m_inspectionNumber->text());
    // With the empty entry selected, the kind is stored as an empty string.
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
}

QList<std::pair<DateEdit *, QString>> EntryVoucherForm::ownDates() const
{
    return {{m_inspectionDate, QStringLiteral("Muay.Tarihi")}, {m_documentDate, QStringLiteral("Day.Tarihi")}};
}

// Hands the entry depot code to the base as a string.
QString EntryVoucherForm::lineDepot() const { return m_depot->code().toString(); }

void EntryVoucherForm::fillDates()
{
    // Works only while the voucher is being edited.
    if (!editing())
        return;
    // Both dates take the voucher date, and the inspection number takes the voucher number, while
    // the document number stays as typed. Focus then moves on to the supplier.
    m_inspectionDate->setDateOrEmpty(dateField()->dateOrEmpty());
    m_documentDate->setDateOrEmpty(dateField()->dateOrEmpty());
    m_inspectionNumber->setText(numberField()->text());
    m_supplier->setFocus();
}

void EntryVoucherForm::reloadLookups()
{
    // All seven register lookups are reloaded; the kind combo has a fixed list and is left alone.
    for (RegisterLookup *lookup : {m_supplier, m_recorder, m_chair, m_member1, m_member2, m_depot, m_receiver})
        lookup->reload();
}

} // namespace stokdepo
