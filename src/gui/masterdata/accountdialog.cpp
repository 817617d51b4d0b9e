/*
 * Edits one account row of the M_HESAP table through AccountStore, with RecordForm supplying the
 * mode, the Enter order, the exit rules and the key bindings. m_record holds the row as last
 * loaded or prepared by the store, and m_id is its id, 0 while the row is not stored. showRecord
 * copies m_record into the four edits, and editedRecord copies them back over a copy of it.
 * startNew, copy and startEdit leave Browse for New or Edit, save writes through the store and
 * reloads the row, and cancel or a close asks before an entry is given up.
 */
#include "gui/masterdata/accountdialog.h"
#include "gui/widgets/formbutton.h"

#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "gui/masterdata/formparts.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// Table name passed to formparts::columnEdit together with each column name.
const QString kTable = QStringLiteral("M_HESAP");
// The unfocused background; eventFilter switches between this and kFocusStyle.
const QString kFieldStyle = QStringLiteral("QLineEdit { background: rgb(248, 247, 237); }");
const QString kFocusStyle = QStringLiteral("QLineEdit { background: yellow; }");

QString deleteQuestion() { return QStringLiteral("Kaydı Silmek İstiyormusunuz...! \r\nDevam Etmek İstermisiniz"); }

} // namespace

AccountDialog::AccountDialog(Connection &books, const tkullanici &user, int accountId, Role role, QWidget *parent)
    : RecordForm(parent), m_books(books), m_store(books, user), m_user(user), m_role(role), m_id(accountId)
{
    setObjectName(QStringLiteral("accountDialog"));
    setWindowTitle(QStringLiteral("Hesap Kodu Tanımları"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_title = formparts::titlePanel(this);
    // The label sits in a margin-free layout on the title panel, so it fills that panel while
    // shown.
    m_savedMessage = new QLabel(QStringLiteral("Kaydedildi"), m_title);
    m_savedMessage->setObjectName(QStringLiteral("savedMessage"));
    m_savedMessage->setAlignment(Qt::AlignCenter);
    m_savedMessage->setStyleSheet(QStringLiteral("background: white; color: red; font-weight: bold; font-size: 14pt;"));
    m_savedMessage->hide();
    auto *titleLayout = new QHBoxLayout(m_title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_savedMessage);
    m_savedMessageTimer = new QTimer(this);
    m_savedMessageTimer->setObjectName(QStringLiteral("savedMessageTimer"));
    // Restarting the single-shot timer on each save gives the message a full second from the
    // latest save.
    m_savedMessageTimer->setSingleShot(true);
    m_savedMessageTimer->setInterval(1000);
    connect(m_savedMessageTimer, &QTimer::timeout, m_savedMessage, &QLabel::hide);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("fieldsPanel"));
    m_parent = formparts::columnEdit(panel, "parentEdit", kTable, QStringLiteral("KEBIR"));
    m_level = formparts::columnEdit(panel, "levelEdit", kTable, QStringLiteral("SEVIYE"));
    // SEVIYE accepts only whole numbers in the 16-bit signed range -32768 to 32767.
    m_level->setValidator(new QIntValidator(-32768, 32767, m_level));
    m_level->setMaximumWidth(60);
    m_code = formparts::columnEdit(panel, "codeEdit", kTable, QStringLiteral("KODU"));
    m_name = formparts::columnEdit(panel, "nameEdit", kTable, QStringLiteral("ACIKLAMA"));
    m_oldCode = formparts::oldCodeLabel(panel);
    // Only these three edits get the field colour and the focus filter; m_level keeps the default
    // look.
    for (QLineEdit *edit : {m_parent, m_code, m_name}) {
        edit->setStyleSheet(kFieldStyle);
        edit->installEventFilter(this);
    }
    setTitleLabel(m_title);
    bindKey(Qt::Key_F2, [this] { startNew(); });
    bindKey(Qt::Key_F5, [this] { saveClicked(); });
    // Enter: "Üst Hesap" -> "Kodu" -> "Açıklama", where it stays.
    setEnterOrder({{m_parent, [this] { return m_code; }}, {m_code, [this] { return m_name; }}, {m_name, [] { return nullptr; }}});
    setExitRule(m_parent, [this] { proposeChildCode(); });
    setExitRule(m_code, [this] { checkCode(); });
    auto *parentRow = new QHBoxLayout;
    parentRow->addWidget(m_parent);
    parentRow->addWidget(m_level);
    parentRow->addStretch();
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_oldCode);
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Üst Hesap"), parentRow);
    form->addRow(QStringLiteral("Kodu"), codeRow);
    form->addRow(QStringLiteral("Açıklama"), m_name);
    m_name->setMinimumWidth(320);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("buttonPanel"));
    auto *row = new QHBoxLayout(buttons);
    // The lambda only saves repeating the create, connect and add steps; each slot takes no
    // arguments.
    const auto add = [&](const char *name, const QString &caption, void (AccountDialog::*slot)()) {
        QPushButton *b = formButton(buttons, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    };
    add("newButton", QStringLiteral("F2 Yeni Hesap"), &AccountDialog::startNew);
    add("saveButton", QStringLiteral("F5 Kaydet"), &AccountDialog::saveClicked);
    add("copyButton", QStringLiteral("Çoğalt"), &AccountDialog::copy);
    add("editButton", QStringLiteral("Düzelt"), &AccountDialog::startEdit);
    add("deleteButton", QStringLiteral("Sil"), &AccountDialog::remove);
    add("deleteAllButton", QStringLiteral("Tümünü Sil"), &AccountDialog::removeAll);
    add("cancelButton", QStringLiteral("İptal"), &AccountDialog::cancel);
    QPushButton *close = formButton(buttons, "closeButton", QStringLiteral("Kapat"));
    // QDialog's close handling calls reject, so an unsaved entry is asked about there as well.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(panel);
    layout->addWidget(buttons);

    // With id 0, as for Role::New, m_record stays empty and the edits show empty text.
    if (m_id > 0)
        m_record = m_store.load(m_id);
    showRecord();
    // "Göster" appears only for Role::Show with a stored id. Role::New starts its new account from
    // event once the form is shown.
    setMode(Mode::Browse, role == Role::Show && m_id > 0 ? QStringLiteral("Göster") : QString());
}

