/*
 * Edits the single institution row that InstitutionDialog is given. The constructor lays out the
 * widgets from the kNamedCodes and kSignatories tables, and readInstitution fills the signatory
 * combos and shows the row. m_editing is the state every path shares: setEditing switches the
 * widgets, save writes editedValues and reopens the dataset, and closeEvent asks before an edit is
 * lost. The maps m_edits and m_people, keyed by column, let showRow and editedValues move values
 * between dataset columns and widgets.
 */
#include "gui/masterdata/institutiondialog.h"

#include "gui/widgets/dateedit.h"
#include "gui/widgets/recordform.h"

#include "core/db/connection.h"
#include "core/masterdata/institution.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// Stands in for "no date": it is the date edit's minimum, so with the special value text it shows
// as blank, and editedValues turns it back into a null QDate.
const QDate kNoDate(1900, 1, 1);

// One signatory row: the dataset column that holds a person code, and its label. Each row gets a
// combo and a read-only code edit.
struct Signatory {
    const char *column;
    const char *label;
};

const Signatory kSignatories[] = {
    {"KAYITYET", "Kayıt Yetkilisi ........."},
    {"KOMBASKA", "Komisyon Başkanı ......"},
    {"MUHASEBEYET", "Muhasebe Yet. Mdr. Yar....."},
    {"HARCAMAYET", "Harcama Yetkilisi ..........."},
    {"UYE1", "Üye 1 ........"},
    {"UYE2", "Üye 2....."},
};

// A named pair of edits on one row: a name and its code.
struct NamedCode {
    const char *label;
    const char *nameColumn;
    const char *nameObject;
    int nameWidth;
    const char *codeColumn;
    int codeWidth;
};

// Each entry fills one grid row: label in column 0, name edit in 1, a "Kodu" label in 2, code edit
// in 3. The widths become maxLength, and the code edit's object name is its column name.
const NamedCode kNamedCodes[] = {
    {"İl / İçe Adı...........................", "ILILCEADI", "ILILCEADI", 50, "ILILCEKODU", 20},
    {"Harcama Birimini Adı ...", "HAR_BIADI", "HAR_BIADI", 50, "HAR_BIKODU", 20},
    {"Taşınır Ambarının Adı .........", "TAMBARADI", "TAMBARADI", 50, "TAMBARKODU", 2},
    {"Muhasebe Birimini Adı .......", "MUHASEBAADI", "MUHASEBAADI", 50, "MUHSABEKODU", 20},
};

} // namespace

InstitutionDialog::InstitutionDialog(InstitutionDataset &institution, QWidget *parent) : QDialog(parent), m_institution(institution)
{
    setObjectName(QStringLiteral("institutionDialog"));
    setWindowTitle(QStringLiteral("Sirket Tanım İslemleri"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Styled like formparts::titlePanel. Its text is set only by startEdit.
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titlePanel"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMinimumHeight(30);
    m_title->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, "
                                          "stop:1 #9dc3e6); color: white; font-weight: bold; font-size: 14pt;"));

    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Yılı ........."), this), row, 0);
    // row++ comes on the second widget, so the label and edit share a row.
    grid->addWidget(addLineEdit(QStringLiteral("YILI"), QStringLiteral("YILI"), 4), row++, 1);

    m_kurumUnvani = new QPlainTextEdit(this);
    m_kurumUnvani->setObjectName(QStringLiteral("KURUMUNVANI"));
    // Three text lines plus 12 pixels of margin.
    m_kurumUnvani->setFixedHeight(m_kurumUnvani->fontMetrics().height() * 3 + 12);
    grid->addWidget(new QLabel(QStringLiteral("Kurum Ünvanı ..................."), this), row, 0, Qt::AlignTop);
    grid->addWidget(m_kurumUnvani, row++, 1, 1, 3);

    for (const NamedCode &pair : kNamedCodes) {
        grid->addWidget(new QLabel(QString::fromUtf8(pair.label), this), row, 0);
        grid->addWidget(addLineEdit(QString::fromLatin1(pair.nameColumn), QString::fromLatin1(pair.nameObject), pair.nameWidth), row, 1);
        grid->addWidget(new QLabel(QStringLiteral("Kodu ......."), this), row, 2);
        grid->addWidget(addLineEdit(QString::fromLatin1(pair.codeColumn), QString::fromLatin1(pair.codeColumn), pair.codeWidth), row++, 3);
    }

    for (const Signatory &signatory : kSignatories) {
        const QString column = QString::fromLatin1(signatory.column);
        auto *box = new QComboBox(this);
        box->setObjectName(column);
        box->setEditable(false);
        box->setMinimumContentsLength(24);
        auto *code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("KOD_") + column);
        code->setReadOnly(true);
        code->setMaximumWidth(70);
        code->setFocusPolicy(Qt::NoFocus);
        // The code edit follows the selected person's data. The empty first item has no data, so
        // it shows a blank code. Using the code edit as context ties the connection's lifetime to
        // it.
        connect(box, &QComboBox::currentIndexChanged, code, [box, code] {
            const QVariant person = box->currentData();
            code->setText(person.isValid() ? person.toString() : QString());
        });
        m_people.insert(column, box);
        m_personCodes.insert(column, code);
        grid->addWidget(new QLabel(QString::fromUtf8(signatory.label), this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(code, row++, 2);
    }

    m_date = new DateEdit(this);
    m_date->setObjectName(QStringLiteral("TARIH"));
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setMinimumDate(kNoDate);
    // The date edit shows " " whenever its date equals the minimum, kNoDate.
    m_date->setSpecialValueText(QStringLiteral(" "));
    grid->addWidget(new QLabel(QStringLiteral("Rapor Tarihi ..................."), this), row, 0);
    grid->addWidget(m_date, row++, 1);
    // Column 1 (names) takes three parts of the extra width, column 3 (codes) one part.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 1);

    m_save = new QPushButton(QStringLiteral("&Kaydet "), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_edit = new QPushButton(QStringLiteral("Dü&zelt"), this);
    m_edit->setObjectName(QStringLiteral("editButton"));
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton *b : {m_save, m_edit, m_close})
        b->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &InstitutionDialog::save);
    connect(m_edit, &QPushButton::clicked, this, &InstitutionDialog::startEdit);
    connect(m_close, &QPushButton::clicked, this, &InstitutionDialog::closeClicked);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(680);

    readInstitution();
}

