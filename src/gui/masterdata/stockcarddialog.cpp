/*
 * Edits one stock card, held as m_card and loaded by ID. It is shown in an account panel, a card
 * panel and an OpeningEntryPanel for the card's opening entry. In New or Edit, leaving the account
 * code looks up its name and derives the sequence and stock code; leaving the stock code of a new
 * card checks whether it is taken. save writes editedCard through StockCardStore and reloads the
 * card. busy() combines the card's mode with the opening panel's editing state to keep commands
 * from overlapping. A Hint other than Show starts a new card or a copy whenever the dialog is
 * shown or activated while idle.
 */
#include "gui/masterdata/stockcarddialog.h"
#include "gui/reports/listreportforms.h"
#include "gui/reports/reportform.h"
#include "gui/widgets/formbutton.h"

#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "core/common/stockcode.h"
#include "core/masterdata/unitlist.h"
#include "gui/masterdata/accountlistdialog.h"
#include "gui/masterdata/formparts.h"
#include "gui/masterdata/openingentrypanel.h"
#include "gui/masterdata/stockcodechangedialog.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/displayformat.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/mnemonics.h"
#include "gui/widgets/modalcommand.h"
#include "gui/widgets/numberfield.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

const QString kTable = QStringLiteral("STOK");

} // namespace

