// The demo company's books: a made-up but consistent year of store-room work.
//
// The year is played out in memory first, voucher by voucher in date order, so that every issue
// takes only what its depot holds and is costed first in, first out; then everything is written.

#include "demo/demodata.h"

#include "core/common/money.h"
#include "core/common/numberwords.h"
#include "core/db/connection.h"
#include "core/schema/schema.h"
#include "core/schema/tablewriter.h"
#include "core/vouchers/voucherstore.h"

#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace stokdepo {

namespace {

// ---------------------------------------------------------------------------------------------
// Fixed data

struct AccountRow {
    const char *code;
    const char *name;
};

// Movable-property accounts: main account, first level, second level.
const AccountRow kAccounts[] = {
    {"150", "İlk Madde ve Malzemeler"},
    {"150.01", "Kırtasiye Malzemeleri"},
    {"150.01.01", "Kağıt ve Kağıt Ürünleri"},
    {"150.01.02", "Yazı ve Çizim Malzemeleri"},
    {"150.01.03", "Bilgisayar Sarf Malzemeleri"},
    {"150.01.04", "Büro Sarf Malzemeleri"},
    {"150.02", "Temizlik Malzemeleri"},
    {"150.02.01", "Temizlik Kimyasalları"},
    {"150.02.02", "Temizlik Araç ve Gereçleri"},
    {"150.02.03", "Kağıt Temizlik Ürünleri"},
    {"150.03", "Yiyecek Malzemeleri"},
    {"150.03.01", "İçecekler"},
    {"150.03.02", "Şeker ve Diğer Gıdalar"},
    {"150.04", "Akaryakıt ve Yağlar"},
    {"150.04.01", "Akaryakıtlar"},
    {"150.04.02", "Madeni Yağlar"},
    {"150.05", "Elektrik Malzemeleri"},
    {"150.05.01", "Aydınlatma Malzemeleri"},
    {"150.05.02", "Kablo ve Tesisat Malzemeleri"},
    {"150.05.03", "Piller"},
    {"253", "Tesis, Makine ve Cihazlar"},
    {"253.01", "Haberleşme Cihazları"},
    {"253.01.01", "Telefon ve Telsizler"},
    {"253.01.02", "Ağ Cihazları"},
    {"253.02", "Ses, Görüntü ve Yayın Cihazları"},
    {"253.02.01", "Görüntü Cihazları"},
    {"253.02.02", "Ses Cihazları"},
    {"254", "Taşıtlar"},
    {"254.01", "Kara Taşıtları"},
    {"254.01.01", "Otomobiller"},
    {"254.01.02", "Minibüs ve Kamyonetler"},
    {"255", "Demirbaşlar"},
    {"255.01", "Büro Makineleri"},
    {"255.01.01", "Fotokopi ve Çoğaltma Makineleri"},
    {"255.01.02", "Hesap Makineleri ve Diğer Büro Makineleri"},
    {"255.02", "Bilgisayarlar ve Çevre Birimleri"},
    {"255.02.01", "Bilgisayarlar"},
    {"255.02.02", "Çevre Birimleri"},
    {"255.03", "Mobilyalar"},
    {"255.03.01", "Masalar"},
    {"255.03.02", "Oturma Mobilyaları"},
    {"255.03.03", "Dolap ve Raflar"},
    {"255.04", "Mutfak Eşyaları"},
    {"255.04.01", "Mutfak Gereçleri"},
    {"255.04.02", "Mutfak Cihazları"},
};

// One line of the catalogue. A name with "%1" gives one card per variant ("mavi;siyah").
struct CatalogueItem {
    const char *account; // second-level account
    const char *name;
    const char *variants;
    const char *unit;
    double price; // a usual unit price before VAT at the start of the year
    int quantity; // a usual quantity bought at once
    int vat;
};

// Each row gives one card per variant, or a single card when variants is empty. The account sets
// the card's home depot and whether it is a consumable. The price is the base around which every
// receipt price of the year is drawn. The quantity sizes purchases, opening balances and issues.
// The VAT rate is copied to the card and to each movement line.
const CatalogueItem kItems[] = {
    {"150.01.01", "A4 fotokopi kağıdı 80 gr", "", "PAKET", 145.00, 100, 20},
    {"150.01.01", "A3 fotokopi kağıdı 80 gr", "", "PAKET", 290.00, 20, 20},
    {"150.01.01", "A5 not defteri %1", "çizgili;kareli", "ADET", 35.00, 40, 20},
    {"150.01.01", "Spiralli defter A4 %1", "çizgili;kareli", "ADET", 70.00, 30, 20},
    {"150.01.01", "Zarf %1 (100'lü)", "diplomat;torba A4;torba A3", "PAKET", 120.00, 20, 20},
    {"150.01.01", "Yapışkanlı not kağıdı %1", "76x76 mm;76x127 mm", "PAKET", 45.00, 40, 20},
    {"150.01.01", "Sürekli form kağıdı", "", "KUTU", 650.00, 5, 20},
    {"150.01.01", "Etiket A4 %1", "21'li;65'li", "PAKET", 180.00, 10, 20},
    {"150.01.01", "Karton dosya", "", "ADET", 8.00, 200, 20},
    {"150.01.01", "Bloknot A4", "", "ADET", 40.00, 30, 20},
    {"150.01.01", "Gelen-giden evrak defteri", "", "ADET", 180.00, 5, 20},
    {"150.01.01", "Zimmet defteri", "", "ADET", 150.00, 5, 20},

    {"150.01.02", "Tükenmez kalem %1", "mavi;siyah;kırmızı", "ADET", 12.00, 200, 20},
    {"150.01.02", "Kurşun kalem HB", "", "ADET", 9.00, 100, 20},
    {"150.01.02", "Uçlu kalem %1", "0,5 mm;0,7 mm", "ADET", 45.00, 30, 20},
    {"150.01.02", "Kalem ucu %1", "0,5 mm;0,7 mm", "KUTU", 25.00, 30, 20},
    {"150.01.02", "Fosforlu kalem %1", "sarı;yeşil;turuncu", "ADET", 28.00, 60, 20},
    {"150.01.02", "Tahta kalemi %1", "mavi;siyah;kırmızı", "ADET", 30.00, 60, 20},
    {"150.01.02", "Asetat kalemi", "", "ADET", 22.00, 40, 20},
    {"150.01.02", "Silgi", "", "ADET", 8.00, 100, 20},
    {"150.01.02", "Cetvel 30 cm", "", "ADET", 15.00, 30, 20},
    {"150.01.02", "Sıvı silici", "", "ADET", 35.00, 40, 20},
    {"150.01.02", "Kalemtıraş", "", "ADET", 10.00, 40, 20},
    {"150.01.02", "İmza kalemi", "", "ADET", 60.00, 20, 20},

    {"150.01.03", "Toner HP %1", "85A;26A;59A;05A", "ADET", 1100.00, 10, 20},
    {"150.01.03", "Toner Canon %1", "725;C-EXV 33", "ADET", 1300.00, 6, 20},
    {"150.01.03", "Drum ünitesi Brother DR-2455", "", "ADET", 950.00, 4, 20},
    {"150.01.03", "Mürekkep kartuşu Epson T664 %1", "siyah;mavi;sarı;kırmızı", "ADET", 260.00, 10, 20},
    {"150.01.03", "USB bellek %1", "32 GB;64 GB", "ADET", 180.00, 20, 20},
    {"150.01.03", "DVD-R 4,7 GB (50'li)", "", "PAKET", 450.00, 4, 20},

    {"150.01.04", "Zımba teli %1", "24/6;23/10", "KUTU", 18.00, 50, 20},
    {"150.01.04", "Ataş %1", "28 mm;50 mm", "KUTU", 15.00, 50, 20},
    {"150.01.04", "Kıskaç %1", "19 mm;32 mm;51 mm", "KUTU", 30.00, 20, 20},
    {"150.01.04", "Telli dosya %1", "mavi;kırmızı;sarı", "ADET", 6.00, 300, 20},
    {"150.01.04", "Klasör geniş %1", "mavi;siyah", "ADET", 55.00, 60, 20},
    {"150.01.04", "Klasör dar", "", "ADET", 50.00, 40, 20},
    {"150.01.04", "Şeffaf poşet dosya (100'lü)", "", "PAKET", 95.00, 20, 20},
    {"150.01.04", "Koli bandı %1", "şeffaf;kahverengi", "RULO", 35.00, 60, 20},
    {"150.01.04", "Selobant 12 mm", "", "RULO", 12.00, 60, 20},
    {"150.01.04", "Stick yapıştırıcı 21 gr", "", "ADET", 30.00, 40, 20},
    {"150.01.04", "Zımba makinesi", "", "ADET", 180.00, 10, 20},
    {"150.01.04", "Delgeç", "", "ADET", 220.00, 8, 20},
    {"150.01.04", "Makas", "", "ADET", 45.00, 15, 20},
    {"150.01.04", "Istampa", "", "ADET", 70.00, 8, 20},
    {"150.01.04", "Istampa mürekkebi", "", "ADET", 40.00, 10, 20},

    {"150.02.01", "Sıvı sabun 5 lt", "", "ADET", 160.00, 30, 20},
    {"150.02.01", "Çamaşır suyu 4 lt", "", "ADET", 85.00, 40, 20},
    {"150.02.01", "Yüzey temizleyici 2,5 lt", "", "ADET", 110.00, 30, 20},
    {"150.02.01", "Cam temizleyici 1 lt", "", "ADET", 55.00, 30, 20},
    {"150.02.01", "Bulaşık deterjanı 4 lt", "", "ADET", 140.00, 20, 20},
    {"150.02.01", "Bulaşık makinesi tableti (60'lı)", "", "KUTU", 420.00, 6, 20},
    {"150.02.01", "Yer temizleyici 5 lt", "", "ADET", 150.00, 20, 20},
    {"150.02.01", "Tuz ruhu 1 lt", "", "ADET", 30.00, 20, 20},
    {"150.02.01", "Krem temizleyici 750 ml", "", "ADET", 60.00, 20, 20},
    {"150.02.01", "Oda spreyi", "", "ADET", 75.00, 20, 20},
    {"150.02.01", "El dezenfektanı 1 lt", "", "ADET", 120.00, 20, 20},
    {"150.02.01", "Kireç çözücü 1 lt", "", "ADET", 70.00, 15, 20},
    {"150.02.01", "Toz deterjan", "", "KG", 45.00, 50, 20},
    {"150.02.01", "Arap sabunu", "", "KG", 80.00, 20, 20},

    {"150.02.02", "Çöp torbası %1", "orta boy;büyük boy;jumbo boy", "RULO", 35.00, 100, 20},
    {"150.02.02", "Mop seti", "", "ADET", 450.00, 4, 20},
    {"150.02.02", "Mop yedeği", "", "ADET", 90.00, 20, 20},
    {"150.02.02", "Çekpas 45 cm", "", "ADET", 110.00, 6, 20},
    {"150.02.02", "Saplı süpürge", "", "ADET", 95.00, 8, 20},
    {"150.02.02", "Faraş", "", "ADET", 55.00, 8, 20},
    {"150.02.02", "Mikrofiber temizlik bezi (10'lu)", "", "PAKET", 85.00, 20, 20},
    {"150.02.02", "Bulaşık süngeri (10'lu)", "", "PAKET", 45.00, 30, 20},
    {"150.02.02", "Lateks eldiven %1 beden (100'lü)", "M;L", "KUTU", 140.00, 10, 20},
    {"150.02.02", "Plastik kova 12 lt", "", "ADET", 70.00, 6, 20},
    {"150.02.02", "Pedallı çöp kovası", "", "ADET", 240.00, 6, 20},

    {"150.02.03", "Tuvalet kağıdı (32'li)", "", "PAKET", 320.00, 30, 20},
    {"150.02.03", "Kağıt havlu (12'li)", "", "PAKET", 260.00, 30, 20},
    {"150.02.03", "İçten çekmeli havlu", "", "RULO", 95.00, 40, 20},
    {"150.02.03", "Z katlı havlu (12'li)", "", "PAKET", 310.00, 20, 20},
    {"150.02.03", "Peçete (100'lü)", "", "PAKET", 25.00, 60, 20},
    {"150.02.03", "Sanayi tipi havlu", "", "RULO", 140.00, 20, 20},

    {"150.03.01", "Siyah çay", "", "KG", 230.00, 50, 1},
    {"150.03.01", "Filtre kahve", "", "KG", 650.00, 5, 10},
    {"150.03.01", "Türk kahvesi 100 gr", "", "PAKET", 75.00, 20, 10},
    {"150.03.01", "Granül kahve 200 gr", "", "ADET", 210.00, 10, 10},
    {"150.03.01", "Bitki çayı %1 (20'li)", "ıhlamur;adaçayı;yeşil çay", "KUTU", 45.00, 10, 10},
    {"150.03.01", "Damacana su 19 lt", "", "ADET", 90.00, 100, 1},
    {"150.03.01", "Pet şişe su 0,5 lt (12'li)", "", "PAKET", 60.00, 40, 1},
    {"150.03.01", "Maden suyu 200 ml (24'lü)", "", "PAKET", 220.00, 10, 10},
    {"150.03.02", "Küp şeker 1 kg", "", "PAKET", 55.00, 60, 1},
    {"150.03.02", "Toz şeker", "", "KG", 38.00, 30, 1},
    {"150.03.02", "Kahve kreması 170 gr", "", "ADET", 65.00, 20, 10},
    {"150.03.02", "Bisküvi", "", "PAKET", 20.00, 60, 10},
    {"150.03.02", "Süt 1 lt", "", "ADET", 35.00, 40, 1},
    {"150.03.02", "Limon", "", "KG", 40.00, 10, 1},

    {"150.04.01", "Motorin", "", "LT", 48.00, 1500, 20},
    {"150.04.01", "Kurşunsuz benzin 95 oktan", "", "LT", 47.00, 800, 20},
    {"150.04.01", "Kalorifer yakıtı", "", "LT", 40.00, 3000, 20},
    {"150.04.02", "Motor yağı 10W-40", "", "LT", 230.00, 40, 20},
    {"150.04.02", "Antifriz", "", "LT", 110.00, 40, 20},
    {"150.04.02", "Şanzıman yağı", "", "LT", 260.00, 20, 20},
    {"150.04.02", "Gres yağı", "", "KG", 180.00, 10, 20},

    {"150.05.01", "LED ampul %1", "9W;12W;18W", "ADET", 45.00, 100, 20},
    {"150.05.01", "LED panel 60x60", "", "ADET", 380.00, 20, 20},
    {"150.05.01", "LED projektör 50W", "", "ADET", 420.00, 6, 20},
    {"150.05.01", "Floresan lamba 36W", "", "ADET", 35.00, 40, 20},
    {"150.05.01", "Duy E27", "", "ADET", 15.00, 30, 20},
    {"150.05.02", "Uzatma kablosu %1", "3'lü 3 m;5'li 5 m", "ADET", 180.00, 20, 20},
    {"150.05.02", "Antigron kablo 3x2,5 mm (100 m)", "", "TOP", 3800.00, 2, 20},
    {"150.05.02", "NYA kablo 1,5 mm (100 m)", "", "TOP", 1400.00, 3, 20},
    {"150.05.02", "Sıva üstü priz", "", "ADET", 45.00, 30, 20},
    {"150.05.02", "Sıva üstü anahtar", "", "ADET", 40.00, 30, 20},
    {"150.05.02", "Otomatik sigorta 16 A", "", "ADET", 95.00, 20, 20},
    {"150.05.02", "Kablo bağı (100'lü)", "", "PAKET", 45.00, 20, 20},
    {"150.05.02", "İzole bant", "", "RULO", 18.00, 40, 20},
    {"150.05.02", "Topraklı grup priz", "", "ADET", 210.00, 20, 20},
    {"150.05.03", "Kalem pil AA (4'lü)", "", "PAKET", 85.00, 40, 20},
    {"150.05.03", "İnce pil AAA (4'lü)", "", "PAKET", 80.00, 40, 20},
    {"150.05.03", "Pil 9V", "", "ADET", 60.00, 20, 20},

    {"253.01.01", "Masaüstü telefon", "", "ADET", 650.00, 10, 20},
    {"253.01.01", "IP telefon", "", "ADET", 2400.00, 5, 20},
    {"253.01.01", "El telsizi", "", "ADET", 3200.00, 4, 20},
    {"253.01.02", "Ağ anahtarı 24 port", "", "ADET", 8500.00, 2, 20},
    {"253.01.02", "Kablosuz erişim noktası", "", "ADET", 3900.00, 4, 20},
    {"253.02.01", "Projeksiyon cihazı", "", "ADET", 18500.00, 2, 20},
    {"253.02.01", "Projeksiyon perdesi", "", "ADET", 3200.00, 2, 20},
    {"253.02.01", "LED televizyon 55 inç", "", "ADET", 21000.00, 2, 20},
    {"253.02.01", "Güvenlik kamerası", "", "ADET", 2800.00, 6, 20},
    {"253.02.02", "Anfi", "", "ADET", 9500.00, 1, 20},
    {"253.02.02", "Hoparlör", "", "ADET", 3500.00, 4, 20},
    {"253.02.02", "Kablosuz mikrofon", "", "ADET", 4200.00, 2, 20},

    {"254.01.01", "Binek otomobil 1.5 dizel", "", "ADET", 1150000.00, 1, 20},
    {"254.01.02", "Minibüs 16+1", "", "ADET", 2400000.00, 1, 20},
    {"254.01.02", "Kamyonet 1,5 ton", "", "ADET", 1650000.00, 1, 20},

    {"255.01.01", "Fotokopi makinesi", "", "ADET", 85000.00, 1, 20},
    {"255.01.01", "Kağıt imha makinesi", "", "ADET", 6500.00, 2, 20},
    {"255.01.01", "Laminasyon makinesi", "", "ADET", 2800.00, 2, 20},
    {"255.01.01", "Spiral cilt makinesi", "", "ADET", 4500.00, 1, 20},
    {"255.01.02", "Masaüstü hesap makinesi", "", "ADET", 350.00, 10, 20},
    {"255.01.02", "Para sayma makinesi", "", "ADET", 7500.00, 1, 20},
    {"255.01.02", "Etiket yazıcı", "", "ADET", 3200.00, 2, 20},
    {"255.02.01", "Masaüstü bilgisayar", "", "ADET", 28000.00, 6, 20},
    {"255.02.01", "Dizüstü bilgisayar", "", "ADET", 36000.00, 4, 20},
    {"255.02.01", "Tablet bilgisayar", "", "ADET", 14000.00, 3, 20},
    {"255.02.01", "Sunucu", "", "ADET", 240000.00, 1, 20},
    {"255.02.02", "Lazer yazıcı", "", "ADET", 7800.00, 5, 20},
    {"255.02.02", "Renkli lazer yazıcı", "", "ADET", 16500.00, 2, 20},
    {"255.02.02", "Tarayıcı", "", "ADET", 9500.00, 2, 20},
    {"255.02.02", "Monitör 24 inç", "", "ADET", 5200.00, 8, 20},
    {"255.02.02", "Klavye", "", "ADET", 450.00, 15, 20},
    {"255.02.02", "Mouse", "", "ADET", 250.00, 20, 20},
    {"255.02.02", "Kesintisiz güç kaynağı 1 kVA", "", "ADET", 5800.00, 4, 20},
    {"255.02.02", "Harici disk 1 TB", "", "ADET", 2600.00, 4, 20},
    {"255.02.02", "Web kamerası", "", "ADET", 1200.00, 5, 20},

    {"255.03.01", "Çalışma masası %1", "120x60;140x70;160x80", "ADET", 4500.00, 4, 20},
    {"255.03.01", "Toplantı masası", "", "ADET", 14500.00, 1, 20},
    {"255.03.01", "Orta sehpa", "", "ADET", 2500.00, 2, 20},
    {"255.03.01", "Bilgisayar masası", "", "ADET", 3800.00, 3, 20},
    {"255.03.02", "Döner koltuk", "", "ADET", 4200.00, 6, 20},
    {"255.03.02", "Makam koltuğu", "", "ADET", 9500.00, 1, 20},
    {"255.03.02", "Misafir koltuğu", "", "ADET", 3100.00, 4, 20},
    {"255.03.02", "Bekleme koltuğu 3'lü", "", "ADET", 7800.00, 2, 20},
    {"255.03.02", "Sandalye", "", "ADET", 1400.00, 10, 20},
    {"255.03.03", "Dosya dolabı", "", "ADET", 5600.00, 3, 20},
    {"255.03.03", "Çelik dolap", "", "ADET", 7200.00, 2, 20},
    {"255.03.03", "Kitaplık", "", "ADET", 4800.00, 2, 20},
    {"255.03.03", "Metal raf ünitesi", "", "ADET", 2900.00, 4, 20},
    {"255.03.03", "Keson", "", "ADET", 2300.00, 4, 20},

    {"255.04.01", "Çay bardağı (6'lı)", "", "TAKIM", 180.00, 10, 20},
    {"255.04.01", "Çay tabağı (6'lı)", "", "TAKIM", 150.00, 10, 20},
    {"255.04.01", "Kupa bardak", "", "ADET", 75.00, 24, 20},
    {"255.04.01", "Su bardağı (6'lı)", "", "TAKIM", 160.00, 6, 20},
    {"255.04.01", "Tatlı kaşığı (12'li)", "", "TAKIM", 220.00, 4, 20},
    {"255.04.01", "Çaydanlık takımı", "", "TAKIM", 950.00, 2, 20},
    {"255.04.01", "Servis tepsisi", "", "ADET", 280.00, 4, 20},
    {"255.04.02", "Çay makinesi", "", "ADET", 3800.00, 2, 20},
    {"255.04.02", "Su ısıtıcı", "", "ADET", 1100.00, 3, 20},
    {"255.04.02", "Buzdolabı", "", "ADET", 24000.00, 1, 20},
    {"255.04.02", "Mikrodalga fırın", "", "ADET", 5500.00, 1, 20},
    {"255.04.02", "Su sebili", "", "ADET", 4200.00, 2, 20},
};

// Spending unit and accounting office of every depot and of the institution.
const char *const kSpendingUnitCode = "38.01.00.62";
// Written into the H_KODU of every depot row, while the dotted kSpendingUnitCode goes into the
// institution row.
const char *const kSpendingUnitDepotCode = "38010062"; // the depot's column is ten characters wide
const char *const kSpendingUnitName = "Destek Hizmetleri Dairesi";
const char *const kAccountingCode = "06.01.00";
const char *const kAccountingName = "Ankara Muhasebe Müdürlüğü";

// The central depot's code. Opening balances and bulk deliveries of stationery and cleaning goods
// may land here, every transfer leaves from here, and it has a storekeeper of its own.
const QString kCentral = QStringLiteral("01");

struct DepotRow {
    const char *code;
    const char *name;
    int issueWeight; // how often it issues
};

// Codes "01" to "04". Row order matters: an exit whose chosen depot has nothing to give tries the
// next row, wrapping round to the first.
const DepotRow kDepots[] = {
    {"01", "Merkez Ambarı", 30},
    {"02", "Kırtasiye Ambarı", 30},
    {"03", "Temizlik Ambarı", 25},
    {"04", "Teknik Ambar", 15},
};

// The depot a card is normally kept in.
QString homeDepotOf(const QString &account)
{
    // The account prefix picks the depot: stationery goes to "02" and cleaning goods to "03".
    // Electrical goods, devices, office machines and computers go to "04". Food, fuel, vehicles,
    // furniture and kitchen goods fall through to the central depot.
    if (account.startsWith(QLatin1String("150.01")))
        return QStringLiteral("02");
    if (account.startsWith(QLatin1String("150.02")))
        return QStringLiteral("03");
    if (account.startsWith(QLatin1String("150.05")) || account.startsWith(QLatin1String("253")) ||
        account.startsWith(QLatin1String("255.01")) || account.startsWith(QLatin1String("255.02")))
        return QStringLiteral("04");
    return kCentral;
}

struct PersonRow {
    const char *name;
    const char *title;
};

// Person codes are their position, from 1.
const PersonRow kPersons[] = {
    {"Ahmet Yılmaz", "Taşınır Kayıt Yetkilisi"}, {"Ayşe Demir", "Harcama Yetkilisi"},
    {"Mehmet Öztürk", "Muhasebe Yetkilisi"},     {"Fatma Çelik", "Komisyon Başkanı"},
    {"Hüseyin Şahin", "Komisyon Üyesi"},         {"Zeynep Arslan", "Komisyon Üyesi"},
    {"Mustafa Doğan", "Ambar Memuru"},           {"Elif Kılıç", "Birim Amiri"},
    {"İbrahim Aydın", "Ambar Memuru"},           {"Gülşen Koç", "Birim Amiri"},
};

// Each value equals the person's position in kPersons counted from 1, which is the KODU written
// for that person. The enum and the table must keep the same order.
enum Person : int {
    RecordKeeper = 1,
    SpendingOfficer = 2,
    AccountingOfficer = 3,
    BoardChair = 4,
    BoardMember1 = 5,
    BoardMember2 = 6,
    CentralStorekeeper = 7,
    UnitHead1 = 8,
    Storekeeper = 9,
    UnitHead2 = 10,
};

// A supplier row feeds both the SATICI table and the entry vouchers. Its code becomes the entry's
// party, invoicePrefix starts its invoice numbers, and sells selects the cards it can deliver.
struct SupplierRow {
    const char *code;
    const char *name;
    const char *address1;
    const char *address2;
    const char *taxNo;
    const char *taxOffice;
    const char *phone;
    const char *fax;
    const char *contact;
    const char *contactRole;
    const char *invoicePrefix;
    const char *sells;  // account prefixes, ";" between them
    int purchaseWeight; // 0: never sells, only hands over
};

// The purchase weights 25, 20, 15, 12, 10, 5, 10 and 5 sum to 102. A roll of 0 to 101 is therefore
// always caught within the first eight rows, so the last row, with weight 0, only appears on
// handovers.
const SupplierRow kSuppliers[] = {
    {"S001", "Başkent Kırtasiye ve Büro Malzemeleri Ltd. Şti.", "Anafartalar Cad. No: 42", "Ulus / Altındağ / ANKARA", "1470523689",
     "Ulus Vergi Dairesi", "0312 310 45 67", "0312 310 45 68", "Hakan Erdem", "Satış Müdürü", "BKM", "150.01", 25},
    {"S002", "Anadolu Temizlik Ürünleri San. ve Tic. A.Ş.", "1. Organize Sanayi Bölgesi 12. Cad. No: 7", "Sincan / ANKARA", "0690482153",
     "Sincan Vergi Dairesi", "0312 267 18 90", "0312 267 18 91", "Serpil Yıldız", "Kurumsal Satış Sorumlusu", "ATU", "150.02", 20},
    {"S003", "Ulus Gıda Toptan Ticaret Ltd. Şti.", "Hal Yolu Sok. No: 15", "Altındağ / ANKARA", "8850316742", "Hitit Vergi Dairesi",
     "0312 341 22 10", "", "Murat Kaya", "Firma Sahibi", "UGT", "150.03", 15},
    {"S004", "Kızılay Bilişim Teknolojileri A.Ş.", "Atatürk Bulvarı No: 118 Kat: 3", "Kızılay / Çankaya / ANKARA", "4720198563",
     "Kavaklıdere Vergi Dairesi", "0312 418 55 00", "0312 418 55 01", "Burak Aksoy", "Kamu Satış Yöneticisi", "KBT",
     "255.02;150.01.03;253.01;255.01", 12},
    {"S005", "Ostim Elektrik Malzemeleri Ltd. Şti.", "Ostim OSB 1234. Sok. No: 9", "Yenimahalle / ANKARA", "6310875294",
     "Ostim Vergi Dairesi", "0312 385 70 40", "0312 385 70 41", "Cem Polat", "Satış Temsilcisi", "OEM", "150.05;253.02", 10},
    {"S006", "Siteler Ofis Mobilya San. ve Tic. Ltd. Şti.", "Karacakaya Cad. No: 77", "Siteler / Altındağ / ANKARA", "7765041238",
     "Hitit Vergi Dairesi", "0312 351 90 12", "0312 351 90 13", "Oya Güneş", "Proje Sorumlusu", "SOM", "255.03", 5},
    {"S007", "Ankara Akaryakıt ve Petrol Ürünleri A.Ş.", "Eskişehir Yolu 9. km No: 210", "Çankaya / ANKARA", "0987312465",
     "Başkent Vergi Dairesi", "0312 284 33 44", "0312 284 33 45", "Levent Tunç", "Bayi Müdürü", "AAP", "150.04", 10},
    {"S008", "Yenimahalle Mutfak Ekipmanları Ltd. Şti.", "İvedik Cad. No: 301", "Yenimahalle / ANKARA", "5541203967",
     "Yenimahalle Vergi Dairesi", "0312 397 61 25", "", "Derya Öz", "Satış Sorumlusu", "YME", "255.04;150.03", 5},
    {"S009", "Çankaya İlçe Milli Eğitim Müdürlüğü", "Ziya Gökalp Cad. No: 24", "Kızılay / Çankaya / ANKARA", "", "", "0312 431 20 80",
     "0312 431 20 81", "Selim Karaca", "Taşınır Kayıt Yetkilisi", "", "253;255", 0},
};

// Compared against an entry's operation to decide whether it gets an invoice date and number.
const char *const kOperationPurchase = "SATIN ALMA";

// ---------------------------------------------------------------------------------------------
// Generator

// A fixed-seed generator. Only the engine's own output is used: its sequence is laid down by the
// C++ standard, unlike the library's distributions, so the data is the same with every compiler.
class Dice {
public:
    // The same seed always yields the same sequence of draws, and every method below draws only
    // from this engine.
    explicit Dice(std::uint32_t seed) : m_engine(seed) { }

