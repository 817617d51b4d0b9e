#pragma once

#include "gui/widgets/dialogs.h"

namespace stokdepo {

// The on-screen dialogs: the warning `warningDialog` and the question `questionDialog` of the program's own
// make, the system's message boxes and the system's save dialog.
class ScreenDialogs : public Dialogs {
public:
    void ShowWarning(const QString &message) override;
    int Ask(const QString &question, const QString &button1, bool button3Enabled, const QString &button2) override;
    void information(const QString &message) override;
    bool yesNo(const QString &title, const QString &question) override;
    void error(const QString &message) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value) override;
};

} // namespace stokdepo
