/*
 * Starts, loads, saves and deletes vouchers of one kind in the books' database, checking the
 * caller's rights for adding, correcting and deleting. A save validates the required fields, an
 * exit's depots and the number. Then, in one transaction, it locks the stock codes of the old and
 * new lines, replaces the stored lines, writes the header with totals recomputed from the lines,
 * and re-costs the affected codes for exits. Deletion follows the same order: lock, delete the
 * lines and the header, re-cost. Entry and exit lines share STOKHAREKET; the DURUM and AYIR values
 * keep one kind's lines apart from the other's.
 */
#include "core/vouchers/voucherstore.h"

#include "core/common/numberwords.h"
#include "core/common/stockcode.h"
#include "core/costing/costinglocks.h"
#include "core/db/bulkwriter.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/schema/fieldnames.h"
#include "core/schema/schema.h"
#include "core/vouchers/voucherkind.h"

#include <QDate>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

namespace stokdepo {

namespace {

const QString kNumber = QStringLiteral("FISNO");

// Empty text is stored as NULL: an empty depot code must not count as a depot of its own.
QVariant stored(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    // Only text is checked for blankness: a blank string becomes NULL, but an integer person code
    // or a date passes through unchanged.
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return value;
}

// Any type is judged by its text, so only a NULL value or blank text counts as a missing required
// field.
bool isEmptyValue(const QVariant &value) { return value.isNull() || value.toString().trimmed().isEmpty(); }

QString quantityAsText(double value)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // The shared static is copied, so setting the number options here never changes it.
    QLocale locale = turkish;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The Turkish locale gives a comma decimal separator, and 'g' with 15 significant digits drops
    // trailing zeros; for example, 7.5 prints as 7,5 and 3.0 as 3.
    return locale.toString(value, 'g', 15);
}

QVariantMap rowToMap(const QSqlRecord &record)
{
    QVariantMap map;
    for (int i = 0; i < record.count(); ++i)
        map.insert(canonicalFieldName(record.fieldName(i)), record.value(i));
    return map;
}

} // namespace

VoucherStore::VoucherStore(Connection &books, VoucherKind kind, Rights rights) : m_books(books), m_kind(kind), m_rights(rights) { }

void VoucherStore::requireRight(bool granted) const
{
    if (!granted)
        throw Refusal::missingRight();
}

QString VoucherStore::lineCountText(int count)
{
    // The digits come first, then the words in parentheses, then the unit word.
    return QString::number(count) + QStringLiteral("( ") + NumberInWords(count) + QStringLiteral(" ) Kalem");
}

QString VoucherStore::quantityText(int count, double sum)
{
    // With no lines the digits are left out, and only the parenthesised words for the sum remain.
    return (count > 0 ? quantityAsText(sum) : QString()) + QStringLiteral("( ") + NumberInWords(sum) + QStringLiteral(" ) Adet");
}

Voucher VoucherStore::startNew() const
{
    // A new voucher needs the add right. Its date is today, and its number and defaults come from
    // the last voucher the numbering finds.
    requireRight(m_rights.ekle);
    const VoucherKindInfo &info = VoucherKindInfo::of(m_kind);
    Voucher voucher;
    voucher.kind = m_kind;
    voucher.setField(QStringLiteral("TARIH"), QDate::currentDate());

    const VoucherNumbering numbering(m_books, m_kind);
    // The dialect's limit wraps the numbering's query, so only the last voucher's row is read.
    QSqlQuery last = m_books.exec(m_books.dialect().limit(numbering.lastVoucherSql(), 1));
    if (last.next()) {
        voucher.number = NextNumber(last.value(kNumber).toString());
        // The kind's defaultsFromLast columns are taken from that row as stored, NULLs included.
        for (const QString &column : info.defaultsFromLast)
            voucher.setField(column, last.value(column));
    } else {
        // With no stored voucher of this kind, numbering starts from the first number.
        voucher.number = firstVoucherNumber();
    }
    return voucher;
}

