/*
 * Defines the three fixed register layouts and the dialogs that use them. Each layout is built
 * once in a function-local static and returned by reference. RegisterDialog keeps that reference,
 * so a static that outlives every dialog is required. The subclasses only choose a layout, and
 * DepotDialog also fixes the List role.
 */
#include "gui/masterdata/registerdialogs.h"

namespace stokdepo {

namespace {

// Turns column names into grid columns that carry only the name; the other members are set to
// fixed defaults.
QList<GridColumn> columns(std::initializer_list<const char *> fields)
{
    QList<GridColumn> list;
    for (const char *field : fields)
        list.append({QString::fromLatin1(field), QString(), GridFormat::Auto, 0});
    return list;
}

// Built on the first call only; C++ guarantees the static is initialized exactly once. The
// enterOrder names repeat the fields' objectNames so that the constructor's findChild finds every
// edit.
const RegisterDialogLayout &supplierLayout()
{
    static const RegisterDialogLayout layout = [] {
        RegisterDialogLayout l;
        l.kind = RegisterKind::Supplier;
        l.objectName = QStringLiteral("supplierDialog");
        l.caption = QStringLiteral("Satıcıların Listesi");
        l.fields = {{"codeEdit", "KODU", "Satıcı Kodu :"},
                    {"nameEdit", "UNVANI", "Ünvanı :"},
                    {"address1Edit", "ADRES1", "Adresi :"},
                    {"address2Edit", "ADRES2", "Adresi :"},
                    {"taxOfficeEdit", "V_DAIRE", "Vergi Dairesi :"},
                    {"taxNumberEdit", "V_NO", "V.No / TC No :"},
                    {"phoneEdit", "TEL", "Telefon :"},
                    {"faxEdit", "FAX", "Fax :"},
                    {"contactEdit", "YETKILI", "Yetkili Adı :"},
                    {"contactTitleEdit", "YETKISI", "Yetkili Ünvanı :"},
                    {"accountCodeEdit", "MUH_KODU", "Muh. Kodu :"}};
        // KULLANICI and ID are shown in the grid without edits; ID is listed because the dialog
        // reads and locates rows through it.
        l.gridColumns = columns(
            {"KODU", "UNVANI", "ADRES1", "ADRES2", "V_NO", "V_DAIRE", "TEL", "FAX", "YETKILI", "MUH_KODU", "KULLANICI", "ID", "YETKISI"});
        l.countField = QStringLiteral("KODU");
        l.maximized = true;
        l.newClearsFilter = true;
        l.saveWhileBrowsingSays = true;
        // "İptal" closes the whole form after giving up the row.
        l.cancel = RegisterDialogLayout::Cancel::CloseForm;
        l.enterOrder = QStringList{"codeEdit",  "nameEdit", "address1Edit", "address2Edit",     "taxOfficeEdit",  "taxNumberEdit",
                                   "phoneEdit", "faxEdit",  "contactEdit",  "contactTitleEdit", "accountCodeEdit"};
        l.printKey = QStringLiteral("SATICILISTE");
        l.printDataset = QStringLiteral("DMADOTSATICI");
        return l;
    }();
    return layout;
}

// Has no enterOrder, so Enter gets no special handling, and no printKey, so no print button.
// Because its kind is Person, the code edit gets the integer validator.
const RegisterDialogLayout &personLayout()
{
    static const RegisterDialogLayout layout = [] {
        RegisterDialogLayout l;
        l.kind = RegisterKind::Person;
        l.objectName = QStringLiteral("personDialog");
        l.caption = QStringLiteral("İsim ve Ünvan Tanım Listesi");
        l.fields = {{"codeEdit", "KODU", "Kodu .................."},
                    {"nameEdit", "ADI", "Adı Soyadı ........."},
                    {"titleEdit", "UNVAN", "Ünvanı ..........................."},
                    {"idNumberEdit", "TCNO", "TC.No.........................."},
                    {"groupEdit", "GRUP", "Grup Kodu .................."}};
        l.gridColumns = columns({"KODU", "ADI", "UNVAN", "GRUP", "TCNO", "ID"});
        l.countField = QStringLiteral("KODU");
        l.newClearsFilter = true;
        l.saveWhileBrowsingSays = true;
        l.cancel = RegisterDialogLayout::Cancel::OnlyWhileEditing;
        return l;
    }();
    return layout;
}

// The footer counts over H_KODU instead of KODU. Refusals appear as warnings, and "Kaydet" while
// browsing stays silent because saveWhileBrowsingSays is left false.
const RegisterDialogLayout &depotLayout()
{
    static const RegisterDialogLayout layout = [] {
        RegisterDialogLayout l;
        l.kind = RegisterKind::Depot;
        l.objectName = QStringLiteral("depotDialog");
        l.caption = QStringLiteral("Ambar Tanımları");
        l.fields = {{"codeEdit", "KODU", "Kodu :"},
                    {"nameEdit", "ADI", "Adı :"},
                    {"spendingUnitCodeEdit", "H_KODU", "Harcama Bir.Kodu :"},
                    {"spendingUnitNameEdit", "H_ADI", "Harcama Bir.Adı :"},
                    {"accountingUnitCodeEdit", "MU_BI_KODU", "Muh. Bir.Kodu :"},
                    {"accountingUnitNameEdit", "MU_BI_ADI", "Muh. Bir.Adı :"}};
        l.gridColumns = columns({"KODU", "ADI", "H_KODU", "H_ADI", "MU_BI_KODU", "MU_BI_ADI", "KULLANICI", "ID"});
        l.countField = QStringLiteral("H_KODU");
        l.refusalsAsWarnings = true;
        l.cancel = RegisterDialogLayout::Cancel::Always;
        return l;
    }();
    return layout;
}

} // namespace

SupplierDialog::SupplierDialog(Connection &books, const tkullanici &user, RegisterRole role, QWidget *parent)
    : RegisterDialog(books, user, supplierLayout(), role, parent)
{
}

PersonDialog::PersonDialog(Connection &books, const tkullanici &user, RegisterRole role, QWidget *parent)
    : RegisterDialog(books, user, personLayout(), role, parent)
{
}

// Always opened as a list, so showEvent never starts a new depot row.
DepotDialog::DepotDialog(Connection &books, const tkullanici &user, QWidget *parent)
    : RegisterDialog(books, user, depotLayout(), RegisterRole::List, parent)
{
}

} // namespace stokdepo
