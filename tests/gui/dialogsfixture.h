#pragma once

// The base of the GUI test classes: before each test a fresh ScriptedDialogs takes the place of the
// screen dialogs, so a test queues its answers and reads what was said; after the test the screen
// dialogs are back. A class with set-up of its own calls DialogsFixture::init() and cleanup().

#include "gui/widgets/scripteddialogs.h"

#include <QObject>

#include <memory>

namespace stokdepo::testing {

class DialogsFixture : public QObject {
    Q_OBJECT

protected:
    ScriptedDialogs m_dialogs;

protected Q_SLOTS:
    void init()
    {
        m_dialogs.clear();
        m_override = std::make_unique<DialogsOverride>(m_dialogs);
    }
    void cleanup() { m_override.reset(); }

private:
    std::unique_ptr<DialogsOverride> m_override;
};

} // namespace stokdepo::testing
