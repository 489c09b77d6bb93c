#include "app/PageTextEntry.h"

#include "app/CPagePane.h"
#include "app/PageContextMenu.h"
#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "commands/LyricInsertion.h"
#include "commands/ScoreAccessors.h"
#include "items/CGuitarFrame.h"
#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/score/TFontSet.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "ui/controls/CTextInputBox.h"

#include <algorithm>
#include <cstdint>

namespace
{
    // Finish codes of the box.
    constexpr int CODE_ESCAPE = 1;
    constexpr int CODE_RETURN = 2;
    constexpr int CODE_SPACE = 3;
    constexpr int CODE_TAB = 6;
    constexpr int CODE_BACKSPACE = 7;
    // Chord entry moves on to a note lying more than this past the slot.
    constexpr int CHORD_NEXT_NOTE_SLOTS = 20;
    // Clocks of the whole note that chord steps halve.
    constexpr int WHOLE_CLOCKS = 3840;

    CScore* EntryScore()
    {
        CScore* score = gScore;
        return score != nullptr && score->GetNumTracks() > 0 && score->GetNumBars() > 0 ? score : nullptr;
    }

    TItemSV VoiceFilter (const TScoreContext& context)
    {
        return TItemSV { context.m_staff, context.m_voice };
    }

    // The entry's notes of the voice in a track-bar, in clock order.
    std::vector<CBarItem*> NotesOf (CTrkBar& trkBar, TItemSV filter)
    {
        std::vector<CBarItem*> notes;
        CBarItem* cursor = nullptr;
        while (trkBar.GetItems() != nullptr && trkBar.GetNextNote (cursor, filter))
            if (cursor->m_type == NOTE_OBJ)
                notes.push_back (cursor);
        std::stable_sort (notes.begin(), notes.end(), [] (const CBarItem* a, const CBarItem* b) { return a->m_clock < b->m_clock; });
        return notes;
    }

    // The box closed; its edited item (shown again) becomes the context's.
    CBarItem* CloseBoxTakingItem (CScore& score)
    {
        CBarItem* edited = gTextInputBox != nullptr ? gTextInputBox->m_pItem : nullptr;
        score.m_context.m_pItem = edited;
        CloseTextInputBox();
        return edited;
    }

    // The entry's measure made current and scrolled into view.
    void ShowEntryPosition (CScore& score)
    {
        const TScoreContext& context = score.m_context;
        score.SetCurPosition (context.m_track, context.m_staff, context.m_measure, -1);
        if (gTaskLinks.scrollToPosition != nullptr)
            gTaskLinks.scrollToPosition (score, false);
    }

    // The entry goes to a measure (made current when it changes) at a
    // clock and slot.
    void MoveEntry (CScore& score, int measure, int clock, int slot)
    {
        TScoreContext& context = score.m_context;
        if (measure != context.m_measure)
            score.SetCurPosition (context.m_track, context.m_staff, measure, -1);
        context.m_measure = measure;
        context.m_clock = clock;
        context.m_hPos = slot;
    }

    // Moves the context n notes of its voice forward (backward when n is
    // negative) from its clock, across measures; false when the score has
    // no such note.
    bool StepNotes (CScore& score, int n)
    {
        TScoreContext& context = score.m_context;
        for (int step = 0; step < std::abs (n); ++step)
        {
            const bool forward = n > 0;
            bool found = false;
            for (int measure = context.m_measure; measure >= 0 && measure < score.GetNumBars() && ! found;
                 measure += forward ? 1 : -1)
            {
                CTrack* track = context.GetTrack (score);
                CTrkBar* trkBar = track != nullptr ? score.GetTrkBar (context.m_track, measure) : nullptr;
                if (trkBar == nullptr)
                    continue;
                std::vector<CBarItem*> notes = NotesOf (*trkBar, VoiceFilter (context));
                if (! forward)
                    std::reverse (notes.begin(), notes.end());
                for (CBarItem* note : notes)
                {
                    const bool sameMeasure = measure == context.m_measure;
                    const bool beyond = forward ? note->m_clock > context.m_clock : note->m_clock < context.m_clock;
                    if (sameMeasure && ! beyond)
                        continue;
                    MoveEntry (score, measure, note->m_clock, note->m_slot);
                    found = true;
                    break;
                }
            }
            if (! found)
                return false;
        }
        return true;
    }

