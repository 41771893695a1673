#pragma once

// Every key the workbench keeps in its settings, in one place, so a key is never spelled twice and
// a new one does not take an old one's name.

namespace SettingsKey {
// The visual style chosen in "Zobraziť" -> "Vzhľad programu".
inline constexpr char ApplicationLook[] = "ApplicationLook";
// The server's address for the server menu.
inline constexpr char ServerAddress[] = "ServerAddress";
// Whether gestures are read by the classic rule alone.
inline constexpr char ClassicGestures[] = "Editor/ClassicGestures";
// The files of "Súbor" -> "Posledné súbory", newest first.
inline constexpr char RecentFiles[] = "RecentFiles";
inline constexpr char MainWindowGeometry[] = "MainWindow/Geometry";
inline constexpr char MainWindowState[] = "MainWindow/State";
// The group of the deadlines of tests fetched from a server, one key per server, owner and test.
inline constexpr char TestDeadlines[] = "TestDeadlines";
} // namespace SettingsKey
