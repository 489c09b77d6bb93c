// The repaint, track-state and cursor operations shared by the dispatchers:
// page rectangles reach their panes united, the solo and mute display, a
// track's clef and name, the instrument chooser's record, the staff steps
// of the cursor and the picture loader.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "commands/TrackStateOps.h"
#include "items/CGraphicImage.h"
#include "model/items/CTrack.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    class TrackStateOpsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore score;
    };

    // A repaint record.
    TUpdateRect Area (int page, int x, int y, int width, int height)
    {
        return { page, x, y, width, height };
    }
}

// Records of one page repaint one united rectangle; records of pages 2 and
// 5 repaint those two panes; records of pages without a live pane, and the
// part of a rectangle outside its pane, are dropped; a second call finds
// nothing pending.
TEST_F (TrackStateOpsTest, PageRectanglesReachTheirPanesUnited)
{
    TaskFixture::Build (score, 8, 120, {});
    ASSERT_GE (score.GetNumPages(), 7);
    juce::StringArray repaints;
    gCommandLinks.countPagePanes = [] { return 7; };
    gCommandLinks.pagePaneBounds = [] (int page) -> std::optional<juce::Rectangle<int>> {
        if (page == 4)
            return std::nullopt;
        return juce::Rectangle<int> (0, 0, 800, 1000);
    };
    gCommandLinks.repaintPagePane = [&] (int page, juce::Rectangle<int> area) {
        repaints.add (juce::String (page) + ": " + area.toString());
    };

    const TUpdateRect onePage[] = { Area (1, 10, 10, 20, 20), Area (1, 100, 50, 10, 10) };
    RepaintPageRects (onePage, 2);
    EXPECT_EQ (repaints, juce::StringArray ("1: 10 10 100 50"));

    repaints.clear();
    const TUpdateRect twoPages[] = { Area (5, 0, 0, 5, 5), Area (2, 790, 990, 50, 50), Area (4, 0, 0, 9, 9),
                                     Area (7, 0, 0, 9, 9), Area (-1, 0, 0, 9, 9) };
    RepaintPageRects (twoPages, 5);
    EXPECT_EQ (repaints, juce::StringArray ({ "2: 790 990 10 10", "5: 0 0 5 5" }));

    repaints.clear();
    RepaintPageRects (twoPages, 0);
    EXPECT_TRUE (repaints.isEmpty());
}

// With one soloed track every other track shows silenced, muted or not;
// un-soloing brings back the mute bits.
TEST_F (TrackStateOpsTest, SoloSilencesTheOthers)
{
    TaskFixture::Build (score, 3, 1, {});
    juce::StringArray shown;
    gCommandLinks.showTrackPlayState = [&] (int track, bool solo, bool silenced) {
        shown.add (juce::String (track) + (solo ? " solo" : "") + (silenced ? " silenced" : ""));
    };
    score.GetTrack (2)->m_flags |= CTrack::MUTE;

    SetTrackSolo (1, -1, true, false, score);
    EXPECT_EQ (shown, juce::StringArray ({ "0 silenced", "1 solo", "2 silenced" }));
    EXPECT_EQ (score.GetTrack (0)->m_voices[0].playFlag, 0);
    EXPECT_EQ (score.GetTrack (1)->m_voices[0].playFlag, 1);

    shown.clear();
    SetTrackSolo (1, -1, false, false, score);
    EXPECT_EQ (shown, juce::StringArray ({ "0", "1", "2 silenced" }));
    EXPECT_EQ (score.GetTrack (0)->m_voices[0].playFlag, 1);
    EXPECT_EQ (score.GetTrack (2)->m_voices[0].playFlag, 0);
}

// Clef 13 on a standard track makes six-line tablature with a tuning, the
// meter and filled-rest bits (0x24) cleared; clef 11 makes a percussion
// track of five lines with them set.
TEST_F (TrackStateOpsTest, ClefsThatChangeTheTrackType)
{
    TaskFixture::Build (score, 2, 2, {});
    CTrack& tab = *score.GetTrack (0);
    CTrack& drums = *score.GetTrack (1);
    tab.m_staffFlags |= 0x24;
    drums.m_staffFlags &= static_cast<std::uint8_t> (~0x24);

    SetTrackClef (0, 13, true);
    SetTrackClef (1, 11, true);

    EXPECT_EQ (tab.m_trackType, CTrack::TYPE_TABLATURE);
    EXPECT_EQ (tab.m_lineMap, 0x7E0);
    EXPECT_NE (tab.GetTuning (0), 0);
    EXPECT_EQ (tab.m_staffFlags & 0x24, 0);
    EXPECT_EQ (drums.m_trackType, CTrack::TYPE_DRUM);
    EXPECT_EQ (drums.m_lineMap, 0x7C0);
    EXPECT_EQ (drums.m_staffFlags & 0x24, 0x24);
    EXPECT_EQ (drums.GetClef(), 11);
}

