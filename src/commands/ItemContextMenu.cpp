#include "commands/ItemContextMenu.h"

#include "commands/CEncPane.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "commands/ScoreAccessors.h"
#include "items/CExpression.h"
#include "items/CText.h"
#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace
{
    // Ids sent on to the command router with the parameter -1.
    constexpr int MENU_FLIP_DIRECTION = 9600;
    constexpr int MENU_MAKE_ENHARMONIC = 9601;
    constexpr int MENU_MAKE_BASS_ENHARMONIC = 9605;
    constexpr int MENU_MAKE_VISIBLE = 8544;
    constexpr int MENU_MAKE_INVISIBLE = 8545;
    constexpr int MENU_SET_COLOR = 8546;
    constexpr int MENU_PLAYBACK_TIME = 8562;
    constexpr int MENU_FIRST_VOICE = 9680;
    constexpr int MENU_LAST_VOICE = 9688;
    constexpr int MENU_DEFAULT_CHANNEL = 9696;
    constexpr int MENU_LAST_CHANNEL = 9712;
    // "Change Note Pitch" of the router, with the drum-map entry.
    constexpr int MENU_CHANGE_DRUM_PITCH = 13623;
    // Enclosure shapes 0-10; 3 (none) is not offered.
    constexpr int MENU_LAST_SHAPE = 10;
    constexpr int MENU_NO_SHAPE = 3;
    constexpr int MENU_THICKNESS_ENTRIES = 12;
    constexpr int MENU_FIRST_THICKNESS_CODE = 16;
    constexpr int MENU_THICKNESS_STEP = 4;
    constexpr int MENU_NUM_VOICES = 8;
    constexpr int MENU_NUM_CHANNELS = 16;
    // The item types the entries depend on.
    constexpr int MENU_CHORD_SYMBOL_TYPE = 40;

    // Page texts, texts and expressions carry an enclosure.
    bool CarriesEnclosure (const CBarItem& item)
    {
        return item.m_type == PAGETEXT_OBJ || item.m_type == TEXT_OBJ || item.m_type == EXPRESSION_OBJ;
    }

    // An enclosure record and the byte whose lowest bit shows it.
    struct TEnclosureAccess
    {
        TEnclosure* enclosure = nullptr;
        std::uint8_t* show = nullptr;
    };

    // The enclosure of a text, page text or expression; none for other
    // items and short records.
    TEnclosureAccess EnclosureOf (CBarItem& item)
    {
        if ((item.m_type == PAGETEXT_OBJ || item.m_type == TEXT_OBJ) && item.m_length >= CText::RECORD_LENGTH)
        {
            auto& text = reinterpret_cast<CText&> (item);
            return { &text.m_enclosure, &text.m_showEnclosure };
        }

        if (item.m_type == EXPRESSION_OBJ && item.m_length >= CExpression::RECORD_LENGTH)
        {
            auto& expression = reinterpret_cast<CExpression&> (item);
            return { &expression.m_enclosure, &expression.m_flags };
        }

        return {};
    }

    // A thickness entry's code: 16 + 4 x entry (16 x points).
    int ThicknessCode (int entry)
    {
        return MENU_FIRST_THICKNESS_CODE + MENU_THICKNESS_STEP * entry;
    }

    // The selected head part of a note (the first), or head 0.
    const THeadPart* ChannelPart (CBarItem& note)
    {
        auto& raw = reinterpret_cast<CRawNote&> (note);

        for (int p = 0; p < raw.GetNumParts(); ++p)
            if (raw.GetPart (p) != nullptr && raw.GetPart (p)->IsSelected())
                return raw.GetPart (p);

        return raw.GetPart (0);
    }

    // "Set To Voice", the item's voice ticked.
    TContextMenuEntry VoiceMenu (const CBarItem& item)
    {
        TContextMenuEntry menu { 0, "Set To Voice" };

        for (int v = 0; v < MENU_NUM_VOICES; ++v)
            menu.submenu.push_back ({ MENU_FIRST_VOICE + v, "Voice " + juce::String (v + 1), item.GetVoice() == v });

        return menu;
    }

    // "Set Playback Channel", the first selected note's channel ticked.
    TContextMenuEntry ChannelMenu (CScore& score)
    {
        int ticked = -1;
        CTrkBar* trkBar = nullptr;

        if (CBarItem* first = CSelect::Of (score).FindFirstSelected (true, &trkBar))
            if (const THeadPart* part = ChannelPart (*first))
                ticked = part->m_channel;

        TContextMenuEntry menu { 0, "Set Playback Channel" };
        menu.submenu.push_back ({ MENU_DEFAULT_CHANNEL, "Default", ticked == 0 });

        for (int c = 1; c <= MENU_NUM_CHANNELS; ++c)
            menu.submenu.push_back ({ MENU_DEFAULT_CHANNEL + c, "Channel " + juce::String (c), ticked == c });

        return menu;
    }

    // The two enclosure submenus; the thickness of a text ticked.
    void AddEnclosureMenus (TContextMenu& menu, CBarItem& item)
    {
        TContextMenuEntry shapes { 0, "Set enclosure type" };
        shapes.submenu.push_back ({ CONTEXT_ENCLOSURE_NONE, "None" });

        for (int shape = 0; shape <= MENU_LAST_SHAPE; ++shape)
            if (shape != MENU_NO_SHAPE)
                shapes.submenu.push_back ({ CONTEXT_ENCLOSURE_SHAPE + shape, {}, false, shape });

        const TEnclosure* enclosure = EnclosureOf (item).enclosure;
        TContextMenuEntry thickness { 0, "Set enclosure thickness" };

        for (int entry = 0; entry < MENU_THICKNESS_ENTRIES; ++entry)
        {
            const juce::String points (1.0 + 0.25 * entry);
            const bool current = enclosure != nullptr && enclosure->enclThickness == ThicknessCode (entry);
            thickness.submenu.push_back ({ CONTEXT_ENCLOSURE_THICKNESS + entry, points + " point", current });
        }

        menu.push_back (shapes);
        menu.push_back (thickness);
    }

    // The duplication entries by the track's place among the main score's.
    void AddDuplicationEntries (TContextMenu& menu, CScore& score, int track)
    {
        const int tracks = score.GetNumTracks();

        if (score.m_pParent != nullptr || tracks < 2)
            return;

        const bool top = track == 0;
        const bool bottom = track == tracks - 1;
        const bool many = tracks >= 3;

        if (! top)
        {
            menu.push_back ({ CONTEXT_DUPLICATE_ABOVE, "Duplicate on staff above" });
            if (many || ! bottom)
                menu.push_back ({ CONTEXT_DUPLICATE_ALL_ABOVE, "Duplicate on all staves above" });
        }

        if (! bottom)
        {
            menu.push_back ({ CONTEXT_DUPLICATE_BELOW, "Duplicate on staff below" });
            if (many || ! top)
                menu.push_back ({ CONTEXT_DUPLICATE_ALL_BELOW, "Duplicate on all staves below" });
        }
    }

    // The drum-map entry whose pitch is the one selected head's, or -1.
    int SelectedDrumEntry (const CTrack& track, CBarItem& note)
    {
        auto& raw = reinterpret_cast<CRawNote&> (note);
        const THeadPart* selected = nullptr;
        int count = 0;

        for (int p = 0; p < raw.GetNumParts(); ++p)
            if (const THeadPart* part = raw.GetPart (p); part != nullptr && part->IsSelected())
            {
                selected = part;
                ++count;
            }

        if (count != 1)
            return -1;

        for (int i = 0; i < CTrack::NUM_DRUM_PARTS; ++i)
            if (track.m_drumMap[i].pitch == selected->m_pitch)
                return i;

        return -1;
    }

    // "Change pitch to" on a drum track: the clicked note selected first,
    // one entry per drum-map entry of the current voice.
    void AddDrumMenu (TContextMenu& menu, CScore& score, TScoreContext& context, CBarItem& item)
    {
        const CTrack* track = score.GetTrack (context.m_track);

        if (track == nullptr || ! track->IsDrumTrack())
            return;

        int marked = -1;

        if (item.IsNote())
        {
            if (! item.IsSelected())
            {
                const int part = gHitPart >= 0 && gHitPart < item.GetNumParts() ? gHitPart : CSelect::ALL_PARTS;
                CSelect::Of (score).AddItem (&item, part, score.GetTrkBar (context.m_track, context.m_measure), true);
            }

            marked = SelectedDrumEntry (*track, item);
        }

        TContextMenuEntry drums { 0, "Change pitch to" };

        for (int i = 0; i < CTrack::NUM_DRUM_PARTS; ++i)
        {
            const TDrumPart& part = track->m_drumMap[i];

            if (part.pitch > 0 && part.voice == context.m_voice)
                drums.submenu.push_back ({ CONTEXT_DRUM_PITCH + i, juce::MidiMessage::getRhythmInstrumentName (part.pitch),
                                           i == marked });
        }

        if (! drums.submenu.empty())
            menu.push_back (drums);
    }

    // Whether an id is one the router carries out with the parameter -1.
    bool IsRoutedId (int id)
    {
        return id == MENU_FLIP_DIRECTION || id == MENU_MAKE_ENHARMONIC || id == MENU_MAKE_BASS_ENHARMONIC
               || id == MENU_MAKE_VISIBLE || id == MENU_MAKE_INVISIBLE || id == MENU_SET_COLOR
               || id == MENU_PLAYBACK_TIME || (id >= MENU_FIRST_VOICE && id <= MENU_LAST_VOICE)
               || (id >= MENU_DEFAULT_CHANNEL && id <= MENU_LAST_CHANNEL);
    }

    // The enclosure ids the menu offers, exactly: the drum entries above
    // 3000 never reach them.
    bool IsEnclosureId (int id)
    {
        const bool shape = id >= CONTEXT_ENCLOSURE_SHAPE && id <= CONTEXT_ENCLOSURE_SHAPE + MENU_LAST_SHAPE
                           && id != CONTEXT_ENCLOSURE_SHAPE + MENU_NO_SHAPE;
        const bool thickness = id >= CONTEXT_ENCLOSURE_THICKNESS
                               && id < CONTEXT_ENCLOSURE_THICKNESS + MENU_THICKNESS_ENTRIES;
        return shape || thickness || id == CONTEXT_ENCLOSURE_NONE;
    }

    // Copies of the item into the tracks above or below, in increasing
    // order, as one "Duplicate Expression" step.
    void Duplicate (CScore& score, TScoreContext& context, CBarItem& item, int id)
    {
        if (score.m_pParent != nullptr)
            return;

        const int track = context.m_track;
        const int measure = context.m_measure;
        const int last = score.GetNumTracks() - 1;
        int first = track - 1;
        int end = track - 1;

        switch (id)
        {
            case CONTEXT_DUPLICATE_ALL_ABOVE: first = 0; break;
            case CONTEXT_DUPLICATE_BELOW: first = end = track + 1; break;
            case CONTEXT_DUPLICATE_ALL_BELOW: first = track + 1; end = last; break;
            default: break;
        }

        first = std::max (first, 0);
        end = std::min (end, last);

        if (first > end)
            return;

        CScoreTask* task = CreateNamedUndoTask ("Duplicate Expression");

        if (task == nullptr)
            return;

        for (int t = first; t <= end; ++t)
        {
            task->SaveTrkBar (t, measure);

            if (CTrkBar* target = score.GetTrkBar (t, measure))
                if (CBarItem* copy = target->InsertItem (item, false))
                    copy->SetSelected (false);
        }

        RepaintScoreViews (false);
    }

    // The change an enclosure id asks for.
    void ApplyEnclosure (const TEnclosureAccess& target, int id)
    {
        constexpr std::uint8_t SHOW_BIT = 0x01;

        if (id == CONTEXT_ENCLOSURE_NONE)
        {
            *target.show &= static_cast<std::uint8_t> (~SHOW_BIT);
        }
        else if (id >= CONTEXT_ENCLOSURE_THICKNESS)
        {
            target.enclosure->enclThickness = static_cast<std::int16_t> (ThicknessCode (id - CONTEXT_ENCLOSURE_THICKNESS));
        }
        else
        {
            *target.show |= SHOW_BIT;
            target.enclosure->enclType = static_cast<std::int8_t> (id - CONTEXT_ENCLOSURE_SHAPE);
        }
    }

    // Whether the change reaches an item: a text that is selected or is the
    // clicked one.
    bool TakesEnclosure (CBarItem& item, const CBarItem* clicked)
    {
        return ! item.IsDeleted() && EnclosureOf (item).enclosure != nullptr
               && (item.IsSelected() || &item == clicked);
    }

    // The texts of an item list that take the change; the unit is saved
    // before its first change.
    void ChangeEnclosures (CItemArray* items, const CBarItem* clicked, int id, const std::function<void()>& save)
    {
        if (items == nullptr)
            return;

        bool saved = false;

        for (CBarItem* item : items->GetLiveRecords())
        {
            if (! TakesEnclosure (*item, clicked))
                continue;

            if (! saved)
            {
                save();
                saved = true;
            }

            ApplyEnclosure (EnclosureOf (*item), id);
        }
    }

    // The enclosure of the selected texts and the clicked one, as one
    // "Edit Enclosure" step: page items, bar-level items, track-bar items.
    void ChangeEnclosure (CScore& score, TScoreContext& context, int id)
    {
        CScoreTask* task = CreateUndoTask ("Edit Enclosure", context.m_track, context.m_measure, context.m_track,
                                           context.m_measure);

        if (task == nullptr)
            return;

        if (CSelect::Of (score).m_numSelected > 0)
            task->SetRepaintAll (true);

        const auto* clicked = static_cast<const CBarItem*> (context.m_pItem);
        bool pageItemsSaved = false;

        for (int n = 0; n < score.GetNumPageItems(); ++n)
        {
            CBarItem* item = score.GetPageItem (n);

            if (item == nullptr || ! TakesEnclosure (*item, clicked))
                continue;

            if (! pageItemsSaved)
            {
                task->SavePageItems();
                pageItemsSaved = true;
            }

            ApplyEnclosure (EnclosureOf (*item), id);
        }

        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            ChangeEnclosures (score.GetBar (b)->GetItems(), clicked, id, [task, b] { task->SaveBar (b); });

            for (int t = 0; t < score.GetNumTracks(); ++t)
                if (CTrkBar* trkBar = score.GetTrkBar (t, b))
                    ChangeEnclosures (trkBar->GetItems(), clicked, id, [task, t, b] { task->SaveTrkBar (t, b); });
        }

        RepaintScoreViews (false);
    }
}

