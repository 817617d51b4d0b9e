#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces the master data forms share.
namespace stokdepo::formparts {

// The top panel `titlePanel` whose caption shows the mode.
QLabel *titlePanel(QWidget *parent);
// An edit for `table`.`column`, as long as the column is wide.
QLineEdit *columnEdit(QWidget *parent, const char *objectName, const QString &table, const QString &column);
// The red label `oldCodeLabel` that holds a stored code while a record in use is edited.
QLabel *oldCodeLabel(QWidget *parent);

// A line break of a message as a label shows it.
QString shownText(QString message);

} // namespace stokdepo::formparts
