/*
 * Lists the report layouts the program ships and puts them in place, both as RAPOR rows in a
 * company's books and as rapor/<ID>.html files in the program folder. defaultLayouts is the single
 * table that seeding, installing and shippedTemplate all walk. Seeding reads the present IDs and
 * keys first, then inserts only the layouts that clash with neither. Installing writes only the
 * files that are not there yet.
 */
#include "core/company/defaultlayouts.h"

#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/settings/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

namespace stokdepo::reports {

namespace {

// For example, "HESAPLISTE" gives ":/stokdepo/templates/HESAPLISTE.html".
QString resourceOf(const char *key) { return QStringLiteral(":/stokdepo/templates/%1.html").arg(QLatin1String(key)); }

} // namespace

const std::vector<DefaultLayout> &defaultLayouts()
{
    // The list is built once, on first use. IDs are distinct but keys are not: layouts 4 and 6
    // share "STOKLISTE" and differ in their order, 1 and 2.
    static const std::vector<DefaultLayout> layouts{
        {1, QStringLiteral("STOKGIRISFIS"), QStringLiteral("Taşınır İşlem Fişi (Giriş)"), 1, resourceOf("STOKGIRISFIS")},
        {2, QStringLiteral("STOKCIKISFIS"), QStringLiteral("Taşınır İşlem Fişi (Çıkış)"), 1, resourceOf("STOKCIKISFIS")},
        {3, QStringLiteral("ISTEKFIS"), QStringLiteral("Taşınır İstek Belgesi"), 1, resourceOf("ISTEKFIS")},
        {4, QStringLiteral("STOKLISTE"), QStringLiteral("Stok Listesi"), 1, resourceOf("STOKLISTE")},
        {5, QStringLiteral("SATICILISTE"), QStringLiteral("Satıcı Listesi"), 1, resourceOf("SATICILISTE")},
        // The account plan prints under the stock list's key, as its own layout.
        {6, QStringLiteral("STOKLISTE"), QStringLiteral("Hesap Planı Listesi"), 2, resourceOf("HESAPLISTE")},
        // The voucher lists: headers, and for entries and exits each voucher's lines under it.
        {7, QStringLiteral("STOKGIRISLISTE"), QStringLiteral("Giriş Fişleri Listesi"), 1, resourceOf("STOKGIRISLISTE")},
        {8, QStringLiteral("CIKISLISTE"), QStringLiteral("Çıkış Fişleri Listesi"), 1, resourceOf("CIKISLISTE")},
        {9, QStringLiteral("ISTEKLISTE"), QStringLiteral("İstek Fişleri Listesi"), 1, resourceOf("ISTEKLISTE")},
        // The list reports, the stock value and the depot movements.
        {20, QStringLiteral("CIKISRAPOR"), QStringLiteral("Çıkış Fişleri Raporu"), 1, resourceOf("CIKISRAPOR")},
        {21, QStringLiteral("GIRISRAPOR"), QStringLiteral("Giriş Fişleri Raporu"), 1, resourceOf("GIRISRAPOR")},
        {22, QStringLiteral("ISTEKRAPOR"), QStringLiteral("İstek Fişleri Raporu"), 1, resourceOf("ISTEKRAPOR")},
        {23, QStringLiteral("STOKRAPOR"), QStringLiteral("Stok Kartları Raporu"), 1, resourceOf("STOKRAPOR")},
        {24, QStringLiteral("TUMSTOKHAREKET"), QStringLiteral("Genel Stok Hareket İşlem Listesi"), 1, resourceOf("TUMSTOKHAREKET")},
        {25, QStringLiteral("STOKDEGER"), QStringLiteral("Stok Değer Raporu"), 1, resourceOf("STOKDEGER")},
        {26, QStringLiteral("DEPORAPOR"), QStringLiteral("Depo Hareket Raporu"), 1, resourceOf("DEPORAPOR")},
        // The period reports, the handover and count reports and the two books.
        {40, QStringLiteral("SCARITOPLA"), QStringLiteral("Stok Raporu Cari Toplamlı"), 1, resourceOf("SCARITOPLA")},
        {41, QStringLiteral("GIRISCIKISKALAN"), QStringLiteral("Giriş - Çıkış = Kalan"), 1, resourceOf("GIRISCIKISKALAN")},
        {42, QStringLiteral("CARITOPLALISTE"), QStringLiteral("Çıkış Toplamları"), 1, resourceOf("CARITOPLALISTE")},
        {43, QStringLiteral("STOKTOPLAGIRIS"), QStringLiteral("Giriş Toplamları"), 1, resourceOf("STOKTOPLAGIRIS")},
        {44, QStringLiteral("DEVIRTESLIM"), QStringLiteral("Ambar Devir ve Teslim Tutanağı"), 1, resourceOf("DEVIRTESLIM")},
        {45, QStringLiteral("AMBARSAYIMTUT"), QStringLiteral("Sayım Tutanağı"), 1, resourceOf("AMBARSAYIMTUT")},
        {46, QStringLiteral("TUKETIMDEFTER"), QStringLiteral("Tüketim Malzemeleri Defteri"), 1, resourceOf("TUKETIMDEFTER")},
        {47, QStringLiteral("HARBIRIMTAS"), QStringLiteral("Harcama Birimi Taşınır Yönetim Hesabı Cetveli"), 1, resourceOf("HARBIRIMTAS")},
    };
    return layouts;
}

int seedDefaultReportDefinitions(Connection &books)
{
    QSet<int> ids;
    QSet<QString> keys;
    // Every existing row counts, whatever its AKTIF value.
    QSqlQuery present = books.exec(QStringLiteral("SELECT ID, RAPORADI FROM RAPOR"));
    while (present.next()) {
        ids.insert(present.value(0).toInt());
        keys.insert(present.value(1).toString());
    }
    std::vector<const DefaultLayout *> missing;
    for (const DefaultLayout &layout : defaultLayouts())
        if (!keys.contains(layout.key) && !ids.contains(layout.id))
            missing.push_back(&layout);
    // Read-only books answer 0 even when layouts are missing.
    if (missing.empty() || books.isReadOnly())
        return 0;
    // The inserts and the PostgreSQL sequence move are committed together below. setval to MAX(ID)
    // makes the next automatic ID follow it: with 47 as the maximum, the next ID is 48.
    TransactionGuard transaction(books);
    for (const DefaultLayout *layout : missing)
        books.exec(QStringLiteral("INSERT INTO RAPOR (ID, RAPORADI, RAPORICERIK, AKTIF, SIRA) VALUES (?, ?, ?, 1, ?)"),
                   {layout->id, layout->key, layout->description, layout->order});
    // SQLite's AUTOINCREMENT follows explicit IDs by itself; PostgreSQL's identity does not.
    if (books.dialect().isPostgres())
        books.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('rapor', 'id'), (SELECT MAX(ID) FROM RAPOR))"));
    transaction.commit();
    return int(missing.size());
}