    // The row and position of the box for the context: x the slot's x plus
    // half the staff's font size, y the verse row less 14 staff units.
    juce::Rectangle<int> LyricBoxBounds (CScore& score, const TFontInfo& font)
    {
        const TScoreContext& context = score.m_context;
        CBar* bar = context.GetBar (score);
        CStaff* staff = context.GetStaff (score);
        if (bar == nullptr || staff == nullptr)
            return {};
        const int verse = std::clamp (PageTextEntry::gLyricVerse, 0, CLyric::NUM_VERSES - 1);
        const int x = bar->PosToX (context.m_hPos) + staff->m_fontSize / 2;
        const int y = staff->OffsetToY (staff->GetVerseRowOffset (verse), context.m_staff) - static_cast<int> (staff->Scale (14.0f, 0));
        const int height = static_cast<int> (staff->Scale (2.0f * static_cast<float> (font.m_size), 0));
        return { x, y, 1, std::max (1, height) };
    }

    // The chord box: the chord row of the staff above its top.
    juce::Rectangle<int> ChordBoxBounds (CScore& score, const TFontInfo& font)
    {
        const TScoreContext& context = score.m_context;
        CBar* bar = context.GetBar (score);
        CStaff* staff = context.GetStaff (score);
        if (bar == nullptr || staff == nullptr)
            return {};
        const int x = bar->PosToX (context.m_hPos);
        const int fontSize = staff->m_fontSize;
        int e = staff->m_chordVOffsets[0] * fontSize / 100;
        if (e > 0 && fontSize > 6)
            ++e;
        int y = staff->GetTop (0) + e;
        const int u = static_cast<int> (staff->Scale (static_cast<float> (font.m_size), 0));
        const int a = static_cast<int> (staff->Scale (3.0f, 0));
        y -= gChainView.showChordRows ? static_cast<int> (staff->Scale (39.0f, 0)) : u;
        return { x, y - a, 1, u + 2 * a };
    }

    // A box of the kind at the bounds, child of the pane, the one open box.
    CTextInputBox& OpenBox (CPagePane& pane, const TFontInfo& font, bool lyric, juce::Rectangle<int> bounds,
                            CBarItem* item, const juce::String& text)
    {
        auto* box = new CTextInputBox (font, lyric);
        // The box is sized to its text alone: no inner margin to clip it.
        box->setIndents (1, 0);
        box->setBorder (juce::BorderSize<int> (1));
        pane.addAndMakeVisible (box);
        box->setBounds (bounds);
        box->m_pItem = item;
        if (item != nullptr)
            item->SetHidden (true);
        gTextInputBox = box;
        box->setText (text, false);
        box->FitToText();
        pane.repaint();
        return *box;
    }

    // A live item of the type, staff and voice at a clock, searched
    // backward through the measures before the context's; the context takes
    // its measure, clock and slot.
    bool StepToPreviousFrame (CScore& score)
    {
        TScoreContext& context = score.m_context;
        for (int measure = context.m_measure; measure >= 0; --measure)
        {
            CTrkBar* trkBar = score.GetTrkBar (context.m_track, measure);
            if (trkBar == nullptr)
                continue;
            CBarItem* best = nullptr;
            CBarItem* cursor = nullptr;
            while (trkBar->GetNextItem (cursor, TItemSV { context.m_staff, -1 }))
                if (cursor->m_type == GUITARFRAME_OBJ && (measure < context.m_measure || cursor->m_clock < context.m_clock)
                    && (best == nullptr || cursor->m_clock > best->m_clock))
                    best = cursor;
            if (best != nullptr)
            {
                MoveEntry (score, measure, best->m_clock, best->m_slot);
                return true;
            }
        }
        return false;
    }

