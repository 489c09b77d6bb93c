// The item context menu built as data and acted on without showing it: the
// duplication entries by track, the channel submenu, the enclosure changes
// on texts, duplication into the tracks above, the drum entries, and the
// ten enclosure pictures.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CEncPane.h"
#include "commands/ItemContextMenu.h"
#include "items/CExpression.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/PopupMenuOnScreen.h"
#include "support/RawItems.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    constexpr int MENU_Q = QUARTER_NOTE_INDEX;

    // The ids of a menu's top level and of its named submenu.
    std::vector<int> Ids (const TContextMenu& menu, const juce::String& submenu = {})
    {
        std::vector<int> ids;
        for (const auto& entry : menu)
        {
            if (submenu.isEmpty() && entry.id != 0)
                ids.push_back (entry.id);
            if (submenu.isNotEmpty() && entry.text == submenu)
                for (const auto& inner : entry.submenu)
                    ids.push_back (inner.id);
        }
        return ids;
    }

    // The ticked ids of a named submenu.
    std::vector<int> Ticked (const TContextMenu& menu, const juce::String& submenu)
    {
        std::vector<int> ids;
        for (const auto& entry : menu)
            if (entry.text == submenu)
                for (const auto& inner : entry.submenu)
                    if (inner.ticked)
                        ids.push_back (inner.id);
        return ids;
    }

    // Whether a submenu of the name is there.
    bool HasSubmenu (const TContextMenu& menu, const juce::String& name)
    {
        for (const auto& entry : menu)
            if (entry.text == name && ! entry.submenu.empty())
                return true;
        return false;
    }

    // Whether the top-level entry of an id is enabled (false when absent).
    bool IsEnabled (const TContextMenu& menu, int id)
    {
        for (const auto& entry : menu)
            if (entry.id == id)
                return entry.enabled;
        return false;
    }

    // The duplication ids (1-4) of a menu.
    std::vector<int> DuplicationIds (const TContextMenu& menu)
    {
        std::vector<int> ids;
        for (const int id : Ids (menu))
            if (id >= 1 && id <= 4)
                ids.push_back (id);
        return ids;
    }

    class ItemContextMenuTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A text at a clock of a track-bar, as a live item of it.
        CText& AddText (int track, int bar, int clock)
        {
            RawItems::TBytes bytes = RawItems::Record (TEXT_OBJ, 128, clock, 100);
            auto& text = reinterpret_cast<CText&> (RawItems::Item (bytes));
            text.m_sequenceStart = -1;
            text.m_noStyles = 1;
            text.m_lineSpacing = 100;
            text.SetText ("Text");
            text.StoreFont (TFontInfo { 2, 14, 0, 0 });
            text.SetLength (text.GetSize());
            text.m_enclosure.enclThickness = 16;
            CTrkBar* trkBar = score.GetTrkBar (track, bar);
            return reinterpret_cast<CText&> (*trkBar->InsertItem (text, false));
        }

        // The context clicked on an item of a track and measure.
        TScoreContext& Click (CBarItem& item, int track, int bar)
        {
            TScoreContext& context = score.GetContext();
            context.m_track = track;
            context.m_measure = bar;
            context.m_pItem = &item;
            return context;
        }

        CScore score;
    };
}