// The chooser's record: a library index above 1000 reads 0 and is 0 in the
// track afterwards; the title says what the chooser is for.
TEST_F (TrackStateOpsTest, ChooserRecordFromTheTracksVoice)
{
    TaskFixture::Build (score, 2, 1, {});
    score.GetTrack (1)->m_voices[0].libraryIndex = 1001;
    score.GetTrack (1)->m_voices[0].deviceId = 5;
    juce::StringArray seen;
    gCommandLinks.chooseInstrument = [&] (TInstrumentChoice& choice, const juce::String&, const juce::String& title,
                                          std::optional<juce::Point<int>> at) {
        seen.add (title + " device " + juce::String (choice.m_device) + " library "
                  + juce::String (choice.m_libraryIndex) + (at ? " at" : ""));
        return 1;
    };

    TInstrumentChoice choice;
    choice.m_track = 1;
    EXPECT_TRUE (RunPickInstrumentDlg (choice, false, std::nullopt));
    EXPECT_TRUE (RunPickInstrumentDlg (choice, true, juce::Point<int> (5, 5)));

    EXPECT_EQ (seen, juce::StringArray ({ "Choose Instrument device 5 library 0", "Insert Instrument device 5 library 0 at" }));
    EXPECT_EQ (score.GetTrack (1)->m_voices[0].libraryIndex, 0);
}

// A name is cut on a whole character to fit 64 bytes with its zero.
TEST_F (TrackStateOpsTest, NameIsCutOnAWholeCharacter)
{
    TaskFixture::Build (score, 1, 1, {});
    const juce::String longName = juce::String::repeatedString ("a", 62) + juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9");

    SetTrackNameText (0, longName, true);
    SetTrackNameText (0, "Vla.", false);

    EXPECT_EQ (CTrackNames::GetName (*score.GetTrack (0), true), juce::String::repeatedString ("a", 62));
    EXPECT_EQ (CTrackNames::GetAbbr (*score.GetTrack (0), true), "Vla.");
    EXPECT_TRUE (score.m_bModified);
}

// Down from the last staff of a two-staff track lands on the first staff of
// the next track; up from there goes back.
TEST_F (TrackStateOpsTest, CursorStepsOverStavesAndTracks)
{
    TaskFixture::Build (score, 2, 1, {});
    score.GetTrack (0)->m_trackType = 1;
    score.GetContext().m_track = 0;
    score.GetContext().m_staff = 1;

    StepCursorStaff (false);
    EXPECT_EQ (score.GetContext().m_track, 1);
    EXPECT_EQ (score.GetContext().m_staff, 0);

    StepCursorStaff (true);
    EXPECT_EQ (score.GetContext().m_track, 0);
    EXPECT_EQ (score.GetContext().m_staff, 1);
}

