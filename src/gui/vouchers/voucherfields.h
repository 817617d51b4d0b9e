#pragma once

#include "core/masterdata/registers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

class QLabel;

namespace stokdepo {

class Connection;

// Pieces the voucher forms build their headers from.
namespace voucherfields {

// A caption label whose buddy is `field` (Alt+letter reaches it); the field's accessible name becomes
// `name`, so screen readers and UI automation find it by its caption.
QLabel *caption(QWidget *parent, const QString &text, QWidget *field, const QString &name);
// Gives `field` the accessible name `name` (a field that shares a caption with another).
void name(QWidget *field, const QString &name);
// Selects what `edit` holds whenever it takes the focus, so typing replaces it.
void selectOnEntry(QLineEdit *edit);
// Two fields side by side, sharing the width, for a header row that shows them under one caption.
QWidget *sideBySide(QWidget *parent, QWidget *first, QWidget *second);

} // namespace voucherfields

// A pick-only lookup over a register (suppliers, persons, depots): it shows names, keeps codes. The
// first row is empty; typing jumps to the names that begin with the letters typed; Delete empties it.
class RegisterLookup : public QComboBox {
    Q_OBJECT
public:
    RegisterLookup(Connection &books, RegisterKind kind, QWidget *parent = nullptr);

    // Reads the register again, keeping the chosen code.
    void reload();
    QVariant code() const;
    void setCode(const QVariant &code);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Connection &m_books;
    RegisterKind m_kind;
};

} // namespace stokdepo