// Duplication by the clicked track's place: the top of two offers only
// "below", three tracks add "all below"; the bottom and middle tracks their
// own; a part score none.
TEST_F (ItemContextMenuTest, DuplicationEntriesFollowTheTrack)
{
    TaskFixture::Build (score, 2, 1, {});
    CText& top = AddText (0, 0, 0);
    EXPECT_EQ (DuplicationIds (BuildItemContextMenu (Click (top, 0, 0))), std::vector<int> { 3 });

    CScore three;
    TaskFixture::Build (three, 3, 1, {});
    CText& first = reinterpret_cast<CText&> (*three.GetTrkBar (0, 0)->InsertItem (top, false));
    CText& middle = reinterpret_cast<CText&> (*three.GetTrkBar (1, 0)->InsertItem (top, false));
    CText& last = reinterpret_cast<CText&> (*three.GetTrkBar (2, 0)->InsertItem (top, false));
    const auto menuOf = [&three] (CBarItem& item, int track) {
        TScoreContext& context = three.GetContext();
        context.m_track = track;
        context.m_pItem = &item;
        return DuplicationIds (BuildItemContextMenu (context));
    };
    EXPECT_EQ (menuOf (first, 0), (std::vector<int> { 3, 4 }));
    EXPECT_EQ (menuOf (middle, 1), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (menuOf (last, 2), (std::vector<int> { 1, 2 }));

    CScore main;
    three.m_pParent = &main;
    EXPECT_TRUE (menuOf (middle, 1).empty());
    three.m_pParent = nullptr;
}

// A rest has no channel submenu; a note has it, "Default" ticked for a
// selected note on the voice's channel; the voice of the item is ticked.
TEST_F (ItemContextMenuTest, ChannelAndVoiceSubmenus)
{
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, MENU_Q, 72, false, false, false, 1 } });
    CBarItem* note = TaskFixture::HeadAt (score, 0, 0, 0, 1);
    CBarItem* rest = TaskFixture::HeadAt (score, 0, 0, 480, 1);
    ASSERT_NE (note, nullptr);
    ASSERT_NE (rest, nullptr);

    const TContextMenu restMenu = BuildItemContextMenu (Click (*rest, 0, 0));
    EXPECT_FALSE (HasSubmenu (restMenu, "Set Playback Channel"));
    EXPECT_EQ (Ticked (restMenu, "Set To Voice"), std::vector<int> { 9681 });

    EXPECT_TRUE (Ticked (BuildItemContextMenu (Click (*note, 0, 0)), "Set Playback Channel").empty());
    TaskFixture::Select (score, 0, 0, 0, 1);
    const TContextMenu noteMenu = BuildItemContextMenu (Click (*note, 0, 0));
    EXPECT_EQ (Ids (noteMenu, "Set Playback Channel").size(), 17u);
    EXPECT_EQ (Ticked (noteMenu, "Set Playback Channel"), std::vector<int> { 9696 });
    EXPECT_FALSE (HasSubmenu (noteMenu, "Set enclosure type"));
}

// The 2-point entry sets the thickness code 32 on the selected texts and on
// the clicked one (texts and expressions), as one "Edit Enclosure" step; a
// shape turns the enclosure on; a text neither selected nor clicked keeps
// its own.
TEST_F (ItemContextMenuTest, EnclosureChangesReachSelectedAndClickedTexts)
{
    TaskFixture::Build (score, 2, 2, {});
    CText& clicked = AddText (0, 0, 0);
    AddText (1, 1, 0);
    AddText (0, 1, 480);
    RawItems::TBytes bytes = RawItems::Record (EXPRESSION_OBJ, CExpression::RECORD_LENGTH, 960, 500);
    reinterpret_cast<CExpression&> (RawItems::Item (bytes)).m_enclosure.enclThickness = 16;
    auto& expression = reinterpret_cast<CExpression&> (*score.GetTrkBar (1, 0)->InsertItem (RawItems::Item (bytes), false));
    CSelect& selection = CSelect::Of (score);
    selection.AddItem (score.GetTrkBar (1, 1)->GetItems()->GetLiveRecords().back(), CSelect::ALL_PARTS,
                       score.GetTrkBar (1, 1), false);
    selection.AddItem (&expression, CSelect::ALL_PARTS, score.GetTrkBar (1, 0), false);
    const auto thickness = [this] (int track, int bar) {
        std::vector<int> codes;
        for (CBarItem* item : score.GetTrkBar (track, bar)->GetItems()->GetLiveRecords())
            if (item->m_type == TEXT_OBJ)
                codes.push_back (reinterpret_cast<CText*> (item)->m_enclosure.enclThickness);
        return codes;
    };

    const TContextMenu menu = BuildItemContextMenu (Click (clicked, 0, 0));
    EXPECT_EQ (Ids (menu, "Set enclosure type"), (std::vector<int> { 1000, 100, 101, 102, 104, 105, 106, 107, 108, 109, 110 }));
    EXPECT_EQ (Ticked (menu, "Set enclosure thickness"), std::vector<int> { 2000 });

    ActOnItemContextMenu (Click (clicked, 0, 0), 2004);

    EXPECT_EQ (thickness (0, 0), std::vector<int> { 32 });
    EXPECT_EQ (thickness (1, 1), std::vector<int> { 32 });
    EXPECT_EQ (thickness (0, 1), std::vector<int> { 16 });
    EXPECT_EQ (expression.m_enclosure.enclThickness, 32);
    EXPECT_EQ (score.GetUndoText(), "Undo Edit Enclosure");
    EXPECT_EQ (Ticked (BuildItemContextMenu (Click (clicked, 0, 0)), "Set enclosure thickness"), std::vector<int> { 2004 });

    ActOnItemContextMenu (Click (clicked, 0, 0), 102);
    EXPECT_EQ (clicked.m_showEnclosure, 1);
    EXPECT_EQ (clicked.m_enclosure.enclType, 2);
    EXPECT_EQ (expression.m_flags & CExpression::SHOW_ENCLOSURE, CExpression::SHOW_ENCLOSURE);
    ActOnItemContextMenu (Click (clicked, 0, 0), 1000);
    EXPECT_EQ (clicked.m_showEnclosure, 0);
    EXPECT_EQ (expression.m_flags & CExpression::SHOW_ENCLOSURE, 0);

    score.Undo();
    score.Undo();
    score.Undo();
    EXPECT_EQ (thickness (1, 1), std::vector<int> { 16 });
}

