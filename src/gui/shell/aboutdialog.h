#pragma once

#include <QDialog>

namespace stokdepo {

// The about window "Program Hakkında": the maker's logo, the program and its version, the contact
// texts and a link to the maker's web page (the support address of the settings file).
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

} // namespace stokdepo