Voucher VoucherStore::load(int headerId) const
{
    const VoucherKindInfo &info = VoucherKindInfo::of(m_kind);
    // Selecting every column lets the stored totals, words and any other column reach the header
    // map.
    QSqlQuery header = m_books.exec(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(info.headerTable), {headerId});
    if (!header.next())
        throw DbError(DbError::Kind::General, QStringLiteral("Fiş bulunamadı; başka bir kullanıcı silmiş olabilir."));
    Voucher voucher;
    voucher.kind = m_kind;
    voucher.id = headerId;
    voucher.header = rowToMap(header.record());
    voucher.number = voucher.field(kNumber).toString();
    // The original number is kept so that a later save or delete finds the lines stored under it,
    // even after the form has changed the number.
    voucher.originalNumber = voucher.number;

    QString sql;
    // The LEFT OUTER JOIN keeps a line whose stock card is gone; its name is then empty. ORDER BY
    // L.ID returns the lines in the order they were inserted.
    if (m_kind == VoucherKind::Request)
        sql = QStringLiteral("SELECT L.STOKKODU, S.STOKADI, L.BIRIM, L.ISTENENADET, L.KARSILANAN FROM ISTEKHAREKET L "
                             "LEFT OUTER JOIN STOK S ON S.STOKKODU = L.STOKKODU WHERE L.FISNO = ? ORDER BY L.ID");
    else
        // An exit in correction takes every issue line under its number, whatever its origin.
        sql = QStringLiteral("SELECT L.STOKKODU, S.STOKADI, L.BIRIM, L.KDVORAN, L.ADET, L.FIYAT, L.KDVTUTAR, L.TUTAR FROM STOKHAREKET L "
                             "LEFT OUTER JOIN STOK S ON S.STOKKODU = L.STOKKODU WHERE L.FISNO = ? AND L.DURUM = ?%1 ORDER BY L.ID")
                  .arg(m_kind == VoucherKind::Entry ? QStringLiteral(" AND L.AYIR = 'GFISI'") : QString());
    // The request query has one placeholder; the others bind the kind's direction to L.DURUM as a
    // second one.
    QVariantList values{voucher.number};
    if (m_kind != VoucherKind::Request)
        values << info.direction;
    QSqlQuery lines = m_books.exec(sql, values);
    while (lines.next()) {
        VoucherLine line;
        line.stockCode = lines.value(0).toString();
        line.stockName = lines.value(1).toString();
        line.unit = lines.value(2).toString();
        // The value indexes follow each query's select list, which differs between request and
        // stock lines.
        if (m_kind == VoucherKind::Request) {
            line.quantity = lines.value(3).toDouble();
            line.met = lines.value(4).toDouble();
        } else {
            line.vatRate = lines.value(3).toDouble();
            line.quantity = lines.value(4).toDouble();
            line.price = lines.value(5).toDouble();
            line.vatAmount = lines.value(6).toDouble();
            line.amount = lines.value(7).toDouble();
        }
        voucher.lines.push_back(line);
    }
    return voucher;
}

Voucher VoucherStore::loadByNumber(const QString &number) const
{
    const VoucherKindInfo &info = VoucherKindInfo::of(m_kind);
    // No right is checked here. A number with no header row raises a DbError that quotes the
    // number.
    const QVariant id = m_books.scalar(QStringLiteral("SELECT ID FROM %1 WHERE FISNO = ?").arg(info.headerTable), {number});
    if (!id.isValid())
        throw DbError(DbError::Kind::General, QStringLiteral("\"%1\" numaralı fiş bulunamadı.").arg(number));
    return load(id.toInt());
}

Voucher VoucherStore::beginCorrection(int headerId) const
{
    // Correction needs the correct right only to open; load itself checks none.
    requireRight(m_rights.duzelt);
    return load(headerId);
}

QString VoucherStore::missingFields(const Voucher &voucher) const
{
    QString messages;
    // The messages are joined in the order of the kind's required list with no separator between
    // them. An empty result means every required field is filled.
    for (const auto &[column, message] : VoucherKindInfo::of(m_kind).required) {
        const bool empty = column == kNumber ? voucher.number.trimmed().isEmpty() : isEmptyValue(voucher.field(column));
        if (empty)
            messages += message;
    }
    return messages;
}

QString VoucherStore::sameDepotMessage() { return QStringLiteral("Çıkış ve giriş deposu aynı olamaz."); }

