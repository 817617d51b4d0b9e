/*
 * Edits the template source of one report definition and renders it live over the datasets it was
 * given. The constructor fills the field tree from the datasets and loads the stored template,
 * marked as unmodified. It then renders once; after that each text change restarts a 400 ms
 * single-shot timer, so updatePreview runs once typing pauses. render is the single rendering
 * step: a TemplateError puts its message in red in the status label and leaves the last pages
 * shown. save writes the file and clears the document's modified flag, which reject checks before
 * closing.
 */
#include "gui/reports/reportdesignerdialog.h"

#include "core/reports/templaterenderer.h"
#include "gui/reports/reportpages.h"
#include "gui/reports/reportpreviewdialog.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/modalcommand.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace stokdepo {

namespace {

// Each tree item stores under this role the text insertName puts into the source.
constexpr int kTagRole = Qt::UserRole;

// The detail datasets the rows of `dataset` carry, one of each name, in the order met.
std::vector<const reports::Dataset *> detailsOf(const reports::Dataset &dataset)
{
    std::vector<const reports::Dataset *> details;
    // Rows are scanned in order, and the first detail met under each name is kept. For example,
    // row 1 with {A} and row 2 with {A, B} give [row 1's A, row 2's B]. The pointers point into
    // `dataset`, so it must outlive the result.
    for (const reports::DataRow &row : dataset.rows)
        for (const reports::Dataset &detail : row.details) {
            const bool known =
                std::any_of(details.begin(), details.end(), [&](const reports::Dataset *d) { return d->name == detail.name; });
            if (!known)
                details.push_back(&detail);
        }
    return details;
}

// Adds one bold item per dataset, as a top-level item when `parent` is null. Its tag is a section
// around an empty line, such as "{{#DMHESAP}}\n\n{{/DMHESAP}}", and its tooltip gives the row
// count. Each name templateNames gives becomes either a nested dataset, when a detail of that name
// exists, or a {{NAME}} leaf.
void addDataset(QTreeWidgetItem *parent, QTreeWidget *tree, const reports::Dataset &dataset)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, dataset.name);
    item->setData(0, kTagRole, QStringLiteral("{{#%1}}\n\n{{/%1}}").arg(dataset.name));
    item->setToolTip(0, QStringLiteral("%1 satır").arg(dataset.rows.size()));
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    const std::vector<const reports::Dataset *> details = detailsOf(dataset);
    for (const QString &name : reports::templateNames(dataset)) {
        const auto detail = std::find_if(details.begin(), details.end(), [&](const reports::Dataset *d) { return d->name == name; });
        if (detail != details.end()) {
            addDataset(item, tree, **detail);
            continue;
        }
        auto *leaf = new QTreeWidgetItem(item);
        leaf->setText(0, name);
        leaf->setData(0, kTagRole, QStringLiteral("{{%1}}").arg(name));
    }
}

} // namespace

