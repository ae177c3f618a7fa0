#pragma once

#include <QList>
#include <QMap>

class QAction;
class QMenu;
class QMenuBar;

namespace knuspolin {

// The command ids of the game's menu.
inline constexpr int kCmdExit = 40001;
inline constexpr int kCmdNewGame = 40002;
inline constexpr int kCmdSeparator = 40003;  // every separator carries it
inline constexpr int kCmdAbout = 40004;
inline constexpr int kCmdSound = 40005;
inline constexpr int kCmdLoadLevel = 40006;
inline constexpr int kCmdToggleMenu = 40007;
inline constexpr int kCmdAnimSpeed = 40008;
inline constexpr int kCmdAppearance = 40009;
inline constexpr int kCmdIntelligence = 40010;
inline constexpr int kCmdPassword = 40011;
inline constexpr int kCmdHighscores = 40012;
inline constexpr int kCmdSpeed = 40013;

// The four popups of the game's menu and their commands; each action carries
// its command id as data and is named "action<id>".
struct GameMenu {
    QList<QMenu*> popups;  // "&Spiel", "&Optionen", "&Einstellungen", "&Hilfe"
    QMap<int, QAction*> actions;
};

// A fresh copy of the menu as the window's menu bar, "&Hilfe" at the right
// where the style lets a menu bar do that.
GameMenu buildMenuBar(QMenuBar* bar);
// A fresh copy of the menu as the submenu of a popup item.
GameMenu buildMenuInto(QMenu* menu);

// The text of the hide/show item for the mode the window is in.
QString toggleMenuText(bool menuShown);

}  // namespace knuspolin