void VoucherStore::checkHeader(const Voucher &voucher) const
{
    // Only exits have both a source and a target depot to compare.
    if (m_kind != VoucherKind::Exit)
        return;
    const QString from = voucher.field(QStringLiteral("CDEPO")).toString().trimmed();
    const QString to = voucher.field(QStringLiteral("GDEPO")).toString().trimmed();
    if (!to.isEmpty() && to == from) // a transfer into the depot it leaves would move nothing and count twice
        throw Refusal(sameDepotMessage(), QStringLiteral("GDEPO"));
}

SaveOutcome VoucherStore::save(Voucher &voucher) const
{
    // A new voucher needs the add right and a stored one needs the correct right; both are checked
    // before any validation.
    requireRight(voucher.isNew() ? m_rights.ekle : m_rights.duzelt);
    const QString missing = missingFields(voucher);
    if (!missing.isEmpty())
        throw Refusal(missing, QString(), Refusal::Reason::MissingFields);
    checkHeader(voucher);
    const VoucherNumbering numbering(m_books, m_kind);
    // This early check gives a plain refusal. Two workstations racing for the same number are
    // still caught by the DuplicateKey case below.
    if (numbering.isTakenBeforeSave(voucher.number, voucher.id))
        throw Refusal(VoucherNumbering::takenBeforeSaveMessage(), QString(), Refusal::Reason::NumberTaken);

    // The changes go to a copy, and the caller's voucher is replaced only after the commit, so a
    // failed save leaves the form's data as it was.
    Voucher working = voucher;
    for (VoucherLine &line : working.lines) // a code typed dotted is stored as its digits
        line.stockCode = storedStockCode(line.stockCode);
    if (m_kind != VoucherKind::Request) // what is stored is computed here, to the kuruş, whatever the form showed
        for (VoucherLine &line : working.lines)
            hesapla(line);
    SaveOutcome outcome;
    try {
        TransactionGuard transaction(m_books);
        // Only saved lines (marked and with a code) take part in locking and re-costing.
        QStringList codes;
        for (const VoucherLine &line : working.lines)
            if (line.isSaved())
                codes << line.stockCode.trimmed();
        // An exit out of one depot into none touches no other depot's lots: the costing reads that
        // depot's lines alone, unless the lines it replaces left another depot.
        QString soleDepot = m_kind == VoucherKind::Exit ? soleIssuingDepot(working) : QString();
        RemovedIssues removed;
        if (working.isNew()) {
            // A new voucher has no stored lines yet, so only the codes it brings are locked.
            lockStockCodes(codes);
        } else {
            codes << lockedStockCodesOf(working.originalNumber, codes); // a code left out of the correction is re-costed too
            if (m_kind == VoucherKind::Exit)
                removed = removedIssues(working.originalNumber, true, soleDepot);
            // Lines are deleted under the original number, so a renumbered voucher leaves none of
            // its old lines behind.
            deleteLines(working.originalNumber, true);
        }
        // The header is written before the lines; for a new voucher this assigns the ID, and the
        // lines are stored under the trimmed number it sets.
        writeHeader(working);
        insertLines(working);
        if (m_kind == VoucherKind::Exit)
            outcome.costing = recostStockCodesOfDepot(m_books, codes, removed.onlyLeave ? soleDepot : QString(), removed.ids);
        transaction.commit();
    } catch (const DbError &error) {
        if (error.kind() == DbError::Kind::DuplicateKey) // another workstation saved this number first
            throw Refusal(VoucherNumbering::takenBeforeSaveMessage(), QString(), Refusal::Reason::NumberTaken);
        throw;
    }
    // After the commit the stored number becomes the original, so a further correction replaces
    // these lines.
    working.originalNumber = working.number;
    voucher = working;
    outcome.id = voucher.id;
    return outcome;
}

