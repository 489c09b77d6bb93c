/*
 * Carries out the score view's track and cursor commands and passes the results to the user
 * interface through the callbacks in gCommandLinks, most of which are tested first so that a
 * missing one skips its step. Mute, solo, device routing and names work on the main score, while
 * clef, cursor, tie, clearing and picture commands work on the score shown in gScore. Solo and
 * mute are bits in the tracks, and UpdateTrackPlayState turns them into what each track shows, so
 * it has to run after the bits change. The only state kept here between calls is the map of
 * pending repaint rectangles, which RepaintPageRects fills and empties and ResetTrackStateOps
 * clears.
 */
#include "commands/TrackStateOps.h"

#include "commands/CommandRouter.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "items/CGraphicImage.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/items/CurrentChain.h"
#include "notation/CTrkBarKeys.h"
#include "tasks/edit/CAddTieTask.h"

#include <algorithm>
#include <map>
#include <memory>

namespace
{
    // The dirty rectangle each page pane keeps until it repaints, by page.
    std::map<int, juce::Rectangle<int>>& DirtyRects()
    {
        // Built at the first call and kept for the life of the program, so a rectangle that could
        // not be painted in one RepaintPageRects call is still there for the next.
        static std::map<int, juce::Rectangle<int>> rects;
        return rects;
    }

    // A library index above this is not a library's and counts as 0.
    constexpr int TRACK_STATE_MAX_LIBRARY_INDEX = 1000;
    // "Tie Note" walks as the Tie command does.
    constexpr int TRACK_STATE_TIE_COMMAND = 0x2570;
    // Clefs that change the track's type.
    constexpr int TRACK_STATE_PERCUSSION_CLEF = 11;
    constexpr int TRACK_STATE_PERCUSSION_CLEF_2 = 12;
    constexpr int TRACK_STATE_SIX_LINE_CLEF = 13;
    // Voice solo and mute bits of a track's voices.
    constexpr std::uint8_t TRACK_STATE_VOICE_MUTED = 0x01;
    constexpr std::uint8_t TRACK_STATE_VOICE_SOLOED = 0x02;

    // The main score of the shown one.
    CScore* ShownMainScore()
    {
        // A part may be the shown score, so gMainScore comes first; gScore stands in only when no
        // main score is set, and the result can still be null.
        if (gMainScore != nullptr)
            return gMainScore;
        return gScore;
    }

    // The staves of a track by its type: one to three, one for drums and
    // tablature.
    int StaffCount (const CTrack& track)
    {
        // Types 0, 1 and 2 give 1, 2 and 3 staves; a negative type or one above 2 gives 1.
        return track.m_trackType >= 0 && track.m_trackType <= 2 ? track.m_trackType + 1 : 1;
    }

    // A bit of a byte on or off.
    void SetBit (std::uint8_t& bits, std::uint8_t bit, bool on)
    {
        // The operators work on int, so the result is cast back to a byte. Clearing 0x01 from 0x03
        // leaves 0x02, and the other bits stay as they were.
        bits = static_cast<std::uint8_t> (on ? bits | bit : bits & ~bit);
    }

    // The track bit or voice bit of solo or mute on a track (or every track).
    void SetPlayBit (int track, int voice, bool on, bool allTracks, CScore& score, bool solo)
    {
        // An index that matches no track changes no bit, yet the flags and the play state are
        // still refreshed below.
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            if (! allTracks && t != track)
                continue;

            CTrack& record = *score.GetTrack (t);

            // A voice outside 0 to NUM_VOICES - 1 means the whole track, whose bit lies in
            // m_flags. A valid voice changes only its own voiceSoloMute byte, where mute and solo
            // have separate bits, so setting one keeps the other.
            if (voice < 0 || voice >= CTrack::NUM_VOICES)
                SetBit (record.m_flags, solo ? CTrack::SOLO : CTrack::MUTE, on);
            else
                SetBit (record.m_voices[voice].voiceSoloMute, solo ? TRACK_STATE_VOICE_SOLOED : TRACK_STATE_VOICE_MUTED, on);
        }