// A picture file that does not decode places nothing and files nothing; a
// PNG is handed on with its size.
TEST_F (TrackStateOpsTest, PictureThatDoesNotDecodePlacesNothing)
{
    TaskFixture::Build (score, 1, 1, {});
    const juce::TemporaryFile bad (".png");
    const juce::TemporaryFile good (".png");
    ASSERT_TRUE (bad.getFile().replaceWithText ("not a picture"));
    {
        juce::Image picture (juce::Image::ARGB, 12, 7, true);
        juce::FileOutputStream out (good.getFile());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
    juce::File chosen;
    juce::StringArray placed;
    gCommandLinks.choosePictureFile = [&] (const juce::String& title, const juce::String& pattern, const juce::File&) {
        placed.add (title + " " + pattern);
        return chosen;
    };
    gCommandLinks.insertGraphic = [&] (const juce::Image& picture, bool onPage) {
        placed.add (juce::String (picture.getWidth()) + "x" + juce::String (picture.getHeight()) + (onPage ? " page" : ""));
        return true;
    };

    chosen = bad.getFile();
    LoadImage (false);
    chosen = good.getFile();
    LoadImage (true);

    EXPECT_EQ (placed, juce::StringArray ({ "Load Image *.png;*.jpeg;*.gif", "Load Image *.png;*.jpeg;*.gif", "12x7 page" }));
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
}

// "Insert Graphic" files one step that undo and redo exactly: with the page
// flag, or on a blank page, a page item at the last hit point of the page;
// otherwise an item at the start of the cursor's track-bar, which undo
// takes away again (the page items alone do not hold it).
TEST_F (TrackStateOpsTest, PlacedPictureLandsOnThePageOrInTheTrackBar)
{
    struct TCase
    {
        const char* name;
        bool onPage;
        bool blankPage;
        bool expectPageItem;
    };
    const TCase cases[] = {
        { "page flag", true, false, true },
        { "blank page", false, true, true },
        { "staff page", false, false, false },
    };
    const juce::Image picture (juce::Image::ARGB, 40, 25, true);

    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore placed;
        TaskFixture::Build (placed, 1, 2, { { 0, 0, 0, 2, 72 } });
        placed.GetPage (0)->m_isBlank = c.blankPage ? 1 : 0;
        TScoreContext& context = placed.GetContext();
        context.m_page = 0;
        context.m_track = 0;
        context.m_measure = 1;
        context.m_staff = 0;
        context.m_voice = 0;
        context.m_clock = 480;
        context.m_hPos = 300;
        context.m_hitValues[3] = 150;
        context.m_hitValues[4] = 900;
        const int pageItems = placed.GetNumPageItems();

        const TaskFixture::TState before = TaskFixture::Capture (placed);
        EXPECT_TRUE (InsertGraphic (picture, c.onPage));
        const TaskFixture::TState after = TaskFixture::Capture (placed);
        ASSERT_EQ (placed.GetNumUndoTasks(), 1);
        ASSERT_TRUE (placed.Undo());
        // The picture stays in the store (unused, so the file lists none).
        const TaskFixture::TState undone = TaskFixture::Capture (placed);
        EXPECT_EQ (placed.GetNumPageItems(), pageItems);
        EXPECT_TRUE (undone.trkBars == before.trkBars);
        EXPECT_TRUE (undone.bars == before.bars);
        ASSERT_TRUE (placed.Redo());
        const TaskFixture::TState redone = TaskFixture::Capture (placed);
        EXPECT_EQ (TaskFixture::Describe (after, redone), "");

        ASSERT_EQ (placed.GetLastTask()->GetName(), "Insert Graphic");
        const CGraphicImage* item = nullptr;
        if (c.expectPageItem)
        {
            ASSERT_EQ (placed.GetNumPageItems(), pageItems + 1);
            item = reinterpret_cast<const CGraphicImage*> (placed.GetPageItem (pageItems));
            EXPECT_EQ (item->m_pageNumber, 0);
            EXPECT_EQ (item->m_hOffset, 150);
            EXPECT_EQ (item->m_vOffset, 900);
        }
        else
        {
            EXPECT_EQ (placed.GetNumPageItems(), pageItems);
            for (CBarItem* live : placed.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
                if (live->m_type == GRAPHICIMAGE_OBJ)
                    item = reinterpret_cast<const CGraphicImage*> (live);
            ASSERT_NE (item, nullptr);
            EXPECT_EQ (item->m_pageNumber, CGraphicImage::NO_PAGE);
            // A new picture starts at the measure's beginning; it is
            // dragged from there.
            EXPECT_EQ (item->GetSlot(), 0);
            EXPECT_EQ (item->m_clock, 0);
        }
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->m_type, GRAPHICIMAGE_OBJ);
        EXPECT_EQ (item->m_width, 40);
        EXPECT_EQ (item->m_height, 25);
        ASSERT_NE (placed.FindImage (item->m_uniqueId), nullptr);
        EXPECT_EQ (placed.FindImage (item->m_uniqueId)->picture.getWidth(), 40);
        gScore = gMainScore = nullptr;
    }
}

// The installed loader starts the chooser at the preferred picture folder,
// keeps the chosen file's folder there and places the picture in the score.
TEST_F (TrackStateOpsTest, LoadedPictureIsPlacedThroughTheInstalledLinks)
{
    TaskFixture::Build (score, 1, 1, {});
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const juce::File file = folder.getFile().getChildFile ("logo.png");
    {
        juce::Image picture (juce::Image::ARGB, 9, 4, true);
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
    gPrefs.m_imageInputFolder = "/nowhere/pictures";
    juce::File startedAt;
    gCommandLinks.choosePictureFile = [&] (const juce::String&, const juce::String&, const juce::File& start) {
        startedAt = start;
        return file;
    };

    LoadImage (true);

    EXPECT_EQ (startedAt, juce::File ("/nowhere/pictures"));
    EXPECT_EQ (gPrefs.m_imageInputFolder, folder.getFile().getFullPathName());
    ASSERT_EQ (score.GetNumUndoTasks(), 1);
    EXPECT_EQ (score.GetLastTask()->GetName(), "Insert Graphic");
    ASSERT_EQ (score.GetNumPageItems(), 1);
    EXPECT_EQ (score.GetPageItem (0)->m_type, GRAPHICIMAGE_OBJ);
    gScore = gMainScore = nullptr;
}

// Backspace clears back to the previous note of the cursor's voice and puts
// the cursor on it; Delete clears the note at the cursor; both through
// "Clear" with the parameter 0.
TEST_F (TrackStateOpsTest, ClearToAdjacentNoteSelectsTheSpanAndClears)
{
    constexpr int QUARTER = 3;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER, 72 }, { 0, 0, 480, QUARTER, 74 } });
    InstallRecordingMakers();
    CBarItem* second = TaskFixture::HeadAt (score, 0, 0, 480);
    CBarItem* rest = TaskFixture::HeadAt (score, 0, 0, 960);
    ASSERT_NE (rest, nullptr);

    TScoreContext& context = score.GetContext();
    context.m_clock = 960;
    context.m_hPos = rest->GetSlot();
    ClearToAdjacentNote (context, false);

    EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CDeleteTask", "Clear Items", 0x2113, 0) });
    EXPECT_TRUE (second->IsSelected());
    EXPECT_TRUE (rest->IsSelected());
    EXPECT_FALSE (TaskFixture::HeadAt (score, 0, 0, 0)->IsSelected());
    EXPECT_EQ (static_cast<int> (score.GetContext().m_clock), 480);

    gRecordedTasks.clear();
    context.m_clock = 480;
    context.m_hPos = second->GetSlot();
    ClearToAdjacentNote (context, true);

    EXPECT_EQ (gRecordedTasks.size(), 1u);
    EXPECT_TRUE (second->IsSelected());
    EXPECT_FALSE (rest->IsSelected());
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 1);
}

