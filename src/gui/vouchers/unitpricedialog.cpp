/*
 * Provides the price calculator dialog. When "&Aktar" is pressed, evaluateArithmetic evaluates the
 * typed expression, and only a readable, non-negative result is stored in m_price before the
 * dialog accepts; closing it any other way leaves m_price empty.
 */
#include "gui/vouchers/unitpricedialog.h"

#include "core/common/arithmetic.h"
#include "gui/vouchers/voucherfields.h"
#include "gui/widgets/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace stokdepo {

UnitPriceDialog::UnitPriceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("unitPriceDialog"));
    setWindowTitle(QStringLiteral("Fiyat hesapla"));
    // Starts at 0, with the text selected on focus, so the first key typed replaces it.
    m_calculation = new QLineEdit(QStringLiteral("0"), this);
    m_calculation->setObjectName(QStringLiteral("calculationEdit"));
    m_calculation->setAlignment(Qt::AlignRight);
    voucherfields::selectOnEntry(m_calculation);
    auto *transferButton = new QPushButton(QStringLiteral("&Aktar"), this);
    transferButton->setObjectName(QStringLiteral("transferButton"));
    transferButton->setDefault(true); // Enter in the calculation transfers
    connect(transferButton, &QPushButton::clicked, this, &UnitPriceDialog::transfer);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(
        voucherfields::caption(this, QStringLiteral("Birim Fiyat Hesapla:"), m_calculation, QStringLiteral("Birim Fiyat Hesapla")));
    layout->addWidget(m_calculation, 1);
    layout->addWidget(transferButton);
    resize(420, 60);
    m_calculation->setFocus();
}

void UnitPriceDialog::transfer()
{
    // An unreadable expression or a negative result keeps the dialog open with the text unchanged,
    // so it can be corrected in place.
    const std::optional<double> value = evaluateArithmetic(m_calculation->text());
    if (!value || *value < 0) {
        dialogs().ShowWarning(QStringLiteral("Hesap okunamadı: \"%1\". Sayılar (1.234,50) ve + - * / ( ) kullanın; fiyat eksi olamaz.")
                                  .arg(m_calculation->text()));
        m_calculation->setFocus();
        return;
    }
    // Rounded through its text form to 10 significant digits: 1250 / 12 gives 104.1666666666…,
    // which is kept as 104.1666667.
    m_price = QString::number(*value, 'g', 10).toDouble();
    accept();
}

} // namespace stokdepo