void VoucherStore::writeHeader(Voucher &voucher) const
{
    const VoucherKindInfo &info = VoucherKindInfo::of(m_kind);
    // The kind's edited columns come first and FISNO follows; for an UPDATE, ID is bound after
    // them all.
    QStringList columns = info.editedColumns;
    QVariantList values;
    for (const QString &column : columns)
        values << stored(voucher.field(column));
    columns << kNumber;
    values << voucher.number.trimmed();
    // The number is stored trimmed, and the voucher takes the trimmed form too, so later lookups
    // by number match.
    voucher.number = voucher.number.trimmed();

    if (m_kind != VoucherKind::Request) {
        // The totals cover only the saved lines, unlike the screen totals, which also count marked
        // lines without a code.
        std::vector<VoucherLine> saved;
        for (const VoucherLine &line : voucher.lines)
            if (line.isSaved())
                saved.push_back(line);
        const VoucherTotals totals = ToplamHesapla(saved);
        const QString words = fitToColumn(info.headerTable, QStringLiteral("YAZI"), AmountInWords(totals.gtoplam));
        columns << QStringLiteral("DURUM") << QStringLiteral("TUTAR") << QStringLiteral("TUTARKDV") << QStringLiteral("GTOPLAM")
                << QStringLiteral("YAZI");
        values << info.direction << totals.tutar << totals.tutarKdv << totals.gtoplam << words;
        // The map mirrors the written values, so the form can show the stored totals and words
        // without reloading.
        voucher.setField(QStringLiteral("DURUM"), info.direction);
        voucher.setField(QStringLiteral("TUTAR"), totals.tutar);
        voucher.setField(QStringLiteral("TUTARKDV"), totals.tutarKdv);
        voucher.setField(QStringLiteral("GTOPLAM"), totals.gtoplam);
        voucher.setField(QStringLiteral("YAZI"), words);
        if (m_kind == VoucherKind::Entry) {
            // For example, three saved lines of 2, 1.5 and 4 give KALEM "3( … ) Kalem" and ADET
            // "7,5( … ) Adet".
            double sum = 0;
            for (const VoucherLine &line : saved)
                sum += line.quantity;
            const QString count = fitToColumn(info.headerTable, QStringLiteral("KALEM"), lineCountText(int(saved.size())));
            const QString quantity = fitToColumn(info.headerTable, QStringLiteral("ADET"), quantityText(int(saved.size()), sum));
            columns << QStringLiteral("KALEM") << QStringLiteral("ADET");
            values << count << quantity;
            voucher.setField(QStringLiteral("KALEM"), count);
            voucher.setField(QStringLiteral("ADET"), quantity);
        }
    }
    voucher.setField(kNumber, voucher.number);

    if (voucher.isNew()) {
        // The INSERT gets one placeholder per column, and the returned ID makes the voucher no
        // longer new.
        voucher.id = m_books.insertReturningId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(info.headerTable, columns.join(QStringLiteral(", ")),
                                                        QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                               values);
    } else {
        QStringList sets;
        for (const QString &column : columns)
            sets << column + QStringLiteral(" = ?");
        values << voucher.id;
        // FISNO is among the set columns, so a renumbered voucher keeps its row and ID.
        m_books.exec(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(info.headerTable, sets.join(QStringLiteral(", "))), values);
    }
}

namespace {

// The issue lines under an exit's number (bound) that a correction replaces (every one) or a
// deletion removes (the voucher's own), as "FROM ... WHERE ...".
QString exitLines(bool forCorrection)
{
    // Both forms leave exactly one placeholder, for the number; callers prepend SELECT or DELETE
    // and bind only the number.
    return forCorrection ? QStringLiteral("FROM STOKHAREKET WHERE FISNO = ? AND DURUM = 'CIKIS'")
                         : QStringLiteral("FROM STOKHAREKET WHERE FISNO = ? AND DURUM = 'CIKIS' AND AYIR = 'CFISI'");
}

} // namespace

void VoucherStore::deleteLines(const QString &number, bool forCorrection) const
{
    switch (m_kind) {
    case VoucherKind::Entry:
        // Only lines with GFISI origin are removed, so other GIRIS lines filed under the same
        // number stay.
        m_books.exec(QStringLiteral("DELETE FROM STOKHAREKET WHERE FISNO = ? AND DURUM = 'GIRIS' AND AYIR = 'GFISI'"), {number});
        break;
    case VoucherKind::Exit:
        m_books.exec(QStringLiteral("DELETE ") + exitLines(forCorrection), {number});
        break;
    case VoucherKind::Request: m_books.exec(QStringLiteral("DELETE FROM ISTEKHAREKET WHERE FISNO = ?"), {number}); break;
    }
}