        // The play state is read from the tracks' m_flags, so both refreshes must follow the loop
        // that sets the bits.
        score.UpdateTrackFlags();
        UpdateTrackPlayState();
    }
}

// The stored name.
juce::String GetTrackNameText (const CTrack& track)
{
    return CTrackNames::GetName (track, true);
}

// United per pane, then repainted from the lowest to the highest page.
void RepaintPageRects (const TUpdateRect* records, int count)
{
    if (gScore == nullptr || records == nullptr || ! gCommandLinks.pagePaneBounds)
        return;

    // The linear view counts as a single page, so only records for page 0 pass the test below.
    const int pages = gScore->IsLinearView() ? 1 : gScore->GetNumPages();
    const int panes = gCommandLinks.countPagePanes ? gCommandLinks.countPagePanes() : 0;
    // The limits start crossed over, so if no record is accepted the painting loop does not run at
    // all.
    int lowest = 0x7fff;
    int highest = -0x7fff;

    for (int i = 0; i < count; ++i)
    {
        const TUpdateRect& record = records[i];

        if (record.page < 0 || record.page >= pages || record.page >= panes || ! gCommandLinks.pagePaneBounds (record.page))
            continue;

        const juce::Rectangle<int> area { record.x, record.y, record.width, record.height };
        auto& dirty = DirtyRects()[record.page];
        // The map creates an empty rectangle for a page it has not seen, and the first area
        // replaces it. After that the areas grow together: 20 by 20 at (10, 10) joined with 10 by
        // 5 at (50, 10) gives 50 by 20 at (10, 10).
        dirty = dirty.isEmpty() ? area : dirty.getUnion (area);
        lowest = std::min (lowest, record.page);
        highest = std::max (highest, record.page);
    }

    // Walks the whole span, not just the pages named in the records: records for pages 1 and 4
    // also visit 2 and 3, which are painted if an earlier call left something pending there and
    // are skipped otherwise.
    for (int page = lowest; page <= highest; ++page)
    {
        const auto bounds = gCommandLinks.pagePaneBounds (page);
        const auto found = DirtyRects().find (page);

        // A page whose pane has no bounds now keeps its entry, so its area waits for a later call.
        if (! bounds || found == DirtyRects().end())
            continue;

        // The area is copied out before the erase, which makes the iterator invalid. The entry
        // goes even when nothing of it lies inside the pane.
        const auto area = found->second.getIntersection (*bounds);
        DirtyRects().erase (found);

        if (! area.isEmpty() && gCommandLinks.repaintPagePane)
            gCommandLinks.repaintPagePane (page, area);
    }
}

// The remembered staff's area, grown and clipped, on its pane.
void RepaintCursorArea()
{
    if (gScore == nullptr || ! gCommandLinks.pagePaneBounds || ! gCommandLinks.repaintPagePane)
        return;

    CScore& score = *gScore;
    const TScoreContext& context = score.GetContext();
    const int tracks = score.GetNumTracks();
    const int measure = context.m_cursorBar;
    // The remembered track can lie beyond the last one, so it is held to the last track. With no
    // tracks this gives -1 or less, which the test below turns away.
    const int track = std::min (context.m_cursorTrack, tracks - 1);

    if (tracks == 0 || track < 0 || measure < 0 || measure >= score.GetNumBars())
        return;

    const int page = score.GetPageOfLine (measure);
    const auto bounds = gCommandLinks.pagePaneBounds (page);
    CTrkBar* trkBar = score.GetTrkBar (track, measure);

    if (! bounds || trkBar == nullptr)
        return;

    trkBar->LinkChain();
    juce::Rectangle<int> area;
    trkBar->GetStaffRect (area, context.m_cursorStaff);
    const float fontSize = gCurStaff != nullptr ? gCurStaff->GetMusicFontSize (context.m_cursorStaff) : 0.0f;
    // The margin is twice the music font size on every side, cut to whole pixels: a size of 12.3
    // gives 24. Without a current staff the size is 0 and the staff's rectangle is used as it is,
    // clipped to the pane.
    area = area.expanded (static_cast<int> (2.0f * fontSize)).getIntersection (*bounds);

    if (! area.isEmpty())
        gCommandLinks.repaintPagePane (page, area);
}

