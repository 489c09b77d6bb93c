/*
 * Builds the main window's menus from command ids, with one function for each menu but Audio,
 * picked by index in BuildMenu. Those functions decide order and grouping, and consult the
 * TCommandContext where contents or enabled sub-menus depend on the program's state. CMenuBuilder
 * turns the ids into items, separators and sub-menus. The two public functions differ in the
 * builder's shapeOnly flag: the whole menu asks the command manager for names, states and keys,
 * while the shape skips those queries. Nothing is kept between calls, so a menu is a snapshot of
 * the context and command states it was built from.
 */
#include "app/MainMenus.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "commands/TOpenScoreList.h"
#include "platform/KeyText.h"
#include "prefs/PreferencesStore.h"

namespace
{
    // One entry of a fixed menu: a command id, a separator (0) or a
    // sub-menu built by its own function.
    constexpr int SEPARATOR = 0;

    // Builds menus from command ids.
    class CMenuBuilder
    {
    public:
        CMenuBuilder (juce::ApplicationCommandManager& manager, juce::LookAndFeel* subMenuLook, bool shapeOnly)
            : m_manager (manager), m_subMenuLook (subMenuLook), m_shapeOnly (shapeOnly) {}

        // Adds the ids in order; 0 adds a separator.
        void Add (juce::PopupMenu& menu, std::initializer_list<int> ids) const
        {
            for (const int id : ids)
                AddOne (menu, id);
        }

        // Adds the ids first to last.
        void AddRange (juce::PopupMenu& menu, int first, int last) const
        {
            // Both ends are included: 0x2135 to 0x213E adds ten items. An id in the range without
            // a registered command adds nothing, so a gap in the numbering leaves no blank row.
            for (int id = first; id <= last; ++id)
                AddOne (menu, id);
        }

        // Adds a sub-menu under its title, enabled as asked even when it is
        // empty.
        void AddSubMenu (juce::PopupMenu& menu, const char* title, juce::PopupMenu subMenu, bool enabled) const
        {
            // Only sub-menus get this look; the top-level menu is returned without one.
            subMenu.setLookAndFeel (m_subMenuLook);
            // The item is built by hand because the framework's addSubMenu disables a sub-menu
            // that has no items. Append Score is such a case when the only open score is the
            // current one.
            juce::PopupMenu::Item item (TRANS (title));
            item.subMenu = std::make_unique<juce::PopupMenu> (std::move (subMenu));
            item.isEnabled = enabled;
            menu.addItem (std::move (item));
        }

        // Adds the ids, each item's name followed by why it is disabled.
        void AddSayingWhy (juce::PopupMenu& menu, std::initializer_list<int> ids, const juce::String& why) const
        {
            // Unlike Add, this does not read 0 as a separator, so the list must hold command ids
            // only.
            for (const int id : ids)
            {
                // Only the text is changed here. Whether the item is disabled still comes from the
                // command's own state, so callers must pick this function by the same condition
                // that disables the command.
                if (m_shapeOnly)
                    AddBare (menu, id);
                else
                    menu.addCommandItem (&m_manager, id, m_manager.getNameOfCommand (id) + " (" + why + ")");
            }
        }

        // A sub-menu of the ids.
        juce::PopupMenu Make (std::initializer_list<int> ids) const
        {
            juce::PopupMenu menu;
            Add (menu, ids);
            return menu;
        }

    private:
        // A command item with its keys, or a separator for 0.
        void AddOne (juce::PopupMenu& menu, int id) const
        {
            // The framework drops a separator at the top of a menu or straight after another one,
            // so lists may end or begin with one without doubling it.
            if (id == SEPARATOR)
                return menu.addSeparator();

            // Leaves before the manager is asked for the command's current state, which is the
            // work a shape avoids.
            if (m_shapeOnly)
                return AddBare (menu, id);

            // Name, tick and enabled state are copied from the command's description at this
            // moment; a later change shows only in a newly built menu.
            menu.addCommandItem (&m_manager, id);
            // The framework hands back no reference to the item it added, so the iterator walks to
            // the last one.
            juce::PopupMenu::Item* added = nullptr;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                added = &it.getItem();
            // An unregistered id adds nothing, and the last item is then an earlier command.
            // Without the id test that command would be given the wrong keys.
            if (added != nullptr && added->itemID == id)
                added->shortcutKeyDescription = KeyText (id);
        }