    // A whole number from low to high, both included.
    int between(int low, int high)
    {
        // An empty or inverted range answers low: between(3, 3) and between(5, 2) both give their
        // first argument. This guard also keeps the modulus below from being zero when high is one
        // less than low.
        if (high <= low)
            return low;
        // The engine's 32-bit output is taken modulo the width of the range, then added to low:
        // between(1, 6) adds a remainder of 0 to 5 to 1.
        return low + int(m_engine() % std::uint32_t(high - low + 1));
    }
    // A number in [0, 1).
    double unit() { return double(m_engine()) / 4294967296.0; }
    // Holds with the given probability: chance(0.1) is true for about one draw in ten, and
    // chance(0) is never true.
    bool chance(double probability) { return unit() < probability; }
    // One element at a drawn index. On an empty vector between(0, -1) answers 0, and at() then
    // throws std::out_of_range.
    template <typename T> const T &pick(const std::vector<T> &items) { return items.at(std::size_t(between(0, int(items.size()) - 1))); }
    // An index chosen with the given weights.
    int weighted(const std::vector<int> &weights)
    {
        // The total is the sum of all weights, so the roll below covers 0 to total − 1, and each
        // index owns a share of that range equal to its weight.
        int total = 0;
        for (int weight : weights)
            total += weight;
        int roll = between(0, total - 1);
        // Subtracts each weight until the roll falls inside one. With weights 30, 30, 25 and 15
        // and a roll of 65, the roll becomes 35 after the first weight and 5 after the second, and
        // 5 < 25 picks index 2.
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (roll < weights[i])
                return int(i);
            roll -= weights[i];
        }
        // Reached only when no weight caught the roll, as when every weight is zero. Then
        // between(0, -1) gives 0, and the last index is answered.
        return int(weights.size()) - 1;
    }
    // Up to `count` different items, in random order.
    template <typename T> std::vector<T> sample(std::vector<T> items, int count)
    {
        // A partial Fisher–Yates shuffle on the copy: position i swaps with a drawn position from
        // i onwards. The first `take` entries are therefore distinct and in random order. Asking
        // for more than there are returns all of them shuffled.
        const int take = std::min(count, int(items.size()));
        for (int i = 0; i < take; ++i)
            std::swap(items[std::size_t(i)], items[std::size_t(between(i, int(items.size()) - 1))]);
        items.resize(std::size_t(take));
        return items;
    }

private:
    std::mt19937 m_engine;
};