// The record filled from the track's voice 0, then the chooser.
bool RunPickInstrumentDlg (TInstrumentChoice& choice, bool insert, std::optional<juce::Point<int>> at)
{
    CScore* main = ShownMainScore();
    CTrack* track = nullptr;
    juce::String name;

    // A track of -1 means the main score's current track. Without tracks or bars no track is
    // looked up, and the chooser opens with an empty name.
    if (main != nullptr && main->GetNumTracks() > 0 && main->GetNumBars() > 0)
        track = main->GetTrack (choice.m_track == -1 ? main->GetContext().m_track : choice.m_track);

    // Cleared first so that values left in the caller's record do not reach the chooser when there
    // is no track. The instrument field is not cleared and then keeps what the caller put there.
    choice.m_device = 0;
    choice.m_libraryIndex = 0;

    if (track != nullptr)
    {
        TTrackVoice& voice = track->m_voices[0];

        // This corrects the track itself, not just the choice: 1000 is kept, while 1001 is stored
        // back as 0.
        if (voice.libraryIndex > TRACK_STATE_MAX_LIBRARY_INDEX)
            voice.libraryIndex = 0;

        choice.m_device = voice.deviceId;
        choice.m_libraryIndex = voice.libraryIndex;
        name = CTrackNames::GetVoiceNameString (*track, 0);

        // The voice's own name is preferred, and the track's name serves only when the voice has
        // none. The patch is then looked up by that name on the voice's device, with -1 standing
        // for no lookup.
        if (name.isEmpty())
            name = CTrackNames::GetName (*track, true);

        choice.m_instrument = gCommandLinks.findPatchByName ? gCommandLinks.findPatchByName (choice.m_device, name) : -1;
    }

    if (! gCommandLinks.chooseInstrument)
        return false;

    // Only a result of exactly 1 counts as a choice made; any other value is reported as false.
    return gCommandLinks.chooseInstrument (choice, name, insert ? "Insert Instrument" : "Choose Instrument", at) == 1;
}

// The tie walk over the range, never filed.
void TieNotes (const std::int32_t range[14])
{
    if (gScore == nullptr || range == nullptr)
        return;

    // Owned by this function alone and destroyed on return, so it must not be handed to anything
    // that outlives the call.
    auto task = std::make_unique<CAddTieTask>();
    task->CommandTask (gScore, "Tie Note", TRACK_STATE_TIE_COMMAND, 0);
    // The parameter is a plain pointer despite its 14, so the caller must supply at least
    // RANGE_SIZE values. The range has to be in place and the tie array empty before CruiseTracks
    // walks, and Convert comes after the walk.
    std::copy (range, range + CCruise::RANGE_SIZE, task->m_range);
    task->m_tieArray.clear();
    task->CruiseTracks();
    task->Convert();
}