    // One beat back: within the measure from a clock off the beat grid,
    // else the previous measure's last beat; false before the first.
    bool StepBackOneBeat (CScore& score, int beat)
    {
        TScoreContext& context = score.m_context;
        const int clock = static_cast<int> (context.m_clock);
        if (clock % beat != 0)
            context.m_clock = clock - clock % beat;
        else if (clock > 0)
            context.m_clock = clock - beat;
        else
        {
            if (context.m_measure <= 0)
                return false;
            const int previous = context.m_measure - 1;
            score.SetCurPosition (context.m_track, context.m_staff, previous, -1);
            context.m_measure = previous;
            CBar* bar = context.GetBar (score);
            const int length = bar != nullptr ? bar->GetLength() : beat;
            context.m_clock = std::max (0, length - beat);
        }
        if (CBar* bar = context.GetBar (score))
            context.m_hPos = bar->ClockToPos (static_cast<int> (context.m_clock), false);
        return true;
    }

    // The next note of the track after the slot (by more than 20 slots),
    // in this measure or the next; the context takes its measure, clock and
    // slot. False when there is none that near.
    bool StepToNextNote (CScore& score)
    {
        TScoreContext& context = score.m_context;
        for (int measure = context.m_measure; measure <= context.m_measure + 1 && measure < score.GetNumBars(); ++measure)
        {
            CTrkBar* trkBar = score.GetTrkBar (context.m_track, measure);
            if (trkBar == nullptr)
                continue;
            for (CBarItem* note : NotesOf (*trkBar, TItemSV { -1, -1 }))
                if (measure > context.m_measure || note->m_slot > context.m_hPos + CHORD_NEXT_NOTE_SLOTS)
                {
                    MoveEntry (score, measure, note->m_clock, note->m_slot);
                    return true;
                }
        }
        return false;
    }

    // Moves the clock on, carrying into the following measures; false at
    // the end of the score.
    bool CarryClock (CScore& score, int clock)
    {
        TScoreContext& context = score.m_context;
        while (true)
        {
            CBar* bar = context.GetBar (score);
            if (bar == nullptr)
                return false;
            const int length = bar->GetLength();
            if (clock < length)
                break;
            if (context.m_measure + 1 >= score.GetNumBars())
                return false;
            clock -= length;
            const int next = context.m_measure + 1;
            score.SetCurPosition (context.m_track, context.m_staff, next, -1);
            context.m_measure = next;
        }
        context.m_clock = clock;
        if (CBar* bar = context.GetBar (score))
            context.m_hPos = bar->ClockToPos (clock, false);
        return true;
    }
}

// Begun, saved, marked for the whole view and filed by CreateUndoTask.
CScoreTask* PageTextEntry::CreateBarUndoTask (const juce::String& name, int track, int measure)
{
    CScoreTask* task = CreateUndoTask (name, track, measure, track, measure);
    if (task != nullptr)
        task->SetRepaintAll (true);
    return task;
}

// The nearest syllable of the verse when it lies at the slot (or there is
// no note), else the nearest note, gives the box its place and text.
void PageTextEntry::OpenLyricEditor (CPagePane& pane)
{
    CloseTextInputBox();
    CScore* score = EntryScore();
    if (score == nullptr)
        return;
    TScoreContext& context = score->m_context;
    if (auto* item = static_cast<CScoreItem*> (context.m_pItem); item != nullptr && item->GetType() == LYRIC_OBJ)
        gLyricVerse = static_cast<CLyric*> (item)->m_verse;

    CTrkBar* trkBar = context.GetTrkBar (*score);
    if (trkBar == nullptr)
        return;
    trkBar->LinkChain();
    CTrkBarSearch search (*trkBar);
    CBarItem* note = search.FindNearestHead (VoiceFilter (context), context.m_hPos, true);
    CBarItem* lyric = search.FindNearestLyric (TItemSV { context.m_staff, -1 }, context.m_hPos, gLyricVerse);
    CLyric* edited = nullptr;
    if (lyric != nullptr && (lyric->m_slot == context.m_hPos || note == nullptr))
        edited = static_cast<CLyric*> (lyric);
    CBarItem* at = edited != nullptr ? static_cast<CBarItem*> (edited) : note;
    if (at == nullptr)
        return;
    context.m_pItem = at;
    context.m_hPos = at->m_slot;
    context.m_clock = at->m_clock;

    TFontInfo font = score->GetActiveFont (TFontSet::LYRIC);
    juce::String text;
    if (edited != nullptr)
    {
        text = edited->GetText();
        if (edited->HasFlag (CLyric::HAS_UNDERLINE))
            text << juce::String::repeatedString ("_", edited->m_numNotes);
        if (edited->HasFlag (CLyric::IS_DASH))
            text << "-";
        if (edited->m_font.m_size > 0)
            font = edited->m_font;
        gIncludeVerseNumber = edited->HasFlag (CLyric::SHOW_VERSE);
        if (gPageEditLinks.showLyric)
            gPageEditLinks.showLyric (font);
    }
    OpenBox (pane, font, true, LyricBoxBounds (*score, font), edited, text);
}

