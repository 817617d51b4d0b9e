/*
 * Implements the output choice dialog. The constructor lays out a title label, a group of radio
 * choices and three buttons, then loadChoices fills the group with the active definitions for the
 * key that fit the datasets. The datasets sit in a shared_ptr to const, which the definitions
 * dialog opened by "Tasarım Yap" shares. Each radio button's id in the QButtonGroup is its index
 * in m_definitions, while the layout ID is read back from the button's text.
 */
#include "gui/reports/outputchoicedialog.h"

#include "core/reports/templaterenderer.h"
#include "gui/reports/reportdefinitionsdialog.h"
#include "gui/reports/reportpreviewdialog.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/modalcommand.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// Height of one choice in the group, as the dialog has always been sized.
constexpr int kChoiceHeight = 45;

// Gives all three side buttons the same minimum size, 110 by 30, so they line up in their column.
QPushButton *dialogButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(110);
    button->setMinimumHeight(30);
    return button;
}

} // namespace

// The datasets are moved into the shared_ptr once, here; everything after this reads them through
// m_datasets.
OutputChoiceDialog::OutputChoiceDialog(Connection &books, const tkullanici &user, const QString &reportKey, reports::DatasetList datasets,
                                       QWidget *parent)
    : QDialog(parent), m_books(books), m_user(user), m_key(reportKey),
      m_datasets(std::make_shared<const reports::DatasetList>(std::move(datasets)))
{
    setObjectName(QStringLiteral("outputChoiceDialog"));
    setWindowTitle(QStringLiteral("Çıktı Seçimi"));

    m_title = new QLabel(m_key, this);
    m_title->setObjectName(QStringLiteral("reportKeyLabel"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMinimumHeight(32);
    m_title->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #9dc3e6); "
                                          "color: white; font-weight: bold; font-size: 13pt;"));

    m_group = new QGroupBox(QStringLiteral("Rapor Seçenekleri"), this);
    m_group->setObjectName(QStringLiteral("layoutsGroup"));
    m_groupLayout = new QVBoxLayout(m_group);
    m_buttons = new QButtonGroup(this);
    m_empty = new QLabel(m_group);
    m_empty->setObjectName(QStringLiteral("noLayoutLabel"));
    m_empty->setWordWrap(true);
    m_empty->setMinimumWidth(300);
    m_groupLayout->addWidget(m_empty);

    QPushButton *preview = dialogButton(this, "previewButton", QStringLiteral("Ö&n İzleme"));
    // Preview is the default button, so Enter previews. Design and close have auto-default turned
    // off so that focusing them does not take over Enter.
    preview->setDefault(true);
    QPushButton *design = dialogButton(this, "designButton", QStringLiteral("Tasarım Yap"));
    design->setAutoDefault(false);
    QPushButton *close = dialogButton(this, "closeButton", QStringLiteral("Kapat"));
    close->setAutoDefault(false);
    connect(preview, &QPushButton::clicked, this, &OutputChoiceDialog::previewChosen);
    connect(design, &QPushButton::clicked, this, &OutputChoiceDialog::openDefinitions);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(preview);
    buttons->addWidget(design);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *body = new QHBoxLayout;
    body->addWidget(m_group, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize); // grows and shrinks with its choices

    // Called last, because it uses m_group, m_groupLayout, m_buttons and m_empty, which must
    // already exist.
    loadChoices();
}

// Rebuilds the radio list and keeps the selection where it can. The checked ID is read before the
// old buttons are deleted, and the item with that ID is checked again; otherwise the first item is
// checked. For example, with layouts 7 and 12 and 12 checked, a reload that still lists 12 checks
// index 1; if 12 is gone, it checks index 0.
void OutputChoiceDialog::loadChoices()
{
    const int kept = selectedId();
    m_definitions = reports::ReportDefinitions(m_books, m_user.rights()).activeFitting(m_key, *m_datasets);
    // Each button is removed from the group before it is deleted, so the group keeps no dangling
    // pointer; deleting the widget also removes it from m_groupLayout.
    for (QAbstractButton *old : m_buttons->buttons()) {
        m_buttons->removeButton(old);
        delete old;
    }
    int selected = 0;
    for (int i = 0; i < int(m_definitions.size()); ++i) {
        auto *item = new QRadioButton(reports::ReportDefinitions::choiceText(m_definitions.at(i)), m_group);
        item->setObjectName(QStringLiteral("rapor_GRUP_%1").arg(i));
        item->setMinimumHeight(kChoiceHeight - 15);
        m_buttons->addButton(item, i);
        m_groupLayout->addWidget(item);
        if (m_definitions.at(i).id == kept)
            selected = i;
    }
    m_empty->setText(reports::ReportDefinitions::noActiveDefinitionMessage(m_key).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_empty->setVisible(m_definitions.empty());
    // The group is sized for at least one row so the empty message has room; three layouts give
    // 135 pixels.
    m_group->setMinimumHeight(kChoiceHeight * qMax<int>(1, int(m_definitions.size())));
    // With no definitions nothing is checked, so selectedId returns 0 and "Ö&n İzleme" shows a
    // warning.
    if (!m_definitions.empty())
        selectChoice(selected);
}

QStringList OutputChoiceDialog::choices() const
{
    QStringList texts;
    for (QAbstractButton *item : m_buttons->buttons())
        texts << item->text();
    return texts;
}

int OutputChoiceDialog::selectedId() const
{
    const QAbstractButton *item = m_buttons->checkedButton();
    // The ID is parsed back from the button's text by idOfChoice, so it relies on choiceText
    // having written the ID into that text.
    return item ? reports::ReportDefinitions::idOfChoice(item->text()) : 0;
}

void OutputChoiceDialog::selectChoice(int index)
{
    // An index that matches no button's id is ignored.
    if (QAbstractButton *item = m_buttons->button(index))
        item->setChecked(true);
}

// Errors from reading or rendering the template propagate to the caller; previewChosen wraps this
// call in guarded.
QString OutputChoiceDialog::renderLayout(int id) const { return reports::renderTemplate(reports::readTemplate(id), *m_datasets); }

void OutputChoiceDialog::previewChosen()
{
    const int id = selectedId();
    if (id == 0) {
        dialogs().ShowWarning(reports::ReportDefinitions::noActiveDefinitionMessage(m_key));
        return;
    }
    // checkedButton is non-null here, because the non-zero ID was read from it.
    const QString title = m_buttons->checkedButton()->text();
    QString html;
    // html is assigned inside the lambda, which guarded runs before it returns; if rendering
    // fails, no preview opens.
    if (!guarded([&] { html = renderLayout(id); }))
        return;
    runModal(ModalCommand::of<ReportPreviewDialog>([&](QWidget *owner) { return new ReportPreviewDialog(html, title, owner); }), m_user,
             this);
}

void OutputChoiceDialog::openDefinitions()
{
    // Runs modally, so loadChoices below sees any definitions that were added, removed or
    // deactivated in that dialog.
    runModal(ModalCommand::of<ReportDefinitionsDialog>(
                 [this](QWidget *owner) { return new ReportDefinitionsDialog(m_books, m_user, m_key, m_datasets, owner); }),
             m_user, this);
    guarded([this] { loadChoices(); });
}

} // namespace stokdepo
