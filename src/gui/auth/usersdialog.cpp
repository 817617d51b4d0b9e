/*
 * Lets an administrator list, add, change and delete users through UserStore, with the grid on the
 * right and the edits and right boxes on the left. reload copies m_store.list() into m_users and
 * the grid, and showRecord copies one m_users entry into the edits. m_row is the grid row those
 * edits belong to, or -1 for none. Typing or ticking moves the dialog from Browse to Edit,
 * startNew appends a blank grid row and enters Insert, and save, remove and cancel reload from the
 * store and return to Browse. m_loading is raised whenever the code itself fills widgets, so the
 * signals this causes are not taken as user edits.
 */
#include "gui/auth/usersdialog.h"
#include "gui/widgets/formbutton.h"

#include "core/schema/fieldcaptions.h"
#include "gui/widgets/recordform.h"

#include "gui/widgets/guarded.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace stokdepo {

namespace {
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}
} // namespace

UsersDialog::UsersDialog(Connection &companyList, const tkullanici &actor, QWidget *parent) : QDialog(parent), m_store(companyList, actor)
{
    setObjectName(QStringLiteral("usersDialog"));
    setWindowTitle(QStringLiteral("Sabit Parametreler"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("usersGrid"));
    m_grid->setHorizontalHeaderLabels({fieldCaption(QStringLiteral("AdiSoyadi")), fieldCaption(QStringLiteral("KAdi"))});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->installEventFilter(this);

    m_fullName = new QLineEdit(this);
    m_fullName->setObjectName(QStringLiteral("fullNameEdit"));
    m_fullName->setMaxLength(30);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_shortName = new QLineEdit(this);
    m_shortName->setObjectName(QStringLiteral("shortNameEdit"));
    m_shortName->setMaxLength(15);
    m_yonet = checkBox(this, "manageRightCheck", QStringLiteral("Yönetici"));
    m_ekle = checkBox(this, "addRightCheck", QStringLiteral("Yeni Kayıt açma"));
    m_duzelt = checkBox(this, "editRightCheck", QStringLiteral("Değişiklik Yapma"));
    m_sil = checkBox(this, "deleteRightCheck", QStringLiteral("Kayıt Silme"));

    m_new = formButton(this, "newButton", QStringLiteral("Yeni"));
    m_save = formButton(this, "saveButton", QStringLiteral("Kaydet"));
    m_delete = formButton(this, "deleteButton", QStringLiteral("Sil"));
    m_cancel = formButton(this, "cancelButton", QStringLiteral("Kapat"));
    connect(m_new, &QPushButton::clicked, this, &UsersDialog::startNew);
    connect(m_save, &QPushButton::clicked, this, &UsersDialog::save);
    connect(m_delete, &QPushButton::clicked, this, &UsersDialog::remove);
    connect(m_cancel, &QPushButton::clicked, this, &UsersDialog::cancel);

    // Typing into a field or ticking a box starts editing the current user.
    for (QLineEdit *edit : {m_fullName, m_password, m_shortName})
        connect(edit, &QLineEdit::textEdited, this, &UsersDialog::startEditing);
    // QCheckBox::toggled also fires on setChecked from code, so the m_loading test keeps
    // showRecord and startNew from starting an edit. textEdited fires only on user typing and
    // needs no such test.
    for (QCheckBox *box : {m_yonet, m_ekle, m_duzelt, m_sil})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!m_loading)
                startEditing();
        });
    // The lambda takes only the new current row. While editing, the grid is disabled; during
    // reload or startNew, m_loading keeps the handler from replacing the edits.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_loading && m_state == State::Browse)
            showRecord(row);
    });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı :"), m_fullName);
    form->addRow(QStringLiteral("Şifre : "), m_password);
    form->addRow(QStringLiteral("Kısa Adı :"), m_shortName);
    auto *rights = new QVBoxLayout;
    for (QCheckBox *box : {m_yonet, m_ekle, m_duzelt, m_sil})
        rights->addWidget(box);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_save, m_delete, m_cancel})
        buttons->addWidget(b);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(rights);
    left->addStretch();
    left->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(m_grid, 1);
    resize(720, 340);

    // reload(0) selects the first row unless some user has id 0, and setState then sets the
    // buttons for Browse.
    reload(0);
    setState(State::Browse);
}

void UsersDialog::reload(int selectId)
{
    m_users = m_store.list();
    // m_loading stays up while rows are filled and selected, so currentCellChanged does not call
    // showRecord halfway. showRecord runs once at the end.
    m_loading = true;
    // Cutting the grid back to the store's count also drops the blank row that startNew appended.
    m_grid->setRowCount(int(m_users.size()));
    // With three users and selectId matching the second, selectRow becomes 1. With no match it
    // stays 0, and with no users it is -1 and nothing is selected; a later match overrides an
    // earlier one.
    int selectRow = m_users.isEmpty() ? -1 : 0;
    for (int row = 0; row < m_users.size(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem(m_users.at(row).fullName));
        m_grid->setItem(row, 1, new QTableWidgetItem(m_users.at(row).shortName));
        if (m_users.at(row).id == selectId)
            selectRow = row;
    }
    if (selectRow >= 0)
        m_grid->selectRow(selectRow);
    m_loading = false;
    showRecord(selectRow);
}