// The one lyric insertion, shared with the lyric page.
CLyric* PageTextEntry::InsertLyric (const juce::String& typed)
{
    return EntryScore() != nullptr ? InsertLyricAtCursor (typed) : nullptr;
}

// Escape leaves the score; a text replaces the edited syllable; an empty
// box deletes it; the entry goes on by one note and one per underscore.
void PageTextEntry::LyricTyped (CPagePane& pane, const juce::String& text, int code)
{
    CScore* score = EntryScore();
    if (score == nullptr || gTextInputBox == nullptr)
        return;
    TScoreContext& context = score->m_context;
    CBarItem* edited = CloseBoxTakingItem (*score);
    bool goOn = code > CODE_RETURN;
    int steps = 1;

    if (code != CODE_ESCAPE)
    {
        const juce::String trimmed = text.trim();
        if (trimmed.isNotEmpty())
        {
            if (CreateBarUndoTask ("Insert Lyric", context.m_track, context.m_measure) != nullptr)
            {
                if (edited != nullptr)
                    edited->Delete();
                InsertLyric (trimmed);
                steps += trimmed.length() - trimmed.removeCharacters ("_").length();
            }
        }
        else if (edited != nullptr && CreateBarUndoTask ("Delete Lyric", context.m_track, context.m_measure) != nullptr)
        {
            edited->Delete();
        }
        context.m_pItem = nullptr;
        if (CTrkBar* trkBar = context.GetTrkBar (*score))
            trkBar->PurgeDeletedItems();
        if (! StepNotes (*score, code == CODE_BACKSPACE ? -steps : steps))
            goOn = false;
    }

    ShowEntryPosition (*score);
    if (goOn)
        OpenLyricEditor (pane);
    pane.repaint();
}

// A frame near the slot is edited; otherwise the box opens at the slot
// (snapped back to half a beat when asked).
void PageTextEntry::OpenChordEditor (CPagePane& pane, juce::Point<int>, bool snap)
{
    CloseTextInputBox();
    CScore* score = EntryScore();
    if (score == nullptr)
        return;
    TScoreContext& context = score->m_context;
    CTrkBar* trkBar = context.GetTrkBar (*score);
    CBar* bar = context.GetBar (*score);
    if (trkBar == nullptr || bar == nullptr)
        return;
    trkBar->LinkChain();

    CGuitarFrame* frame = nullptr;
    CBarItem* cursor = nullptr;
    while (trkBar->GetNextItem (cursor, TItemSV { context.m_staff, -1 }))
        if (cursor->m_type == GUITARFRAME_OBJ && cursor->m_slot >= context.m_hPos - CHORD_BEFORE_SLOTS
            && cursor->m_slot <= context.m_hPos + CHORD_AFTER_SLOTS)
        {
            frame = static_cast<CGuitarFrame*> (cursor);
            break;
        }

    juce::String text;
    if (frame != nullptr)
    {
        context.m_pItem = frame;
        context.m_hPos = frame->m_slot;
        context.m_clock = frame->m_clock;
        text = frame->GetChordName();
        if (gPageEditLinks.loadChordPanel)
            gPageEditLinks.loadChordPanel (*frame);
    }
    else if (snap)
    {
        const int half = std::max (1, trkBar->GetBeatLength() / 2);
        int clock = (bar->GetLength() * context.m_hPos + 511) / 1024;
        clock -= clock % half;
        context.m_clock = clock;
        context.m_hPos = bar->ClockToPos (clock, false);
    }

    const TFontInfo font = score->GetActiveFont (TFontSet::GUITAR);
    OpenBox (pane, font, false, ChordBoxBounds (*score, font), frame, text);
}

