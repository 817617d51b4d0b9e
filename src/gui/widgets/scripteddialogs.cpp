/*
 * Fakes the dialogs: each call is recorded as a Shown entry in m_shown, and each question takes
 * its answer from the front of m_answers through takeAnswer. Answers are therefore used up in call
 * order across every kind of question, so the queue must be filled in the order the code under
 * test asks.
 */
#include "gui/widgets/scripteddialogs.h"

namespace stokdepo {

QStringList ScriptedDialogs::texts() const
{
    QStringList all;
    for (const Shown &s : m_shown)
        all << s.text;
    return all;
}

QStringList ScriptedDialogs::texts(const QString &kind) const
{
    QStringList some;
    for (const Shown &s : m_shown)
        if (s.kind == kind)
            some << s.text;
    return some;
}

// With the queue empty, whenNone is answered. Otherwise the first answer is taken whatever its
// type, and a wrong type converts by QVariant's rules (for example, a text for Ask goes through
// toInt).
QVariant ScriptedDialogs::takeAnswer(const QVariant &whenNone) { return m_answers.isEmpty() ? whenNone : m_answers.takeFirst(); }

void ScriptedDialogs::ShowWarning(const QString &message) { m_shown.append({QStringLiteral("ShowWarning"), message}); }

int ScriptedDialogs::Ask(const QString &question, const QString &, bool button3Enabled, const QString &)
{
    m_shown.append({QStringLiteral("Ask"), question});
    const int answer = takeAnswer(0).toInt();
    // A scripted 3 while the third button is disabled gives 0, as such a button cannot be clicked.
    return answer == 3 && !button3Enabled ? 0 : answer;
}

void ScriptedDialogs::information(const QString &message) { m_shown.append({QStringLiteral("information"), message}); }

bool ScriptedDialogs::yesNo(const QString &, const QString &question)
{
    m_shown.append({QStringLiteral("yesNo"), question});
    return takeAnswer(false).toBool();
}

void ScriptedDialogs::error(const QString &message) { m_shown.append({QStringLiteral("error"), message}); }

QString ScriptedDialogs::saveFileName(const QString &caption, const QString &, const QString &)
{
    m_shown.append({QStringLiteral("saveFileName"), caption});
    return takeAnswer(QString()).toString();
}

QString ScriptedDialogs::openFileName(const QString &caption, const QString &)
{
    m_shown.append({QStringLiteral("openFileName"), caption});
    return takeAnswer(QString()).toString();
}

bool ScriptedDialogs::inputText(const QString &caption, const QString &, QString &value)
{
    m_shown.append({QStringLiteral("inputText"), caption, value});
    const QVariant answer = takeAnswer(QVariant());
    // The answer is used up either way, but only a QString accepts the box. A null or any other
    // type counts as cancel and leaves value unchanged.
    if (answer.typeId() != QMetaType::QString)
        return false;
    value = answer.toString();
    return true;
}

} // namespace stokdepo
