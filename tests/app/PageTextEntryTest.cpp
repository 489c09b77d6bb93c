// Typing lyrics and chord symbols on the page through the in-place box:
// what each finish code stores, where the box goes next, and that a typed
// syllable survives a save and a reopen as it was shown.

#include "app/CPagePane.h"
#include "app/PageTextEntry.h"
#include "app/CAlert.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "items/CGuitarFrame.h"
#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/score/TFontSet.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "ui/controls/CTextInputBox.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using TaskFixture::TNote;

    class PageTextEntryTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pFonts = std::make_unique<CFontTestSetup>();
            std::vector<TNote> notes;
            for (int bar = 0; bar < 2; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back (TNote { 0, bar, beat * 480, QUARTER_NOTE_INDEX, 72 });
            TaskFixture::Build (m_score, 1, 2, notes);
            CAlert::StartRecording();
            m_pane.SetPage (0, false);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
            gToolState.m_tool = 1;
        }

        void TearDown() override
        {
            CloseTextInputBox();
            m_pFonts = nullptr;
            TaskFixture::TTaskTest::TearDown();
        }

        // The entry position on the note of measure bar at the clock.
        void EnterAt (int bar, int clock)
        {
            CBarItem* note = TaskFixture::HeadAt (m_score, 0, bar, clock);
            ASSERT_NE (note, nullptr);
            m_score.SetCurPosition (0, 0, bar, -1);
            TScoreContext& context = m_score.m_context;
            context.m_track = 0;
            context.m_staff = 0;
            context.m_voice = 0;
            context.m_measure = bar;
            context.m_clock = clock;
            context.m_hPos = note->m_slot;
            context.m_pItem = nullptr;
        }

        // Types the text into the open box and presses the finishing key.
        void Type (const juce::String& text, const juce::KeyPress& key)
        {
            ASSERT_NE (gTextInputBox, nullptr);
            gTextInputBox->setText (text, false);
            gTextInputBox->moveCaretToEnd();
            gTextInputBox->keyPressed (key);
        }

        std::vector<CLyric*> Lyrics (int bar)
        {
            std::vector<CLyric*> found;
            CBarItem* cursor = nullptr;
            CTrkBar* trkBar = m_score.GetTrkBar (0, bar);
            while (trkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
                if (cursor->m_type == LYRIC_OBJ && ! cursor->IsDeleted())
                    found.push_back (static_cast<CLyric*> (cursor));
            return found;
        }

        std::vector<CBarItem*> Frames (int bar)
        {
            std::vector<CBarItem*> found;
            CBarItem* cursor = nullptr;
            CTrkBar* trkBar = m_score.GetTrkBar (0, bar);
            while (trkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
                if (cursor->m_type == GUITARFRAME_OBJ && ! cursor->IsDeleted())
                    found.push_back (cursor);
            return found;
        }

        juce::String LastUndoName() const
        {
            const int n = m_score.GetNumUndoTasks();
            return n > 0 ? m_score.GetUndoTask (n - 1)->GetName() : juce::String();
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        CPagePane m_pane;
    };

    const juce::KeyPress SPACE (' ', juce::ModifierKeys(), ' ');
    const juce::KeyPress RETURN (juce::KeyPress::returnKey);
    const juce::KeyPress HYPHEN ('-', juce::ModifierKeys(), '-');
    const juce::KeyPress BACKSPACE (juce::KeyPress::backspaceKey);
}

// A syllable and Space: stored at the note, the box under the next note;
// a trailing hyphen is stored as the dash flag; two underscores give an
// extender under two notes and the box moves on three notes.
TEST_F (PageTextEntryTest, TypedSyllablesAreStoredAndTheBoxMovesOn)
{
    struct
    {
        juce::String typed;
        juce::KeyPress key;
        juce::String stored;
        bool dash;
        int extenderNotes;
        int nextClock;
    } const cases[] = {
        { "la", SPACE, "la", false, 0, 480 },
        { "ka", HYPHEN, "ka", true, 0, 480 },
        { "lo__", SPACE, "lo", false, 2, 1440 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.toStdString());
        EnterAt (0, 0);
        PageTextEntry::OpenLyricEditor (m_pane);
        ASSERT_NE (gTextInputBox, nullptr);
        EXPECT_EQ (gTextInputBox->getParentComponent(), &m_pane);
        const int undo = m_score.GetNumUndoTasks();

        Type (c.typed, c.key);

        const auto lyrics = Lyrics (0);
        ASSERT_EQ (lyrics.size(), 1u);
        EXPECT_EQ (lyrics[0]->m_clock, 0);
        EXPECT_EQ (lyrics[0]->GetText(), c.stored);
        EXPECT_EQ (lyrics[0]->HasFlag (CLyric::IS_DASH), c.dash);
        EXPECT_EQ (lyrics[0]->HasFlag (CLyric::HAS_UNDERLINE), c.extenderNotes > 0);
        EXPECT_EQ (lyrics[0]->m_numNotes, c.extenderNotes);
        EXPECT_EQ (m_score.GetNumUndoTasks(), undo + 1);
        EXPECT_EQ (LastUndoName(), "Insert Lyric");

        ASSERT_NE (gTextInputBox, nullptr) << "the entry goes on";
        EXPECT_TRUE (gTextInputBox->getText().isEmpty());
        EXPECT_EQ (static_cast<int> (m_score.m_context.m_clock), c.nextClock);
        EXPECT_EQ (m_score.m_context.m_hPos, TaskFixture::HeadAt (m_score, 0, 0, c.nextClock)->m_slot);

        CloseTextInputBox();
        for (CLyric* lyric : Lyrics (0))
            lyric->Delete();
        m_score.GetTrkBar (0, 0)->PurgeDeletedItems();
    }
}

// The last note of a measure hands the box to the first note of the next;
// Return ends the entry after storing; Escape stores nothing.
TEST_F (PageTextEntryTest, EntryCrossesMeasuresAndReturnOrEscapeEndIt)
{
    EnterAt (0, 1440);
    PageTextEntry::OpenLyricEditor (m_pane);
    Type ("end", SPACE);
    ASSERT_NE (gTextInputBox, nullptr);
    EXPECT_EQ (m_score.m_context.m_measure, 1);
    EXPECT_EQ (static_cast<int> (m_score.m_context.m_clock), 0);

    Type ("one", RETURN);
    EXPECT_EQ (gTextInputBox, nullptr);
    ASSERT_EQ (Lyrics (1).size(), 1u);
    EXPECT_EQ (Lyrics (1)[0]->GetText(), "one");

    EnterAt (1, 480);
    PageTextEntry::OpenLyricEditor (m_pane);
    const int undo = m_score.GetNumUndoTasks();
    gTextInputBox->setText ("gone", false);
    gTextInputBox->escapePressed();
    EXPECT_EQ (gTextInputBox, nullptr);
    EXPECT_EQ (m_score.GetNumUndoTasks(), undo);
    EXPECT_EQ (Lyrics (1).size(), 1u);
}

// Reopening the box on a syllable shows its text with its extender and
// hyphen and hides the syllable; Return on the emptied box deletes it as
// "Delete Lyric", and Undo brings it back.
TEST_F (PageTextEntryTest, ReturnOnAnEmptyBoxDeletesTheSyllable)
{
    for (const char* typed : { "so_", "la-" })
    {
        EnterAt (0, typed[2] == '_' ? 480 : 960);
        PageTextEntry::OpenLyricEditor (m_pane);
        Type (typed, typed[2] == '_' ? SPACE : RETURN);
        CloseTextInputBox();
    }
    EnterAt (0, 960);
    PageTextEntry::OpenLyricEditor (m_pane);
    EXPECT_EQ (gTextInputBox->getText(), "la-");

    EnterAt (0, 480);
    PageTextEntry::OpenLyricEditor (m_pane);
    ASSERT_NE (gTextInputBox, nullptr);
    EXPECT_EQ (gTextInputBox->getText(), "so_");
    ASSERT_EQ (Lyrics (0).size(), 2u);
    EXPECT_TRUE (Lyrics (0)[0]->IsHidden());

    Type ("", RETURN);
    ASSERT_EQ (Lyrics (0).size(), 1u);
    EXPECT_EQ (Lyrics (0)[0]->GetText(), "la");
    EXPECT_TRUE (Lyrics (0)[0]->HasFlag (CLyric::IS_DASH));
    EXPECT_EQ (LastUndoName(), "Delete Lyric");
    EXPECT_EQ (gTextInputBox, nullptr);

    ASSERT_TRUE (m_score.Undo());
    ASSERT_EQ (Lyrics (0).size(), 2u);
    EXPECT_EQ (Lyrics (0)[0]->GetText(), "so");
}

// A syllable typed on the page keeps what a file keeps: 40 letters with a
// "ü" come back whole; 300 bytes are cut at 255 or less on a whole
// character, the same on the page as after a save and a reopen.
TEST_F (PageTextEntryTest, LongSyllablesSurviveASaveAndReopen)
{
    const juce::String forty = juce::String::repeatedString ("a", 20) + juce::String::fromUTF8 ("\xc3\xbc")
                             + juce::String::repeatedString ("b", 19);
    ASSERT_EQ (forty.length(), 40);
    // 299 bytes: the two-byte letter straddles byte 255 when the cut is made.
    const juce::String long300 = juce::String::repeatedString ("c", 254) + juce::String::fromUTF8 ("\xc3\xbc")
                               + juce::String::repeatedString ("d", 44);

    const juce::File folder = TestEnvironment::MakeTempFolder ("lyricentry");
    int n = 0;

    for (const auto& typed : { forty, long300 })
    {
        EnterAt (0, 0);
        for (CLyric* lyric : Lyrics (0))
            lyric->Delete();
        m_score.GetTrkBar (0, 0)->PurgeDeletedItems();
        PageTextEntry::OpenLyricEditor (m_pane);
        Type (typed, RETURN);
        ASSERT_EQ (Lyrics (0).size(), 1u);
        const juce::String shown = Lyrics (0)[0]->GetText();
        EXPECT_LE (static_cast<int> (shown.getNumBytesAsUTF8()), CLyric::MAX_TEXT_BYTES);
        EXPECT_TRUE (typed.startsWith (shown));
        if (typed == forty)
            EXPECT_EQ (shown, forty);
        else
            EXPECT_EQ (shown, juce::String::repeatedString ("c", 254)) << "the letter that does not fit is left out whole";

        const juce::File file = folder.getChildFile ("lyric" + juce::String (n++) + ".stvx");
        ASSERT_EQ (WriteScoreFile (m_score, file), 0);
        CScore reopened;
        ASSERT_EQ (LoadScoreFile (reopened, file), 0);
        CBarItem* cursor = nullptr;
        juce::String read;
        while (reopened.GetTrkBar (0, 0)->GetNextItem (cursor, TItemSV { -1, -1 }))
            if (cursor->m_type == LYRIC_OBJ)
                read = static_cast<CLyric*> (cursor)->GetText();
        EXPECT_EQ (read, shown);
        gScore = &m_score;
    }
    folder.deleteRecursively();
}

// Backspace on an empty chord box deletes the frame ("Delete Chord
// Symbol") and goes back to the previous chord, or one beat without one.
TEST_F (PageTextEntryTest, BackspaceOnAnEmptyChordBoxDeletesAndGoesBack)
{
    gToolState.m_tab = 2;
    for (int clock : { 0, 960 })
    {
        EnterAt (0, clock);
        ASSERT_NE (PageTextEntry::InsertChordSymbol (clock == 0 ? "C" : "G7"), nullptr);
    }
    ASSERT_EQ (Frames (0).size(), 2u);
    EXPECT_EQ (LastUndoName(), "Insert Chord Symbol");

    EnterAt (0, 960);
    PageTextEntry::OpenChordEditor (m_pane, {}, false);
    ASSERT_NE (gTextInputBox, nullptr);
    Type ("", BACKSPACE);
    EXPECT_EQ (LastUndoName(), "Delete Chord Symbol");
    ASSERT_EQ (Frames (0).size(), 1u);
    EXPECT_EQ (Frames (0)[0]->m_clock, 0);
    EXPECT_EQ (static_cast<int> (m_score.m_context.m_clock), 0) << "back to the previous chord";
    ASSERT_NE (gTextInputBox, nullptr);
    CloseTextInputBox();

    // Without an earlier chord: one beat back.
    EnterAt (0, 1440);
    PageTextEntry::InsertChordSymbol ("F");
    EnterAt (0, 1440);
    Frames (0)[0]->Delete();
    m_score.GetTrkBar (0, 0)->PurgeDeletedItems();
    PageTextEntry::OpenChordEditor (m_pane, {}, false);
    Type ("", BACKSPACE);
    EXPECT_TRUE (Frames (0).empty());
    EXPECT_EQ (static_cast<int> (m_score.m_context.m_clock), 960);
}

// Space in chord entry steps by the beat (or the chosen note value) and
// carries into the next measure; a typed text becomes a text-only frame.
TEST_F (PageTextEntryTest, ChordEntryStepsByBeatOrChosenValue)
{
    gToolState.m_tab = 2;
    struct { int chordStep; int from; int bar; int clock; } const cases[] = {
        { -1, 0, 0, 480 },
        { -1, 1440, 1, 0 },
        { 2, 0, 0, 960 },         // a half note
        { 2 + 8, 0, 0, 1440 },    // a dotted half note
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chordStep);
        gToolState.m_chordInterval = c.chordStep;
        EnterAt (0, c.from);
        PageTextEntry::OpenChordEditor (m_pane, {}, false);
        Type ("Dm", SPACE);
        EXPECT_EQ (m_score.m_context.m_measure, c.bar);
        EXPECT_EQ (static_cast<int> (m_score.m_context.m_clock), c.clock);
        CloseTextInputBox();
    }
    const auto frames = Frames (0);
    ASSERT_FALSE (frames.empty());
    EXPECT_EQ (static_cast<CGuitarFrame*> (frames[0])->GetChordName(), "Dm");
}