// A text-only frame with the typed name, snapped to a note or rest near
// the slot, inserted in clock order as its own undo step.
CGuitarFrame* PageTextEntry::InsertChordSymbol (const juce::String& typed)
{
    CScore* score = EntryScore();
    if (score == nullptr)
        return nullptr;
    TScoreContext& context = score->m_context;
    CTrkBar* trkBar = context.GetTrkBar (*score);
    if (trkBar == nullptr)
        return nullptr;
    const juce::String text = typed.trim();

    alignas (CGuitarFrame) std::uint8_t storage[CGuitarFrame::RECORD_LENGTH] = {};
    auto& frame = *reinterpret_cast<CGuitarFrame*> (storage);
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    // A chord of the library comes as its frame; any other text is shown
    // as typed.
    if (! gPageEditLinks.parseChord || ! gPageEditLinks.parseChord (text, frame))
    {
        frame.SetName (text);
        frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
    }
    frame.SetFrameFlag (CGuitarFrame::FLAG_BASS_ONLY, text.length() >= 2 && text.startsWith ("/"));
    int clock = static_cast<int> (context.m_clock);
    int slot = context.m_hPos;
    if (CBarItem* head = CTrkBarSearch (*trkBar).FindHeadAtSlot (TItemSV { context.m_staff, context.m_voice }, slot,
                                                                 CHORD_SNAP_SLOTS, false))
    {
        clock = std::max<int> (0, head->m_clock);
        slot = std::min<int> (1023, head->m_slot);
    }
    frame.IBarItem (context.m_voice, clock, slot);
    frame.SetStaff (context.m_staff);

    if (CreateBarUndoTask ("Insert Chord Symbol", context.m_track, context.m_measure) == nullptr)
        return nullptr;
    auto* inserted = static_cast<CGuitarFrame*> (trkBar->InsertItem (frame, false));
    trkBar->LinkChain();
    return inserted;
}

// A text replaces the edited frame, Backspace on an empty box deletes it;
// the box moves on by the chord step, to the next measure, or back.
void PageTextEntry::ChordTyped (CPagePane& pane, const juce::String& text, int code)
{
    CScore* score = EntryScore();
    if (score == nullptr || gTextInputBox == nullptr)
        return;
    TScoreContext& context = score->m_context;
    CBarItem* edited = CloseBoxTakingItem (*score);
    const juce::String trimmed = text.trim();

    if (trimmed.isNotEmpty())
    {
        if (edited != nullptr)
            edited->Delete();
        InsertChordSymbol (trimmed);
    }
    else if (edited != nullptr && code == CODE_BACKSPACE
             && CreateBarUndoTask ("Delete Chord Symbol", context.m_track, context.m_measure) != nullptr)
    {
        edited->Delete();
    }
    context.m_pItem = nullptr;
    if (CTrkBar* trkBar = context.GetTrkBar (*score))
        trkBar->PurgeDeletedItems();
    score->RespaceBar (context.m_measure);
    // The re-spacing moves the slots; the entry keeps its clock.
    if (CBar* bar = context.GetBar (*score))
        context.m_hPos = bar->ClockToPos (static_cast<int> (context.m_clock), false);

    CTrkBar* trkBar = context.GetTrkBar (*score);
    const int fullBeat = trkBar != nullptr ? std::max (1, trkBar->GetBeatLength()) : 480;
    const int chordStep = gToolState.m_chordInterval;
    const int beat = chordStep == -1 ? fullBeat : std::max (1, fullBeat / 2);
    const int clock = static_cast<int> (context.m_clock);
    bool goOn = true;

    switch (code)
    {
        case CODE_SPACE:
        {
            if (chordStep == -1 && StepToNextNote (*score))
                break;
            int step = beat;
            if (chordStep != -1)
            {
                step = WHOLE_CLOCKS >> (chordStep % 8);
                if (chordStep >= 8)
                    step = step * 3 / 2;
            }
            goOn = CarryClock (*score, clock + step - clock % beat);
            break;
        }
        case CODE_TAB:
            goOn = context.m_measure + 1 < score->GetNumBars();
            if (goOn)
                MoveEntry (*score, context.m_measure + 1, 0, 0);
            break;
        case CODE_BACKSPACE:
            goOn = StepToPreviousFrame (*score) || StepBackOneBeat (*score, beat);
            break;
        default:
            goOn = false;
            break;
    }

    ShowEntryPosition (*score);
    if (goOn)
        OpenChordEditor (pane, {}, false);
    pane.repaint();
}

