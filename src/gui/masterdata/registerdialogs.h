#pragma once

#include "gui/masterdata/registerdialog.h"

namespace stokdepo {

// "Satıcıların Listesi": the suppliers (SATICI). Opens maximized; Enter walks the fields; prints
// the list with the report key "SATICILISTE"; "İptal" gives up the row and closes the form.
class SupplierDialog : public RegisterDialog {
    Q_OBJECT
public:
    SupplierDialog(Connection &books, const tkullanici &user, RegisterRole role = RegisterRole::List, QWidget *parent = nullptr);
};

// "İsim ve Ünvan Tanım Listesi": the persons who sign the vouchers (ISIM), with whole-number codes.
class PersonDialog : public RegisterDialog {
    Q_OBJECT
public:
    PersonDialog(Connection &books, const tkullanici &user, RegisterRole role = RegisterRole::List, QWidget *parent = nullptr);
};

// "Ambar Tanımları": the depots (DEPO). Code and name are required; a new depot may not take a code
// that movement lines carry.
class DepotDialog : public RegisterDialog {
    Q_OBJECT
public:
    DepotDialog(Connection &books, const tkullanici &user, QWidget *parent = nullptr);
};

} // namespace stokdepo
