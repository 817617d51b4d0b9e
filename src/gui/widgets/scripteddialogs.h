#pragma once

#include "gui/widgets/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace stokdepo {

// Dialogs for tests: nothing appears on screen; every message is recorded, and questions take their
// answers from a queue filled beforehand. With the queue empty, a question is answered as if the
// dialog were closed without a button (Ask 0, yesNo false, saveFileName empty).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;       // "ShowWarning", "Ask", "information", "yesNo", "error", "saveFileName", "openFileName", "inputText"
        QString text;       // the message, question or caption
        QString value = {}; // inputText: what the edit started with
    };

    // Answers for the next questions, in order: an int for Ask, a bool for yesNo, a text for
    // saveFileName and openFileName, a text for inputText (the text entered; anything else cancels the box).
    void answer(const QVariant &next) { m_answers << next; }
    int unusedAnswers() const { return m_answers.size(); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    // The texts shown of one kind.
    QStringList texts(const QString &kind) const;
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
    }

    void ShowWarning(const QString &message) override;
    int Ask(const QString &question, const QString &button1, bool button3Enabled, const QString &button2) override;
    void information(const QString &message) override;
    bool yesNo(const QString &title, const QString &question) override;
    void error(const QString &message) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value) override;

private:
    QVariant takeAnswer(const QVariant &whenNone);

    QList<Shown> m_shown;
    QList<QVariant> m_answers;
};

} // namespace stokdepo
