/*
 * Fills a freshly created company database with synthetic depots, stock cards and date-ordered
 * entry and exit vouchers, sized by the options. A fixed-seed Mersenne Twister drives every draw,
 * so the same options give the same cards, quantities and prices, while the dates follow the
 * current year. Stock keeps each depot's on-hand quantities as entries are written, so an exit
 * only draws on what earlier entries put into that depot. latestPrice gives each exit line its
 * pre-costing price. All rows go through TableWriter buffers inside one transaction, and every
 * buffer is flushed before the commit.
 */
#include "generator.h"

#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/schema/migrations.h"
#include "core/schema/tablewriter.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>

#include <random>
#include <unordered_map>
#include <vector>

namespace stokdepo::bench {

namespace {

// Spreads cards over the eight account prefixes by card % 8 and appends a zero-padded serial card
// / 8 + 1. For example, card 9 gets accounts[1] followed by "0002". The width 4 is only a minimum,
// so serials past 9999 grow longer.
QString cardCode(int card)
{
    static const char *const accounts[] = {"1500101", "1500102", "1500201", "1500301", "2550101", "2550201", "2550301", "2530101"};
    return QString::fromLatin1(accounts[card % 8]) + QStringLiteral("%1").arg(card / 8 + 1, 4, 10, QLatin1Char('0'));
}

// Depot 0 becomes "01". number(42) gives "0000042", the voucher number format shared by entries
// and exits.
QString depotCode(int depot) { return QStringLiteral("%1").arg(depot + 1, 2, 10, QLatin1Char('0')); }
QString number(int n) { return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')); }

// Quantities on hand per depot, with the cards that have any, for picking an issue quickly.
class Stock {
public:
    // Holds one map and one card list per depot, indexed 0 to depots - 1.
    explicit Stock(int depots) : m_onHand(std::size_t(depots)), m_cards(std::size_t(depots)) { }

    // A card new to the depot is appended to its list, and that position is remembered in its
    // Entry so take() can remove it in constant time.
    void add(int depot, int card, double quantity)
    {
        auto &onHand = m_onHand[std::size_t(depot)];
        auto found = onHand.find(card);
        if (found == onHand.end()) {
            onHand.emplace(card, Entry{quantity, m_cards[std::size_t(depot)].size()});
            m_cards[std::size_t(depot)].push_back(card);
        } else {
            found->second.quantity += quantity;
        }
    }
    // The card must be on hand in the depot, because the find result is used unchecked. Anything
    // at or below 1e-9 counts as used up. The last card is moved into the freed slot, and the
    // erase comes last so the case where the removed card is itself the last one still updates an
    // existing entry.
    void take(int depot, int card, double quantity)
    {
        auto &onHand = m_onHand[std::size_t(depot)];
        auto found = onHand.find(card);
        found->second.quantity -= quantity;
        if (found->second.quantity > 1e-9)
            return;
        auto &cards = m_cards[std::size_t(depot)];
        const std::size_t slot = found->second.slot;
        cards[slot] = cards.back();
        onHand[cards[slot]].slot = slot;
        cards.pop_back();
        onHand.erase(found);
    }
    bool empty(int depot) const { return m_cards[std::size_t(depot)].empty(); }
    // The depot must not be empty, since size() - 1 would wrap. Callers test empty() first.
    int pick(int depot, std::mt19937 &random) const
    {
        const auto &cards = m_cards[std::size_t(depot)];
        return cards[std::uniform_int_distribution<std::size_t>(0, cards.size() - 1)(random)];
    }
    // at() throws for a card the depot does not hold.
    double onHand(int depot, int card) const { return m_onHand[std::size_t(depot)].at(card).quantity; }

private:
    // slot is the card's index in m_cards for the same depot, kept in step by add() and take().
    struct Entry {
        double quantity;
        std::size_t slot;
    };
    std::vector<std::unordered_map<int, Entry>> m_onHand;
    std::vector<std::vector<int>> m_cards;
};

} // namespace

// With SQLite, the file and its -wal and -shm companions are deleted so the new database starts
// empty.
void generate(const Options &o, QTextStream &out)
{
    QElapsedTimer clock;
    clock.start();
    if (o.server.engine == Engine::SQLite) {
        const QString path = Connection::sqliteFilePath(o.server.server, o.database);
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
    }
    createEmptyDatabase(o.server, o.database);
    Connection books(QStringLiteral("bench"));
    books.arm();
    books.open(o.server, o.database);
    createSchema(books, SchemaPlan::company());

    std::mt19937 random(20261213);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };

    // Every row written below belongs to this one transaction, committed only after all writers
    // flush.
    TransactionGuard transaction(books);
    {
        TableWriter depots(books, QStringLiteral("DEPO"));
        for (int d = 0; d < o.depots; ++d)
            depots.add({{QStringLiteral("KODU"), depotCode(d)}, {QStringLiteral("ADI"), QStringLiteral("Ambar %1").arg(d + 1)}});
        depots.flush();
        TableWriter cards(books, QStringLiteral("STOK"));
        for (int c = 0; c < o.cards; ++c) {
            const QString code = cardCode(c);
            cards.add(
                {{QStringLiteral("STOKKODU"), code},
                 {QStringLiteral("STOKADI"), QStringLiteral("Malzeme %1").arg(c + 1)},
                 {QStringLiteral("MUHASEBEKODU"), code.left(3) + QLatin1Char('.') + code.mid(3, 2) + QLatin1Char('.') + code.mid(5, 2)},
                 {QStringLiteral("HESAPKODU"), code.left(3)},
                 {QStringLiteral("DKODU1"), code.mid(3, 2)},
                 {QStringLiteral("DKODU2"), code.mid(5, 2)},
                 {QStringLiteral("BIRIM"), QStringLiteral("ADET")},
                 {QStringLiteral("KDVORAN"), 20.0}});
        }
        cards.flush();
    }

    TableWriter entryHeaders(books, QStringLiteral("STOKFIS"));
    TableWriter exitHeaders(books, QStringLiteral("CSTOKFIS"));
    TableWriter lines(books, QStringLiteral("STOKHAREKET"));

