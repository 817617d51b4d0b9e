#include "gui/vouchers/voucherform.h"

#include "core/auth/signedinuser.h"
#include "core/vouchers/lineentry.h"
#include "core/vouchers/numbering.h"
#include "gui/masterdata/registerdialogs.h"
#include "gui/masterdata/stockcarddialog.h"
#include "gui/masterdata/stocklistdialog.h"
#include "gui/reports/printcommand.h"
#include "gui/vouchers/voucherfields.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/modalcommand.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace stokdepo {

VoucherForm::VoucherForm(Connection &books, const tkullanici &user, VoucherKind kind, VoucherLineGrid::Layout layout, QWidget *parent)
    : RecordForm(parent), m_books(books), m_user(user), m_kind(kind), m_store(books, kind, user.rights())
{
    setAttribute(Qt::WA_DeleteOnClose);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titlePanel"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMinimumHeight(26);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: white; background: #1f4e79;"));
    setTitleLabel(m_title);

    m_date = new DateField(this);
    m_date->setObjectName(QStringLiteral("dateEdit"));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("numberEdit"));
    m_number->setMaxLength(20);
    voucherfields::selectOnEntry(m_number);
    setExitRule(m_number, [this] { numberLeft(); });

    m_lines = new VoucherLineGrid(this, layout);
    m_lines->setObjectName(QStringLiteral("linesGrid"));
}

void VoucherForm::showVoucher(int headerId)
{
    m_used = true;
    run([&] {
        m_voucher = m_store.load(headerId);
        showHeader();
        setMode(Mode::Browse, QString());
        showViewLines();
    });
}

void VoucherForm::showVoucher(const QString &number)
{
    m_used = true;
    run([&] {
        m_voucher = m_store.loadByNumber(number);
        showHeader();
        setMode(Mode::Browse, QString());
        showViewLines();
    });
}

void VoucherForm::startNew()
{
    if (editing())
        return;
    if (!m_used)
        m_openedForNew = true;
    m_used = true;
    run([&] {
        m_voucher = m_store.startNew();
        reloadLookups();
        showHeader();
        m_lines->clearLines();
        setMode(Mode::New, QStringLiteral("Yeni"));
        {
            const QSignalBlocker quiet(m_lines);
            m_lines->setCurrentCell(0, VoucherLineGrid::Code);
        }
        linesShown();
        m_date->setFocus();
    });
}

void VoucherForm::startCorrection()
{
    if (editing() || m_voucher.isNew())
        return;
    run([&] {
        m_voucher = m_store.beginCorrection(m_voucher.id);
        reloadLookups();
        showHeader();
        setMode(Mode::Edit, QStringLiteral("Düzeltme"));
        m_lines->setLines(m_voucher.lines);
        {
            const QSignalBlocker quiet(m_lines);
            m_lines->setCurrentCell(0, VoucherLineGrid::Quantity);
        }
        linesShown();
        m_lines->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void VoucherForm::save()
{
    if (!editing())
        return;
    run([&] {
        // Dates that cannot be read are told before anything else: nothing typed is thrown away.
        const QList<std::pair<DateField *, QString>> dates = dateFields();
        for (int i = 0; i < dates.size(); ++i) {
            DateField *field = dates.at(i).first;
            if (!field->isValidOrEmpty() || (i == 0 && !field->date().isValid())) {
                dialogs().ShowWarning(unreadableDateMessage(dates.at(i).second));
                field->setFocus();
                return;
            }
        }
        collectHeader();
        m_voucher.lines = m_lines->lines();
        const QString missing = m_store.missingFields(m_voucher);
        if (!missing.isEmpty()) {
            dialogs().information(missing);
            return;
        }
        const auto focusCell = [this](int row, int column) {
            m_lines->setCurrentCell(row, column);
            m_lines->setFocus(Qt::ActiveWindowFocusReason);
        };
        if (const auto bad = m_lines->firstBadCell()) {
            dialogs().ShowWarning(bad->message);
            focusCell(bad->row, bad->column);
            return;
        }
        if (const auto problem = checkLines(m_books, m_voucher.lines, m_kind)) {
            dialogs().ShowWarning(problem->message);
            focusCell(m_lines->rowOfLine(problem->line), m_lines->columnOf(*problem));
            return;
        }
        if (!confirmLines())
            return;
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
        viewGrid()->setFocus();
    });
}

void VoucherForm::deleteLine()
{
    if (!editing() || !m_store.mayDeleteLines())
        return;
    m_lines->removeLine(m_lines->currentRow());
}

void VoucherForm::cancel()
{
    if (!editing())
        return;
    if (!dialogs().Confirm(QStringLiteral("Kayıt İptali\nSon Değişikliği İptal Etmek İstiyormusunuz...!")))
        return;
    setMode(Mode::Browse, QString());
    m_closing = true;
    QDialog::reject();
}

bool VoucherForm::askToLeave()
{
    if (!editing() || m_closing)
        return true;
    if (!dialogs().Confirm(QStringLiteral("Değişiklikleri kaydetmeden çıkmak istediğinize emin misiniz?")))
        return false;
    setMode(Mode::Browse, QString());
    return true;
}

void VoucherForm::reject()
{
    if (askToLeave())
        QDialog::reject();
}

void VoucherForm::closeEvent(QCloseEvent *event)
{
    if (!askToLeave()) {
        event->ignore();
        return;
    }
    RecordForm::closeEvent(event);
}

void VoucherForm::keyPressEvent(QKeyEvent *event)
{
    // "Kapat" answers Esc only while viewing; a voucher being entered is left through "İptal".
    if (event->key() == Qt::Key_Escape && editing())
        return;
    RecordForm::keyPressEvent(event);
}

void VoucherForm::print()
{
    if (editing() || m_voucher.isNew())
        return;
    printReport(this, m_books, m_kind, m_voucher.number);
}

void VoucherForm::removeVoucher()
{
    if (!m_store.mayRemove() || editing() || m_voucher.isNew())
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

void VoucherForm::numberLeft()
{
    if (!editing())
        return;
    run([&] {
        if (VoucherNumbering(m_books, m_kind).isTakenOnLeave(m_number->text().trimmed(), m_voucher.id)) {
            dialogs().information(VoucherNumbering::takenOnLeaveMessage());
            m_number->setFocus();
        }
    });
}

void VoucherForm::focusNumber()
{
    m_number->setFocus();
    m_number->selectAll();
}

QAction *VoucherForm::addMenuItem(QMenu *menu, const char *objectName, const QString &caption, std::function<void()> action)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(objectName));
    connect(item, &QAction::triggered, this, [action] { action(); });
    return item;
}

void VoucherForm::openForm(const ModalCommand &command, QWidget *focusAfter)
{
    runModal(command, m_user, this);
    reloadLookups();
    if (focusAfter)
        focusAfter->setFocus();
}

void VoucherForm::openPersons()
{
    openForm(ModalCommand::of<PersonDialog>([this](QWidget *o) { return new PersonDialog(m_books, m_user, RegisterRole::List, o); }),
             nullptr);
}

void VoucherForm::openNewStockCard()
{
    openForm(ModalCommand::of<StockCardDialog>(
                 [this](QWidget *o) { return new StockCardDialog(m_books, m_user, 0, StockCardDialog::Hint::NewCard, o); }, Right::Ekle),
             nullptr);
}

void VoucherForm::openStockList()
{
    openForm(ModalCommand::of<StockListDialog>([this](QWidget *o) { return new StockListDialog(m_books, m_user, o); }), nullptr);
}

} // namespace stokdepo