// On a part score the item's menu still shows what the item offers, every
// entry disabled, in the submenus too; a chosen id edits nothing of the
// part's copy and files nothing.
TEST_F (ItemContextMenuTest, OnAPartEveryEntryIsDisabled)
{
    TaskFixture::Build (score, 2, 1, {});
    CText& text = AddText (1, 0, 0);
    CScore main;
    score.m_pParent = &main;

    const TContextMenu menu = BuildItemContextMenu (Click (text, 1, 0));
    ASSERT_TRUE (HasSubmenu (menu, "Set enclosure thickness"));
    int entries = 0;
    const std::function<void (const TContextMenu&)> expectDisabled = [&] (const TContextMenu& entriesOf) {
        for (const TContextMenuEntry& entry : entriesOf)
        {
            if (entry.IsSeparator())
                continue;
            ++entries;
            EXPECT_FALSE (entry.enabled) << entry.text;
            expectDisabled (entry.submenu);
        }
    };
    expectDisabled (menu);
    EXPECT_GT (entries, 20);

    const std::size_t above = score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords().size();
    for (const int id : { 2004, 102, 1000, static_cast<int> (CONTEXT_DUPLICATE_ABOVE) })
        ActOnItemContextMenu (Click (text, 1, 0), id);
    EXPECT_EQ (text.m_enclosure.enclThickness, 16);
    EXPECT_EQ (text.m_showEnclosure, 0);
    EXPECT_EQ (score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords().size(), above) << "nothing duplicated above";
    EXPECT_EQ (score.GetNumUndoTasks() + main.GetNumUndoTasks(), 0);
    score.m_pParent = nullptr;
}

// Ids past the drum map are not taken for enclosures: 3129 changes nothing;
// a drum entry asks the router to change the note's pitch.
TEST_F (ItemContextMenuTest, DrumIdsNeverReachTheEnclosure)
{
    TaskFixture::Build (score, 1, 1, {});
    CText& clicked = AddText (0, 0, 0);
    InstallRecordingMakers();

    ActOnItemContextMenu (Click (clicked, 0, 0), 3129);
    EXPECT_EQ (clicked.m_enclosure.enclThickness, 16);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (gRecordedTasks.empty());

    ActOnItemContextMenu (Click (clicked, 0, 0), 3047);
    EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CChangeDrumPitchTask", "Change Note Pitch", 13623, 47) });
}

// "Duplicate on all staves above" from track 3 puts a copy into tracks 0,
// 1 and 2 of the same measure as one undo step.
TEST_F (ItemContextMenuTest, DuplicateOnAllStavesAbove)
{
    TaskFixture::Build (score, 4, 2, {});
    CText& text = AddText (3, 1, 480);
    const auto textsAt = [this] (int track) {
        int count = 0;
        for (CBarItem* item : score.GetTrkBar (track, 1)->GetItems()->GetLiveRecords())
            count += item->m_type == TEXT_OBJ && item->GetClock() == 480 ? 1 : 0;
        return count;
    };

    ActOnItemContextMenu (Click (text, 3, 1), 2);

    EXPECT_EQ (textsAt (0), 1);
    EXPECT_EQ (textsAt (1), 1);
    EXPECT_EQ (textsAt (2), 1);
    EXPECT_EQ (textsAt (3), 1);
    ASSERT_EQ (score.GetNumUndoTasks(), 1);
    EXPECT_EQ (score.GetUndoText(), "Undo Duplicate Expression");

    score.Undo();
    EXPECT_EQ (textsAt (0) + textsAt (1) + textsAt (2), 0);
}