// Submenus, separators, picture items and ticked items.
juce::PopupMenu MakeItemContextPopup (const TContextMenu& entries)
{
    juce::PopupMenu menu;

    for (const TContextMenuEntry& entry : entries)
    {
        if (! entry.submenu.empty())
        {
            menu.addSubMenu (entry.text, MakeItemContextPopup (entry.submenu), entry.enabled);
        }
        else if (entry.IsSeparator())
        {
            menu.addSeparator();
        }
        else if (entry.enclosureShape >= 0)
        {
            juce::PopupMenu::Item item;
            item.itemID = entry.id;
            auto pane = std::make_unique<CEncPane>();
            pane->m_type = entry.enclosureShape;
            item.customComponent = pane.release();
            menu.addItem (std::move (item));
        }
        else
        {
            menu.addItem (entry.id, entry.text, entry.enabled, entry.ticked);
        }
    }

    return menu;
}

// In the order the menu shows it.
TContextMenu BuildItemContextMenu (TScoreContext& context)
{
    if (gScore == nullptr || context.m_pItem == nullptr)
        return {};

    CScore& score = *gScore;
    auto& item = *static_cast<CBarItem*> (context.m_pItem);
    TContextMenu menu {
        { MENU_FLIP_DIRECTION, "Flip Direction" },
        { MENU_MAKE_VISIBLE, "Make Symbol Visible" },
        { MENU_MAKE_INVISIBLE, "Make Symbol Invisible" },
        { MENU_SET_COLOR, "Set Symbol Color..." },
        { MENU_PLAYBACK_TIME, "Set Symbol Playback Time..." },
        { CONTEXT_PROPERTIES, "Set Symbol Properties..." },
    };
    // An item whose editor has no dialog yet offers no properties.
    menu.back().enabled = HasItemEditDialog (item.m_type);
    // The playback time is asked in its dialog only.
    menu[menu.size() - 2].enabled = static_cast<bool> (gPlaybackEditDialogLinks.runOffsetDlg);
    menu.push_back (VoiceMenu (item));

    if (item.IsNote() || item.m_type == RAWNOTE_OBJ)
        menu.push_back (ChannelMenu (score));

    menu.push_back ({});

    if (static_cast<int> (item.m_type) == MENU_CHORD_SYMBOL_TYPE)
    {
        menu.push_back ({ MENU_MAKE_ENHARMONIC, "Make Enharmonic" });
        menu.push_back ({ MENU_MAKE_BASS_ENHARMONIC, "Make Bass Enharmonic" });
    }

    menu.push_back ({});

    if (CarriesEnclosure (item))
        AddEnclosureMenus (menu, item);

    AddDuplicationEntries (menu, score, context.m_track);
    AddDrumMenu (menu, score, context, item);
    // Each entry edits the clicked item, and on a part that item is a copy
    // of the main score's that the next showing builds again, out of
    // Edit > Undo's reach: the menu still shows what the item offers.
    if (score.IsPartScore())
        DisableContextEntries (menu);
    return menu;
}

