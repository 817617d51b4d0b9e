#pragma once

#include "core/auth/signedinuser.h"
#include "core/reports/dataset.h"
#include "core/reports/reportdefinitions.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace stokdepo {

class Connection;

// The output choice "Çıktı Seçimi": the active layouts of one report key (`reportKeyLabel`), one radio
// item "ID: RAPORICERIK" each in `layoutsGroup` ("Rapor Seçenekleri") by SIRA, the first selected;
// only layouts the print's datasets can feed are offered (ReportDefinitions::activeFitting).
// "Ö&n İzleme" renders the chosen layout's template over the print's datasets and previews it; the
// dialog stays open, so several layouts can be previewed in turn. "Tasarım Yap" opens the definitions
// list `ReportDefinitionsDialog` of the key (and the designer from there); the choice is read again when it
// closes. A key without an active layout says so in the group and again on "Ö&n İzleme".
class OutputChoiceDialog : public QDialog {
    Q_OBJECT
public:
    OutputChoiceDialog(Connection &books, const tkullanici &user, const QString &reportKey, reports::DatasetList datasets,
                       QWidget *parent = nullptr);

    const QString &reportKey() const { return m_key; }
    const reports::DatasetList &datasets() const { return *m_datasets; }
    // The radio items' texts, in order.
    QStringList choices() const;
    // The ID of the selected layout; 0 when there is none.
    int selectedId() const;
    void selectChoice(int index);
    // What "Ö&n İzleme" shows for layout `id`: its template rendered over the datasets.
    QString renderLayout(int id) const;

public Q_SLOTS:
    void previewChosen();   // "Ö&n İzleme"
    void openDefinitions(); // "Tasarım Yap"

private:
    void loadChoices();

    Connection &m_books;
    tkullanici m_user;
    QString m_key;
    std::shared_ptr<const reports::DatasetList> m_datasets;
    std::vector<reports::ReportDefinition> m_definitions;

    QLabel *m_title;
    QGroupBox *m_group;
    QVBoxLayout *m_groupLayout;
    QButtonGroup *m_buttons;
    QLabel *m_empty;
};

} // namespace stokdepo