// Solo shown on the soloed tracks; silenced on the others, or on the muted
// ones while nothing is soloed.
void UpdateTrackPlayState()
{
    CScore* main = ShownMainScore();

    if (main == nullptr)
        return;

    // Whether a track is silenced depends on all the others, so a first pass looks for any solo
    // before the second reports a single track.
    bool anySolo = false;

    for (int t = 0; t < main->GetNumTracks(); ++t)
        anySolo = anySolo || (main->GetTrack (t)->m_flags & CTrack::SOLO) != 0;

    for (int t = 0; t < main->GetNumTracks(); ++t)
    {
        const std::uint8_t flags = main->GetTrack (t)->m_flags;
        const bool solo = anySolo && (flags & CTrack::SOLO) != 0;
        // With track A soloed, B muted and C plain, A shows solo while B and C are silenced. Once
        // A's solo is off, only B is silenced. A track both soloed and muted is not silenced,
        // because mute is not looked at while anything is soloed.
        const bool silenced = anySolo ? (flags & CTrack::SOLO) == 0 : (flags & CTrack::MUTE) != 0;

        if (gCommandLinks.showTrackPlayState)
            gCommandLinks.showTrackPlayState (t, solo, silenced);
    }

    if (gCommandLinks.updateTrackView)
        gCommandLinks.updateTrackView();

    if (gCommandLinks.updateMixerTools)
        gCommandLinks.updateMixerTools();
}

// Each track through its MIDI port or from its plug-in source.
void UpdateTrackDevices()
{
    CScore* main = ShownMainScore();

    if (main == nullptr)
        return;

    for (int t = 0; t < main->GetNumTracks(); ++t)
    {
        CTrack& track = *main->GetTrack (t);
        // Voice 0 alone decides the route of the whole track. It is a copy, so the indexes passed
        // on are those read before the call.
        const TTrackVoice voice = track.m_voices[0];

        if (gCommandLinks.routeTrackSound)
            gCommandLinks.routeTrackSound (track, voice.pluginIndex, voice.deviceId);
    }

    if (gCommandLinks.layoutMixer)
        gCommandLinks.layoutMixer();
}

// The track operation, or the bits here.
void SetTrackSolo (int track, int voice, bool on, bool allTracks, CScore& score)
{
    // An installed operation replaces the local bits entirely, so the refresh that SetPlayBit does
    // at its end is then left to that operation.
    if (gCommandLinks.setTrackSolo)
        gCommandLinks.setTrackSolo (track, voice, on, allTracks, score);
    else
        SetPlayBit (track, voice, on, allTracks, score, true);
}

// The track operation, or the bits here.
void SetTrackMute (int track, int voice, bool on, bool allTracks, CScore& score)
{
    if (gCommandLinks.setTrackMute)
        gCommandLinks.setTrackMute (track, voice, on, allTracks, score);
    else
        SetPlayBit (track, voice, on, allTracks, score, false);
}

// The clef, on the transposing clef while shown transposed; the track's
// type where the clef asks for it; the systems justified.
void SetTrackClef (int index, int clef, bool apply)
{
    if (gScore == nullptr)
        return;

    CScore& score = *gScore;
    const int trackIndex = index == -1 ? score.GetContext().m_track : index;
    CTrack* track = score.GetTrack (trackIndex);

    if (track == nullptr)
        return;

    if (score.m_settings.transposed)
    {
        // While shown transposed, applying a clef ends here: the track's type and the systems are
        // not touched by the code below.
        if (apply)
        {
            track->SetClef (clef, true);
            return;
        }

        // The transposed bit is taken off while SetTransposeClef runs and then put back as it was;
        // a bit that was 0 stays 0. The flow goes on to the type check and the justifying.
        const std::uint8_t shown = track->m_flags & CTrack::TRANSPOSED;
        track->m_flags &= static_cast<std::uint8_t> (~CTrack::TRANSPOSED);
        track->SetTransposeClef (clef);
        track->m_flags |= shown;
    }
    else if (! apply)
    {
        // Not shown transposed and not applying: only the transposing clef is recorded, with no
        // change of type and no new layout.
        track->SetTransposeClef (clef);
        return;
    }
    else
    {
        // Read before SetClef overwrites it, because the first bar needs the old clef to carry out
        // the change. An unchanged clef skips that step.
        const int oldClef = track->GetClef();
        track->SetClef (clef, true);

        if (CTrkBar* first = score.GetTrkBar (trackIndex, 0); first != nullptr && oldClef != clef)
            CTrkBarKeys (*first).ApplyClefChange (0, 0, oldClef);
    }

    const bool percussion = clef == TRACK_STATE_PERCUSSION_CLEF || clef == TRACK_STATE_PERCUSSION_CLEF_2;

    // The type changes only if the track is not already of that kind, so choosing clef 11 on a
    // drum track keeps its type. Any other clef leaves the type alone, so a drum track does not
    // turn back here.
    if (percussion && ! track->IsDrumTrack())
        track->SetTrackType (CTrack::TYPE_DRUM, clef, clef, true);
    else if (clef == TRACK_STATE_SIX_LINE_CLEF && ! track->IsTablature())
        track->SetTrackType (CTrack::TYPE_TABLATURE, clef, clef, true);

    for (int l = 0; l < score.GetNumLines(); ++l)
        if (CLine* line = score.GetLine (l))
            line->JustifyBars();
}