        // The command's item as a registered command adds it, without its
        // name, state or keys.
        void AddBare (juce::PopupMenu& menu, int id) const
        {
            // addCommandItem skips unregistered ids as well, so this test keeps the shape's items
            // the same as the whole menu's.
            if (m_manager.getCommandForID (id) == nullptr)
                return;

            juce::PopupMenu::Item item;
            item.itemID = id;
            // The framework's containsCommandItem counts an item only if it has both the id and a
            // command manager, so a bare item needs this pointer to be found.
            item.commandManager = &m_manager;
            menu.addItem (std::move (item));
        }

        // The command's keys as the key descriptions alone, ", " between
        // them: left to the framework, a key without modifiers would read
        // "shortcut: 'I'" beside "ctrl + C".
        juce::String KeyText (int id) const
        {
            juce::StringArray keys;
            // The leading :: in the call below is needed because inside this class KeyText means
            // this member function. A command with no keys gives an empty text.
            if (auto* mappings = m_manager.getKeyMappings())
                for (const auto& key : mappings->getKeyPressesAssignedToCommand (id))
                    keys.add (::KeyText::Describe (key));
            return keys.joinIntoString (", ");
        }

        // The items keep a pointer to the manager, so it must outlive the menus and not just the
        // builder.
        juce::ApplicationCommandManager& m_manager;
        juce::LookAndFeel* m_subMenuLook;
        bool m_shapeOnly;
    };

    // Adds the commands that open another score; with the list of open
    // scores full their items say why they are disabled.
    void AddOpeners (const CMenuBuilder& b, juce::PopupMenu& menu, const TCommandContext& c,
                     std::initializer_list<int> ids)
    {
        // The reason spells the limit out as a word, so it has to be changed together with
        // MAX_OPEN_SCORES.
        if (c.openScores >= TOpenScoreList::MAX_OPEN_SCORES)
            b.AddSayingWhy (menu, ids, TRANS ("at most four scores are open at a time"));
        else
            b.Add (menu, ids);
    }

    // File: the recent scores when there are any, the scores to append.
    juce::PopupMenu FileMenu (const CMenuBuilder& b, const TCommandContext& c)
    {
        juce::PopupMenu menu;
        AddOpeners (b, menu, c, { CMD_NEW, CMD_OPEN });

        if (! c.recentFiles.isEmpty())
        {
            juce::PopupMenu recent;

            // The id carries the file's index: the third file gets CMD_RECENT_FIRST + 2, and
            // DescribeFileCommand subtracts the base again to find its name. Files beyond the last
            // reserved id are left out, as their ids would run into other commands.
            for (int i = 0; i < c.recentFiles.size() && CMD_RECENT_FIRST + i <= CMD_RECENT_LAST; ++i)
                b.Add (recent, { CMD_RECENT_FIRST + i });

            b.AddSubMenu (menu, "Recent Scores", std::move (recent), true);
        }

        juce::PopupMenu append;

        // Ids follow the score's index and not the row in the menu. With three scores open and the
        // second one current, the items are CMD_APPEND_FIRST and CMD_APPEND_FIRST + 2, named with
        // the numbers 1 and 3.
        for (int i = 0; i < c.openScores; ++i)
            if (i != c.currentScore)
                b.Add (append, { CMD_APPEND_FIRST + i });

        b.AddSubMenu (menu, "Append Score", std::move (append), true);
        b.Add (menu, { SEPARATOR, CMD_CLOSE, CMD_SAVE, CMD_SAVE_AS, CMD_EXTRACT_PARTS, CMD_REVERT, SEPARATOR });
        AddOpeners (b, menu, c, { CMD_IMPORT });
        b.AddSubMenu (menu, "Export", b.Make ({ CMD_EXPORT_MIDI, CMD_EXPORT_MUSICXML }), true);
        b.Add (menu, { SEPARATOR, CMD_LOAD_IMAGE, CMD_SAVE_AS_IMAGE, SEPARATOR, CMD_PRINT, SEPARATOR, CMD_QUIT });
        return menu;
    }

