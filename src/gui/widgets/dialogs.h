#pragma once

#include <QString>

namespace stokdepo {

// Every message and question the program shows goes through this one interface, so a test can put
// scripted answers in its place (ScriptedDialogs). No form calls QMessageBox itself.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A warning: caption "Uyarı", one button "Tamam".
    virtual void ShowWarning(const QString &message) = 0;
    // A question with button 1 and button 2 captioned as given and button 3 "Vazgec", enabled only
    // when asked for. Answers 1, 2 or 3 for the button pressed, 0 when the dialog is closed otherwise.
    virtual int Ask(const QString &question, const QString &button1, bool button3Enabled, const QString &button2) = 0;
    // Ask(question, "Evet", no "Vazgec", "Hayır"): true only for "Evet".
    bool Confirm(const QString &question);

    // A plain message box with an OK button.
    virtual void information(const QString &message) = 0;
    // The system's yes/no box; true only for Yes.
    virtual bool yesNo(const QString &title, const QString &question) = 0;
    // The standard error box for an error nobody handled: its text, and the program goes on.
    virtual void error(const QString &message) = 0;
    // A save dialog; the chosen path, or an empty text when cancelled.
    virtual QString saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix) = 0;
    // An open dialog for an existing file; the chosen path, or an empty text when cancelled.
    virtual QString openFileName(const QString &caption, const QString &filter) = 0;
    // An input box titled `caption` with `prompt` before an edit that starts with `value`; true when
    // confirmed, `value` then holding the text entered (unchanged when cancelled).
    virtual bool inputText(const QString &caption, const QString &prompt, QString &value) = 0;
};

// The dialogs in use: the on-screen ones unless a test has put others in their place.
Dialogs &dialogs();

// Puts `replacement` in place of the dialogs in use for the life of this object.
class DialogsOverride {
public:
    explicit DialogsOverride(Dialogs &replacement);
    ~DialogsOverride();
    DialogsOverride(const DialogsOverride &) = delete;
    DialogsOverride &operator=(const DialogsOverride &) = delete;

private:
    Dialogs *m_previous;
};

} // namespace stokdepo