// Stored on a whole character; the layout and panels follow.
void SetTrackNameText (int index, const juce::String& text, bool name)
{
    // The name goes to the main score's track at this index even while a part is shown; the parts
    // are brought up to date further down.
    CScore* main = ShownMainScore();
    CTrack* track = main != nullptr ? main->GetTrack (index) : nullptr;

    if (track == nullptr)
        return;

    if (name)
        CTrackNames::SetName (*track, text);
    else
        CTrackNames::SetAbbr (*track, text);

    for (int l = 0; l < main->GetNumLines(); ++l)
        if (CLine* line = main->GetLine (l))
            line->UpdateLayout();

    main->m_bModified = true;
    main->m_bAutoSaveDirty = true;

    // A parent means that a part is on screen. The panel is then rebuilt and the main score's
    // current part shown again, in place of the track information repaint used for a main score.
    if (gScore != nullptr && gScore->m_pParent != nullptr)
    {
        if (gCommandLinks.rebuildPartsPanel)
            gCommandLinks.rebuildPartsPanel();
        if (gTaskLinks.showPart != nullptr)
            gTaskLinks.showPart (*main, main->m_curPart);
    }
    else if (gCommandLinks.repaintTrackInfo)
    {
        gCommandLinks.repaintTrackInfo();
    }

    // The short name does not reach this repaint; only a change of the full name does.
    if (name && gCommandLinks.repaintTrackNames)
        gCommandLinks.repaintTrackNames();
}

// Within the track, to the neighbouring track, or to the neighbouring
// system at the same offset from its first measure.
void StepCursorStaff (bool up)
{
    if (gScore == nullptr)
        return;

    CScore& score = *gScore;
    TScoreContext& context = score.GetContext();
    int track = context.m_track;
    int staff = context.m_staff;
    int measure = context.m_measure;
    const CTrack* current = score.GetTrack (track);

    if (current == nullptr)
        return;

    const int lastTrack = score.GetNumTracks() - 1;

    // On a three-staff track, stepping down from staff 1 reaches staff 2, and the next step down
    // leaves the track.
    if (up ? staff > 0 : staff < StaffCount (*current) - 1)
    {
        staff += up ? -1 : 1;
    }
    else if (up ? track > 0 : track < lastTrack)
    {
        track += up ? -1 : 1;
        // Going up enters the neighbour at its last staff and going down at its first, so repeated
        // steps pass through every staff in order.
        staff = up ? StaffCount (*score.GetTrack (track)) - 1 : 0;
    }
    else
    {
        const int system = context.m_system + (up ? -1 : 1);
        CLine* from = score.GetLine (context.m_system);
        CLine* to = system >= 0 && system < score.GetNumLines() ? score.GetLine (system) : nullptr;

        // At the first or last system, or in the linear view, there is nowhere to go and the
        // cursor stays where it is.
        if (from == nullptr || to == nullptr || score.IsLinearView())
            return;

        track = up ? lastTrack : 0;
        staff = up ? StaffCount (*score.GetTrack (track)) - 1 : 0;
        // The offset is held to the length of the new system. From measure 8 of a system starting
        // at 5 the offset is 3; in a system of 3 bars starting at 2 it becomes 2, which gives
        // measure 4.
        measure = to->m_firstBar + std::min (measure - from->m_firstBar, to->m_numBars - 1);
    }

    score.SetCurPosition (track, staff, measure, -1);

    if (gCurrentScoreViews.scrollScoreView != nullptr)
        gCurrentScoreViews.scrollScoreView (track, measure, staff, -1);

    MoveCursor (false, -1, -1, -1);
}

