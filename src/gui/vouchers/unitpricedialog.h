#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace stokdepo {

// "Fiyat hesapla": a calculator line ("Birim Fiyat Hesapla:", e.g. "1.250 / 12" or "(40+5)*1,18")
// whose result "&Aktar" hands to the voucher line the form names. Closed otherwise, it gives nothing.
class UnitPriceDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnitPriceDialog(QWidget *parent = nullptr);

    // The price "&Aktar" took (10 significant digits); nothing when the dialog was closed without it.
    std::optional<double> price() const { return m_price; }

public Q_SLOTS:
    void transfer(); // "&Aktar"

private:
    QLineEdit *m_calculation;
    std::optional<double> m_price;
};

} // namespace stokdepo