    // Edit: the Select sub-menu needs a score.
    juce::PopupMenu EditMenu (const CMenuBuilder& b, const TCommandContext& c)
    {
        juce::PopupMenu menu;
        b.Add (menu, { CMD_UNDO, CMD_REDO, CMD_REPEAT_LAST, SEPARATOR, 0x2110, 0x2111, CMD_PASTE, 0x2113, CMD_MERGE,
                       CMD_PASTE_SPECIAL, CMD_PASTE_AS_CUE, SEPARATOR });

        juce::PopupMenu byFilter = b.Make ({ 0x2133, 0x2134, SEPARATOR });
        b.AddRange (byFilter, 0x2135, 0x213E);
        // Placed between 0x213E and 0x213F, which is why the filter ids are not added as one
        // range.
        b.AddSubMenu (byFilter, "Pedal Marks", b.Make ({ 0x2141, 0x2142, 0x2143 }), true);
        b.Add (byFilter, { 0x213F, 0x2140 });

        juce::PopupMenu select = b.Make ({ CMD_SELECT_ALL, 0x2131 });
        b.AddSubMenu (select, "By Filter", std::move (byFilter), true);
        b.Add (select, { 0x2132 });
        // The flag greys out the whole sub-menu; the items placed directly in the menu rely on
        // their own command states.
        b.AddSubMenu (menu, "Select", std::move (select), c.hasScore);

        b.Add (menu, { 0x2150, CMD_FIND_NEXT, SEPARATOR, 0x2160, 0x2161, 0x2162, 0x2163, CMD_OPEN_INSPECTOR,
                       SEPARATOR, 0x2171, 0x2170, 0x2172, SEPARATOR, 0x2173, 0x2175, CMD_EDIT_MIDI_DATA });
        return menu;
    }

    // Score: page, systems, staves and styles.
    juce::PopupMenu ScoreMenu (const CMenuBuilder& b)
    {
        return b.Make ({ 0x2200, 0x2202, 0x2201, SEPARATOR, 0x2210, CMD_DECREASE_SYSTEMS, 0x2212, SEPARATOR, 0x2220,
                         0x2221, SEPARATOR, CMD_LOAD_SCORE_STYLE, CMD_SAVE_SCORE_STYLE });
    }

    // Tracks: the track sets need a main score of more than one track.
    juce::PopupMenu TracksMenu (const CMenuBuilder& b, const TCommandContext& c)
    {
        juce::PopupMenu menu = b.Make ({ CMD_INSERT_TRACK, 0x2301, CMD_SOLO_TRACK, CMD_MUTE_TRACK, 0x2308, 0x2302,
                                         CMD_EXPLODE_TRACK });
        juce::PopupMenu sets = b.Make ({ 0x2304, SEPARATOR });
        // Takes in everything from CMD_ALL_TRACKS to CMD_TRACK_SET_LAST, so a command numbered
        // between them appears here without a change to this menu.
        b.AddRange (sets, CMD_ALL_TRACKS, CMD_TRACK_SET_LAST);
        // Both tests look at the main score, not the shown one. With a single track the title
        // stays listed but cannot be opened.
        b.AddSubMenu (menu, "Track Set", std::move (sets), c.hasMainScore && c.mainTracks > 1);
        return menu;
    }

    // Measures: the Breaks sub-menu needs a score.
    juce::PopupMenu MeasuresMenu (const CMenuBuilder& b, const TCommandContext& c)
    {
        juce::PopupMenu menu = b.Make ({ 0x2400, 0x2403, CMD_INCREASE_MEASURES, CMD_DECREASE_MEASURES });
        b.AddSubMenu (menu, "Breaks",
                      b.Make ({ CMD_COMBINE_SYSTEMS, CMD_SPLIT_SYSTEM, SEPARATOR, CMD_MAKE_SYSTEM, CMD_SYSTEM_BREAK,
                                CMD_PAGE_BREAK, SEPARATOR, CMD_LOCK_MEASURES, CMD_UNLOCK_MEASURES }),
                      c.hasScore);
        b.Add (menu, { SEPARATOR });
        b.AddRange (menu, 0x2420, 0x2426);
        // Written out one by one because the order shown is not the numeric one: 0x2430 comes
        // after 0x2432.
        b.Add (menu, { SEPARATOR, 0x2431, 0x2432, CMD_HIDE_REDUNDANT_RESTS, 0x2430, 0x2433 });
        return menu;
    }