// On a drum track an unselected note is selected before the "Change pitch
// to" entries are built, its entry ticked.
TEST_F (ItemContextMenuTest, DrumNoteIsSelectedForThePitchMenu)
{
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, MENU_Q, 72 } });
    CTrack& track = *score.GetTrack (0);
    track.m_trackType = CTrack::TYPE_DRUM;
    for (auto& part : track.m_drumMap)
        part = TDrumPart {};
    track.m_drumMap[0] = TDrumPart { 36, 0, 0, 0, 0 };
    track.m_drumMap[5] = TDrumPart { 72, 0, 0, 0, 0 };
    track.m_drumMap[6] = TDrumPart { 38, 0, 0, 1, 0 };
    CBarItem* note = TaskFixture::HeadAt (score, 0, 0, 0);
    ASSERT_FALSE (note->IsSelected());

    const TContextMenu menu = BuildItemContextMenu (Click (*note, 0, 0));

    EXPECT_TRUE (note->IsSelected());
    EXPECT_EQ (Ids (menu, "Change pitch to"), (std::vector<int> { 3000, 3005 }));
    EXPECT_EQ (Ticked (menu, "Change pitch to"), std::vector<int> { 3005 });
}

// The ten enclosure pictures, side by side in one PNG beside the test
// program ("EnclosurePictures.png") on the menu's colour: rectangle,
// rounded rectangle, oval and the seven framed shapes, each drawn in white
// by its 60 x 40 menu entry; the artist gets its own context back.
TEST_F (ItemContextMenuTest, TenEnclosurePictures)
{
    const int shapes[] = { 0, 1, 2, 4, 5, 6, 7, 8, 9, 10 };
    juce::Image strip (juce::Image::ARGB, ENCLOSURE_PICTURE_WIDTH * 10, ENCLOSURE_PICTURE_HEIGHT, true);
    juce::Graphics g (strip);
    g.fillAll (juce::Colour (gPrefs.m_theme.menuBackC));
    ASSERT_NE (gArtist, nullptr);
    juce::Graphics* const artistContext = gArtist->GetGraphics();

    for (int i = 0; i < 10; ++i)
    {
        CEncPane pane;
        pane.m_type = shapes[i];
        int w = 0, h = 0;
        pane.getIdealSize (w, h);
        ASSERT_EQ (w, ENCLOSURE_PICTURE_WIDTH);
        ASSERT_EQ (h, ENCLOSURE_PICTURE_HEIGHT);
        pane.setSize (w, h);
        const juce::Image picture = pane.createComponentSnapshot (pane.getLocalBounds(), false, 1.0f);
        int inked = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                inked += picture.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        EXPECT_GT (inked, 20) << "shape " << shapes[i];
        EXPECT_EQ (gArtist->GetGraphics(), artistContext);
        g.drawImageAt (picture, i * ENCLOSURE_PICTURE_WIDTH, 0);
    }

    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (strip, "EnclosurePictures.png"));
}

// The menu of a text, then its enclosure-type submenu on its own, shown on
// the screen: each menu's window appears on the desktop and goes when it is
// dismissed; a picture of each window is written beside the test program
// ("ItemContextMenuScreen.png", "EnclosureMenuScreen.png").
TEST_F (ItemContextMenuTest, MenuShowsOnTheScreen)
{
    TaskFixture::Build (score, 2, 1, {});
    CText& text = AddText (0, 0, 0);
    const TContextMenu menu = BuildItemContextMenu (Click (text, 0, 0));
    TContextMenu shapes;
    for (const auto& entry : menu)
        if (entry.text == "Set enclosure type")
            shapes = entry.submenu;
    auto& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();

    for (const auto& [entries, name] : { std::pair { menu, "ItemContextMenuScreen.png" },
                                        std::pair { shapes, "EnclosureMenuScreen.png" } })
    {
        juce::Image picture;
        const bool shown = PopupMenuOnScreen::Show (MakeItemContextPopup (entries), { 40, 40 }, [&picture] (juce::Component& window) {
            picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        });
        EXPECT_TRUE (shown) << name;
        ASSERT_TRUE (picture.isValid()) << name;
        EXPECT_GT (picture.getHeight(), 2 * ENCLOSURE_PICTURE_HEIGHT) << name;
        EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (picture, name));
        LoopUntil::Holds ([&desktop, before] { return desktop.getNumComponents() == before; });
        EXPECT_EQ (desktop.getNumComponents(), before) << name;
    }
}