QLineEdit *InstitutionDialog::addLineEdit(const QString &column, const QString &name, int maxLength)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    // Keyed by column; showRow and editedValues read and write only the columns registered here.
    m_edits.insert(column, edit);
    return edit;
}

void InstitutionDialog::readInstitution()
{
    // Every combo gets an empty first item with no data (no person), then one item per person with
    // its code as data. This is called only from the constructor, and each call appends to the
    // combos.
    const QList<PersonChoice> persons = listPersons(m_institution.connection());
    for (QComboBox *box : std::as_const(m_people)) {
        box->addItem(QString(), QVariant());
        for (const PersonChoice &person : persons)
            box->addItem(person.name, person.code);
    }
    // The dataset is opened only if it is not already open.
    if (!m_institution.isOpen())
        m_institution.open();
    showRow();
    setEditing(false);
}

void InstitutionDialog::selectPerson(QComboBox *box, const QVariant &code)
{
    // A null or invalid code selects the empty first item.
    if (code.isNull() || !code.isValid()) {
        box->setCurrentIndex(0);
        return;
    }
    // The lookup compares the code as an int. For example, code 17 with no matching person appends
    // "(17)" with data 17 and selects it.
    int index = box->findData(code.toInt());
    if (index < 0) { // a code with no person behind it: shown as it is
        box->addItem(QStringLiteral("(%1)").arg(code.toInt()), code.toInt());
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void InstitutionDialog::showRow()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(m_institution.value(it.key()).toString());
    m_kurumUnvani->setPlainText(m_institution.value(QStringLiteral("KURUMUNVANI")).toString());
    for (auto it = m_people.cbegin(); it != m_people.cend(); ++it)
        selectPerson(it.value(), m_institution.value(it.key()));
    const QDate date = m_institution.value(QStringLiteral("TARIH")).toDate();
    // A null or invalid stored date shows as blank through kNoDate.
    m_date->setDate(date.isValid() ? date : kNoDate);
}

void InstitutionDialog::setEditing(bool editing)
{
    m_editing = editing;
    for (QLineEdit *edit : std::as_const(m_edits))
        edit->setReadOnly(!editing);
    m_kurumUnvani->setReadOnly(!editing);
    // Combos are disabled rather than made read-only. The signatory code edits stay read-only in
    // both modes.
    for (QComboBox *box : std::as_const(m_people))
        box->setEnabled(editing);
    m_date->setReadOnly(!editing);
}

QVariantMap InstitutionDialog::editedValues() const
{
    QVariantMap values;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        values.insert(it.key(), it.value()->text());
    values.insert(QStringLiteral("KURUMUNVANI"), m_kurumUnvani->toPlainText());
    for (auto it = m_people.cbegin(); it != m_people.cend(); ++it)
        values.insert(it.key(), it.value()->currentData());
    values.insert(QStringLiteral("TARIH"), m_date->date() == kNoDate ? QDate() : m_date->date());
    return values;
}

void InstitutionDialog::startEdit()
{
    // A second "Dü&zelt" returns here, so the title and focus are not touched again.
    if (m_editing)
        return;
    m_title->setText(QStringLiteral("Düzeltme"));
    setEditing(true);
    // HAR_BIADI is always in m_edits through kNamedCodes, so value() finds an edit.
    m_edits.value(QStringLiteral("HAR_BIADI"))->setFocus();
}

void InstitutionDialog::save()
{
    // Outside edit mode nothing is written; the user is only told the row is stored.
    if (!m_editing) {
        dialogs().information(QStringLiteral("Kayıtlı !"));
        return;
    }
    guarded([this] {
        // The steps run in order inside guarded. After writing, the dataset is closed and
        // reopened, so showRow shows the row as stored and later readers of the dataset see the
        // new values.
        saveInstitution(m_institution.connection(), editedValues());
        setEditing(false);
        m_institution.close();
        m_institution.open();
        showRow();
    });
}

void InstitutionDialog::closeClicked() { close(); }

void InstitutionDialog::reject()
{
    close(); // Esc closes through the same question as the close box
}

void InstitutionDialog::keyPressEvent(QKeyEvent *event)
{
    // enterMovesOn reports whether it handled the key; only unhandled keys reach QDialog.
    if (!RecordForm::enterMovesOn(this, event))
        QDialog::keyPressEvent(event);
}

void InstitutionDialog::closeEvent(QCloseEvent *event)
{
    // Closing while editing asks before the edit is given up; "Hayır" keeps the form and the edit.
    if (m_editing) {
        if (!dialogs().Confirm(QStringLiteral("Son Değişik. İptal Edilecek ? "))) {
            event->ignore();
            return;
        }
        // Leaving edit mode and showing the dataset's values drops the edit before the dialog
        // closes.
        setEditing(false);
        showRow();
    }
    event->accept();
}

} // namespace stokdepo