// The note found, the span selected and cleared, the cursor on the note.
void ClearToAdjacentNote (TScoreContext& position, bool deleteKey)
{
    constexpr int CLEAR_ITEMS = 0x2113;

    if (gScore == nullptr)
        return;

    CScore& score = *gScore;
    // A copy of the caller's cursor, put back after the deselecting and again after the selecting,
    // so that the clear command starts from the original place whatever those steps do to the
    // position.
    const TScoreContext saved = position;
    DeselectAll();
    position = saved;

    CTrkBar* cursorBar = score.GetTrkBar (saved.m_track, saved.m_measure);
    const CTrack* track = score.GetTrack (saved.m_track);

    if (cursorBar == nullptr || track == nullptr)
        return;

    const int cursorClock = static_cast<int> (saved.m_clock);
    int noteMeasure = saved.m_measure;
    int noteClock = cursorClock;
    cursorBar->LinkChain();
    const CBarItem* found = CTrkBarSearch (*cursorBar).FindAdjacentHead (
        TItemSV { saved.m_staff, saved.m_voice }, saved.m_hPos - (deleteKey ? 1 : 0), &noteMeasure, deleteKey);

    if (found != nullptr)
    {
        // The clock is copied now because the clear command below may remove the item, after which
        // the pointer must not be used.
        noteClock = found->GetClock();
        CSelect& selection = CSelect::Of (score);
        const int lastMeasure = std::max (noteMeasure, saved.m_measure);

        for (int staff = 0; staff < StaffCount (*track); ++staff)
            for (int m = noteMeasure; m <= lastMeasure; ++m)
            {
                CTrkBar* trkBar = score.GetTrkBar (saved.m_track, m);

                if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                    continue;

                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                {
                    const TItemSV sv = item->GetItemSV();
                    const int clock = item->GetClock();
                    // Going back from clock 480 in measure 5 to a note at clock 960 in measure 4,
                    // the items taken are those from 960 on in measure 4 and those up to 480 in
                    // measure 5. Both ends are included, in the cursor's voice on every staff of
                    // the track.
                    const bool fromNote = m > noteMeasure || clock >= noteClock;
                    const bool toCursor = m != saved.m_measure || clock <= cursorClock;

                    if (sv.staff == staff && sv.voice == saved.m_voice && fromNote && toCursor && ! item->IsSelected())
                        selection.AddItem (item, CSelect::ALL_PARTS, trkBar, false);
                }
            }
    }

    position = saved;
    const CSelect& selection = CSelect::Of (score);

    // With nothing selected the command is not sent, so the cursor is simply left where the caller
    // had it.
    if (selection.m_numSelected == 0 && selection.m_numMarkedTrkBars == 0)
        return;

    DoCommand (gOpenScores, CLEAR_ITEMS, 0);

    // The bar is fetched after the command has run, and the clock and horizontal position are set
    // before SetCurPosition is called for the note's measure.
    if (CBar* bar = score.GetBar (noteMeasure))
    {
        score.GetContext().m_clock = noteClock;
        score.GetContext().m_hPos = bar->ClockToPos (noteClock, false);
        score.SetCurPosition (saved.m_track, -1, noteMeasure, -1);
    }
}

