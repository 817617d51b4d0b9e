/*
 * Serves the dialogs in use: a function-local ScreenDialogs, unless a DialogsOverride has
 * installed a replacement.
 */
#include "gui/widgets/dialogs.h"

#include "gui/widgets/screendialogs.h"

namespace stokdepo {

namespace {
Dialogs *g_override = nullptr;
}

bool Dialogs::Confirm(const QString &question) { return Ask(question, QStringLiteral("Evet"), false, QStringLiteral("Hayır")) == 1; }

Dialogs &dialogs()
{
    static ScreenDialogs screen;
    return g_override ? *g_override : screen;
}

// Keeps the replacement it displaces, so nested overrides unwind in reverse order.
DialogsOverride::DialogsOverride(Dialogs &replacement) : m_previous(g_override) { g_override = &replacement; }

DialogsOverride::~DialogsOverride() { g_override = m_previous; }

} // namespace stokdepo
