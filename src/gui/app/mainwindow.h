#pragma once

#include "data/connection.h"

#include <QMainWindow>

class QLabel;

namespace stokdepo {

// The main window "anaform". It owns the two connections of a run: `qsirket` (company list) and
// `bag` (the company's books).
class Tanaform : public QMainWindow {
    Q_OBJECT
public:
    explicit Tanaform(QWidget *parent = nullptr);

    Connection &bag() { return m_bag; }
    Connection &qsirket() { return m_qsirket; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openBooks();

    Connection m_bag{QStringLiteral("bag")};
    Connection m_qsirket{QStringLiteral("qsirket")};
    QLabel *m_summary = nullptr;
    QLabel *m_companyPanel = nullptr;
    bool m_opened = false;
};

} // namespace stokdepo
