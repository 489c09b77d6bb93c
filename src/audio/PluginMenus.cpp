/*
 * Builds the popup menus for picking instruments and effects, and turns a pick into one integer.
 * Building is kept apart from showing, so a menu can be made without a screen, and showing goes
 * through the showMenu link when it is set. The instrument menu packs several kinds of choice into
 * one id space: ports from 1, instruments from 2001, shared nodes from 3001. These ranges stay
 * apart only for up to 2000 ports and 1000 instruments. Without an engine or a score the lists are
 * shorter or empty.
 */
#include "audio/PluginMenus.h"

#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/TMidiDeviceRecord.h"
#include "model/items/CTrack.h"
#include "model/items/Utf8Field.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"

TPluginMenuLinks gPluginMenuLinks;

// Tracks in order; the bus must be a track bus with a first source.
std::vector<std::pair<int, juce::String>> ListTrackPluginNodes()
{
    std::vector<std::pair<int, juce::String>> nodes;
    if (gScore == nullptr)
        return nodes;
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
    {
        const auto* track = gScore->GetTrack (t);
        const auto* bus = track != nullptr ? track->GetInsert() : nullptr;
        // The bus type is tested before the first source is read below, so other kinds of insert
        // never contribute a node.
        if (bus == nullptr || bus->m_type != CInsert::trackBus || track->GetVoicePluginIndex() == -1)
            continue;
        const int node = bus->m_sources[0];
        // The first track to name a node wins: tracks with nodes 5, 7, 5 give two entries, and 5
        // carries the first track's name.
        if (node == -1 || std::any_of (nodes.begin(), nodes.end(), [node] (const auto& n) { return n.first == node; }))
            continue;
        nodes.emplace_back (node, ReadUtf8Field (track->m_name, CTrack::NAME_SIZE));
    }
    return nodes;
}

namespace
{
    // The menu through the link, else on screen at the target or the mouse.
    int RunPluginMenu (const juce::PopupMenu& menu, juce::Component* target)
    {
        if (gPluginMenuLinks.showMenu)
            return gPluginMenuLinks.showMenu (menu, target);
        // JUCE's show calls are not const, so they run on a copy of the menu.
        juce::PopupMenu shown (menu);
        return target != nullptr ? shown.showAt (target) : shown.show();
    }

    // One submenu per maker, in the list's order of makers: entry i of the
    // kind named by nameOf, with the id idBase + i.
    void AddMakerSubmenus (juce::PopupMenu& menu, int count, int idBase,
                           const std::function<juce::String (int, juce::String&)>& nameOf)
    {
        juce::StringArray done;
        for (int i = 0; i < count; ++i)
        {
            juce::String maker;
            nameOf (i, maker);
            if (done.contains (maker))
                continue;
            done.add (maker);

            juce::PopupMenu submenu;
            // Starting at i is enough, since an earlier entry of this maker would have put it in
            // done. Ids follow the list index, not the place in the submenu: makers A, B, A with
            // idBase 2001 give A the ids 2001 and 2003, and B 2002.
            for (int m = i; m < count; ++m)
            {
                juce::String other;
                const auto name = nameOf (m, other);
                if (other == maker)
                    submenu.addItem (m + idBase, name);
            }
            menu.addSubMenu (maker, submenu);
        }
    }
}

// None, ports, shared nodes, instruments by maker.
juce::PopupMenu BuildInstrumentMenu (int mode)
{
    juce::PopupMenu menu;
    menu.addItem (10001, TRANS ("None"));
    menu.addSeparator();
    if (gAudioEngine == nullptr)
        return menu;
    const auto& engine = *gAudioEngine;

    if (mode == -1 || mode == 0)
    {
        juce::PopupMenu ports;
        // A single-kind mode writes straight into the top menu; mode -1 collects in a submenu that
        // is added only if it has items.
        auto& into = mode == 0 ? menu : ports;
        const auto& names = engine.GetPortNames();
        for (int i = 0; i < names.size(); ++i)
        {
            // Names and records are matched by index, and a name without a record is skipped.
            // Skipping does not renumber: with only ports 0 and 2 enabled the ids are 1 and 3.
            if (! juce::isPositiveAndBelow (i, (int) gMidiOutputRecords.size()) || ! gMidiOutputRecords[(size_t) i].enabled)
                continue;
            auto text = names[i];
            const auto user = engine.GetMidiOutputName (i, true);
            if (user.isNotEmpty())
                text << " - " << user;
            into.addItem (i + 1, text);
        }
        if (mode == -1 && ports.getNumItems() > 0)
            menu.addSubMenu (TRANS ("MIDI Devices"), ports);
    }

    if (mode == -1 || mode == 1)
    {
        juce::PopupMenu shared;
        auto& into = mode == 1 ? menu : shared;
        std::vector<int> listed;
        if (gPluginMenuLinks.listTrackNodes)
            for (const auto& [node, track] : gPluginMenuLinks.listTrackNodes())
            {
                // A negative node would give an id below 3001, inside the instrument range.
                if (node < 0 || std::find (listed.begin(), listed.end(), node) != listed.end())
                    continue;
                listed.push_back (node);
                auto text = engine.GetAudioNodeName (node);
                if (text.isNotEmpty())
                    text << " - " << track;
                into.addItem (node + 3001, text);
            }
        if (mode == -1 && shared.getNumItems() > 0)
            menu.addSubMenu (TRANS ("Share Existing Track Plugin"), shared);
        menu.addSeparator();
    }

    if (mode == -1 || mode == 2)
        AddMakerSubmenus (menu, engine.CountInstrumentPlugins(), 2001,
                          [&engine] (int k, juce::String& maker) { return engine.GetInstrumentPluginName (k, maker); });
    return menu;
}

// The chosen id - 1.
int ShowInstrumentMenu (juce::Component* target, int mode)
{
    // JUCE answers 0 for a dismissed menu, which becomes -1 here, while port 0 with id 1 becomes
    // 0.
    return RunPluginMenu (BuildInstrumentMenu (mode), target) - 1;
}

// The link answers first, as for the other plug-in menus.
int RunPluginMenuAt (const juce::PopupMenu& menu, juce::Point<int> screenPoint)
{
    if (gPluginMenuLinks.showMenu)
        return gPluginMenuLinks.showMenu (menu, nullptr);
    juce::PopupMenu shown (menu);
    // The one-pixel target area places the menu at the point.
    return shown.showMenu (juce::PopupMenu::Options().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 1, 1 }));
}

// Open, Remove, effects by maker, the program's own effects.
juce::PopupMenu BuildEffectSlotMenu (bool occupied)
{
    juce::PopupMenu menu;
    // Negative ids keep these two commands clear of the effect ids, which start at 1, and of 0 for
    // dismissed.
    menu.addItem (-1, TRANS ("Open"), occupied);
    menu.addItem (-2, TRANS ("Remove"), occupied);
    menu.addSeparator();
    if (gAudioEngine != nullptr)
    {
        const auto& engine = *gAudioEngine;
        AddMakerSubmenus (menu, engine.CountEffectPlugins(), 1,
                          [&engine] (int j, juce::String& maker) { return engine.GetEffectPluginName (j, maker); });
    }
    menu.addSeparator();
    juce::PopupMenu own;
    own.addItem (2001, "Reverb");
    menu.addSubMenu (gMakerName, own);
    return menu;
}

// The chosen id.
int ShowEffectSlotMenu (bool occupied)
{
    return RunPluginMenu (BuildEffectSlotMenu (occupied), nullptr);
}