bool AccountDialog::savedMessageShown() const { return m_savedMessage->isVisible(); }

QLineEdit *AccountDialog::editOf(const QString &column) const
{
    if (column == QLatin1String("KEBIR"))
        return m_parent;
    if (column == QLatin1String("KODU"))
        return m_code;
    if (column == QLatin1String("ACIKLAMA"))
        return m_name;
    if (column == QLatin1String("SEVIYE"))
        return m_level;
    // Unknown columns give nullptr. showRecord and editedRecord pass only the four known names, so
    // they never dereference it.
    return nullptr;
}

void AccountDialog::showRecord()
{
    // A column missing from m_record gives an invalid QVariant, which shows as empty text.
    for (const char *column : {"KEBIR", "SEVIYE", "KODU", "ACIKLAMA"})
        editOf(QString::fromLatin1(column))->setText(m_record.value(QString::fromLatin1(column)).toString());
}

Record AccountDialog::editedRecord() const
{
    // Starting from m_record keeps the loaded row's other columns. The four edited columns are
    // replaced by the edits' text, so SEVIYE also goes in as a string.
    Record record = m_record;
    for (const char *column : {"KEBIR", "SEVIYE", "KODU", "ACIKLAMA"})
        record.insert(QString::fromLatin1(column), editOf(QString::fromLatin1(column))->text());
    return record;
}

void AccountDialog::modeChanged(Mode mode)
{
    for (QLineEdit *edit : {m_parent, m_level, m_code, m_name})
        edit->setReadOnly(mode == Mode::Browse);
    // The old code label belongs only to Edit, where startEdit decides whether it shows.
    if (mode != Mode::Edit)
        m_oldCode->hide();
}

void AccountDialog::startNew()
{
    if (mode() != Mode::Browse)
        return;
    guarded([this] {
        // The store prepares the new row. m_id 0 marks it as unsaved, and save then passes
        // RecordMode::New.
        m_record = m_store.newAccount();
        m_id = 0;
        showRecord();
        setMode(Mode::New, QStringLiteral("Yeni"));
        m_code->setFocus();
    });
}

void AccountDialog::proposeChildCode()
{
    const QString parent = m_parent->text().trimmed();
    if (mode() != Mode::New || parent.isEmpty())
        return;
    // Each time the field is left in New mode, the proposed code overwrites whatever "Kodu" holds.
    guarded([&] { m_code->setText(m_store.childCode(parent)); });
}

void AccountDialog::checkCode()
{
    const QString code = m_code->text().trimmed();
    // m_checkingCode stops a nested check while one runs, for instance when the information box or
    // the refocus takes focus from "Kodu" again.
    if (mode() == Mode::Browse || code.isEmpty() || m_checkingCode)
        return;
    m_checkingCode = true;
    guarded([&] {
        // The mode tells the store whether the code is for a new or an edited account; m_id goes
        // with it.
        if (m_store.isCodeTaken(code, mode() == Mode::New ? RecordMode::New : RecordMode::Edit, m_id)) {
            dialogs().information(AccountStore::codeTakenMessage());
            // Focus goes back to "Kodu" so that a taken code can be changed at once.
            m_code->setFocus();
        }
    });
    m_checkingCode = false;
}