// Each entry and the entries of its submenus.
void DisableContextEntries (TContextMenu& menu)
{
    for (TContextMenuEntry& entry : menu)
    {
        entry.enabled = false;
        DisableContextEntries (entry.submenu);
    }
}

// By the id's range; nothing on a part (the menu offers nothing there).
void ActOnItemContextMenu (TScoreContext& context, int id)
{
    if (gScore == nullptr || context.m_pItem == nullptr || gScore->IsPartScore())
        return;

    auto& item = *static_cast<CBarItem*> (context.m_pItem);

    if (id == CONTEXT_PROPERTIES)
        item.EditAction();
    else if (id >= CONTEXT_DRUM_PITCH && id < CONTEXT_DRUM_PITCH + CTrack::NUM_DRUM_PARTS)
        DoCommand (gOpenScores, MENU_CHANGE_DRUM_PITCH, id - CONTEXT_DRUM_PITCH);
    else if (IsRoutedId (id))
        DoCommand (gOpenScores, id, -1);
    else if (id >= CONTEXT_DUPLICATE_ABOVE && id <= CONTEXT_DUPLICATE_ALL_BELOW)
        Duplicate (*gScore, context, item, id);
    else if (IsEnclosureId (id))
        ChangeEnclosure (*gScore, context, id);
}

// Shown at the mouse; the choice carried out.
void ShowItemContextMenu (TScoreContext& context)
{
    const TContextMenu entries = BuildItemContextMenu (context);

    if (entries.empty())
        return;

    const int chosen = MakeItemContextPopup (entries).show();

    if (chosen != 0)
        ActOnItemContextMenu (context, chosen);
}
