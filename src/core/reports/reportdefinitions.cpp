/*
 * Keeps report layout definitions in the RAPOR table, with their HTML templates as files named by
 * id under the program folder. ReportDefinitions caches a row list, either one key's active
 * definitions or all of them, and reload refreshes it after each write. Editing goes through
 * startNew or startEdit, which fill m_pending, then post, which inserts or updates and clears it.
 * Rights passed in (ekle, duzelt, sil) gate several operations through require. rename,
 * makePassive, copy and remove return without writing while isEditing() holds.
 */
#include "core/reports/reportdefinitions.h"

#include "core/common/codes.h"
#include "core/common/refusal.h"
#include "core/db/connection.h"
#include "core/reports/templaterenderer.h"
#include "core/settings/apppaths.h"
#include "core/vouchers/numbering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringDecoder>

#include <stdexcept>

namespace stokdepo::reports {

namespace {

// The column order here is the order read() takes values by index: 0 ID to 4 SIRA.
const QString kColumns = QStringLiteral("SELECT ID, RAPORADI, RAPORICERIK, AKTIF, SIRA FROM RAPOR");
// NULL orders first on both engines, as it always did.
const QString kBySira = QStringLiteral(" ORDER BY CASE WHEN SIRA IS NULL THEN 0 ELSE 1 END, SIRA, ID");

// An empty order binds as a NULL of integer type rather than an untyped value.
QVariant orderValue(const std::optional<int> &order) { return order ? QVariant(*order) : QVariant(QMetaType::fromType<int>()); }

// A null QString binds as NULL, while an empty but non-null string is stored as empty text.
QVariant textValue(const QString &text) { return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text); }

} // namespace

// Example: id 7 maps to rapor/7.html under the program folder.
QString templatePath(int id) { return QDir(AppPaths::programFolder()).filePath(QStringLiteral("rapor/%1.html").arg(id)); }

QString readTemplate(int id)
{
    QFile file(templatePath(id));
    // A missing or unreadable file gives empty text, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8); // skips a byte-order mark
    return decoder.decode(file.readAll());
}

void saveTemplate(int id, const QString &text)
{
    const QString path = templatePath(id);
    // The folder is created first. QSaveFile replaces the target only on commit, so a failed write
    // leaves the previous template in place.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // A failure at any of the three steps throws with the path and the file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("Rapor şablonu kaydedilemedi: %1\r\n%2").arg(path, file.errorString()).toStdString());
}

ReportDefinitions::ReportDefinitions(Connection &books, Rights rights) : m_books(books), m_rights(rights) { }

void ReportDefinitions::require(bool granted) const
{
    if (!granted)
        throw Refusal::missingRight();
}

std::vector<ReportDefinition> ReportDefinitions::read(const QString &sql, const QVariantList &values) const
{
    std::vector<ReportDefinition> rows;
    QSqlQuery query = m_books.exec(sql, values);
    while (query.next()) {
        ReportDefinition d;
        d.id = query.value(0).toInt();
        d.key = query.value(1).toString();
        d.description = query.value(2).toString();
        // Any nonzero AKTIF counts as active.
        d.active = query.value(3).toInt() != 0;
        // A NULL SIRA leaves order empty rather than zero.
        if (!query.value(4).isNull())
            d.order = query.value(4).toInt();
        rows.push_back(d);
    }
    return rows;
}

std::vector<ReportDefinition> ReportDefinitions::activeOf(const QString &key) const
{
    return read(kColumns + QStringLiteral(" WHERE RAPORADI = ? AND AKTIF = 1") + kBySira, {key});
}

std::vector<ReportDefinition> ReportDefinitions::activeFitting(const QString &key, const DatasetList &datasets) const
{
    std::vector<ReportDefinition> fitting;
    // Each active definition's template is read from disk and checked against the datasets. A
    // missing file reaches templateFits as empty text.
    for (ReportDefinition &definition : activeOf(key))
        if (templateFits(readTemplate(definition.id), datasets))
            fitting.push_back(std::move(definition));
    return fitting;
}

QString ReportDefinitions::choiceText(const ReportDefinition &definition)
{
    return QString::number(definition.id) + QStringLiteral(": ") + definition.description;
}

int ReportDefinitions::idOfChoice(const QString &choiceText)
{
    bool ok = false;
    // The text before the first colon is the id. Example: "12: Giriş fişi" gives 12, and a
    // non-numeric prefix gives 0.
    const int id = choiceText.section(QLatin1Char(':'), 0, 0).trimmed().toInt(&ok);
    return ok ? id : 0;
}

QString ReportDefinitions::noActiveDefinitionMessage(const QString &key)
{
    return QStringLiteral("\"%1\" için kullanılabilir rapor tasarımı yok.\r\n"
                          "\"Tasarım Yap\" ile rapor listesini açıp bir tanım ekleyin ya da pasif bir tanımı yeniden etkinleştirin.")
        .arg(key);
}

void ReportDefinitions::showKey(const QString &key)
{
    // showKey narrows the list to the key's active definitions. showAll lists every definition,
    // passive ones included, ordered by name, SIRA and ID.
    m_key = key;
    reload();
}

void ReportDefinitions::showAll()
{
    m_key.reset();
    reload();
}

