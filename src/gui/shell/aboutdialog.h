#pragma once

#include <QDialog>

namespace stokdepo {

// The about window "Program Hakkında": the maker's logo, the program and its version, the contact
// texts and a link to the maker's web page (the support address of the settings file).
class Thak : public QDialog {
    Q_OBJECT
public:
    explicit Thak(QWidget *parent = nullptr);
};

} // namespace stokdepo
