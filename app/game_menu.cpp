/*
 * Builds the game's menu from constant tables, either as a menu bar or inside another menu. Both
 * public builders go through buildInto, which adds one popup for each table entry and lets
 * fillPopup create its actions. The returned GameMenu points to the popups and actions by position
 * and command id, and nothing is connected here, so callers attach their handlers through it.
 */
#include "app/game_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include <array>
#include <span>

namespace knuspolin {
namespace {

// A separator has a null text, so the id must be checked before the text is read.
struct MenuItem {
    int id;
    const char* text;  // UTF-8; "&" marks the access key, "\t" the shortcut text
    bool checked;
};

// The span refers to an item array without copying it; the arrays are constants at namespace scope
// and so outlive each use.
struct MenuPopup {
    const char* title;
    std::span<const MenuItem> items;
};

constexpr std::array kGameItems = {
    MenuItem{kCmdNewGame, "&Neues Spiel", false},   MenuItem{kCmdSeparator, nullptr, false},
    MenuItem{kCmdLoadLevel, "&Level laden", false}, MenuItem{kCmdPassword, "&Paßwort eingeben ...", false},
    MenuItem{kCmdSeparator, nullptr, false},        MenuItem{kCmdExit, "&Beenden\tAlt + F4", false},
};
// The item for hiding the menu starts with the same text that toggleMenuText(true) gives; the two
// need to change together.
constexpr std::array kOptionItems = {
    MenuItem{kCmdHighscores, "&Highscorer ...", false},
    MenuItem{kCmdToggleMenu, "&Menü- und Titelleiste verbergen", false},
    MenuItem{kCmdSound, "&Sound", true},
};
constexpr std::array kSettingItems = {
    MenuItem{kCmdAnimSpeed, "&Animationsgeschwindigkeit ...", false},
    MenuItem{kCmdAppearance, "&Erscheinungsbild ...", false},
    MenuItem{kCmdIntelligence, "&Intelligenz der Geister ...", false},
    MenuItem{kCmdSpeed, "&Spielgeschwindigkeit", false},
};
constexpr std::array kHelpItems = {
    MenuItem{kCmdAbout, "&Info ...", false},
};
// The last popup is the help menu.
constexpr std::array kPopups = {
    MenuPopup{"&Spiel", kGameItems},
    MenuPopup{"&Optionen", kOptionItems},
    MenuPopup{"&Einstellungen", kSettingItems},
    MenuPopup{"&Hilfe", kHelpItems},
};

// A menu bar lines up the menus after a separator at its right edge only when
// its style draws menu bar separators; this one says it does and draws none.
class HelpAtRightStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // This single hint is overridden; the rest go to the underlying style, so the bar keeps
        // the platform's look.
        if (hint == SH_DrawMenuBarSeparator) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void fillPopup(QMenu* popup, const MenuPopup& table, GameMenu& menu) {
    for (const MenuItem& item : table.items) {
        // Separators stay out of the action map: they share one id and would overwrite each other
        // there.
        if (item.id == kCmdSeparator) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QStringLiteral("action%1").arg(item.id));
        action->setData(item.id);
        // Sound is the one item with a check mark, and its table entry starts it checked. For the
        // others the false below is the state they already have.
        if (item.id == kCmdSound) action->setCheckable(true);
        action->setChecked(item.checked);
        menu.actions.insert(item.id, action);
    }
}

template <typename Container>
GameMenu buildInto(Container* container, bool separateHelp) {
    GameMenu menu;
    for (std::size_t i = 0; i < kPopups.size(); ++i) {
        // Comes just before the last popup: with four of them, at i = 3. That pushes the help menu
        // to the right in a bar.
        if (separateHelp && i + 1 == kPopups.size()) container->addSeparator();
        QMenu* popup = container->addMenu(QString::fromUtf8(kPopups[i].title));
        popup->setObjectName(QStringLiteral("menu%1").arg(i));
        fillPopup(popup, kPopups[i], menu);
        menu.popups.append(popup);
    }
    return menu;
}

}  // namespace

GameMenu buildMenuBar(QMenuBar* bar) {
    bar->clear();
    // The property marks a bar that already has the style, so building the menu again doesn't
    // stack up another one. setStyle takes no ownership, hence the bar is made the style's parent
    // and deletes it.
    if (bar->property("helpAtRight").isNull()) {
        auto* style = new HelpAtRightStyle;
        style->setParent(bar);
        bar->setStyle(style);
        bar->setProperty("helpAtRight", true);
    }
    return buildInto(bar, true);
}

// Unlike buildMenuBar this doesn't clear first, so the popups go after whatever the menu already
// holds.
GameMenu buildMenuInto(QMenu* menu) { return buildInto(menu, false); }

QString toggleMenuText(bool menuShown) {
    return menuShown ? QStringLiteral("&Menü- und Titelleiste verbergen")
                     : QStringLiteral("&Menü- und Titelleiste zeigen");
}

}  // namespace knuspolin