// Rounds half away from zero at the given number of decimals: rounded(104.3768, 2) scales to
// 10437.68, rounds to 10438 and gives 104.38.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Seven digits padded with zeros: voucherNumber(12) is "0000012". Entry, exit and request vouchers
// each count from 1 on their own.
QString voucherNumber(int number) { return QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0')); }

// Two digits padded with zeros, used for a card's order within its account: 3 gives "03".
QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

// A stock card made from one catalogue row and variant. Its index in DemoYear::cards is what moves
// and request lines refer to until writing turns it into the code.
struct Card {
    QString code;
    QString name;
    QString account; // second-level account, "150.01.01"
    QString order;   // SIRA
    QString unit;
    int vat = 20;
    // The catalogue price, spread per variant. Opening, purchase and hence issue prices are all
    // drawn around it.
    double basePrice = 0;
    int quantity = 1;
    // The depot from homeDepotOf. Purchases, transfers and requests group cards by it.
    QString home;
    // True for accounts under "150". Such cards open with larger balances, issue in smaller steps,
    // and are the only ones an exit records as lost.
    bool consumable = false;
};

// One STOKHAREKET row.
struct Move {
    // The voucher number, or "DEVIR" on an opening balance.
    QString voucher;
    QDate date;
    // Index into DemoYear::cards.
    int card = 0;
    QString party; // CKODU
    QString into;  // GDEPO
    QString outOf; // CDEPO
    int quantity = 0;
    // For a receipt, the price paid. For an issue, the mean first-in-first-out cost per unit of
    // the lots it drew from.
    double price = 0;
    QString state;       // DURUM
    QString operation;   // ISLEM
    QString kind;        // AYIR
    // 0 stands for nobody; person() writes it as a null int.
    int giver = 0;       // TEDEN
    int receiver = 0;    // TALAN
    double consumed = 0; // E_CIKAN: what later issues took from this receipt

    double amount() const { return lineAmount(quantity, price); }
};

// The header of an entry voucher. Its lines live in moves and are listed here by index, so totals
// are only summed when written.
struct EntryVoucher {
    QDate date;
    QString number;
    QString operation;
    QString depot;
    QString supplier;
    // Set only on purchases. It stays an invalid QDate otherwise, which also decides how the
    // report date is chosen.
    QDate invoiceDate;
    QString invoiceNumber;
    QDate reportDate;
    QString reportNumber;
    // The storekeeper of the depot the goods go into.
    int receiver = 0;
    std::vector<int> lines; // indices into the moves
};

// The header of an exit voucher, numbered from the count of exits actually made.
struct ExitVoucher {
    QDate date;
    QString number;
    QString operation;
    QString from;
    QString to; // only on transfers
    // The storekeeper of the issuing depot.
    int giver = 0;
    int receiver = 0;
    std::vector<int> lines;
};

// How much of a card a unit head asked for, and how much was met, from 0 to asked.
struct RequestLine {
    int card = 0;
    int asked = 0;
    int met = 0;
};

// A request voucher moves no stock, so its lines are kept here and never enter moves or the lots.
struct RequestVoucher {
    QDate date;
    QString number;
    QString depot;
    int unitHead = 0;
    std::vector<RequestLine> lines;
};

// Working days from 2 January to `lastDay`, without weekends and fixed public holidays. When there
// are none yet (the first days of the year), every day up to `lastDay`.
std::vector<QDate> workingDays(int year, const QDate &lastDay)
{
    // Month and day pairs skipped in every year. January 1 is also skipped by the loop itself,
    // which starts on the second.
    static const int holidays[][2] = {{1, 1}, {4, 23}, {5, 1}, {5, 19}, {7, 15}, {8, 30}, {10, 29}};
    std::vector<QDate> days;
    for (QDate day(year, 1, 2); day <= lastDay; day = day.addDays(1)) {
        // dayOfWeek gives 6 and 7 for Saturday and Sunday, so weekends are dropped.
        if (day.dayOfWeek() >= 6)
            continue;
        bool holiday = false;
        for (const auto &h : holidays)
            holiday = holiday || (day.month() == h[0] && day.day() == h[1]);
        if (!holiday)
            days.push_back(day);
    }
    // When lastDay is January 1 (a demo of the running year made that day), the first loop finds
    // nothing, and this loop yields just January 1.
    if (days.empty())
        for (QDate day(year, 1, 1); day <= lastDay; day = day.addDays(1))
            days.push_back(day);
    // Only reached when lastDay falls before January 1 of `year`. It keeps m_days non-empty, so
    // spread always has a day to index.
    if (days.empty())
        days.push_back(QDate(year, 1, 1));
    return days;
}

// The year played out: vouchers in date order, stock tracked per card and depot.
class DemoYear {
public:
    // m_days is computed once. Every voucher date comes from it; only the opening balances are
    // dated January 1 directly.
    DemoYear(int year, const QDate &lastDay) : m_year(year), m_days(workingDays(year, lastDay)) { }

    // The draws happen in a set order: cards, opening balances, the two date lists, the transfer
    // slots, each voucher as its date comes, then requests. The same year and last day therefore
    // always give the same books.
    void play()
    {
        buildCards();
        openingEntries();

        // These counts are targets. An exit with nothing to issue anywhere is dropped, so fewer
        // than 150 exits can be made.
        const int entryCount = 120;
        const int exitCount = 150;
        const int transferCount = 15;
        const std::vector<QDate> entryDates = spread(entryCount);
        const std::vector<QDate> exitDates = spread(exitCount);
        std::vector<bool> transfer(std::size_t(exitCount), false);
        std::vector<int> exitSlots;
        // The first five exits are never transfers; 15 of the remaining 145 slots are chosen for
        // them.
        for (int i = 5; i < exitCount; ++i)
            exitSlots.push_back(i);
        for (int slot : m_dice.sample(exitSlots, transferCount))
            transfer[std::size_t(slot)] = true;

        // Receipts of a day come before its issues.
        std::size_t e = 0, x = 0;
        while (e < entryDates.size() || x < exitDates.size()) {
            // Merges two date-ordered lists. On equal dates the entry goes first, so a receipt can
            // already supply an issue of the same day.
            if (x == exitDates.size() || (e < entryDates.size() && entryDates[e] <= exitDates[x])) {
                addEntry(entryDates[e++]);
            } else {
                // A transfer slot whose central depot has nothing to pass on becomes an ordinary
                // exit inside addExit.
                addExit(exitDates[x], transfer[x]);
                ++x;
            }
        }

        // Forty requests come after all stock has moved. They draw their own dates and change no
        // lot.
        for (const QDate &date : spread(40))
            addRequest(date);
    }

    // Read by the writers after play(). Cards are referred to by index, and each voucher lists
    // indices into moves.
    std::vector<Card> cards;
    std::vector<Move> moves;
    std::vector<EntryVoucher> entries;
    std::vector<ExitVoucher> exits;
    std::vector<RequestVoucher> requests;

private:
    using LotKey = std::pair<int, QString>; // card, depot

    void buildCards()
    {
        // Counts cards per account, so order runs 01, 02, … within each second-level account,
        // across every catalogue row of that account.
        std::map<QString, int> lastOrder;
        for (const CatalogueItem &row : kItems) {
            const QString account = QString::fromLatin1(row.account);
            const QString pattern = QString::fromUtf8(row.name);
            // Qt::SkipEmptyParts turns an empty variants string into an empty list. The single
            // empty variant added below then yields one card named by the pattern as written.
            QStringList variants = QString::fromUtf8(row.variants).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (variants.isEmpty())
                variants << QString();
            for (const QString &variant : std::as_const(variants)) {
                Card card;
                card.account = account;
                card.name = variant.isEmpty() ? pattern : pattern.arg(variant);
                card.order = twoDigits(++lastOrder[account]);
                // The code is the account without dots followed by the order: the third card of
                // "150.01.01" gets "150010103".
                card.code = QString(account).remove(QLatin1Char('.')) + card.order;
                card.unit = QString::fromLatin1(row.unit);
                card.vat = row.vat;
                // Only rows with several variants draw a price, between 0.9 and 1.2 times the
                // catalogue price. A single card keeps the catalogue price exactly and consumes no
                // draw.
                card.basePrice = variants.size() > 1 ? rounded(row.price * (0.9 + 0.3 * m_dice.unit()), 2) : row.price;
                card.quantity = row.quantity;
                card.home = homeDepotOf(account);
                card.consumable = account.startsWith(QLatin1String("150"));
                cards.push_back(card);
            }
        }
    }

    // Most cards come into the year with a balance, a few consumables in the central depot.
    void openingEntries()
    {
        const QDate newYear(m_year, 1, 1);
        for (int c = 0; c < int(cards.size()); ++c) {
            const Card &card = cards[std::size_t(c)];
            const bool vehicle = card.account.startsWith(QLatin1String("254"));
            // Vehicles (account 254) always get an opening balance, and the && skips the draw for
            // them. Any other card goes without one about one time in ten.
            if (!vehicle && m_dice.chance(0.1))
                continue;
            QString depot = card.home;
            // Stationery and cleaning cards open in the central depot about three times in ten
            // instead of at home.
            if ((depot == QLatin1String("02") || depot == QLatin1String("03")) && m_dice.chance(0.3))
                depot = kCentral;
            // Consumables open with a third to all of their usual purchase, other cards with 1 to
            // all of it. A4 paper, with quantity 100, opens with 33 to 100 packs; a projector,
            // with quantity 2, opens with 1 or 2.
            const int quantity = card.consumable ? m_dice.between(std::max(1, card.quantity / 3), std::max(1, card.quantity))
                                                 : m_dice.between(1, std::max(1, card.quantity));
            Move move;
            move.voucher = QStringLiteral("DEVIR");
            move.date = newYear;
            move.card = c;
            move.party = QStringLiteral("DEVIR");
            move.into = depot;
            move.quantity = quantity;
            // Opening prices sit 8% below the base price, then vary by up to ±4%: a base of 145.00
            // gives about 128.06 to 138.74.
            move.price = rounded(card.basePrice * 0.92 * (0.96 + 0.08 * m_dice.unit()), 2);
            move.state = QStringLiteral("GIRIS");
            move.operation = QStringLiteral("DEVIR GIRIS");
            move.kind = QStringLiteral("DFISI");
            // Registered as a lot of its depot, so the year's exits can draw on it.
            addReceipt(move);
        }
    }

    // `count` dates spread evenly over the working days, in order.
    std::vector<QDate> spread(int count)
    {
        // Entry i draws one day from its own slice, from i to i + 1 times days / count, so the
        // dates never go backwards. With 250 working days and 120 entries, entry 0 falls on day 0,
        // 1 or 2.
        std::vector<QDate> dates;
        const double size = double(m_days.size());
        for (int i = 0; i < count; ++i) {
            // The min guards the top of the last slice. When count exceeds the number of days,
            // several dates repeat.
            const std::size_t index = std::min(m_days.size() - 1, std::size_t((i + m_dice.unit()) * size / count));
            dates.push_back(m_days[index]);
        }
        return dates;
    }

    // Adds 2.5% per month after January plus up to ±4% noise, and never goes below 0.01. A base of
    // 100.00 in July gives 110.40 to 119.60.
    double priceOn(const Card &card, const QDate &date)
    {
        const double inflation = 1.0 + 0.025 * (date.month() - 1);
        return std::max(0.01, rounded(card.basePrice * inflation * (0.96 + 0.08 * m_dice.unit()), 2));
    }

    // The central depot has its own storekeeper; the other three share one.
    static int storekeeperOf(const QString &depot) { return depot == kCentral ? CentralStorekeeper : Storekeeper; }

    // A quarter of the usual purchase for consumables, half for other cards, and at least 1: 100
    // packs of paper give 25, a single vehicle gives 1.
    int issueSize(const Card &card) const { return std::max(1, card.consumable ? card.quantity / 4 : card.quantity / 2); }

    void addReceipt(const Move &move)
    {
        // The index is taken before the push, so it names the new move. Lots stay oldest first
        // because the year is played in date order.
        m_lots[{move.card, move.into}].push_back(int(moves.size()));
        moves.push_back(move);
    }

    // What the receipts into `depot` still hold of `card`.
    int onHand(int card, const QString &depot) const
    {
        // find, unlike operator[], adds no key. A card that never reached this depot simply holds
        // 0.
        const auto found = m_lots.find({card, depot});
        if (found == m_lots.end())
            return 0;
        double quantity = 0;
        // Sums what every remaining lot still holds; spent lots have already been removed by
        // takeFirstInFirstOut.
        for (int index : found->second)
            quantity += moves[std::size_t(index)].quantity - moves[std::size_t(index)].consumed;
        // Every quantity and every take is a whole number, so the conversion to int loses nothing.
        return int(quantity);
    }

    // Takes `quantity` from the oldest receipts first; answers the cost of what was taken.
    double takeFirstInFirstOut(int card, const QString &depot, int quantity)
    {
        // operator[] creates an empty lot list for an unseen key, and the loop below then takes
        // nothing.
        std::deque<int> &lots = m_lots[{card, depot}];
        double cost = 0;
        double left = quantity;
        // Lots of 10 at 5.00 and 20 at 6.00 give 10 × 5.00 + 5 × 6.00 = 80.00 for 15 units. The
        // first lot is spent and popped; the second keeps 15.
        while (left > 0 && !lots.empty()) {
            Move &lot = moves[std::size_t(lots.front())];
            const double take = std::min(left, lot.quantity - lot.consumed);
            lot.consumed += take;
            cost += take * lot.price;
            left -= take;
            // A spent lot leaves the front, so the next call starts at the oldest lot that still
            // holds stock.
            if (lot.quantity - lot.consumed <= 0)
                lots.pop_front();
        }
        // Covers only what the lots held. addExit never asks for more than onHand reports.
        return cost;
    }

    // Each card is listed once thanks to the break: "255.02;150.01.03" matches both computers and
    // computer consumables.
    std::vector<int> cardsSoldBy(const SupplierRow &supplier) const
    {
        const QStringList prefixes = QString::fromLatin1(supplier.sells).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        std::vector<int> found;
        for (int c = 0; c < int(cards.size()); ++c)
            for (const QString &prefix : prefixes)
                if (cards[std::size_t(c)].account.startsWith(prefix)) {
                    found.push_back(c);
                    break;
                }
        return found;
    }

    void addEntry(const QDate &date)
    {
        EntryVoucher voucher;
        voucher.date = date;
        voucher.number = voucherNumber(int(entries.size()) + 1);

        // One roll decides the kind of entry. Below 0.86 it is a purchase from a weighted
        // supplier; from 0.86 to 0.95 a gift from one of the first eight rows; the rest a handover
        // from the last row.
        const double roll = m_dice.unit();
        int supplier = 0;
        if (roll < 0.86) {
            std::vector<int> weights;
            for (const SupplierRow &row : kSuppliers)
                weights.push_back(row.purchaseWeight);
            supplier = m_dice.weighted(weights);
            voucher.operation = QString::fromUtf8(kOperationPurchase);
        } else if (roll < 0.95) {
            supplier = m_dice.between(0, 7);
            // The same roll splits the gifts: below 0.91 gives BAĞIŞ, otherwise HİBE.
            voucher.operation = roll < 0.91 ? QStringLiteral("BAĞIŞ") : QStringLiteral("HİBE");
        } else {
            supplier = int(std::size(kSuppliers)) - 1; // another public body hands over
            voucher.operation = QStringLiteral("DEVİR");
        }
        const SupplierRow &from = kSuppliers[supplier];
        voucher.supplier = QString::fromLatin1(from.code);

        const std::vector<int> sold = cardsSoldBy(from);
        // The depot follows one drawn sellable card, and the voucher's lines are then limited to
        // cards kept in that same depot.
        const QString home = cards[std::size_t(m_dice.pick(sold))].home;
        std::vector<int> sameDepot;
        for (int c : sold)
            if (cards[std::size_t(c)].home == home)
                sameDepot.push_back(c);
        voucher.depot = home;
        // A quarter of stationery and cleaning deliveries go to the central depot. Their cards
        // keep their own home, which later transfers use to send them on.
        if ((home == QLatin1String("02") || home == QLatin1String("03")) && m_dice.chance(0.25))
            voucher.depot = kCentral; // bought in bulk for the central depot

        if (voucher.operation == QLatin1String(kOperationPurchase)) {
            // The invoice is a few days older than the voucher, but not from a weekend or the old year.
            voucher.invoiceDate = date.addDays(-m_dice.between(0, 3));
            if (voucher.invoiceDate < QDate(m_year, 1, 2) || voucher.invoiceDate.dayOfWeek() >= 6)
                voucher.invoiceDate = date;
            // The supplier's prefix, then the year, then a nine-digit counter offset by 100 per
            // supplier row. The first purchase from the first row ends in "000000101".
            voucher.invoiceNumber = QString::fromLatin1(from.invoicePrefix) + QString::number(m_year) +
                QStringLiteral("%1").arg(++m_invoiceNumbers[supplier] + 100 * (supplier + 1), 9, 10, QLatin1Char('0'));
        }
        // The report is dated the day before the voucher, or on the invoice date if that is later.
        // A voucher on a Wednesday gets a Tuesday report for a Monday invoice and a Wednesday
        // report for a Wednesday invoice; without an invoice, the voucher's date is used.
        voucher.reportDate = voucher.invoiceDate.isValid() ? std::max(voucher.invoiceDate, date.addDays(-1)) : date;
        // The year, a slash, and the entry's position padded to three digits: the seventh entry
        // ends in "/007".
        voucher.reportNumber = QStringLiteral("%1/%2").arg(m_year).arg(int(entries.size()) + 1, 3, 10, QLatin1Char('0'));
        voucher.receiver = storekeeperOf(voucher.depot);

        // One to six different cards of the chosen home, or fewer when that depot has fewer cards
        // the supplier sells.
        for (int c : m_dice.sample(sameDepot, m_dice.between(1, 6))) {
            const Card &card = cards[std::size_t(c)];
            Move move;
            move.voucher = voucher.number;
            move.date = date;
            move.card = c;
            move.party = voucher.supplier;
            move.into = voucher.depot;
            // Half to one and a half times the usual purchase, rounded, and at least 1: a usual 20
            // gives 10 to 30.
            move.quantity = std::max(1, int(std::lround(card.quantity * (0.5 + m_dice.unit()))));
            move.price = priceOn(card, date);
            move.state = QStringLiteral("GIRIS");
            move.operation = voucher.operation;
            move.kind = QStringLiteral("GFISI");
            move.receiver = voucher.receiver;
            // Listed on the voucher by index, then registered as a lot of the receiving depot.
            voucher.lines.push_back(int(moves.size()));
            addReceipt(move);
        }
        entries.push_back(voucher);
    }

    // Cards the depot's receipts still hold, optionally only consumables or only those kept
    // elsewhere.
    std::vector<int> cardsOnHand(const QString &depot, bool consumablesOnly, bool keptElsewhere) const
    {
        // keptElsewhere drops cards whose home is this depot. A transfer therefore only passes on
        // goods held centrally for another depot.
        std::vector<int> found;
        for (int c = 0; c < int(cards.size()); ++c) {
            const Card &card = cards[std::size_t(c)];
            if (consumablesOnly && !card.consumable)
                continue;
            if (keptElsewhere && card.home == depot)
                continue;
            // Only cards with at least one unit on hand are returned, so every later draw between
            // 1 and held is valid.
            if (onHand(c, depot) > 0)
                found.push_back(c);
        }
        return found;
    }

    void addExit(const QDate &date, bool transfer)
    {
        ExitVoucher voucher;
        voucher.date = date;
        std::vector<int> chosen;
        std::vector<int> quantities;

        if (transfer) {
            // The central depot passes consumables on to the depot that keeps them.
            const std::vector<int> available = cardsOnHand(kCentral, false, true);
            if (!available.empty()) {
                // The destination is the home of one drawn card. Only cards kept in that same
                // depot go on this transfer, up to five of them.
                const QString to = cards[std::size_t(m_dice.pick(available))].home;
                std::vector<int> sameDepot;
                for (int c : available)
                    if (cards[std::size_t(c)].home == to)
                        sameDepot.push_back(c);
                voucher.operation = QStringLiteral("CIKIS");
                voucher.from = kCentral;
                voucher.to = to;
                voucher.giver = CentralStorekeeper;
                // Depots 02 to 04 share the Storekeeper, so every transfer names the same
                // receiver.
                voucher.receiver = Storekeeper;
                for (int c : m_dice.sample(sameDepot, m_dice.between(1, 5))) {
                    const int held = onHand(c, kCentral);
                    chosen.push_back(c);
                    // A third to all of what the central depot holds: with 30 on hand, 10 to 30.
                    quantities.push_back(m_dice.between(std::max(1, held / 3), held));
                }
            }
        }

        // Also taken when a transfer slot found nothing to send; the operation set below then
        // replaces the empty one.
        if (chosen.empty()) {
            const double roll = m_dice.unit();
            // A roll below 0.04 makes a loss (ZAYII), below 0.25 a consumption (TUKETIM), and the
            // rest a plain exit (CIKIS).
            voucher.operation = roll < 0.04 ? QStringLiteral("ZAYII") : roll < 0.25 ? QStringLiteral("TUKETIM") : QStringLiteral("CIKIS");
            const bool loss = voucher.operation == QLatin1String("ZAYII");
            std::vector<int> weights;
            for (const DepotRow &depot : kDepots)
                weights.push_back(depot.issueWeight);
            // The depot weights are 30, 30, 25 and 15, so the central and stationery depots are
            // chosen first most often.
            const int first = m_dice.weighted(weights);
            std::vector<int> available;
            // The chosen depot, or the next one that has something to give.
            for (int step = 0; step < int(std::size(kDepots)) && available.empty(); ++step) {
                // The search starts at the drawn depot and wraps round: a first pick of index 3
                // (depot 04) with nothing to give tries 01, then 02, then 03.
                voucher.from = QString::fromLatin1(kDepots[(first + step) % int(std::size(kDepots))].code);
                available = cardsOnHand(voucher.from, loss, false);
            }
            // The exit is dropped before it takes a number, so exit numbers stay consecutive even
            // when fewer than 150 are made.
            if (available.empty())
                return; // nothing anywhere to issue
            voucher.giver = storekeeperOf(voucher.from);
            static const std::vector<int> receivers{UnitHead1, UnitHead2, BoardMember1, BoardMember2};
            // The receiver is one of the two unit heads or one of the two board members.
            voucher.receiver = m_dice.pick(receivers);
            // Losses take one or two consumable cards, one or two units each. Other exits take up
            // to six cards, up to the card's issue size each.
            for (int c : m_dice.sample(available, loss ? m_dice.between(1, 2) : m_dice.between(1, 6))) {
                const int held = onHand(c, voucher.from);
                const int wanted = loss ? m_dice.between(1, 2) : m_dice.between(1, issueSize(cards[std::size_t(c)]));
                chosen.push_back(c);
                // The min keeps the issue within stock: with 3 on hand and 5 wanted, 3 are issued.
                quantities.push_back(std::min(held, wanted));
            }
        }

        // Numbered only now, from the exits actually kept.
        voucher.number = voucherNumber(int(exits.size()) + 1);
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            Move move;
            move.voucher = voucher.number;
            move.date = date;
            move.card = chosen[i];
            // Empty except on transfers, so an ordinary issue line names no receiving depot.
            move.into = voucher.to;
            move.outOf = voucher.from;
            move.quantity = quantities[i];
            // The cost of the lots drawn, divided by the quantity. The quantity is at least 1
            // because both branches draw from ranges starting at 1, capped by positive stock.
            // Taking 15 for 80.00 gives a unit price of about 5.333.
            move.price = takeFirstInFirstOut(move.card, voucher.from, move.quantity) / move.quantity;
            move.state = QStringLiteral("CIKIS");
            move.operation = voucher.operation;
            move.kind = QStringLiteral("CFISI");
            move.giver = voucher.giver;
            move.receiver = voucher.receiver;
            voucher.lines.push_back(int(moves.size()));
            // Issues are pushed without addReceipt, so they never become lots.
            moves.push_back(move);
        }
        exits.push_back(voucher);
    }

    void addRequest(const QDate &date)
    {
        RequestVoucher voucher;
        voucher.date = date;
        voucher.number = voucherNumber(int(requests.size()) + 1);
        // Request depots use their own weights, 20, 40, 30 and 10 for depots 01 to 04, apart from
        // the issue weights.
        static const std::vector<int> weights{20, 40, 30, 10};
        voucher.depot = QString::fromLatin1(kDepots[m_dice.weighted(weights)].code);
        voucher.unitHead = m_dice.chance(0.5) ? UnitHead1 : UnitHead2;
        std::vector<int> kept;
        // Cards kept in the chosen depot, vehicles excepted.
        for (int c = 0; c < int(cards.size()); ++c)
            if (cards[std::size_t(c)].home == voucher.depot && !cards[std::size_t(c)].account.startsWith(QLatin1String("254")))
                kept.push_back(c);
        for (int c : m_dice.sample(kept, m_dice.between(1, 5))) {
            RequestLine line;
            line.card = c;
            // From 1 to twice the issue size, with an upper bound of at least 2: paper, with issue
            // size 25, asks for 1 to 50.
            line.asked = m_dice.between(1, std::max(2, 2 * issueSize(cards[std::size_t(c)])));
            const double roll = m_dice.unit();
            // 60% of lines are met in full, 25% in part (0 to one less than asked), and 15% not at
            // all. When one was asked, a partial line gets 0.
            line.met = roll < 0.6 ? line.asked : roll < 0.85 ? m_dice.between(0, line.asked - 1) : 0;
            voucher.lines.push_back(line);
        }
        requests.push_back(voucher);
    }

    int m_year;
    std::vector<QDate> m_days;
    // Seeded once per DemoYear, and every choice of the year comes from it. The order of calls in
    // play() therefore fixes the data: an extra draw anywhere changes everything drawn after it.
    Dice m_dice{2026};
    // Keyed by card index and depot code. A key may stay with an empty deque once its lots are
    // spent.
    std::map<LotKey, std::deque<int>> m_lots; // receipts with something left, oldest first
    // Purchase invoices counted per supplier index. The counter starts at 0, so the first invoice
    // gets 1.
    std::map<int, int> m_invoiceNumbers;
};