// Filed first, then the picture joins the store and lands on the page or
// in the cursor's track-bar.
bool InsertGraphic (const juce::Image& picture, bool onPage)
{
    CScore* score = gScore;

    if (score == nullptr || score->IsPartScore() || ! picture.isValid())
        return false;

    TScoreContext& context = score->m_context;
    CPage* page = context.GetPage (*score);
    // A blank page takes the picture on the page itself, even when the caller asked for the
    // track-bar.
    const bool toPage = onPage || (page != nullptr && page->m_isBlank != 0);
    CTrkBar* trkBar = toPage ? nullptr : context.GetTrkBar (*score);

    if (! toPage && trkBar == nullptr)
        return false;

    auto* task = new CScoreTask();
    task->BeginTask (score, "Insert Graphic");
    task->SavePageItems();
    // The picture may land in a track-bar, which the page items do not
    // cover: without its snapshot, undo would leave the picture there.
    if (trkBar != nullptr)
        task->SaveTrkBar (*trkBar);
    score->AddUndoTask (task);
    task->AddUpdateSystem (context.m_system);

    // The record is built in a zeroed, aligned local buffer, so fields not set below stay 0. The
    // buffer ends with this function and nothing may keep a pointer to it.
    alignas (8) std::uint8_t bytes[CGraphicImage::RECORD_LENGTH] {};
    auto& item = *reinterpret_cast<CGraphicImage*> (bytes);
    item.SetType (GRAPHICIMAGE_OBJ);
    item.SetLength (CGraphicImage::RECORD_LENGTH);
    item.InitFromPlacement (context.m_voice, static_cast<int> (context.m_clock), context.m_hPos, context.m_staff);
    item.m_uniqueId = static_cast<std::int16_t> (score->AddImage (picture));
    // The size fields hold 16 signed bits: a width of 40000 is stored as 32767, where a bare cast
    // would turn it negative.
    item.m_width = static_cast<std::int16_t> (std::min (picture.getWidth(), 0x7fff));
    item.m_height = static_cast<std::int16_t> (std::min (picture.getHeight(), 0x7fff));

    if (toPage)
    {
        task->SetRepaintAll (true);
        item.m_hOffset = static_cast<std::int16_t> (context.m_hitValues[3]);
        item.m_vOffset = static_cast<std::int16_t> (context.m_hitValues[4]);
        item.m_pageNumber = static_cast<std::int16_t> (context.m_page);
        score->AddPageItem (item);
    }
    else
    {
        trkBar->InsertItem (item, false);
    }

    // Closes the task only after the picture is in place, so the insertion falls between BeginTask
    // and FinishTask.
    task->FinishTask();
    return true;
}

// Chosen, decoded, placed; no chooser on a part, whose pages are built
// again from the main score at each showing.
void LoadImage (bool onPage)
{
    if (! gCommandLinks.choosePictureFile || (gScore != nullptr && gScore->IsPartScore()))
        return;

    juce::File folder = gCommandLinks.pictureFolder ? gCommandLinks.pictureFolder() : juce::File();

    // Without a remembered folder the chooser opens in the user's pictures folder.
    if (folder == juce::File())
        folder = juce::File::getSpecialLocation (juce::File::userPicturesDirectory);

    const juce::File file = gCommandLinks.choosePictureFile ("Load Image", "*.png;*.jpeg;*.gif", folder);

    if (! file.existsAsFile())
        return;

    // Remembered before decoding, so the folder is kept even if the chosen file turns out not to
    // be a readable picture.
    if (gCommandLinks.storePictureFolder)
        gCommandLinks.storePictureFolder (file);

    const juce::Image picture = juce::ImageFileFormat::loadFrom (file);

    // loadFrom returns an invalid image for data it cannot decode, and nothing is inserted then.
    // The picture goes through the link, so without an insertGraphic entry the command ends here.
    if (picture.isValid() && gCommandLinks.insertGraphic)
        gCommandLinks.insertGraphic (picture, onPage);
}

// The panes' pending rectangles forgotten.
void ResetTrackStateOps()
{
    // The rectangles are filed by page number alone, so leftovers from one score would otherwise
    // be painted on the same page number of the next.
    DirtyRects().clear();
}