// Each track's insert goes through its MIDI port (source -1) or its
// plug-in source, then the mixer is laid out again.
TEST_F (TrackStateOpsTest, TrackDevicesFollowTheirSources)
{
    TaskFixture::Build (score, 2, 1, {});
    score.GetTrack (0)->m_voices[0] = TTrackVoice { 2, -1, 0, 0, 0, 0, 0, 0, -1, 64, -1, -1, -1, -1, -1 };
    score.GetTrack (1)->m_voices[0] = TTrackVoice { 2003, 3, 0, 0, 0, 0, 0, 0, -1, 64, -1, -1, -1, -1, -1 };
    juce::StringArray calls;
    gCommandLinks.routeTrackSound = [&] (CTrack& track, int source, int device) {
        const int index = &track == score.GetTrack (0) ? 0 : &track == score.GetTrack (1) ? 1 : -1;
        calls.add (juce::String (index) + " " + juce::String (source) + " " + juce::String (device));
    };
    gCommandLinks.layoutMixer = [&] { calls.add ("mixer"); };

    UpdateTrackDevices();

    EXPECT_EQ (calls, juce::StringArray ({ "0 -1 2", "1 3 2003", "mixer" }));
}

// "Tie Note" ties the notes of a range and files nothing.
TEST_F (TrackStateOpsTest, TieNotesFilesNothing)
{
    constexpr int QUARTER = 3;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER, 72 }, { 0, 0, 480, QUARTER, 72 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    const CSelect& selection = CSelect::Of (score);
    const std::int32_t range[14] = { selection.m_firstPage, selection.m_firstTrack, selection.m_firstStaff,
                                     selection.m_firstLine, selection.m_firstBar, selection.m_firstClock,
                                     selection.m_firstSlot, selection.m_lastPage, selection.m_lastTrack,
                                     selection.m_lastStaff, selection.m_lastLine, selection.m_lastBar,
                                     selection.m_lastClock, selection.m_lastSlot };

    TieNotes (range);

    int ties = 0;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        ties += item->m_type == TIE_OBJ ? 1 : 0;
    EXPECT_EQ (ties, 1);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (score.GetCurrentTask(), nullptr);
}

// The remembered cursor's staff area reaches its page pane, grown around the
// staff's rectangle; a track past the last is lowered to it; a measure
// outside the score repaints nothing.
TEST_F (TrackStateOpsTest, CursorAreaRepaintsTheRememberedStaff)
{
    TaskFixture::Build (score, 2, 2, {});
    std::vector<juce::Rectangle<int>> repainted;
    gCommandLinks.pagePaneBounds = [] (int) -> std::optional<juce::Rectangle<int>> { return juce::Rectangle<int> (0, 0, 5000, 5000); };
    gCommandLinks.repaintPagePane = [&] (int, juce::Rectangle<int> area) { repainted.push_back (area); };
    TScoreContext& context = score.GetContext();
    context.m_cursorTrack = 7;
    context.m_cursorBar = 1;

    RepaintCursorArea();

    ASSERT_EQ (repainted.size(), 1u);
    juce::Rectangle<int> staff;
    score.GetTrkBar (1, 1)->GetStaffRect (staff, 0);
    EXPECT_TRUE (repainted[0].contains (staff));
    EXPECT_GT (repainted[0].getHeight(), staff.getHeight());

    context.m_cursorBar = 2;
    RepaintCursorArea();
    EXPECT_EQ (repainted.size(), 1u);
}
