#pragma once

#include "app/TCommandContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The ten menus of the menu bar, built anew each time one opens: nothing
// but command items of the command manager (named, enabled and ticked by
// the command table), separators and sub-menus. The lists in them (recent
// files, the open scores to append, the open scores of the Windows menu)
// and the enabled state of the sub-menus come from the program's state at
// that moment.

// The menu of an index (0 File ... 9 Help); an empty menu for another
// index. Sub-menus take subMenuLook (may be null).
juce::PopupMenu BuildMainMenu (int index, juce::ApplicationCommandManager& manager, const TCommandContext& context,
                               juce::LookAndFeel* subMenuLook);

// The menu's shape: the same command items, separators and sub-menus as
// BuildMainMenu makes for the context, each command item holding only its
// id and the manager, without asking the command's target for its name,
// state or keys. Enough to learn which menu holds a command (what the menu
// bar does after every command, to flash that menu's title).
juce::PopupMenu BuildMainMenuShape (int index, juce::ApplicationCommandManager& manager, const TCommandContext& context);