QString shippedTemplate(int id)
{
    for (const DefaultLayout &layout : defaultLayouts()) {
        if (layout.id != id)
            continue;
        QFile file(layout.resource);
        // A resource that cannot be opened reads as empty, the same as an unknown ID.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }
    return {};
}

int installMissingDefaultTemplates(const QString &programFolder)
{
    // Templates go to the "rapor" subfolder. mkpath also succeeds when the folder already exists.
    const QDir folder(QDir(programFolder.isEmpty() ? AppPaths::programFolder() : programFolder).filePath(QStringLiteral("rapor")));
    if (!QDir().mkpath(folder.path()))
        return -1;
    int written = 0;
    for (const DefaultLayout &layout : defaultLayouts()) {
        const QString target = folder.filePath(QStringLiteral("%1.html").arg(layout.id));
        // Files are named by ID, so layouts 4 and 6 get separate files although they share a key.
        if (QFileInfo::exists(target))
            continue;
        QFile source(layout.resource);
        if (!source.open(QIODevice::ReadOnly))
            return -1;
        // QSaveFile replaces the target only on commit, so a failed write leaves no partial
        // template under that name. The first failure answers -1, and files written before it
        // remain.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(source.readAll()) < 0 || !file.commit())
            return -1;
        ++written;
    }
    return written;
}

} // namespace stokdepo::reports
