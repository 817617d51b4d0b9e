#pragma once

#include "core/auth/rights.h"
#include "core/auth/users.h"
#include "core/reports/dataset.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace stokdepo {
class Connection;
}

namespace stokdepo::reports {

// One row of RAPOR: which layout a report key offers, in which order, under which description.
struct ReportDefinition {
    int id = 0;               // names the template file rapor/<ID>.html
    QString key;              // RAPORADI
    QString description;      // RAPORICERIK
    bool active = true;       // AKTIF: offered in the output choice
    std::optional<int> order; // SIRA
};

// The template file of a layout: rapor/<ID>.html in the program folder.
QString templatePath(int id);
// The template's text (UTF-8, with or without a byte-order mark); empty when there is no file.
QString readTemplate(int id);
// Writes the template file, creating rapor/ when needed. Throws std::runtime_error when it cannot.
void saveTemplate(int id, const QString &text);

// The report definitions of a company: the output choice list and the definitions list with its
// commands. A command whose right is missing throws Refusal::missingRight() (app/rights.h) before it does
// anything: the form says nothing. A command that must not run while a change is pending
// answers false (or nothing) and changes nothing.
class ReportDefinitions {
public:
    ReportDefinitions(Connection &books, Rights rights);

    // The output choice: the active definitions of `key`, by SIRA (then ID).
    std::vector<ReportDefinition> activeOf(const QString &key) const;
    // Those of them whose template the print's `datasets` can feed (templateFits): what the output
    // choice offers, the first pre-selected. Layouts of one key may serve different forms (the
    // stock list and the account plan share "STOKLISTE").
    std::vector<ReportDefinition> activeFitting(const QString &key, const DatasetList &datasets) const;
    // "12: Taşınır İşlem Fişi" and back (the text before the first ":"; 0 when it is no number).
    static QString choiceText(const ReportDefinition &definition);
    static int idOfChoice(const QString &choiceText);
    // Said instead of a preview when a key has no active definition.
    static QString noActiveDefinitionMessage(const QString &key);

    // The definitions list. It starts on what the output choice loaded (showKey: the active
    // definitions of one key) until "Tüm Liste" (showAll: every definition, by RAPORADI).
    void showKey(const QString &key);
    void showAll();
    void reload();
    const std::vector<ReportDefinition> &rows() const { return m_rows; }
    // The stored definition, or nothing when it is gone.
    std::optional<ReportDefinition> find(int id) const;

    // A pending change: a new row ("Yeni Kayıt", needs EKLE) or an edit ("Düzelt", needs DUZELT);
    // both start active. The form fills in RAPORADI, RAPORICERIK and SIRA and posts the row when the
    // user leaves it. Starting one while another is pending drops the other.
    ReportDefinition startNew();
    ReportDefinition startEdit(int id);
    bool isEditing() const { return m_pending.has_value(); }
    // Stores the pending row with the values typed; answers its ID. Nothing pending: 0.
    int post(const ReportDefinition &values);
    // "İptal" (needs SIL): drops the pending change.
    void cancel();

    // "Kaydet": the current name for the input box, then the name entered. Throws
    // Refusal for an empty name.
    bool rename(int id, const QString &name);
    // "Göster": the definition is no longer offered.
    bool makePassive(int id);
    // "Çoğalt" (needs EKLE): the proposed name is the old one followed by its SIRA ("CIKISRAPOR1").
    // The copy takes the name given (the old one when the input box was cancelled), the description
    // and AKTIF of the original, and as SIRA the NextNumber of the highest SIRA under its name (no
    // such definition: NextNumber of an empty text, so no SIRA). Answers the copy's ID; nothing when
    // a change is pending or the original has no name.
    QString proposedCopyName(int id) const;
    std::optional<int> copy(int id, const QString &name);
    // "Sil" (needs SIL): deletes the definition; its template file stays.
    bool remove(int id);
    // "Tasarım Yap" (needs DUZELT): the template file the designer opens and saves.
    QString templateFileForDesign(int id) const;

    // Texts of the list's questions and input box.
    static QString nameInputTitle() { return QStringLiteral("Rapor Adını Girin"); }
    static QString nameInputPrompt() { return QStringLiteral("Adı : "); }
    static QString passiveCaption() { return QStringLiteral("Kaydı Pasif Yapmak"); }
    static QString passiveQuestion() { return QStringLiteral("Çıktı Listesinde Görmemek İstiyormusunuz...! \r\nDevam Etmek İstermisiniz"); }
    static QString deleteCaption() { return QStringLiteral("Kaydı Silmek"); }
    static QString deleteQuestion() { return QStringLiteral("Kaydı Silmek İstiyormusunuz...! \r\nDevam Etmek İstermisiniz"); }
    static QString cancelCaption() { return QStringLiteral("KAYIT İPTAL"); }
    static QString cancelQuestion() { return QStringLiteral("KAYIT İPTAL Ediliyor...! Edilsin mi?"); }

private:
    std::vector<ReportDefinition> read(const QString &sql, const QVariantList &values = {}) const;
    void require(bool granted) const;

    Connection &m_books;
    Rights m_rights;
    std::optional<QString> m_key; // the list shows this key's active definitions, or everything
    std::vector<ReportDefinition> m_rows;
    std::optional<ReportDefinition> m_pending;
};

} // namespace stokdepo::reports