// A resized pane puts the open box back under its note.
TEST_F (PageTextEntryTest, ResizedPanePutsTheBoxBack)
{
    EnterAt (0, 480);
    PageTextEntry::OpenLyricEditor (m_pane);
    ASSERT_NE (gTextInputBox, nullptr);
    Type ("wa", juce::KeyPress ('w', juce::ModifierKeys(), 'w'));
    const juce::Rectangle<int> placed = gTextInputBox->getBounds();
    gTextInputBox->setTopLeftPosition (3, 3);
    m_pane.setSize (m_pane.getWidth() + 1, m_pane.getHeight());
    EXPECT_EQ (gTextInputBox->getY(), placed.getY());
    EXPECT_NEAR (gTextInputBox->getX() + gTextInputBox->getWidth() / 2, placed.getCentreX(), 1);
}

// The box types in the font of the text it makes, sized as the staff at
// the cursor draws it: a zoomed view gives a larger box font.
TEST_F (PageTextEntryTest, TheBoxFontFollowsTheStaffScale)
{
    for (TFontSet& set : m_score.m_fontSets)
        set.m_fonts[TFontSet::LYRIC].m_size = 12;
    std::vector<float> heights;
    for (const int zoom : { 100, 200 })
    {
        m_score.m_zoom = static_cast<std::int16_t> (zoom);
        m_score.UpdateLayout();
        EnterAt (0, 480);
        PageTextEntry::OpenLyricEditor (m_pane);
        ASSERT_NE (gTextInputBox, nullptr);
        const CStaff* staff = m_score.m_context.GetStaff (m_score);
        ASSERT_NE (staff, nullptr);
        const float size = static_cast<float> (gTextInputBox->m_font.m_size);
        EXPECT_FLOAT_EQ (gTextInputBox->m_fontHeight, staff->Scale (size, 0)) << zoom;
        heights.push_back (gTextInputBox->m_fontHeight);
        CloseTextInputBox();
    }
    EXPECT_GT (heights[1], heights[0]);
}
