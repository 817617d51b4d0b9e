#pragma once

class QMenuBar;

namespace stokdepo {

class MainWindow;

// Builds the main menu "MainMenu1" of the main window: every item with its caption, component name
// (objectName) and handler, the separators between the groups, and the two top-level commands
// "Molvena" and "&Cıkış" (Ctrl+X). Each item carries the command it runs in its "command" property;
// items whose command is not wired yet are disabled.
QMenuBar *buildMainMenu(MainWindow &window);

} // namespace stokdepo