// Of two entries, only the one the mouse is over is highlighted: its
// background runs from the theme's highlight colour at alpha 0.4 at the top
// to the full colour at the bottom; the other keeps no background, and an
// entry the mouse left loses it again.
TEST_F (ItemContextMenuTest, EnclosureEntryUnderTheMouseIsHighlighted)
{
    CEncPane first, second;
    for (auto* pane : { &first, &second })
    {
        pane->m_type = 0;
        pane->setSize (ENCLOSURE_PICTURE_WIDTH, ENCLOSURE_PICTURE_HEIGHT);
    }
    const juce::MouseEvent move = MouseEvents::At (first, { 30, 20 });
    const juce::Colour highlight (gPrefs.m_theme.accentC);
    const auto background = [] (CEncPane& pane, int y) {
        return pane.createComponentSnapshot (pane.getLocalBounds(), false, 1.0f).getPixelAt (30, y);
    };

    first.mouseEnter (move);
    EXPECT_TRUE (first.m_bHover);
    EXPECT_FALSE (second.m_bHover);
    EXPECT_NEAR (background (first, 0).getFloatAlpha(), 0.4f, 0.03f);
    EXPECT_NEAR (background (first, ENCLOSURE_PICTURE_HEIGHT - 1).getFloatAlpha(), 1.0f, 0.03f);
    EXPECT_NEAR (background (first, ENCLOSURE_PICTURE_HEIGHT - 1).getRed(), highlight.getRed(), 2);
    EXPECT_EQ (background (second, 20).getAlpha(), 0);

    first.mouseExit (move);
    second.mouseEnter (move);
    EXPECT_FALSE (first.m_bHover);
    EXPECT_TRUE (second.m_bHover);
    EXPECT_EQ (background (first, 20).getAlpha(), 0);
    EXPECT_GT (background (second, 20).getAlpha(), 100);
}

// "Set Symbol Playback Time..." and a tempo mark's "Set Symbol
// Properties..." have no road but their dialogs: disabled while those are
// missing, enabled once they answer.
TEST_F (ItemContextMenuTest, PlaybackTimeAndTempoWaitForTheirDialogs)
{
    constexpr int PLAYBACK_TIME = 8562;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, MENU_Q, 72 } });
    CBarItem* note = TaskFixture::HeadAt (score, 0, 0, 0);
    ASSERT_NE (note, nullptr);
    CTempo mark {};
    mark.InitTempo (12000, MENU_Q, false);
    auto* tempo = score.GetBar (0)->AddBarItem (mark);
    ASSERT_NE (tempo, nullptr);

    gPlaybackEditDialogLinks.runOffsetDlg = nullptr;   // as before start-up installs it
    gPlaybackEditDialogLinks.runTempoDlg = nullptr;    // as before start-up installs it
    EXPECT_FALSE (IsEnabled (BuildItemContextMenu (Click (*note, 0, 0)), PLAYBACK_TIME));
    EXPECT_TRUE (IsEnabled (BuildItemContextMenu (Click (*note, 0, 0)), CONTEXT_PROPERTIES));
    EXPECT_FALSE (IsEnabled (BuildItemContextMenu (Click (*tempo, 0, 0)), CONTEXT_PROPERTIES));

    gPlaybackEditDialogLinks.runOffsetDlg = [] (TOffsetSettings&) { return false; };
    gPlaybackEditDialogLinks.runTempoDlg = [] (CTempoTask&) { return false; };
    EXPECT_TRUE (IsEnabled (BuildItemContextMenu (Click (*note, 0, 0)), PLAYBACK_TIME));
    EXPECT_TRUE (IsEnabled (BuildItemContextMenu (Click (*tempo, 0, 0)), CONTEXT_PROPERTIES));
}

// The items whose edit is the playback dialog (slurs, bends, pedal lines,
// groups, symbols, graphics) offer no properties while that dialog is
// missing; notes keep theirs.
TEST_F (ItemContextMenuTest, PlaybackEditItemsWaitForThePlaybackDialog)
{
    const TItemType waiting[] = { SLUR_OBJ, BEND_OBJ, PEDAL_OBJ, GROUP_OBJ, SYMBOL_OBJ, GRAPHIC_OBJ, GR_RECT_OBJ, GR_WEDGE_OBJ };
    // Start-up installs the playback dialog; without it they wait.
    for (TItemType type : waiting)
        EXPECT_TRUE (HasItemEditDialog (type)) << "type " << static_cast<int> (type) << " after start-up";
    gPlaybackEditDialogLinks.runPlaybackDlg = nullptr;
    for (TItemType type : waiting)
        EXPECT_FALSE (HasItemEditDialog (type)) << "type " << static_cast<int> (type);
    EXPECT_TRUE (HasItemEditDialog (NOTE_OBJ));

    gPlaybackEditDialogLinks.runPlaybackDlg = [] (CEditPlaybackTask&) { return false; };
    for (TItemType type : waiting)
        EXPECT_TRUE (HasItemEditDialog (type)) << "type " << static_cast<int> (type);
}