    const QString none;
    Stock stock(o.depots);
    // The price a clerk's exit line carries before costing: the picker's proposal, here the latest
    // price received into the depot.
    std::unordered_map<long long, double> latestPrice;
    // Gives a unique key per depot and card while card < cards. For example, with 20000 cards,
    // depot 2 and card 5 give 40005.
    const auto key = [&](int depot, int card) { return (long long)depot * o.cards + card; };
    // The span starts on 1 January, years - 1 years back, and ends on 31 December of the current
    // year. With years = 1 it covers just this year.
    const QDate first(QDate::currentDate().year() - o.years + 1, 1, 1);
    const qint64 days = first.daysTo(QDate(QDate::currentDate().year(), 12, 31));
    int written = 0, entries = 0, exits = 0, nextReport = 100000;
    while (written < o.lines) {
        // Dates advance in step with lines written, not with vouchers. When half of o.lines are
        // written, the date is halfway through the span, which keeps all lines in date order.
        const QDate date = first.addDays(qint64(double(written) / o.lines * double(days)));
        const int size = uniform(1, 9);
        const double kind = std::uniform_real_distribution<double>(0, 1)(random);
        const int depot = uniform(0, o.depots - 1);
        // About 45 % of draws make an entry. An entry is also made whenever the chosen depot has
        // nothing left to issue.
        if (kind < 0.45 || stock.empty(depot)) {
            const QString fisno = number(++entries);
            double total = 0;
            for (int l = 0; l < size; ++l) {
                const int card = uniform(0, o.cards - 1);
                const double quantity = uniform(1, 100);
                const double price = uniform(100, 50000) / 100.0;
                stock.add(depot, card, quantity);
                latestPrice[key(depot, card)] = price;
                lines.add({{QStringLiteral("TARIH"), date},
                           {QStringLiteral("FISNO"), fisno},
                           {QStringLiteral("STOKKODU"), cardCode(card)},
                           {QStringLiteral("GDEPO"), depotCode(depot)},
                           {QStringLiteral("CDEPO"), none},
                           {QStringLiteral("ADET"), quantity},
                           {QStringLiteral("FIYAT"), price},
                           {QStringLiteral("TUTAR"), quantity * price},
                           {QStringLiteral("BIRIM"), QStringLiteral("ADET")},
                           {QStringLiteral("DURUM"), QStringLiteral("GIRIS")},
                           {QStringLiteral("KDVORAN"), 20.0},
                           {QStringLiteral("KDVTUTAR"), quantity * price * 0.2},
                           {QStringLiteral("ISLEM"), QStringLiteral("SATIN ALMA")},
                           {QStringLiteral("AYIR"), QStringLiteral("GFISI")}});
                total += quantity * price;
            }
            entryHeaders.add({{QStringLiteral("TARIH"), date},
                              {QStringLiteral("FISNO"), fisno},
                              {QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA")},
                              {QStringLiteral("GDEPO"), depotCode(depot)},
                              {QStringLiteral("DURUM"), QStringLiteral("GIRIS")},
                              {QStringLiteral("TUTAR"), total},
                              {QStringLiteral("TUTARKDV"), total * 0.2},
                              {QStringLiteral("GTOPLAM"), total * 1.2}});
            written += size;
        } else {
            // About 5 % of draws become a transfer, but only when there is a second depot. Adding
            // 1 to depots - 1 modulo depots never lands on the source: with 20 depots, depot 18
            // and a draw of 5 give target 3.
            const bool transfer = kind >= 0.95 && o.depots > 1;
            const int target = transfer ? (depot + uniform(1, o.depots - 1)) % o.depots : -1;
            const QString fisno = number(++exits);
            int made = 0;
            // The voucher stops early if the depot runs out. Because the depot was non-empty when
            // chosen, every exit header gets at least one line.
            for (int l = 0; l < size && !stock.empty(depot); ++l, ++made) {
                const int card = stock.pick(depot, random);
                // One draw in five may ask for up to 80 units, the rest for up to 20. Capping at
                // the amount on hand means an issue never overdraws the depot.
                const double quantity = std::min<double>(stock.onHand(depot, card), uniform(1, chance(0.2) ? 80 : 20));
                stock.take(depot, card, quantity);
                // The card reached this depot through an entry, so its key was already set there.
                const double proposed = latestPrice[key(depot, card)];
                lines.add({{QStringLiteral("TARIH"), date},
                           {QStringLiteral("FISNO"), fisno},
                           {QStringLiteral("STOKKODU"), cardCode(card)},
                           {QStringLiteral("GDEPO"), transfer ? depotCode(target) : none},
                           {QStringLiteral("CDEPO"), depotCode(depot)},
                           {QStringLiteral("ADET"), quantity},
                           {QStringLiteral("FIYAT"), proposed},
                           {QStringLiteral("TUTAR"), proposed * quantity},
                           {QStringLiteral("BIRIM"), QStringLiteral("ADET")},
                           {QStringLiteral("DURUM"), QStringLiteral("CIKIS")},
                           {QStringLiteral("KDVORAN"), 20.0},
                           {QStringLiteral("KDVTUTAR"), proposed * quantity * 0.2},
                           {QStringLiteral("ISLEM"), QStringLiteral("CIKIS")},
                           {QStringLiteral("AYIR"), QStringLiteral("CFISI")}});
            }
            // The header totals stay zero because exit amounts are left for costing to settle.
            exitHeaders.add({{QStringLiteral("TARIH"), date},
                             {QStringLiteral("FISNO"), fisno},
                             {QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS")},
                             {QStringLiteral("CDEPO"), depotCode(depot)},
                             {QStringLiteral("GDEPO"), transfer ? depotCode(target) : none},
                             {QStringLiteral("DURUM"), QStringLiteral("CIKIS")},
                             {QStringLiteral("TUTAR"), 0.0},
                             {QStringLiteral("TUTARKDV"), 0.0},
                             {QStringLiteral("GTOPLAM"), 0.0}});
            // Only the lines actually written are counted. The last voucher can overshoot o.lines
            // by up to 8, which is why the summary prints written.
            written += made;
        }
        if (written >= nextReport) {
            out << QStringLiteral("  %1 satır…\n").arg(written) << Qt::flush;
            nextReport += 100000;
        }
    }
    // Buffered rows must reach the database before the commit, or they would be lost.
    entryHeaders.flush();
    exitHeaders.flush();
    lines.flush();
    transaction.commit();
    // ANALYZE runs after the commit so the query planner sees statistics for the full tables.
    books.exec(QStringLiteral("ANALYZE"));
    out << QStringLiteral("%1: %2 stok kartı, %3 ambar, %4 hareket satırı, %5 giriş ve %6 çıkış fişi (%7 s)\n")
               .arg(o.database)
               .arg(o.cards)
               .arg(o.depots)
               .arg(written)
               .arg(entries)
               .arg(exits)
               .arg(clock.elapsed() / 1000.0, 0, 'f', 1);
}

} // namespace stokdepo::bench