QStringList VoucherStore::stockCodesOf(const QString &number) const
{
    QStringList codes;
    // Request lines take no part in the costing, so they have no codes to lock.
    if (m_kind == VoucherKind::Request)
        return codes;
    // The lines a correction (or, for entries, a deletion) replaces; see deleteLines.
    QSqlQuery rows = m_books.exec(m_kind == VoucherKind::Exit
                                      ? QStringLiteral("SELECT DISTINCT STOKKODU ") + exitLines(true)
                                      : QStringLiteral("SELECT DISTINCT STOKKODU FROM STOKHAREKET WHERE FISNO = ? AND DURUM = 'GIRIS' "
                                                       "AND AYIR = 'GFISI'"),
                                  {number});
    while (rows.next())
        codes << rows.value(0).toString();
    return codes;
}

void VoucherStore::lockStockCodes(const QStringList &codes) const
{
    // Entry and exit lines are lots and draws of the costing: a save waits for a costing of the same
    // codes on another workstation, and the other way round. Requests touch neither.
    if (m_kind != VoucherKind::Request)
        lockStockCodesForCosting(m_books, codes);
}

QStringList VoucherStore::lockedStockCodesOf(const QString &number, const QStringList &alsoLock) const
{
    // The saved lines are read again once their codes are locked: a workstation that was changing
    // the voucher meanwhile may have brought codes of its own.
    QStringList codes = stockCodesOf(number);
    lockStockCodes(codes + alsoLock);
    for (const QString &code : stockCodesOf(number)) {
        if (!codes.contains(code)) {
            lockStockCodes({code});
            codes << code;
        }
    }
    return codes;
}

void VoucherStore::insertLines(const Voucher &voucher) const
{
    const VoucherKindInfo &info = VoucherKindInfo::of(m_kind);
    using T = BulkWriter::Type;
    // A missing or invalid date is written as a typed NULL date, not as an invalid value.
    const QVariant date = voucher.field(QStringLiteral("TARIH")).toDate().isValid()
        ? QVariant(voucher.field(QStringLiteral("TARIH")).toDate())
        : QVariant(QMetaType::fromType<QDate>());

    if (m_kind == VoucherKind::Request) {
        BulkWriter lines(m_books, BulkWriter::Operation::Insert, QStringLiteral("ISTEKHAREKET"),
                         {QStringLiteral("TARIH"), QStringLiteral("FISNO"), QStringLiteral("DEPO"), QStringLiteral("STOKKODU"),
                          QStringLiteral("BIRIM"), QStringLiteral("ISTENENADET"), QStringLiteral("KARSILANAN")},
                         {T::Date, T::Text, T::Text, T::Text, T::Text, T::Float, T::Float});
        for (const VoucherLine &line : voucher.lines)
            if (line.isSaved())
                lines.add({date, voucher.number, stored(voucher.field(QStringLiteral("IDEPO"))), line.stockCode.trimmed(),
                           stored(line.unit), line.quantity, line.met});
        lines.flush();
        return;
    }

    const bool entry = m_kind == VoucherKind::Entry;
    BulkWriter lines(m_books, BulkWriter::Operation::Insert, QStringLiteral("STOKHAREKET"),
                     {QStringLiteral("TARIH"), QStringLiteral("FISNO"), QStringLiteral("DURUM"), QStringLiteral("ISLEM"),
                      QStringLiteral("CKODU"), QStringLiteral("GDEPO"), QStringLiteral("CDEPO"), QStringLiteral("AYIR"),
                      QStringLiteral("TEDEN"), QStringLiteral("TALAN"), QStringLiteral("STOKKODU"), QStringLiteral("BIRIM"),
                      QStringLiteral("KDVORAN"), QStringLiteral("ADET"), QStringLiteral("FIYAT"), QStringLiteral("KDVTUTAR"),
                      QStringLiteral("TUTAR")},
                     {T::Date, T::Text, T::Text, T::Text, T::Text, T::Text, T::Text, T::Text, T::Int, T::Int, T::Text, T::Text, T::Float,
                      T::Float, T::Float, T::Float, T::Float});
    // These are typed NULLs for the text and integer columns that one of the two kinds leaves
    // empty.
    const QVariant none(QMetaType::fromType<QString>());
    const QVariant noPerson(QMetaType::fromType<int>());
    for (const VoucherLine &line : voucher.lines) {
        if (!line.isSaved())
            continue;
        // Entry lines store the firm code and no source depot or giver. Exit lines store the
        // source depot and giver and no firm code. Both kinds store the target depot and receiver.
        lines.add({date, voucher.number, info.direction, stored(voucher.field(QStringLiteral("ISLEMTIPI"))),
                   entry ? stored(voucher.field(QStringLiteral("CARIKODU"))) : none, stored(voucher.field(QStringLiteral("GDEPO"))),
                   entry ? none : stored(voucher.field(QStringLiteral("CDEPO"))), info.origin,
                   entry ? noPerson : stored(voucher.field(QStringLiteral("TESLIMEDEN"))),
                   stored(voucher.field(QStringLiteral("TESLIMALAN"))), line.stockCode.trimmed(), stored(line.unit), line.vatRate,
                   line.quantity, line.price, line.vatAmount, line.amount});
    }
    lines.flush();
}