ReportDesignerDialog::ReportDesignerDialog(const reports::ReportDefinition &definition, reports::DatasetList data, const tkullanici &user,
                                           QWidget *parent)
    : QDialog(parent), m_definition(definition), m_data(std::move(data)), m_user(user)
{
    setObjectName(QStringLiteral("reportDesignerDialog"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1").arg(reports::ReportDefinitions::choiceText(definition)));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_names = new QTreeWidget(this);
    m_names->setObjectName(QStringLiteral("fieldsTree"));
    m_names->setHeaderLabel(QStringLiteral("Veri kümeleri ve alanlar"));
    m_names->setToolTip(QStringLiteral("Çift tıklayınca imlecin yerine eklenir"));
    connect(m_names, &QTreeWidget::itemDoubleClicked, this, &ReportDesignerDialog::insertName);

    m_source = new QPlainTextEdit(this);
    m_source->setObjectName(QStringLiteral("sourceEdit"));
    m_source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_source->setTabChangesFocus(false);

    m_pages = new ReportPages(this);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_names);
    splitter->addWidget(m_source);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 3);
    // Starting widths for tree, source and pages; the stretch factors above share any extra space
    // 1:3:3.
    splitter->setSizes({220, 560, 560});

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Not auto-default, so no button becomes the default one that Enter would press.
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *save = button("saveButton", QStringLiteral("Kaydet"));
    save->setShortcut(QKeySequence::Save);
    QPushButton *preview = button("previewButton", QStringLiteral("Ö&n İzleme"));
    QPushButton *close = button("closeButton", QStringLiteral("Kapat"));
    connect(save, &QPushButton::clicked, this, &ReportDesignerDialog::save);
    connect(preview, &QPushButton::clicked, this, &ReportDesignerDialog::print);
    connect(close, &QPushButton::clicked, this, &ReportDesignerDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(save);
    buttons->addWidget(preview);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 1280x900 is assumed; the window is capped at 1400x900.
    const QSize available = screen ? screen->availableSize() : QSize(1280, 900);
    resize(qMin(1400, available.width()), qMin(900, available.height()));

    fillNames();
    // The timer is not connected yet, so loading the text triggers no delayed render. Clearing the
    // modified flag afterwards keeps the loaded text from counting as a change.
    m_source->setPlainText(reports::readTemplate(m_definition.id)); // a missing file: an empty design
    m_source->document()->setModified(false);

    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(400);
    connect(m_typing, &QTimer::timeout, this, &ReportDesignerDialog::updatePreview);
    // Each keystroke restarts the timer, so a steady stream of typing renders only after a 400 ms
    // pause.
    connect(m_source, &QPlainTextEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    updatePreview();
}

// Top-level datasets are expanded only when there are at most three of them; four or more start
// collapsed.
void ReportDesignerDialog::fillNames()
{
    m_names->clear();
    for (const reports::Dataset &dataset : m_data)
        addDataset(nullptr, m_names, dataset);
    for (int i = 0; i < m_names->topLevelItemCount(); ++i)
        m_names->topLevelItem(i)->setExpanded(m_names->topLevelItemCount() <= 3);
}

QString ReportDesignerDialog::fileName() const { return reports::templatePath(m_definition.id); }

QString ReportDesignerDialog::status() const { return m_status->text(); }

bool ReportDesignerDialog::isModified() const { return m_source->document()->isModified(); }

// Only TemplateError is caught here; any other exception reaches the caller.
bool ReportDesignerDialog::render(QString &html)
{
    try {
        html = reports::renderTemplate(m_source->toPlainText(), m_data);
        return true;
    } catch (const reports::TemplateError &error) {
        m_status->setStyleSheet(QStringLiteral("color: #a00000;"));
        m_status->setText(error.message());
        return false;
    }
}

// Stops the timer so a direct call, from the constructor or from save, is not followed by a second
// render. On success the status shows the native path, with " (kaydedilmedi)" while the source is
// modified.
void ReportDesignerDialog::updatePreview()
{
    m_typing->stop();
    QString html;
    if (!render(html))
        return;
    m_status->setStyleSheet(QString());
    m_status->setText(
        QStringLiteral("%1%2").arg(QDir::toNativeSeparators(fileName()), isModified() ? QStringLiteral(" (kaydedilmedi)") : QString()));
    m_pages->setHtml(html);
}

// Inserts the item's tag at the cursor. For a section the cursor moves back onto the empty line:
// "{{#A}}\n\n{{/A}}" has 14 characters with its first '\n' at 6, so it moves back 14 - 6 - 1 = 7,
// to just after that newline.
void ReportDesignerDialog::insertName(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString tag = item->data(0, kTagRole).toString();
    QTextCursor cursor = m_source->textCursor();
    cursor.insertText(tag);
    if (tag.startsWith(QLatin1String("{{#"))) // inside the new section
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, int(tag.size() - tag.indexOf(QLatin1Char('\n')) - 1));
    m_source->setTextCursor(cursor);
    m_source->setFocus();
}

// When writing fails, the modified flag stays set, so reject still sees unsaved changes.
void ReportDesignerDialog::save()
{
    if (guarded([this] { reports::saveTemplate(m_definition.id, m_source->toPlainText()); })) {
        m_source->document()->setModified(false);
        updatePreview();
    }
}

// A template that cannot be rendered shows its status message as a warning and opens nothing;
// otherwise the rendered HTML opens modally in the preview.
void ReportDesignerDialog::print()
{
    QString html;
    if (!render(html)) {
        dialogs().ShowWarning(m_status->text());
        return;
    }
    const QString title = reports::ReportDefinitions::choiceText(m_definition);
    runModal(ModalCommand::of<ReportPreviewDialog>([&](QWidget *owner) { return new ReportPreviewDialog(html, title, owner); }), m_user,
             this);
}

// Ask gives 1 for Evet (save, then stay if it did not take), 2 for Hayır (close without saving),
// and anything else keeps the designer open.
void ReportDesignerDialog::reject()
{
    if (isModified()) {
        switch (dialogs().Ask(QStringLiteral("Tasarımda kaydedilmemiş değişiklikler var. Kaydedilsin mi?"), QStringLiteral("Evet"), true,
                              QStringLiteral("Hayır"))) {
        case 1:
            save();
            if (isModified())
                return; // not saved: stay
            break;
        case 2: break;
        default: return;
        }
    }
    QDialog::reject();
}

} // namespace stokdepo