bool AccountDialog::save()
{
    bool saved = false;
    guarded(
        [&] {
            // The store returns the row's id, new for an insert. The row is then reloaded so the
            // form shows what was stored rather than what was typed.
            m_id = m_store.save(editedRecord(), mode() == Mode::New ? RecordMode::New : RecordMode::Edit, m_id);
            m_record = m_store.load(m_id);
            showRecord();
            setMode(Mode::Browse, QString());
            m_savedMessage->show();
            m_savedMessageTimer->start();
            saved = true;
        },
        [this](const Refusal &refused) { tellRefusal(refused); });
    return saved;
}

void AccountDialog::saveClicked()
{
    // F5 and the button do nothing in Browse, where there is nothing to write.
    if (mode() != Mode::Browse)
        save();
}

void AccountDialog::startEdit()
{
    if (mode() != Mode::Browse || m_id == 0)
        return;
    guarded([this] {
        const QString stored = m_record.value(QStringLiteral("KODU")).toString();
        // beginEdit reports whether the stored code is in use, and only then is the old code shown
        // beside "Kodu".
        const bool inUse = m_store.beginEdit(stored);
        setMode(Mode::Edit, QStringLiteral("Düzeltme"));
        m_oldCode->setText(stored);
        m_oldCode->setVisible(inUse);
        m_code->setFocus();
    });
}

void AccountDialog::copy()
{
    if (mode() != Mode::Browse || m_id == 0)
        return;
    guarded([this] {
        // In Browse the edits hold m_record, so the copy is made from the account on screen. With
        // m_id 0, the result is later saved as a new account.
        m_record = m_store.copyOf(editedRecord());
        m_id = 0;
        showRecord();
        setMode(Mode::New, QStringLiteral("Yeni"));
        // Focus starts at "Üst Hesap", so leaving that field proposes a child code for the copy.
        m_parent->setFocus();
    });
}

void AccountDialog::remove()
{
    // Without the Sil right the delete buttons do nothing, and no message says so.
    if (mode() != Mode::Browse || m_id == 0 || !hasRight(m_user, Right::Sil))
        return;
    if (!dialogs().yesNo(QStringLiteral("Kaydı Silmek"), deleteQuestion()))
        return;
    guarded(
        [this] {
            m_store.remove(m_id);
            m_id = 0;
            m_record.clear();
            showRecord();
            setMode(Mode::Browse, QString());
        },
        [this](const Refusal &refused) { tellRefusal(refused); });
}

void AccountDialog::removeAll()
{
    // Unlike remove, this needs no current account.
    if (mode() != Mode::Browse || !hasRight(m_user, Right::Sil))
        return;
    if (!dialogs().yesNo(QStringLiteral("Kaydı Silmek"), deleteQuestion()))
        return;
    guarded([this] {
        m_store.removeAll();
        m_id = 0;
        m_record.clear();
        showRecord();
        setMode(Mode::Browse, QString());
    });
}

void AccountDialog::cancel()
{
    // In Browse, "İptal" does nothing; "Kapat" is the way out.
    if (mode() == Mode::Browse)
        return;
    if (!dialogs().yesNo(QStringLiteral("Kayıt İptali"),
                         QStringLiteral("Son Değişikliği İptal Etmek İstiyormusunuz...! \r\nDevam Etmek İstermisiniz")))
        return;
    // Browse is set before close so that reject, reached through close, does not ask to save what
    // was just given up.
    setMode(Mode::Browse, QString());
    close();
}

void AccountDialog::reject()
{
    // Closing with a row being entered asks whether to keep it. "Yes" saves; a save that is refused
    // has said why and keeps the form open on the field to fill.
    if (mode() != Mode::Browse) {
        // "No" skips the save and lets the dialog close. "Yes" followed by a refused save returns
        // here, and the form stays in its mode.
        if (dialogs().yesNo(QStringLiteral("Fiş Kaydedilmedi"), QStringLiteral("Kaydetmek İster misiniz...!")) && !save())
            return;
        // Browse is set before QDialog::reject, so no later step treats the entry as pending.
        setMode(Mode::Browse, QString());
    }
    QDialog::reject();
}

bool AccountDialog::event(QEvent *event)
{
    // Opened for a new account, the form starts another one whenever it comes to the front while
    // browsing.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && m_role == Role::New && mode() == Mode::Browse)
        QTimer::singleShot(0, this, [this] {
            // The start is posted with zero delay so it runs after the event is handled. Mode and
            // visibility are tested again because either may change before the lambda runs.
            if (mode() == Mode::Browse && isVisible())
                startNew();
        });
    return QDialog::event(event);
}

bool AccountDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The field with the focus is yellow.
    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
        // Only the edits given this filter in the constructor change colour; other line edits
        // never reach it.
        if (event->type() == QEvent::FocusIn)
            edit->setStyleSheet(kFocusStyle);
        else if (event->type() == QEvent::FocusOut)
            edit->setStyleSheet(kFieldStyle);
    }
    // After the colour change the event still goes on to RecordForm's filter.
    return RecordForm::eventFilter(watched, event);
}

} // namespace stokdepo
