/*
 * Builds the "Kodu Değiştir" dialog. The old code is typed in or set by setOldCode, and the new
 * one is picked from the stock codes in the books. save hands both to StockCodeChange and reports
 * the outcome in a warning box.
 */
#include "gui/masterdata/stockcodechangedialog.h"
#include "gui/widgets/formbutton.h"

#include "core/common/stockcode.h"

#include "core/db/connection.h"
#include "core/masterdata/records.h"
#include "core/masterdata/stockcodechange.h"
#include "gui/masterdata/formparts.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace stokdepo {

StockCodeChangeDialog::StockCodeChangeDialog(Connection &books, const tkullanici &user, QWidget *parent)
    : QDialog(parent), m_books(books), m_user(user)
{
    setObjectName(QStringLiteral("stockCodeChangeDialog"));
    setWindowTitle(QStringLiteral("Kodu Değiştir"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_oldCode = new QLineEdit(this);
    m_oldCode->setObjectName(QStringLiteral("oldCodeEdit"));
    m_newCode = new QComboBox(this);
    m_newCode->setObjectName(QStringLiteral("newCodeEdit"));
    m_newCode->view()->setMinimumWidth(450);
    // A blank first item means no real code is chosen until the user picks one.
    m_newCode->addItem(QString());
    // Codes are listed sorted by STOKKODU and shown in dotted form; moveMovements later receives
    // the chosen one exactly as displayed.
    QSqlQuery cards = m_books.exec(QStringLiteral("SELECT STOKKODU FROM STOK ORDER BY STOKKODU"));
    while (cards.next())
        m_newCode->addItem(dottedStockCode(cards.value(0).toString()));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Eski Kod : "), m_oldCode);
    form->addRow(QStringLiteral("Yeni Kod : "), m_newCode);
    QPushButton *start = formButton(this, "saveButton", QStringLiteral("Kod Değişikliğini Başla"));
    QPushButton *close = formButton(this, "closeButton", QStringLiteral("Kapat  (Esc)"));
    connect(start, &QPushButton::clicked, this, &StockCodeChangeDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(start);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

void StockCodeChangeDialog::setOldCode(const QString &code) { m_oldCode->setText(dottedStockCode(code)); }

void StockCodeChangeDialog::save()
{
    guarded([this] {
        int moved = 0;
        try {
            // The old code is trimmed of surrounding spaces. The new code is the combo's text,
            // which is empty while the blank item stays chosen.
            moved = StockCodeChange(m_books, m_user).moveMovements(m_oldCode->text().trimmed(), m_newCode->currentText());
        } catch (const Refusal &) {
            // A Refusal leaves the lambda so guarded handles it. Any other std::exception is shown
            // as the failed message and ends save without the result message.
            throw; // told by guarded
        } catch (const std::exception &error) {
            dialogs().ShowWarning(StockCodeChange::failedMessage(QString::fromUtf8(error.what())));
            return;
        }
        // Moving zero lines is not treated as an error: the user is told that nothing was moved
        // for the old code.
        dialogs().ShowWarning(moved > 0 ? StockCodeChange::doneMessage()
                                        : StockCodeChange::nothingMovedMessage(m_oldCode->text().trimmed()));
    });
}

} // namespace stokdepo
