/*
 * Builds widgets that several master data forms reuse. titlePanel and oldCodeLabel return styled
 * labels, and columnEdit sizes a line edit from the company schema. shownText normalises line
 * breaks in message text.
 */
#include "gui/masterdata/formparts.h"

#include "core/schema/schema.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stokdepo::formparts {

QLabel *titlePanel(QWidget *parent)
{
    auto *title = new QLabel(parent);
    title->setObjectName(QStringLiteral("titlePanel"));
    title->setAlignment(Qt::AlignCenter);
    title->setMinimumHeight(30);
    title->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #9dc3e6); "
                                        "color: white; font-weight: bold; font-size: 14pt;"));
    return title;
}

QLineEdit *columnEdit(QWidget *parent, const char *objectName, const QString &table, const QString &column)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    // The length limit applies only when both the table and the column exist and the column is
    // VarChar. Otherwise the edit keeps Qt's default maximum length.
    if (const Table *t = companySchema().table(table))
        if (const Column *c = t->column(column); c && c->type == ColumnType::VarChar)
            edit->setMaxLength(c->width);
    return edit;
}

QLabel *oldCodeLabel(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("Eskikod"), parent);
    label->setObjectName(QStringLiteral("oldCodeLabel"));
    label->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Starts hidden; the forms show it themselves when they need it.
    label->hide();
    return label;
}

// The message is taken by value so that replace works on the copy. For example, "a\r\nb" becomes
// "a\nb".
QString shownText(QString message) { return message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

} // namespace stokdepo::formparts