    // Notes: every sub-menu needs a score.
    juce::PopupMenu NotesMenu (const CMenuBuilder& b, const TCommandContext& c)
    {
        const bool score = c.hasScore;
        juce::PopupMenu menu;
        b.AddSubMenu (menu, "Transpose", b.Make ({ 0x2500, 0x2501, 0x2502 }), score);
        b.Add (menu, { 0x2503, 0x2504, 0x2505, SEPARATOR, CMD_REDO_PITCHES, CMD_COMPOSER_TOOLS, SEPARATOR });

        juce::PopupMenu intervals;
        // Two runs of eight with a separator between them. The ids 0x2528 to 0x252F belong to
        // neither, so one range over both would take those in too.
        b.AddRange (intervals, 0x2520, 0x2527);
        b.Add (intervals, { SEPARATOR });
        b.AddRange (intervals, 0x2530, 0x2537);
        b.AddSubMenu (menu, "Add Interval", std::move (intervals), score);
        b.AddSubMenu (menu, "Delete", b.Make ({ 0x2540, 0x2541, 0x2542 }), score);
        b.Add (menu, { SEPARATOR });

        // 0x2554 is shown before 0x2552, so this part cannot be a range; the four ids from 0x2560
        // can.
        juce::PopupMenu beam = b.Make ({ 0x2550, 0x2551, 0x2554, 0x2552, 0x2553, SEPARATOR });
        b.AddRange (beam, 0x2560, 0x2563);
        b.AddSubMenu (menu, "Beam", std::move (beam), score);
        b.AddSubMenu (menu, "Group",
                      b.Make ({ 0x2570, 0x2573, 0x2575, 0x2576, 0x2577, SEPARATOR, 0x2578, 0x2579, 0x257A, 0x257B,
                                0x257C }),
                      score);
        b.AddSubMenu (menu, "Flip", b.Make ({ CMD_FLIP_DIRECTION, 0x2581, 0x2582, 0x2583, 0x2584 }), score);
        b.AddSubMenu (menu, "Stem", b.Make ({ 0x2590, 0x2591, 0x2595, 0x2592, 0x2593, 0x2594 }), score);
        b.Add (menu, { SEPARATOR });
        b.AddRange (menu, 0x25A0, 0x25A3);
        b.AddSubMenu (menu, "Notate As",
                      b.Make ({ 0x25B0, 0x25B1, 0x25B2, 0x25B3, 0x25B4, 0x25B5, 0x25B6, 0x25B9, 0x25BA, SEPARATOR,
                                0x25B7, 0x25B8 }),
                      score);
        b.Add (menu, { SEPARATOR });
        b.AddRange (menu, 0x25C0, 0x25C3);
        b.Add (menu, { SEPARATOR });

        juce::PopupMenu voices;
        b.AddRange (voices, CMD_VOICE_FIRST, CMD_VOICE_LAST);
        b.AddSubMenu (menu, "Set To Voice", std::move (voices), score);

        juce::PopupMenu channels;
        // The default entry leads the list because its id is the start of the range; the channel
        // ids must follow it in numeric order.
        b.AddRange (channels, CMD_CHANNEL_DEFAULT, CMD_CHANNEL_LAST);
        b.AddSubMenu (menu, "Set Playback Channel", std::move (channels), score);
        return menu;
    }

    // Options: every sub-menu needs a score.
    juce::PopupMenu OptionsMenu (const CMenuBuilder& b, const TCommandContext& c)
    {
        const bool score = c.hasScore;
        juce::PopupMenu menu;
        juce::PopupMenu autoMenu;
        b.AddRange (autoMenu, CMD_AUTO_BEAM, 0x2607);
        b.AddSubMenu (menu, "Auto", std::move (autoMenu), score);
        b.AddSubMenu (menu, "Show",
                      b.Make ({ CMD_BEAT_CHART, CMD_SHOW_HANDLES, CMD_SHOW_MARGIN, CMD_SHOW_RULERS, CMD_SHOW_GRID,
                                CMD_INVISIBLE_SYMBOLS, CMD_SYMBOLS_IN_COLOUR, CMD_TRACK_VOICE_NAMES,
                                CMD_SECONDARY_NAMES, CMD_TITLE_HOLDERS, CMD_SHOW_BREAKS, SEPARATOR,
                                CMD_INCORRECT_RHYTHMS, CMD_RANGE_ERRORS }),
                      score);
        b.AddSubMenu (menu, "MIDI", b.Make ({ CMD_KEYBOARD_THRU, CMD_LOCAL_ON, CMD_LOCAL_OFF, CMD_ALL_NOTES_OFF }),
                      score);
        // Outside the sub-menus, so the score flag does not reach it and its command state alone
        // decides whether it can be chosen.
        b.Add (menu, { CMD_HOLD_NOTE_VALUES, SEPARATOR });
        b.AddSubMenu (menu, "Metronome", b.Make ({ CMD_CLICK_IN_RECORD, CMD_CLICK_IN_PLAY, CMD_CLICK_IN_COUNT_OFF }),
                      score);
        b.AddSubMenu (menu, "Play", b.Make ({ CMD_PLAY_AS_RECORDED, 0x2641, CMD_PLAY_AS_WRITTEN, SEPARATOR,
                                              CMD_PLAY_REPEATS }),
                      score);
        b.Add (menu, { SEPARATOR, CMD_EDIT_KEY_COMMANDS, CMD_SAVE_TOOL_PALETTES, CMD_PREFERENCES });
        return menu;
    }