void UsersDialog::showRecord(int row)
{
    m_loading = true;
    m_row = row;
    // An out-of-range row, including -1, shows an empty UserRecord, so every edit and box is
    // cleared.
    const UserRecord user = row >= 0 && row < m_users.size() ? m_users.at(row) : UserRecord{};
    m_fullName->setText(user.fullName);
    m_shortName->setText(user.shortName);
    // The stored password is never put into the edit. For an existing user, the placeholder marks
    // that leaving it empty keeps the password.
    m_password->clear();
    m_password->setPlaceholderText(row >= 0 ? QStringLiteral("(değişmez)") : QString());
    m_yonet->setChecked(user.rights.yonet);
    m_ekle->setChecked(user.rights.ekle);
    m_duzelt->setChecked(user.rights.duzelt);
    m_sil->setChecked(user.rights.sil);
    m_loading = false;
}

void UsersDialog::startEditing()
{
    if (m_loading || m_state != State::Browse)
        return;
    if (m_row < 0) { // nothing to edit: typing into an empty list starts a new user
        startNew();
        return;
    }
    setState(State::Edit);
}

void UsersDialog::setState(State state)
{
    m_state = state;
    const bool editing = state != State::Browse;
    m_new->setEnabled(!editing);
    // Sil also needs a current row, so an empty list leaves it off.
    m_delete->setEnabled(!editing && m_row >= 0);
    m_save->setEnabled(editing);
    m_cancel->setText(editing ? QStringLiteral("İptal") : QStringLiteral("Kapat"));
    // The row being edited stays current until it is saved or given up.
    m_grid->setEnabled(!editing);
}

UserRecord UsersDialog::editedRecord() const
{
    UserRecord user;
    // Insert sends id 0, and Edit sends the id of the row in m_row. value gives a default record
    // if m_row is out of range.
    user.id = m_state == State::Insert ? 0 : m_users.value(m_row).id;
    user.fullName = m_fullName->text();
    user.shortName = m_shortName->text();
    // Brace initialisation fills the rights members in their declared order. This list therefore
    // follows that order (ekle, sil, duzelt, yonet), not the order of the boxes on screen.
    user.rights = {m_ekle->isChecked(), m_sil->isChecked(), m_duzelt->isChecked(), m_yonet->isChecked()};
    return user;
}

void UsersDialog::startNew()
{
    if (m_state != State::Browse)
        return;
    // m_loading keeps the selection of the new row from reaching showRecord through
    // currentCellChanged.
    m_loading = true;
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, 0, new QTableWidgetItem);
    m_grid->setItem(row, 1, new QTableWidgetItem);
    m_grid->selectRow(row);
    m_loading = false;
    // showRecord(-1) clears the fields and sets m_row to -1, so m_row is pointed at the new grid
    // row only afterwards. That row has no entry in m_users.
    showRecord(-1);
    m_row = row;
    // The boxes are ticked under m_loading. Otherwise their toggled handler would call
    // startEditing, which in Browse with m_row set would switch to Edit instead of Insert.
    m_loading = true;
    for (QCheckBox *box : {m_yonet, m_ekle, m_sil, m_duzelt})
        box->setChecked(true);
    m_loading = false;
    setState(State::Insert);
    m_fullName->setFocus();
}

void UsersDialog::save()
{
    if (m_state == State::Browse)
        return;
    guarded([this] {
        // If save throws, the lines after it do not run, and the dialog stays in Edit or Insert
        // with the typed values.
        const int id = m_store.save(editedRecord(), m_password->text());
        // Returning to Browse before reload enables the grid again. The second setState after
        // reload recomputes Sil for the m_row that reload chose.
        setState(State::Browse);
        reload(id);
        setState(State::Browse);
    });
}

void UsersDialog::remove()
{
    if (m_state != State::Browse || m_row < 0 || m_row >= m_users.size())
        return;
    guarded([this] {
        m_store.remove(m_users.at(m_row).id);
        // reload(0) falls back to the first remaining row when no user has id 0.
        reload(0);
        setState(State::Browse);
    });
}

void UsersDialog::cancel()
{
    if (m_state == State::Browse) {
        close();
        return;
    }
    // Edit keeps the user being changed selected. Insert passes 0, so the blank row goes and the
    // first user is shown. In both cases, showRecord refills the edits from the store's list,
    // dropping typed values.
    const int keepId = m_state == State::Edit ? m_users.value(m_row).id : 0;
    setState(State::Browse);
    // setState runs both before and after the reload for the same reason as in save.
    guarded([&] { reload(keepId); });
    setState(State::Browse);
}

void UsersDialog::keyPressEvent(QKeyEvent *event)
{
    // Because Esc returns here, it never reaches QDialog::keyPressEvent and so never rejects the
    // dialog directly.
    if (event->key() == Qt::Key_Escape) { // Esc is the last button: "İptal" or "Kapat"
        cancel();
        return;
    }
    // Enter is offered to RecordForm::enterMovesOn first; when that reports the key as used,
    // QDialog does not see it.
    if (RecordForm::enterMovesOn(this, event))
        return;
    QDialog::keyPressEvent(event);
}

bool UsersDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete on the grid is swallowed, so users are deleted only through "Sil" and its
        // checks.
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace stokdepo
