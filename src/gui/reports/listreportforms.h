#pragma once

#include <QString>

class QWidget;

namespace stokdepo {

class Connection;
class MainWindow;
class ReportForm;
struct ReportFormSetup;

// The report forms over core's list reports (core/reports/listreports.h), each a ReportForm:
// "Çıkış Fişleri Raporu" (CIKISRAPOR), "Giris Fişleri Raporu" (GIRISRAPOR), "İstek Fişleri Raporu"
// (ISTEKRAPOR) with the current voucher's lines under the list, "Stok Kartları Raporu" (STOKRAPOR)
// and "Genel Stok Hareket İşlem Listesi" (TUMSTOKHAREKET): an empty grid until "&Tüm Liste" runs the
// filter builder over the main table's columns.
ReportForm *newListReportForm(Connection &books, const QString &key, QWidget *parent = nullptr);

// "Genel Stok Hareket İşlem Listesi" of one card ("Detay göster" on the stock card and the stock
// list): its movement lines at once, no "&Tüm Liste".
ReportForm *newStockMovementsForm(Connection &books, const QString &stockCode, QWidget *parent = nullptr);

// "Stok Değer Raporu" (STOKDEGER, F8): the balance of every stock in every depot on the chosen date
// ("Hazırla"), zero balances hidden by a grid condition the user may remove; menu items "İmzalar"
// (the institution's signatories) and "Son Alış Fiyatlarını İşle".
ReportForm *newStockValueForm(MainWindow &window, QWidget *parent = nullptr);
// The form above without its menu items (what the bench opens without a main window).
ReportFormSetup stockValueSetup();

// "Depo Hareket Raporları" (DEPORAPOR): the movement lines of a period, "Hepsi" or one depot per
// tab; today's lines of every depot when it opens.
ReportForm *newDepotMovementsForm(Connection &books, QWidget *parent = nullptr);

} // namespace stokdepo