// ---------------------------------------------------------------------------------------------
// Writing

QVariant person(int code) { return code > 0 ? QVariant(code) : QVariant(QMetaType::fromType<int>()); }

// An eleven-digit identity number with valid check digits.
QString identityNumber(Dice &dice)
{
    // Nine drawn digits, the first never zero, then two check digits computed from them.
    int digits[11];
    digits[0] = dice.between(1, 9);
    for (int i = 1; i < 9; ++i)
        digits[i] = dice.between(0, 9);
    const int odd = digits[0] + digits[2] + digits[4] + digits[6] + digits[8];
    const int even = digits[1] + digits[3] + digits[5] + digits[7];
    // Seven times the sum of digits 1, 3, 5, 7 and 9, less the sum of digits 2, 4, 6 and 8, modulo
    // 10; the +10 turns a remainder like −3 into 7. Digits 1 followed by eight zeros give a tenth
    // digit of 7, a sum of 8, and so "10000000078".
    digits[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += digits[i];
    // The eleventh digit is the sum of the first ten, modulo 10.
    digits[10] = sum % 10;
    QString number;
    for (int digit : digits)
        number += QString::number(digit);
    return number;
}

// The amount in words from AmountInWords, passed through fitToColumn for the given table's YAZI
// column.
QString amountText(const QString &table, double amount) { return fitToColumn(table, QStringLiteral("YAZI"), AmountInWords(amount)); }

// Writes the accounts with their level tables, then depots, persons, suppliers and the institution
// row. Each table goes through its own TableWriter, flushed after its rows.
void writeMasterData(const Connection &books, int year)
{
    TableWriter account(books, QStringLiteral("M_HESAP"));
    TableWriter level1(books, QStringLiteral("duzeykodu1"));
    TableWriter level2(books, QStringLiteral("DUZEYKODU2"));
    for (const AccountRow &row : kAccounts) {
        const QString code = QString::fromLatin1(row.code);
        // The number of dot-separated parts gives the level. "150" is level 1 with no level row,
        // "150.01" goes to duzeykodu1, and "150.01.01" goes to DUZEYKODU2. KEBIR is always the
        // first part.
        const QStringList parts = code.split(QLatin1Char('.'));
        account.add({{"KODU", code},
                     {"ACIKLAMA", row.name},
                     {"TIP", "STOK"},
                     {"CSEKLI", "SERBEST"},
                     {"SEVIYE", int(parts.size())},
                     {"KEBIR", parts.at(0)}});
        if (parts.size() == 2)
            level1.add({{"hkodu", parts.at(0)}, {"duzeykodu1", parts.at(1)}, {"DUZEYADI1", row.name}});
        else if (parts.size() == 3)
            level2.add({{"HKODU", parts.at(0)}, {"DK1", parts.at(1)}, {"DUZEYKODU2", parts.at(2)}, {"DUZEYADI2", row.name}});
    }
    account.flush();
    level1.flush();
    level2.flush();

    TableWriter depots(books, QStringLiteral("DEPO"));
    for (const DepotRow &row : kDepots)
        depots.add({{"KODU", row.code},
                    {"ADI", row.name},
                    {"H_KODU", kSpendingUnitDepotCode},
                    {"H_ADI", kSpendingUnitName},
                    {"MU_BI_KODU", kAccountingCode},
                    {"MU_BI_ADI", kAccountingName}});
    depots.flush();

    // A generator of its own with the same seed. The identity numbers are therefore the same on
    // every run and do not depend on how many draws the year made.
    Dice dice(2026);
    TableWriter persons(books, QStringLiteral("ISIM"));
    int code = 0;
    // KODU counts from 1 in row order, matching the Person enum.
    for (const PersonRow &row : kPersons)
        persons.add({{"KODU", ++code}, {"ADI", row.name}, {"UNVAN", row.title}, {"TCNO", identityNumber(dice)}});
    persons.flush();

    TableWriter suppliers(books, QStringLiteral("SATICI"));
    for (const SupplierRow &row : kSuppliers)
        suppliers.add({{"KODU", row.code},
                       {"UNVANI", row.name},
                       {"ADRES1", row.address1},
                       {"ADRES2", row.address2},
                       {"V_NO", row.taxNo},
                       {"V_DAIRE", row.taxOffice},
                       {"TEL", row.phone},
                       {"FAX", row.fax},
                       {"YETKILI", row.contact},
                       {"YETKISI", row.contactRole}});
    suppliers.flush();

    TableWriter institution(books, QStringLiteral("SIRKET"));
    // The institution row names its officers by Person code. MUDUR holds the spending officer's
    // name, read from kPersons at that code minus 1.
    institution.add({{"YILI", QString::number(year)},
                     {"KURUMUNVANI", "Demo Kurum Başkanlığı"},
                     {"ILILCEKODU", "06.01"},
                     {"ILILCEADI", "Ankara / Çankaya"},
                     {"HAR_BIKODU", kSpendingUnitCode},
                     {"HAR_BIADI", kSpendingUnitName},
                     {"TAMBARKODU", kCentral},
                     {"TAMBARADI", kDepots[0].name},
                     {"MUHSABEKODU", kAccountingCode},
                     {"MUHASEBAADI", kAccountingName},
                     {"MUHASEBEYET", int(AccountingOfficer)},
                     {"HARCAMAYET", int(SpendingOfficer)},
                     {"KAYITYET", int(RecordKeeper)},
                     {"KOMBASKA", int(BoardChair)},
                     {"UYE1", int(BoardMember1)},
                     {"UYE2", int(BoardMember2)},
                     {"TARIH", QDate(year, 1, 1)},
                     {"KONSOLIDEGOR", int(UnitHead1)},
                     {"MUDUR", kPersons[SpendingOfficer - 1].name}});
    institution.flush();
}

void writeCards(const Connection &books, const DemoYear &demo, int year)
{
    // Latest and mean receipt price of every card.
    std::vector<double> latest(demo.cards.size(), 0.0), total(demo.cards.size(), 0.0);
    std::vector<QDate> latestDate(demo.cards.size());
    std::vector<int> receipts(demo.cards.size(), 0);
    // Only receipts count: opening balances and entries both have the state "GIRIS", while issues
    // are skipped.
    for (const Move &move : demo.moves) {
        if (move.state != QLatin1String("GIRIS"))
            continue;
        const std::size_t c = std::size_t(move.card);
        // The >= lets a later move of the same date replace the price, so the last receipt in play
        // order wins.
        if (!latestDate[c].isValid() || move.date >= latestDate[c]) {
            latestDate[c] = move.date;
            latest[c] = move.price;
        }
        // A plain mean of prices, not weighted by quantity: receipts at 10.00 and 14.00 give
        // 12.000 whatever their quantities.
        total[c] += move.price;
        ++receipts[c];
    }

    TableWriter cards(books, QStringLiteral("STOK"));
    for (std::size_t c = 0; c < demo.cards.size(); ++c) {
        const Card &stock = demo.cards[c];
        // Every catalogue account has three parts, which the DKODU1 and DKODU2 columns below rely
        // on.
        const QStringList parts = stock.account.split(QLatin1Char('.'));
        // A card with no receipt at all, such as one left without an opening balance and never
        // bought, gets 0 for both the mean and the latest price.
        const double mean = receipts[c] > 0 ? rounded(total[c] / receipts[c], 3) : 0.0;
        cards.add({{"STOKKODU", stock.code},
                   {"STOKADI", stock.name},
                   {"TARIH", QDate(year, 1, 1)},
                   {"MUHASEBEKODU", stock.account},
                   {"AFIYAT", mean},
                   {"SFIYAT", latest[c]},
                   {"KDVORAN", stock.vat},
                   {"BIRIM", stock.unit},
                   {"SIRA", stock.order},
                   {"HESAPKODU", parts.at(0)},
                   {"DKODU1", parts.at(1)},
                   {"DKODU2", parts.at(2)}});
    }
    cards.flush();
}

void writeVouchers(const Connection &books, const DemoYear &demo)
{
    TableWriter lines(books, QStringLiteral("STOKHAREKET"));
    // In the order the year was played, so that row identities follow dates.
    for (const Move &move : demo.moves) {
        const Card &card = demo.cards[std::size_t(move.card)];
        const double amount = move.amount();
        // E_CIKAN receives each receipt's final consumed quantity, as left by all of the year's
        // issues.
        lines.add({{"FISNO", move.voucher},
                   {"TARIH", move.date},
                   {"STOKKODU", card.code},
                   {"CKODU", move.party},
                   {"GDEPO", move.into},
                   {"CDEPO", move.outOf},
                   {"ADET", move.quantity},
                   {"FIYAT", move.price},
                   {"TUTAR", amount},
                   {"BIRIM", card.unit},
                   {"DURUM", move.state},
                   {"KDVORAN", card.vat},
                   {"KDVTUTAR", vatOf(amount, card.vat)},
                   {"ISLEM", move.operation},
                   {"TEDEN", person(move.giver)},
                   {"TALAN", person(move.receiver)},
                   {"AYIR", move.kind},
                   {"E_CIKAN", move.consumed}});
    }
    lines.flush();

    struct Totals {
        double amount = 0, vat = 0;
        int quantity = 0;
    };
    // Sums the line amounts, the VAT from vatOf per line, and the quantities, then rounds amount
    // and VAT to kuruş only once, at the end.
    auto totalsOf = [&demo](const std::vector<int> &lines) {
        Totals totals;
        for (int index : lines) {
            const Move &move = demo.moves[std::size_t(index)];
            const double amount = move.amount();
            totals.amount += amount;
            totals.vat += vatOf(amount, demo.cards[std::size_t(move.card)].vat);
            totals.quantity += move.quantity;
        }
        totals.amount = roundToKurus(totals.amount);
        totals.vat = roundToKurus(totals.vat);
        return totals;
    };

    TableWriter entries(books, QStringLiteral("STOKFIS"));
    for (const EntryVoucher &voucher : demo.entries) {
        const Totals totals = totalsOf(voucher.lines);
        // The grand total is the rounded sum of the already rounded amount and VAT. The same
        // figure is written in words in YAZI.
        const double grandTotal = roundToKurus(totals.amount + totals.vat);
        // Feeds both KALEM and ADET, e.g. "3( üç ) Kalem", each passed through fitToColumn.
        const int lineCount = int(voucher.lines.size());
        entries.add(
            {{"TARIH", voucher.date},
             {"FISNO", voucher.number},
             {"MTARIH", voucher.reportDate},
             {"MFISNO", voucher.reportNumber},
             {"ISLEMTIPI", voucher.operation},
             {"GDEPO", voucher.depot},
             {"CARIKODU", voucher.supplier},
             {"DTARIH", voucher.invoiceDate},
             {"DNO", voucher.invoiceNumber},
             {"TESLIMALAN", person(voucher.receiver)},
             {"KAYITYET", int(RecordKeeper)},
             {"KOMBASKAN", int(BoardChair)},
             {"UYE1", int(BoardMember1)},
             {"UYE2", int(BoardMember2)},
             {"YAZI", amountText(QStringLiteral("STOKFIS"), grandTotal)},
             {"TUTAR", totals.amount},
             {"TUTARKDV", totals.vat},
             {"GTOPLAM", grandTotal},
             {"DURUM", "GIRIS"},
             {"KALEM", fitToColumn(QStringLiteral("STOKFIS"), QStringLiteral("KALEM"), VoucherStore::lineCountText(lineCount))},
             {"ADET",
              fitToColumn(QStringLiteral("STOKFIS"), QStringLiteral("ADET"), VoucherStore::quantityText(lineCount, totals.quantity))}});
    }
    entries.flush();

    TableWriter exits(books, QStringLiteral("CSTOKFIS"));
    // Exit headers carry no report, supplier or invoice, and their GDEPO is empty except on
    // transfers.
    for (const ExitVoucher &voucher : demo.exits) {
        const Totals totals = totalsOf(voucher.lines);
        const double grandTotal = roundToKurus(totals.amount + totals.vat);
        exits.add({{"TARIH", voucher.date},
                   {"FISNO", voucher.number},
                   {"ISLEMTIPI", voucher.operation},
                   {"GDEPO", voucher.to},
                   {"CDEPO", voucher.from},
                   {"TESLIMEDEN", person(voucher.giver)},
                   {"TESLIMALAN", person(voucher.receiver)},
                   {"KAYITYET", int(RecordKeeper)},
                   {"KOMBASKAN", int(BoardChair)},
                   {"TUTAR", totals.amount},
                   {"TUTARKDV", totals.vat},
                   {"GTOPLAM", grandTotal},
                   {"DURUM", "CIKIS"},
                   {"YAZI", amountText(QStringLiteral("CSTOKFIS"), grandTotal)},
                   {"UYE1", int(BoardMember1)},
                   {"UYE2", int(BoardMember2)}});
    }
    exits.flush();

    TableWriter requests(books, QStringLiteral("ISTEKFIS"));
    TableWriter requestLines(books, QStringLiteral("ISTEKHAREKET"));
    // Each request header is followed by its lines. Both writers are flushed only after every
    // request has been added.
    for (const RequestVoucher &voucher : demo.requests) {
        requests.add({{"TARIH", voucher.date},
                      {"FISNO", voucher.number},
                      {"IDEPO", voucher.depot},
                      {"KAYITYET", int(RecordKeeper)},
                      {"BIRIMYON", person(voucher.unitHead)}});
        for (const RequestLine &wanted : voucher.lines) {
            const Card &card = demo.cards[std::size_t(wanted.card)];
            requestLines.add({{"FISNO", voucher.number},
                              {"TARIH", voucher.date},
                              {"STOKKODU", card.code},
                              {"DEPO", voucher.depot},
                              {"ISTENENADET", wanted.asked},
                              {"KARSILANAN", wanted.met},
                              {"BIRIM", card.unit}});
        }
    }
    requests.flush();
    requestLines.flush();
}

} // namespace

// The whole year is played before anything is written. The cards need the prices of all receipts,
// and the moves' consumed amounts keep changing until the last exit.
DemoCounts fillDemoBooks(const Connection &books, int year, const QDate &lastDay)
{
    // Checked before any draw or write, so a connection that cannot write fails with nothing
    // added.
    books.ensureWritable();
    DemoYear demo(year, lastDay);
    demo.play();

    // Master data, then cards, then vouchers: every writer reads only from the finished DemoYear.
    writeMasterData(books, year);
    writeCards(books, demo, year);
    writeVouchers(books, demo);

    // These are the sizes actually made. The exit count can fall short of the 150 planned when
    // some exit found nothing to issue.
    DemoCounts counts;
    counts.cards = int(demo.cards.size());
    counts.entries = int(demo.entries.size());
    counts.exits = int(demo.exits.size());
    counts.requests = int(demo.requests.size());
    return counts;
}

} // namespace stokdepo
