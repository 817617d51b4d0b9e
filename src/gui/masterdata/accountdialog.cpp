#include "gui/masterdata/accountdialog.h"

#include "app/rights.h"
#include "app/signedinuser.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"
#include "gui/masterdata/formparts.h"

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

const QString kTable = QStringLiteral("M_HESAP");
const QString kFieldStyle = QStringLiteral("QLineEdit { background: rgb(248, 247, 237); }");
const QString kFocusStyle = QStringLiteral("QLineEdit { background: yellow; }");

QString deleteQuestion() { return QStringLiteral("Kaydı Silmek İstiyormusunuz...! \r\nDevam Etmek İstermisiniz"); }

} // namespace

AccountDialog::AccountDialog(Connection &books, const tkullanici &user, int accountId, Role role, QWidget *parent)
    : QDialog(parent), m_books(books), m_store(books, user), m_user(user), m_role(role), m_id(accountId)
{
    setObjectName(QStringLiteral("FHESAPISL"));
    setWindowTitle(QStringLiteral("Hesap Kodu Tanımları"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_title = formparts::titlePanel(this);
    m_mesaj = new QLabel(QStringLiteral("Kaydedildi"), m_title);
    m_mesaj->setObjectName(QStringLiteral("mesaj"));
    m_mesaj->setAlignment(Qt::AlignCenter);
    m_mesaj->setStyleSheet(QStringLiteral("background: white; color: red; font-weight: bold; font-size: 14pt;"));
    m_mesaj->hide();
    auto *titleLayout = new QHBoxLayout(m_title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_mesaj);
    m_msg = new QTimer(this);
    m_msg->setObjectName(QStringLiteral("msg"));
    m_msg->setSingleShot(true);
    m_msg->setInterval(1000);
    connect(m_msg, &QTimer::timeout, m_mesaj, &QLabel::hide);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PANELDB"));
    m_parent = formparts::columnEdit(panel, "DBEdit11", kTable, QStringLiteral("KEBIR"));
    m_level = formparts::columnEdit(panel, "DBEdit1", kTable, QStringLiteral("SEVIYE"));
    m_level->setValidator(new QIntValidator(-32768, 32767, m_level));
    m_level->setMaximumWidth(60);
    m_code = formparts::columnEdit(panel, "EditKodu", kTable, QStringLiteral("KODU"));
    m_name = formparts::columnEdit(panel, "EditAciklama", kTable, QStringLiteral("ACIKLAMA"));
    m_eskikod = formparts::oldCodeLabel(panel);
    for (QLineEdit *edit : {m_parent, m_code, m_name}) {
        edit->setStyleSheet(kFieldStyle);
        edit->installEventFilter(this);
    }
    auto *parentRow = new QHBoxLayout;
    parentRow->addWidget(m_parent);
    parentRow->addWidget(m_level);
    parentRow->addStretch();
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_eskikod);
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Üst Hesap"), parentRow);
    form->addRow(QStringLiteral("Kodu"), codeRow);
    form->addRow(QStringLiteral("Açıklama"), m_name);
    m_name->setMinimumWidth(320);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PANELBUTTON"));
    auto *row = new QHBoxLayout(buttons);
    const auto add = [&](const char *name, const QString &caption, void (AccountDialog::*slot)()) {
        QPushButton *b = formparts::button(buttons, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    };
    add("B_YENI", QStringLiteral("F2 Yeni Hesap"), &AccountDialog::B_YENIClick);
    add("b_KAYDET", QStringLiteral("F5 Kaydet"), &AccountDialog::b_KAYDETClick);
    add("b_cogalt", QStringLiteral("Çoğalt"), &AccountDialog::b_cogaltClick);
    add("b_duzelt", QStringLiteral("Düzelt"), &AccountDialog::b_duzeltClick);
    add("b_sil", QStringLiteral("Sil"), &AccountDialog::b_silClick);
    add("b_detay", QStringLiteral("Tümünü Sil"), &AccountDialog::b_detayClick);
    add("b_IPTAL", QStringLiteral("İptal"), &AccountDialog::b_IPTALClick);
    QPushButton *close = formparts::button(buttons, "b_kapat", QStringLiteral("Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(panel);
    layout->addWidget(buttons);

    if (m_id > 0)
        m_record = m_store.load(m_id);
    showRecord();
    setMode(Mode::Browse, role == Role::Show && m_id > 0 ? QStringLiteral("Göster") : QString());
}

QString AccountDialog::PANELISMI() const { return m_title->text(); }
bool AccountDialog::savedMessageShown() const { return m_mesaj->isVisible(); }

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
    return nullptr;
}

void AccountDialog::showRecord()
{
    for (const char *column : {"KEBIR", "SEVIYE", "KODU", "ACIKLAMA"})
        editOf(QString::fromLatin1(column))->setText(m_record.value(QString::fromLatin1(column)).toString());
}

Record AccountDialog::editedRecord() const
{
    Record record = m_record;
    for (const char *column : {"KEBIR", "SEVIYE", "KODU", "ACIKLAMA"})
        record.insert(QString::fromLatin1(column), editOf(QString::fromLatin1(column))->text());
    return record;
}

void AccountDialog::setMode(Mode mode, const QString &caption)
{
    m_mode = mode;
    m_title->setText(caption);
    for (QLineEdit *edit : {m_parent, m_level, m_code, m_name})
        edit->setReadOnly(mode == Mode::Browse);
    if (mode != Mode::Edit)
        m_eskikod->hide();
}

void AccountDialog::B_YENIClick()
{
    if (m_mode != Mode::Browse)
        return;
    guarded([this] {
        m_record = m_store.newAccount();
        m_id = 0;
        showRecord();
        setMode(Mode::New, QStringLiteral("Yeni"));
        m_code->setFocus();
    });
}

void AccountDialog::DBEdit11Exit()
{
    const QString parent = m_parent->text().trimmed();
    if (m_mode != Mode::New || parent.isEmpty())
        return;
    guarded([&] { m_code->setText(m_store.childCode(parent)); });
}

void AccountDialog::EditKoduExit()
{
    const QString code = m_code->text().trimmed();
    if (m_mode == Mode::Browse || code.isEmpty() || m_checkingCode)
        return;
    m_checkingCode = true;
    guarded([&] {
        if (m_store.isCodeTaken(code, m_mode == Mode::New ? RecordMode::New : RecordMode::Edit, m_id)) {
            dialogs().information(AccountStore::codeTakenMessage());
            m_code->setFocus();
        }
    });
    m_checkingCode = false;
}

bool AccountDialog::save()
{
    bool saved = false;
    guarded([&] {
        try {
            m_id = m_store.save(editedRecord(), m_mode == Mode::New ? RecordMode::New : RecordMode::Edit, m_id);
        } catch (const RecordRefused &refused) {
            if (!refused.message().isEmpty())
                dialogs().information(refused.message());
            if (QLineEdit *edit = editOf(refused.column()))
                edit->setFocus();
            return;
        }
        m_record = m_store.load(m_id);
        showRecord();
        setMode(Mode::Browse, QString());
        m_mesaj->show();
        m_msg->start();
        saved = true;
    });
    return saved;
}

void AccountDialog::b_KAYDETClick()
{
    if (m_mode != Mode::Browse)
        save();
}

void AccountDialog::b_duzeltClick()
{
    if (m_mode != Mode::Browse || m_id == 0)
        return;
    guarded([this] {
        const QString stored = m_record.value(QStringLiteral("KODU")).toString();
        const bool inUse = m_store.beginEdit(stored);
        setMode(Mode::Edit, QStringLiteral("Düzeltme"));
        m_eskikod->setText(stored);
        m_eskikod->setVisible(inUse);
        m_code->setFocus();
    });
}

void AccountDialog::b_cogaltClick()
{
    if (m_mode != Mode::Browse || m_id == 0)
        return;
    guarded([this] {
        m_record = m_store.copyOf(editedRecord());
        m_id = 0;
        showRecord();
        setMode(Mode::New, QStringLiteral("Yeni"));
        m_parent->setFocus();
    });
}

void AccountDialog::b_silClick()
{
    if (m_mode != Mode::Browse || m_id == 0 || !hasRight(m_user, Right::Sil))
        return;
    if (!dialogs().yesNo(QStringLiteral("Kaydı Silmek"), deleteQuestion()))
        return;
    guarded([this] {
        try {
            m_store.remove(m_id);
        } catch (const RecordRefused &refused) {
            dialogs().information(refused.message());
            return;
        }
        m_id = 0;
        m_record.clear();
        showRecord();
        setMode(Mode::Browse, QString());
    });
}

void AccountDialog::b_detayClick()
{
    if (m_mode != Mode::Browse || !hasRight(m_user, Right::Sil))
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

void AccountDialog::b_IPTALClick()
{
    if (m_mode == Mode::Browse)
        return;
    if (!dialogs().yesNo(QStringLiteral("Kayıt İptali"),
                         QStringLiteral("Son Değişikliği İptal Etmek İstiyormusunuz...! \r\nDevam Etmek İstermisiniz")))
        return;
    setMode(Mode::Browse, QString());
    close();
}

void AccountDialog::reject()
{
    // Closing with a row being entered asks whether to keep it; the form closes either way.
    if (m_mode != Mode::Browse) {
        if (dialogs().yesNo(QStringLiteral("Fiş Kaydedilmedi"), QStringLiteral("Kaydetmek İster misiniz...!")))
            save();
        setMode(Mode::Browse, QString());
    }
    QDialog::reject();
}

bool AccountDialog::event(QEvent *event)
{
    // Opened for a new account, the form starts another one whenever it comes to the front while
    // browsing.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && m_role == Role::New
        && m_mode == Mode::Browse)
        QTimer::singleShot(0, this, [this] {
            if (m_mode == Mode::Browse && isVisible())
                B_YENIClick();
        });
    return QDialog::event(event);
}

void AccountDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2: B_YENIClick(); return;
    case Qt::Key_F5: b_KAYDETClick(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool AccountDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        edit->setStyleSheet(kFocusStyle);
        break;
    case QEvent::FocusOut: {
        edit->setStyleSheet(kFieldStyle);
        // Leaving a field for another field runs its exit rule; a window coming up in front does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (edit == m_parent)
            DBEdit11Exit();
        else if (edit == m_code)
            EditKoduExit();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        if (edit == m_code)
            m_name->setFocus();
        else if (edit == m_parent)
            m_code->setFocus();
        return true;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace stokdepo