QString VoucherStore::soleIssuingDepot(const Voucher &voucher)
{
    // Any target depot means the exit is a transfer, and the costing then gets no sole depot.
    if (!stored(voucher.field(QStringLiteral("GDEPO"))).isNull())
        return QString();
    // A NULL or blank CDEPO yields an empty string.
    return stored(voucher.field(QStringLiteral("CDEPO"))).toString(); // as the lines store it
}

VoucherStore::RemovedIssues VoucherStore::removedIssues(const QString &number, bool forCorrection, const QString &depot) const
{
    QSqlQuery lines = m_books.exec(QStringLiteral("SELECT ID, CDEPO, GDEPO ") + exitLines(forCorrection), {number});
    RemovedIssues removed;
    while (lines.next()) {
        removed.ids.push_back(lines.value(0).toInt());
        // A single line without that source depot, or with any target depot, rules out costing the
        // one depot alone.
        if (lines.value(1).isNull() || lines.value(1).toString() != depot || !lines.value(2).toString().trimmed().isEmpty())
            removed.onlyLeave = false;
    }
    return removed;
}

// Deletion is allowed when the kind needs no right for it, or when the user holds the delete
// right.
bool VoucherStore::mayRemove() const { return !VoucherKindInfo::of(m_kind).deletionNeedsRight || m_rights.sil; }

bool VoucherStore::mayDeleteLines() const { return !VoucherKindInfo::of(m_kind).lineDeletionNeedsRight || m_rights.sil; }

void VoucherStore::remove(const Voucher &voucher) const
{
    const VoucherKindInfo &info = VoucherKindInfo::of(m_kind);
    // The right is checked before the new-voucher shortcut, so even an unsaved voucher is refused
    // without the right.
    requireRight(mayRemove());
    if (voucher.isNew())
        return;
    // The original number is preferred, so lines are found even if the form has changed the number
    // field.
    const QString number = voucher.originalNumber.isEmpty() ? voucher.number : voucher.originalNumber;
    TransactionGuard transaction(m_books);
    // Deletion brings no new codes, so only the stored lines' codes are locked, re-read as in a
    // correction.
    const QStringList codes = lockedStockCodesOf(number, {});
    // The sole depot comes from the voucher's fields as passed in, not from the stored header.
    const QString soleDepot = m_kind == VoucherKind::Exit ? soleIssuingDepot(voucher) : QString();
    // With forCorrection false, only the voucher's own CFISI lines are collected, matching what
    // deleteLines removes next.
    const RemovedIssues removed = m_kind == VoucherKind::Exit ? removedIssues(number, false, soleDepot) : RemovedIssues{};
    deleteLines(number, false);
    // The header is deleted by ID, after its lines and within the same transaction.
    m_books.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(info.headerTable), {voucher.id});
    if (m_kind == VoucherKind::Exit) // the lots the lines drew from open again, their trace goes
        recostStockCodesOfDepot(m_books, codes, removed.onlyLeave ? soleDepot : QString(), removed.ids);
    // The commit comes after the re-costing, so the deletion and the updated costing are stored
    // together.
    transaction.commit();
}

} // namespace stokdepo
