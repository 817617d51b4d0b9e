#pragma once

#include <QDialog>
#include <QMap>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace stokdepo {

class InstitutionDataset;

// "Sirket Tanım İslemleri": the institution's constant data and its signatories. It opens read-only;
// "Dü&zelt" makes the fields editable (a second press changes nothing), "&Kaydet " writes the row in
// one short transaction and reads the institution dataset again, so the signatories' names and titles
// on the next document are the new ones. Closing while editing warns "Son Değişik. İptal Edilecek ? "
// and gives the change up. An empty SIRKET table gets its row from "Dü&zelt" + "&Kaydet ".
class InstitutionDialog : public QDialog {
    Q_OBJECT
public:
    explicit InstitutionDialog(InstitutionDataset &institution, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }

public Q_SLOTS:
    void startEdit();    // "Dü&zelt"
    void save();         // "&Kaydet "
    void closeClicked(); // "Kapat"

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override; // Enter moves on, as in the record forms
    void reject() override;

private:
    void readInstitution();
    void showRow();
    void setEditing(bool editing);
    QVariantMap editedValues() const;
    QLineEdit *addLineEdit(const QString &column, const QString &name, int maxLength);
    void selectPerson(QComboBox *box, const QVariant &code);

    InstitutionDataset &m_institution;
    bool m_editing = false;
    QLabel *m_title;
    QMap<QString, QLineEdit *> m_edits; // by column
    QPlainTextEdit *m_kurumUnvani;
    QMap<QString, QComboBox *> m_people;      // by signatory column
    QMap<QString, QLineEdit *> m_personCodes; // by signatory column
    QDateEdit *m_date;
    QPushButton *m_save;
    QPushButton *m_edit;
    QPushButton *m_close;
};

} // namespace stokdepo