void ReportDefinitions::reload()
{
    m_rows = m_key ? activeOf(*m_key) : read(kColumns + QStringLiteral(" ORDER BY RAPORADI ASC, SIRA, ID"));
}

std::optional<ReportDefinition> ReportDefinitions::find(int id) const
{
    const std::vector<ReportDefinition> rows = read(kColumns + QStringLiteral(" WHERE ID = ?"), {id});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

ReportDefinition ReportDefinitions::startNew()
{
    require(m_rights.ekle);
    // A fresh definition has id 0, which tells post to insert.
    m_pending = ReportDefinition{};
    return *m_pending;
}

ReportDefinition ReportDefinitions::startEdit(int id)
{
    require(m_rights.duzelt);
    std::optional<ReportDefinition> stored = find(id);
    if (!stored)
        throw Refusal(QStringLiteral("Rapor tanımı bulunamadı; başka bir kullanıcı silmiş olabilir."));
    // The values handed back are marked active, so posting them unchanged reactivates a passive
    // definition.
    stored->active = true;
    m_pending = stored;
    return *m_pending;
}

int ReportDefinitions::post(const ReportDefinition &values)
{
    // Without a pending edit nothing is written and 0 is returned.
    if (!m_pending)
        return 0;
    const QVariantList columns{textValue(values.key), textValue(values.description), values.active ? 1 : 0, orderValue(values.order)};
    // The row to write comes from the pending definition, not from `values`, so an id in `values`
    // is ignored.
    int id = m_pending->id;
    if (id == 0) {
        id = m_books.insertReturningId(QStringLiteral("INSERT INTO RAPOR (RAPORADI, RAPORICERIK, AKTIF, SIRA) VALUES (?, ?, ?, ?)"),
                                       columns);
    } else {
        QVariantList withId = columns;
        withId << id;
        m_books.exec(QStringLiteral("UPDATE RAPOR SET RAPORADI = ?, RAPORICERIK = ?, AKTIF = ?, SIRA = ? WHERE ID = ?"), withId);
    }
    m_pending.reset();
    reload();
    return id;
}

void ReportDefinitions::cancel()
{
    // Discarding a pending edit requires the sil right.
    require(m_rights.sil);
    m_pending.reset();
}

bool ReportDefinitions::rename(int id, const QString &name)
{
    if (isEditing())
        return false;
    // A blank name is refused, and the refusal names the RAPORADI field.
    if (name.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Rapor adı boş olamaz."), QStringLiteral("RAPORADI"));
    m_books.exec(QStringLiteral("UPDATE RAPOR SET RAPORADI = ? WHERE ID = ?"), {name, id});
    reload();
    return true;
}

bool ReportDefinitions::makePassive(int id)
{
    if (isEditing())
        return false;
    m_books.exec(QStringLiteral("UPDATE RAPOR SET AKTIF = 0 WHERE ID = ?"), {id});
    reload();
    return true;
}

QString ReportDefinitions::proposedCopyName(int id) const
{
    const std::optional<ReportDefinition> original = find(id);
    if (!original)
        return {};
    // Example: key STOKGIRISFIS with SIRA 2 proposes STOKGIRISFIS2. Without a SIRA, the key alone
    // is proposed.
    return original->key + (original->order ? QString::number(*original->order) : QString());
}

std::optional<int> ReportDefinitions::copy(int id, const QString &name)
{
    require(m_rights.ekle);
    if (isEditing())
        return std::nullopt;
    const std::optional<ReportDefinition> original = find(id);
    // A missing definition, or one with an empty key, yields no copy.
    if (!original || original->key.isEmpty())
        return std::nullopt;

    ReportDefinition copy = *original;
    copy.key = name;
    // The highest SIRA under the new name, NULL last, as text; its NextNumber is the copy's.
    const std::vector<ReportDefinition> sameName =
        read(kColumns + QStringLiteral(" WHERE RAPORADI = ? ORDER BY CASE WHEN SIRA IS NULL THEN 1 ELSE 0 END, SIRA DESC, ID"), {name});
    // With no rows under the name, or a NULL at the top, the text is empty. The copy gets
    // NextNumber's result only when that result parses as an integer, and otherwise a NULL SIRA.
    const QString highest = sameName.empty() || !sameName.front().order ? QString() : QString::number(*sameName.front().order);
    bool ok = false;
    const int next = NextNumber(highest).toInt(&ok);
    copy.order = ok ? std::optional<int>(next) : std::nullopt;

    const int newId =
        m_books.insertReturningId(QStringLiteral("INSERT INTO RAPOR (RAPORADI, RAPORICERIK, AKTIF, SIRA) VALUES (?, ?, ?, ?)"),
                                  {textValue(copy.key), textValue(copy.description), copy.active ? 1 : 0, orderValue(copy.order)});
    reload();
    return newId;
}

bool ReportDefinitions::remove(int id)
{
    // Deleting requires the sil right and removes only the RAPOR row; the template file stays on
    // disk.
    require(m_rights.sil);
    if (isEditing())
        return false;
    m_books.exec(QStringLiteral("DELETE FROM RAPOR WHERE ID = ?"), {id});
    reload();
    return true;
}

QString ReportDefinitions::templateFileForDesign(int id) const
{
    // Requires the duzelt right and returns the path whether or not the file exists yet.
    require(m_rights.duzelt);
    return templatePath(id);
}

} // namespace stokdepo::reports
