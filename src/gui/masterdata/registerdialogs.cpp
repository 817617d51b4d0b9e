#include "gui/masterdata/registerdialogs.h"

namespace stokdepo {

namespace {

QList<GridColumn> columns(std::initializer_list<const char *> fields)
{
    QList<GridColumn> list;
    for (const char *field : fields)
        list.append({QString::fromLatin1(field), QString(), GridFormat::Auto, 0});
    return list;
}

const RegisterDialogLayout &supplierLayout()
{
    static const RegisterDialogLayout layout = [] {
        RegisterDialogLayout l;
        l.kind = RegisterKind::Supplier;
        l.objectName = QStringLiteral("fsatici");
        l.caption = QStringLiteral("Satıcıların Listesi");
        l.fields = {{"DBEdit1", "KODU", "Satıcı Kodu :"},      {"DBEdit2", "UNVANI", "Ünvanı :"},
                    {"DBEdit3", "ADRES1", "Adresi :"},         {"DBEdit4", "ADRES2", "Adresi :"},
                    {"DBEdit5", "V_DAIRE", "Vergi Dairesi :"}, {"DBEdit6", "V_NO", "V.No / TC No :"},
                    {"DBEdit7", "TEL", "Telefon :"},           {"DBEdit8", "FAX", "Fax :"},
                    {"DBEdit11", "YETKILI", "Yetkili Adı :"},  {"DBEdit9", "YETKISI", "Yetkili Ünvanı :"},
                    {"DBEdit10", "MUH_KODU", "Muh. Kodu :"}};
        l.gridColumns = columns({"KODU", "UNVANI", "ADRES1", "ADRES2", "V_NO", "V_DAIRE", "TEL", "FAX", "YETKILI", "MUH_KODU",
                                 "KULLANICI", "ID", "YETKISI"});
        l.countField = QStringLiteral("KODU");
        l.closeButton = QStringLiteral("AdvGlowButton1");
        l.maximized = true;
        l.newClearsFilter = true;
        l.saveWhileBrowsingSays = true;
        l.cancel = RegisterDialogLayout::Cancel::CloseForm;
        l.enterOrder = QStringList{"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6",
                                   "DBEdit7", "DBEdit8", "DBEdit11", "DBEdit9", "DBEdit10"};
        l.printKey = QStringLiteral("SATICILISTE");
        l.printDataset = QStringLiteral("DMADOTSATICI");
        return l;
    }();
    return layout;
}

const RegisterDialogLayout &personLayout()
{
    static const RegisterDialogLayout layout = [] {
        RegisterDialogLayout l;
        l.kind = RegisterKind::Person;
        l.objectName = QStringLiteral("fisimtanim");
        l.caption = QStringLiteral("İsim ve Ünvan Tanım Listesi");
        l.fields = {{"DBEdit1", "KODU", "Kodu .................."},
                    {"DBEdit2", "ADI", "Adı Soyadı ........."},
                    {"DBEdit3", "UNVAN", "Ünvanı ..........................."},
                    {"DBEdit4", "TCNO", "TC.No.........................."},
                    {"DBEdit5", "GRUP", "Grup Kodu .................."}};
        l.gridColumns = columns({"KODU", "ADI", "UNVAN", "GRUP", "TCNO", "ID"});
        l.countField = QStringLiteral("KODU");
        l.closeButton = QStringLiteral("b_kapat");
        l.newClearsFilter = true;
        l.saveWhileBrowsingSays = true;
        l.cancel = RegisterDialogLayout::Cancel::OnlyWhileEditing;
        return l;
    }();
    return layout;
}

const RegisterDialogLayout &depotLayout()
{
    static const RegisterDialogLayout layout = [] {
        RegisterDialogLayout l;
        l.kind = RegisterKind::Depot;
        l.objectName = QStringLiteral("fDEPO");
        l.caption = QStringLiteral("Ambar Tanımları");
        l.fields = {{"DBEdit1", "KODU", "Kodu :"},
                    {"DBEdit2", "ADI", "Adı :"},
                    {"DBEdit3", "H_KODU", "Harcama Bir.Kodu :"},
                    {"DBEdit4", "H_ADI", "Harcama Bir.Adı :"},
                    {"DBEdit5", "MU_BI_KODU", "Muh. Bir.Kodu :"},
                    {"DBEdit6", "MU_BI_ADI", "Muh. Bir.Adı :"}};
        l.gridColumns = columns({"KODU", "ADI", "H_KODU", "H_ADI", "MU_BI_KODU", "MU_BI_ADI", "KULLANICI", "ID"});
        l.countField = QStringLiteral("H_KODU");
        l.closeButton = QStringLiteral("b_kapat");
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

DepotDialog::DepotDialog(Connection &books, const tkullanici &user, QWidget *parent)
    : RegisterDialog(books, user, depotLayout(), RegisterRole::List, parent)
{
}

} // namespace stokdepo