    // Windows: the panels and views, then one item per open score.
    juce::PopupMenu WindowsMenu (const CMenuBuilder& b, const TCommandContext& c)
    {
        juce::PopupMenu menu = b.Make ({ CMD_TOOL_PANEL, 0x2921, 0x2929, 0x2928, 0x2922, 0x292A, 0x2923,
                                         CMD_SCORE_VIEW, 0x2925, 0x2924, CMD_KEYBOARD_WINDOW, CMD_VIDEO_WINDOW,
                                         SEPARATOR });

        // The current score is listed too, unlike under Append Score. Two open scores add
        // CMD_SCORE_FIRST and the id after it, and the second test stops the ids at
        // CMD_SCORE_LAST.
        for (int i = 0; i < c.openScores && CMD_SCORE_FIRST + i <= CMD_SCORE_LAST; ++i)
            b.Add (menu, { CMD_SCORE_FIRST + i });

        return menu;
    }

    // Help: the regional web help only where its localisation is in effect.
    juce::PopupMenu HelpMenu (const CMenuBuilder& b, const TCommandContext& c)
    {
        juce::PopupMenu menu = b.Make ({ CMD_ABOUT, CMD_QUICK_HELP });
        if (c.language == LANGUAGE_CHINESE_SIMPLIFIED)
            b.Add (menu, { CMD_CHINA_HELP });
        return menu;
    }
}

namespace
{
    // The menu of the index, whole or as its shape.
    juce::PopupMenu BuildMenu (int index, juce::ApplicationCommandManager& manager, const TCommandContext& context,
                               juce::LookAndFeel* subMenuLook, bool shapeOnly)
    {
        // The builder lives only for this call; the finished menu keeps the manager's pointer but
        // nothing of the builder.
        const CMenuBuilder b (manager, subMenuLook, shapeOnly);

        switch (index)
        {
            case MENU_FILE: return FileMenu (b, context);
            case MENU_EDIT: return EditMenu (b, context);
            case MENU_SCORE: return ScoreMenu (b);
            case MENU_TRACKS: return TracksMenu (b, context);
            case MENU_MEASURES: return MeasuresMenu (b, context);
            case MENU_NOTES: return NotesMenu (b, context);
            case MENU_OPTIONS: return OptionsMenu (b, context);
            case MENU_AUDIO: return b.Make ({ CMD_AUDIO_SETTINGS, CMD_MIDI_SETTINGS, CMD_PLUGIN_MANAGER, CMD_EXPORT_AUDIO });
            case MENU_WINDOWS: return WindowsMenu (b, context);
            case MENU_HELP: return HelpMenu (b, context);
            // An unknown index gives an empty menu, not an error.
            default: return {};
        }
    }
}

// The menu of the index.
juce::PopupMenu BuildMainMenu (int index, juce::ApplicationCommandManager& manager, const TCommandContext& context,
                               juce::LookAndFeel* subMenuLook)
{
    return BuildMenu (index, manager, context, subMenuLook, false);
}

// The same items and sub-menus, each item only its id and manager.
juce::PopupMenu BuildMainMenuShape (int index, juce::ApplicationCommandManager& manager, const TCommandContext& context)
{
    // The context still matters here, since it decides the recent, append, open-score and regional
    // help items. The shape matches the whole menu only when both are built from the same context
    // and registered commands.
    return BuildMenu (index, manager, context, nullptr, true);
}