// The lyric box under its verse row, the chord box over its chord row.
void PageTextEntry::PlaceOpenBox (CPagePane& pane)
{
    CTextInputBox* box = gTextInputBox;
    CScore* score = EntryScore();
    if (box == nullptr || score == nullptr || box->getParentComponent() != &pane)
        return;
    const juce::Rectangle<int> bounds = box->m_bLyric ? LyricBoxBounds (*score, box->m_font) : ChordBoxBounds (*score, box->m_font);
    if (bounds.isEmpty())
        return;
    const CStaff* staff = score->m_context.GetStaff (*score);
    const int height = staff != nullptr ? static_cast<int> (staff->Scale (18.0f, 0)) : bounds.getHeight();
    // Centred on the slot's x, as the box was opened.
    box->setBounds (bounds.getX() - box->getWidth() / 2, bounds.getY(), box->getWidth(), std::max (1, height));
    box->applyFontToAllText (box->getFont());
    box->setText (box->getText(), false);
    box->FitToText();
}

// The first verse, the show-verse button off.
void PageTextEntry::ResetPageTextEntry()
{
    gLyricVerse = 0;
    gIncludeVerseNumber = false;
}

// The box hands its text to the page pane that holds it; the lyric and
// chord tools open their boxes; a box stays while its tool is chosen.
void PageTextEntry::InstallPageTextEntry()
{
    gPageMouseLinks.editLyric = [] (CPagePane& pane) { OpenLyricEditor (pane); };
    gPageMouseLinks.contextMenu = [] (CPagePane& pane, juce::Point<int> point) { ShowPageContextMenu (pane, point); };
    PageEditing::InstallPageEditing();
    gPageMouseLinks.editChord = [] (CPagePane& pane, juce::Point<int> point) { OpenChordEditor (pane, point, true); };
    gTextInputLinks.lyricTyped = [] (const juce::String& text, int code) {
        if (gTextInputBox != nullptr)
            if (auto* pane = dynamic_cast<CPagePane*> (gTextInputBox->getParentComponent()))
                pane->LyricTyped (text, code);
    };
    gTextInputLinks.chordTyped = [] (const juce::String& text, int code) {
        if (gTextInputBox != nullptr)
            if (auto* pane = dynamic_cast<CPagePane*> (gTextInputBox->getParentComponent()))
                pane->ChordTyped (text, code);
    };
    // The box's font grows and shrinks with the staff at the cursor, as
    // the text will be drawn there.
    gTextInputLinks.scaledFontSize = [] (float size) {
        CScore* score = gScore;
        const CStaff* staff = score != nullptr ? score->m_context.GetStaff (*score) : nullptr;
        return staff != nullptr ? staff->Scale (size, 0) : size;
    };
    gTextInputLinks.toolChosen = [] (bool isLyric) {
        return gToolState.m_tool == 1 && gToolState.m_tab == (isLyric ? 3 : 2);
    };
}