// The panels are built before the Enter order and exit rules, which refer to their widgets, and
// buildMenu runs before findChild looks up the menu bar. The unit list is filled before showCard
// sets the unit text. A cardId of 0 or less loads nothing, so every field starts empty.
StockCardDialog::StockCardDialog(Connection &books, const tkullanici &user, int cardId, Hint hint, QWidget *parent)
    : RecordForm(parent), m_books(books), m_user(user), m_store(books, user), m_hint(hint), m_id(cardId)
{
    setObjectName(QStringLiteral("stockCardDialog"));
    setWindowTitle(QStringLiteral("Stok / Malzeme İşlemleri"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_title = formparts::titlePanel(this);
    m_opening = new OpeningEntryPanel(books, user, this);

    auto *cardSide = new QVBoxLayout;
    cardSide->addWidget(buildAccountPanel());
    cardSide->addWidget(buildCardPanel());
    cardSide->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addLayout(cardSide, 3);
    middle->addWidget(m_opening, 2, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    buildMenu();
    layout->setMenuBar(findChild<QMenuBar *>(QStringLiteral("menuBar")));
    layout->addWidget(m_title);
    layout->addLayout(middle, 1);
    layout->addWidget(buildButtons());

    setTitleLabel(m_title);
    bindKey(Qt::Key_F2, [this] { startNew(); });
    bindKey(Qt::Key_F5, [this] { save(); });
    bindKey(Qt::Key_F8, [this] { copy(); });
    // Enter walks the card: sequence, stock code (when it may change), name, unit, VAT; from the
    // barcode and prices back to the account code, from there to the stock code.
    const auto to = [](QWidget *next) { return [next] { return next; }; };
    // Both the unit combo and its line edit are listed, since the focus can sit on either.
    setEnterOrder({{m_sequence, [this]() -> QWidget * { return m_stockCode->isEnabled() ? static_cast<QWidget *>(m_stockCode) : m_name; }},
                   {m_stockCode, to(m_name)},
                   {m_name, to(m_unit)},
                   {m_unit, to(m_vat)},
                   {m_unit->lineEdit(), to(m_vat)},
                   {m_barcode, to(m_account)},
                   {m_lastPrice, to(m_account)},
                   {m_averagePrice, to(m_account)},
                   {m_account, to(m_stockCode)}});
    setNumberFields({m_vat, m_lastPrice, m_averagePrice});
    // Leaving the account code fills in the derived code; leaving the stock code checks for a
    // duplicate.
    setExitRule(m_account, [this] { accountLeft(); });
    setExitRule(m_stockCode, [this] { stockCodeLeft(); });

    m_unit->addItems(readUnitList());
    if (m_id > 0)
        m_card = m_store.load(m_id);
    showCard();
    setMode(Mode::Browse, QString());
    resize(860, 480);
}

QWidget *StockCardDialog::buildAccountPanel()
{
    // Both name labels share one grid cell, and showAccountName shows just one of them: m_tempName
    // for a name not yet saved, m_accountName for the stored one.
    m_panel0 = new QWidget(this);
    m_panel0->setObjectName(QStringLiteral("accountPanel"));
    m_account = formparts::columnEdit(m_panel0, "accountCodeEdit", kTable, QStringLiteral("MUHASEBEKODU"));
    auto *list = formButton(m_panel0, "accountListButton", QStringLiteral("Hesap &Listesi"));
    connect(list, &QPushButton::clicked, this, &StockCardDialog::pickAccount);
    m_accountName = new QLabel(m_panel0);
    m_accountName->setObjectName(QStringLiteral("accountNameLabel"));
    m_tempName = new QLabel(m_panel0);
    m_tempName->setObjectName(QStringLiteral("proposedAccountNameLabel"));
    m_tempName->hide();
    for (QLabel *name : {m_accountName, m_tempName})
        name->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e79;"));

    auto *grid = new QGridLayout(m_panel0);
    grid->addWidget(new QLabel(QStringLiteral("Muhasebe Kodu :"), m_panel0), 0, 0);
    grid->addWidget(m_account, 0, 1);
    grid->addWidget(list, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Hesap Adı :"), m_panel0), 1, 0);
    grid->addWidget(m_accountName, 1, 1, 1, 2);
    grid->addWidget(m_tempName, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    return m_panel0;
}

QWidget *StockCardDialog::buildCardPanel()
{
    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(QStringLiteral("cardPanel"));
    m_stockCode = formparts::columnEdit(m_panel1, "stockCodeEdit", kTable, QStringLiteral("STOKKODU"));
    m_sequence = formparts::columnEdit(m_panel1, "sequenceEdit", kTable, QStringLiteral("SIRA"));
    m_name = formparts::columnEdit(m_panel1, "nameEdit", kTable, QStringLiteral("STOKADI"));
    m_unit = new QComboBox(m_panel1);
    m_unit->setObjectName(QStringLiteral("unitCombo"));
    m_unit->setEditable(true);
    // A typed unit is not added to the list, yet editedCard still stores it.
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    m_unit->lineEdit()->setMaxLength(5);
    m_vat = formparts::columnEdit(m_panel1, "vatEdit", kTable, QStringLiteral("KDVORAN"));
    m_barcode = formparts::columnEdit(m_panel1, "barcodeEdit", kTable, QStringLiteral("BARKOD"));
    m_lastPrice = formparts::columnEdit(m_panel1, "lastPriceEdit", kTable, QStringLiteral("SFIYAT"));
    m_averagePrice = formparts::columnEdit(m_panel1, "averagePriceEdit", kTable, QStringLiteral("AFIYAT"));
    m_oldCode = formparts::oldCodeLabel(m_panel1);
    m_stockCode->setMaxLength(m_stockCode->maxLength() + 3); // shown with the dots between its levels
    m_lastPrice->setToolTip(QStringLiteral("Son alış fiyatı"));
    m_averagePrice->setToolTip(QStringLiteral("Ortalama alış fiyatı"));

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_stockCode, 1);
    codeRow->addWidget(m_oldCode);
    auto *form = new QFormLayout(m_panel1);
    form->addRow(QStringLiteral("Sıra No :"), m_sequence);
    form->addRow(QStringLiteral("Stok Kodu :"), codeRow);
    auto *nameLabel = new QLabel(QStringLiteral("&Adı :"), m_panel1);
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);
    form->addRow(QStringLiteral("Birim :"), m_unit);
    form->addRow(QStringLiteral("KDV % :"), m_vat);
    form->addRow(QStringLiteral("Barkod :"), m_barcode);
    form->addRow(QStringLiteral("Son Alış Fiyatı :"), m_lastPrice);
    form->addRow(QStringLiteral("Ortalama Fiyat :"), m_averagePrice);
    return m_panel1;
}

// The F2, F5 and F8 captions match the keys bound in the constructor.
QWidget *StockCardDialog::buildButtons()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("buttonPanel"));
    auto *row = new QHBoxLayout(panel);
    const auto add = [&](const char *name, const QString &caption, void (StockCardDialog::*slot)()) {
        QPushButton *b = formButton(panel, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    add("newButton", QStringLiteral("F2 Yeni Stok"), &StockCardDialog::startNew);
    add("saveButton", QStringLiteral("F5 Kaydet"), &StockCardDialog::save);
    add("copyButton", QStringLiteral("F8 Çoğalt"), &StockCardDialog::copy);
    add("editButton", QStringLiteral("Düzelt"), &StockCardDialog::startEdit);
    add("deleteButton", QStringLiteral("Sil"), &StockCardDialog::remove);
    add("cancelButton", QStringLiteral("İptal"), &StockCardDialog::cancel);
    add("detailButton", QStringLiteral("Detay göster"), &StockCardDialog::showMovements);
    row->addStretch();
    QPushButton *close = formButton(panel, "closeButton", QStringLiteral("Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);
    return panel;
}

void StockCardDialog::buildMenu()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu *opening = bar->addMenu(QStringLiteral("Devir Girişi"));
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, void (StockCardDialog::*slot)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    item(opening, "newOpeningEntryAction", QStringLiteral("Yeni Devir Girişi"), &StockCardDialog::newOpeningEntry);
    item(opening, "deleteOpeningEntryAction", QStringLiteral("Devir Girişini Sil"), &StockCardDialog::deleteOpeningEntry);
    item(opening, "cancelOpeningEntryAction", QStringLiteral("Devir Girişini İptal"), &StockCardDialog::cancelOpeningEntry);
    QMenu *tools = bar->addMenu(QStringLiteral("Yardımcı İşlemler"));
    tools->menuAction()->setObjectName(QStringLiteral("toolsMenu"));
    item(tools, "changeStockCodeAction", QStringLiteral("Stok Kodu Değiştir"), &StockCardDialog::changeStockCode);
    giveMenusMnemonics(bar);
}

// Opens the movement report only for a saved card with a stock code, and never while the card or
// opening entry is being edited.
void StockCardDialog::showMovements()
{
    const QString code = m_card.value(QStringLiteral("STOKKODU")).toString();
    if (busy() || m_id == 0 || code.isEmpty())
        return;
    runModal(ModalCommand::of<ReportForm>([&](QWidget *owner) { return newStockMovementsForm(m_books, code, owner); }), m_user, this);
}

// True while the card is in New or Edit, or while the opening panel is entering an entry.
bool StockCardDialog::busy() const { return mode() != Mode::Browse || m_opening->isEditing(); }

// Both card panels accept input only in New or Edit, and the old-code label is visible only in
// Edit. The opening panel's save button, found by object name, is hidden while a new card is
// entered.
void StockCardDialog::modeChanged(Mode mode)
{
    m_panel0->setEnabled(mode != Mode::Browse);
    m_panel1->setEnabled(mode != Mode::Browse);
    if (mode != Mode::Edit)
        m_oldCode->hide();
    findChild<QPushButton *>(QStringLiteral("saveOpeningButton"))->setVisible(mode != Mode::New);
}

// Both labels get the same text; temporary only chooses which one shows. For example, startNew
// passes an empty name with true.
void StockCardDialog::showAccountName(const QString &name, bool temporary)
{
    m_accountName->setText(name);
    m_tempName->setText(name);
    m_accountName->setVisible(!temporary);
    m_tempName->setVisible(temporary);
}

// Copies m_card into the widgets, with the stock code shown dotted. Only a saved card (m_id above
// 0) gets its opening entry shown, so a new card or a copy shows none.
void StockCardDialog::showCard()
{
    m_account->setText(m_card.value(QStringLiteral("MUHASEBEKODU")).toString());
    m_stockCode->setText(dottedStockCode(m_card.value(QStringLiteral("STOKKODU")).toString()));
    m_sequence->setText(m_card.value(QStringLiteral("SIRA")).toString());
    m_name->setText(m_card.value(QStringLiteral("STOKADI")).toString());
    m_unit->setCurrentText(m_card.value(QStringLiteral("BIRIM")).toString());
    showNumber(m_vat, m_card.value(QStringLiteral("KDVORAN")));
    m_barcode->setText(m_card.value(QStringLiteral("BARKOD")).toString());
    showNumber(m_lastPrice, m_card.value(QStringLiteral("SFIYAT")));
    showNumber(m_averagePrice, m_card.value(QStringLiteral("AFIYAT")));
    showAccountName(m_card.value(QStringLiteral("HESAPADI")).toString(), false);
    m_opening->showEntryOf(m_id > 0 ? m_card.value(QStringLiteral("STOKKODU")).toString() : QString());
}

// Starts from m_card so that columns with no widget, such as HESAPADI, pass through. The dotted
// stock code is converted back with storedStockCode, and the numeric fields go through numberOf.
Record StockCardDialog::editedCard() const
{
    Record card = m_card;
    card.insert(QStringLiteral("MUHASEBEKODU"), m_account->text());
    card.insert(QStringLiteral("STOKKODU"), storedStockCode(m_stockCode->text()));
    card.insert(QStringLiteral("SIRA"), m_sequence->text());
    card.insert(QStringLiteral("STOKADI"), m_name->text());
    card.insert(QStringLiteral("BIRIM"), m_unit->currentText().trimmed()); // a unit typed by hand is taken too
    card.insert(QStringLiteral("KDVORAN"), numberOf(m_vat));
    card.insert(QStringLiteral("BARKOD"), m_barcode->text());
    card.insert(QStringLiteral("SFIYAT"), numberOf(m_lastPrice));
    card.insert(QStringLiteral("AFIYAT"), numberOf(m_averagePrice));
    return card;
}

// Maps a column to its widget; columns such as SIRA, BIRIM and BARKOD give nullptr.
QWidget *StockCardDialog::widgetOf(const QString &column) const
{
    if (column == QLatin1String("MUHASEBEKODU"))
        return m_account;
    if (column == QLatin1String("STOKKODU"))
        return m_stockCode;
    if (column == QLatin1String("STOKADI"))
        return m_name;
    if (column == QLatin1String("KDVORAN"))
        return m_vat;
    if (column == QLatin1String("SFIYAT"))
        return m_lastPrice;
    if (column == QLatin1String("AFIYAT"))
        return m_averagePrice;
    return nullptr;
}

// m_id 0 marks the card as unsaved. The focus starts at the account code because the sequence and
// stock code are derived from it.
void StockCardDialog::startNew()
{
    if (busy())
        return;
    guarded([this] {
        m_card = m_store.newCard();
        m_id = 0;
        showCard();
        showAccountName(QString(), true);
        setMode(Mode::New, QStringLiteral("Yeni"));
        m_account->setFocus();
    });
}

// Runs only in New or Edit. When the old-code label is visible (a card with movements in Edit),
// the stock code is put back to that code. Otherwise a code is derived only for a non-empty
// account in New, or for one that differs from the stored account. For example, in Edit with the
// account unchanged, the sequence and code stay as they are.
void StockCardDialog::accountLeft()
{
    if (mode() == Mode::Browse)
        return;
    guarded([this] {
        const QString account = m_account->text().trimmed();
        showAccountName(m_store.accountName(account), mode() == Mode::New);
        if (m_oldCode->isVisible()) { // a card with movements keeps its code
            m_stockCode->setText(m_oldCode->text());
        } else if (!account.isEmpty() && (mode() == Mode::New || account != m_card.value(QStringLiteral("MUHASEBEKODU")).toString())) {
            const DerivedStockCode code = m_store.deriveCode(account);
            m_sequence->setText(code.sequence);
            m_stockCode->setText(dottedStockCode(code.stockCode));
        }
    });
}

void StockCardDialog::stockCodeLeft()
{
    // m_checking blocks a nested call while the message box is open, because showing it and moving
    // the focus back can fire the exit rule again.
    if (mode() != Mode::New || m_checking)
        return;
    const QString code = m_stockCode->text().trimmed();
    if (code.isEmpty())
        return;
    m_checking = true;
    guarded([&] {
        if (m_store.isCodeTaken(code)) {
            dialogs().information(StockCardStore::codeTakenOnLeaveMessage());
            m_stockCode->setFocus();
        }
    });
    m_checking = false;
}

// The list opens in Pick role during New or Edit, and in Browse role otherwise; the picked values
// are captured only when it is accepted. When picking, accountLeft runs even if nothing was
// picked, so the name and code follow whatever account code is now typed.
void StockCardDialog::pickAccount()
{
    const bool picking = mode() != Mode::Browse;
    QString pickedCode;
    QString pickedName;
    ModalCommand list = ModalCommand::of<AccountListDialog>([&](QWidget *owner) {
        auto *form = new AccountListDialog(m_books, m_user, picking ? AccountListDialog::Role::Pick : AccountListDialog::Role::Browse,
                                           m_account->text().trimmed(), owner);
        connect(form, &QDialog::accepted, this, [&, form] {
            pickedCode = form->pickedCode();
            pickedName = form->pickedName();
        });
        return form;
    });
    runModal(list, m_user, this);
    if (!picking)
        return;
    if (!pickedCode.isEmpty()) {
        m_account->setText(pickedCode);
        showAccountName(pickedName, true);
    }
    accountLeft();
    m_stockCode->setFocus();
}

// The card is reloaded by the returned ID, so m_card holds what the store wrote. A Refusal keeps
// the mode and the typed values.
void StockCardDialog::save()
{
    if (mode() == Mode::Browse)
        return;
    guarded(
        [this] {
            const int id = m_store.save(editedCard(), mode() == Mode::New ? RecordMode::New : RecordMode::Edit, m_id);
            m_id = id;
            m_card = m_store.load(id);
            setMode(Mode::Browse, QStringLiteral(" "));
            showCard();
        },
        [this](const Refusal &refused) { tellRefusal(refused); });
}

// beginEdit reports whether the stored code has movements. The mode is set first because
// modeChanged hides the old-code label outside Edit; the label is then shown with the dotted
// stored code only for a card with movements.
void StockCardDialog::startEdit()
{
    if (busy() || m_id == 0)
        return;
    guarded([this] {
        const QString stored = m_card.value(QStringLiteral("STOKKODU")).toString();
        const bool moved = m_store.beginEdit(stored);
        setMode(Mode::Edit, QStringLiteral("Düzeltme"));
        m_oldCode->setText(dottedStockCode(stored));
        m_oldCode->setVisible(moved);
        m_account->setFocus();
    });
}

// HESAPADI is read before showCard, which shows it as stored; it is then shown again as a
// temporary name. m_id 0 turns the copy into a new card, and the focus goes to the name because
// the account and code come from the copy.
void StockCardDialog::copy()
{
    if (busy() || m_id == 0)
        return;
    guarded([this] {
        m_card = m_store.copyOf(m_card); // a card without an account code is refused without a word
        const QString accountName = m_card.value(QStringLiteral("HESAPADI")).toString();
        m_id = 0;
        showCard();
        showAccountName(accountName, true);
        setMode(Mode::New, QStringLiteral("Yeni"));
        m_name->setFocus();
    });
}

// Needs an idle, saved card and the Sil right. The dialog closes after the card is deleted; a
// Refusal leaves it open.
void StockCardDialog::remove()
{
    if (busy() || m_id == 0 || !hasRight(m_user, Right::Sil))
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt Silmek\r\nKaydı Silmek İstiyormusunuz")))
        return;
    guarded(
        [this] {
            m_store.remove(m_id);
            m_id = 0;
            m_card.clear();
            dialogs().ShowWarning(StockCardStore::deletedMessage());
            close();
        },
        [this](const Refusal &refused) { tellRefusal(refused); });
}

void StockCardDialog::cancel()
{
    if (mode() == Mode::Browse)
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt İptali\r\nSon Değişikliği İptal Etmek İstiyormusunuz...!")))
        return;
    // The mode is Browse before close, so reject does not ask a second time.
    setMode(Mode::Browse, QString());
    close();
}

// An empty or unparsable VAT text starts the entry with a rate of 0.
void StockCardDialog::newOpeningEntry()
{
    if (busy() || m_id == 0)
        return;
    bool ok = false;
    const double vatRate = parseNumber(m_vat->text(), &ok);
    guarded([&] {
        m_opening->start(m_card.value(QStringLiteral("STOKKODU")).toString(), m_unit->currentText().trimmed(), ok ? vatRate : 0.0);
    });
}

void StockCardDialog::deleteOpeningEntry()
{
    // Deletion requires an existing opening entry with no more than one line, plus the Sil right.
    if (busy() || !m_opening->hasEntry() || m_opening->hasSeveralLines() || !hasRight(m_user, Right::Sil))
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt Silmek\r\nKaydı Silmek İstiyormusunuz")))
        return;
    m_opening->remove();
}

void StockCardDialog::cancelOpeningEntry() { m_opening->cancel(); }

// The current stock code is taken before the change dialog opens. Afterwards the opening panel is
// shown again for that code.
void StockCardDialog::changeStockCode()
{
    if (busy() || m_id == 0)
        return;
    const QString code = m_card.value(QStringLiteral("STOKKODU")).toString();
    runModal(ModalCommand::of<StockCodeChangeDialog>(
                 [&](QWidget *owner) {
                     auto *change = new StockCodeChangeDialog(m_books, m_user, owner);
                     change->setOldCode(code);
                     return change;
                 },
                 Right::Duzelt),
             m_user, this);
    guarded([&] { m_opening->showEntryOf(code); });
}

// Runs from a queued timer, so busy and visibility are checked again when it actually runs.
void StockCardDialog::runHint()
{
    if (busy() || !isVisible())
        return;
    if (m_hint == Hint::NewCard)
        startNew();
    else if (m_hint == Hint::Copy)
        copy();
}

bool StockCardDialog::event(QEvent *event)
{
    // Every Show or WindowActivate while idle queues runHint. With Hint::NewCard, for example,
    // saving a card and activating the window again starts another new card.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && m_hint != Hint::Show && !busy())
        QTimer::singleShot(0, this, &StockCardDialog::runHint);
    return QDialog::event(event);
}

void StockCardDialog::reject()
{
    // Esc, "Kapat" and the close box end here. An opening entry being entered is given up.
    if (mode() != Mode::Browse) {
        if (!dialogs().Confirm(QStringLiteral("Değişiklikleri kaydetmeden çıkmak istediğinize emin misiniz?")))
            return;
        setMode(Mode::Browse, QString());
    }
    // Any opening entry in progress is dropped whenever the dialog closes.
    m_opening->cancel();
    QDialog::reject();
}

} // namespace stokdepo
