// The file browser in the main view: the tabs' roots and file kinds, the
// double clicks, and the preview of a MIDI file's first track through a
// capturing hub, driven one 10 ms step at a time.

#include "app/CMainView.h"
#include "commands/DocumentLinks.h"
#include "commands/OpenScores.h"
#include "commands/TOpenScoreList.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "support/CCaptureMidi.h"
#include "support/LoopUntil.h"
#include "support/MainViewFixture.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CBrowserView.h"
#include "ui/panels/CFileTree.h"
#include "ui/panels/CPlayMidiFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace
{
    // One event of a written file: tick and bytes.
    struct TBrowserEvent
    {
        int tick;
        juce::MidiMessage message;
    };

    class CBrowserViewTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            ASSERT_NE (gBrowserView, nullptr);
            ASSERT_NE (gMidiPreview, nullptr);
            ASSERT_NE (gScore, nullptr);
            ASSERT_GT (gScore->GetNumTracks(), 0);
            m_channel = gScore->GetTrack (0)->m_voices[0].channel;
            ASSERT_TRUE (m_folder.getFile().createDirectory());
        }

        void TearDown() override
        {
            if (gMidiPreview != nullptr)
                gMidiPreview->Stop();
            MainViewFixture::TearDown();
        }

        // A file of one track holding these events, at a division.
        juce::File WriteMidi (const juce::String& name, int ticksPerQuarter, const std::vector<TBrowserEvent>& events)
        {
            juce::MidiMessageSequence track;
            for (const auto& e : events)
                track.addEvent (e.message, e.tick);
            track.updateMatchedPairs();
            juce::MidiFile file;
            file.setTicksPerQuarterNote (ticksPerQuarter);
            file.addTrack (track);
            const juce::File out = m_folder.getFile().getChildFile (name);
            out.deleteFile();
            juce::FileOutputStream stream (out);
            EXPECT_TRUE (stream.openedOk());
            EXPECT_TRUE (file.writeTo (stream));
            return out;
        }

        // A click on the file in the browser.
        void Click (const juce::File& file)
        {
            gBrowserView->fileClicked (file, MouseEvents::At (*gBrowserView, { 10, 40 }));
        }

        // Runs preview steps until it stops (at most limit); the hub's message
        // count after each step.
        std::vector<std::size_t> Steps (CCaptureMidi& hub, int limit)
        {
            std::vector<std::size_t> counts;
            for (int i = 0; i < limit && gMidiPreview->IsPlaying(); ++i)
            {
                gMidiPreview->timerCallback();
                counts.push_back (hub.sent.size());
            }
            return counts;
        }

        // The step (1-based) after which the hub held more than n messages.
        static int StepOfMessage (const std::vector<std::size_t>& counts, std::size_t n)
        {
            for (std::size_t i = 0; i < counts.size(); ++i)
                if (counts[i] > n)
                    return static_cast<int> (i) + 1;
            return -1;
        }

        juce::TemporaryFile m_folder { "browser" };
        int m_channel = 0;
    };

    // The folder's listed names once the tree's list is read.
    juce::StringArray BrowserListed()
    {
        auto* display = gBrowserView->m_pTree->getDisplayComponent();
        EXPECT_TRUE (LoopUntil::Holds ([display] { return ! display->directoryContentsList.isStillLoading(); }));
        juce::StringArray names;
        for (int i = 0; i < display->directoryContentsList.getNumFiles(); ++i)
            names.add (display->directoryContentsList.getFile (i).getFileName());
        names.sort (false);
        return names;
    }
}

// Each tab lists its extensions whatever their case, and every folder; the
// last dot of the name counts, not one of a folder.
TEST (CFileTreeFilter, ExtensionsPerTab)
{
    const struct
    {
        const char* path;
        bool scores, templates, musicXml, midi;
    } cases[] = {
        { "/a/song.stv", true, true, false, false },   { "/a/SONG.STVX", true, true, false, false },
        { "/a/song.xml", false, false, true, false },  { "/a/song.Mid", false, false, false, true },
        { "/a/song.musicxml", false, false, true, false }, { "/a/song.MXL", false, false, true, false },
        { "/a/song.mxl.txt", false, false, false, false },
        { "/a/song.midi", false, false, false, false }, { "/a.mid/song", false, false, false, false },
        { "/a/song.stv.bak", false, false, false, false }, { "/a/stv", false, false, false, false },
    };
    for (const auto& c : cases)
    {
        const juce::File file (c.path);
        EXPECT_EQ (CFileTree::IsListedFor (0, file), c.scores) << c.path;
        EXPECT_EQ (CFileTree::IsListedFor (1, file), c.templates) << c.path;
        EXPECT_EQ (CFileTree::IsListedFor (2, file), c.musicXml) << c.path;
        EXPECT_EQ (CFileTree::IsListedFor (3, file), c.midi) << c.path;
    }
}

// "MIDI" lists only ".mid" files and the folders, "Scores" the scores;
// "Templates" shows the shared templates and leaving it returns to the
// folder shown before; a double click on a folder enters it.
TEST_F (CBrowserViewTest, TabsChooseRootAndFiles)
{
    const juce::File folder = m_folder.getFile();
    for (const char* name : { "a.mid", "b.MID", "c.stv", "d.STVX", "e.xml", "f.txt" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());

    EXPECT_EQ (gBrowserView->GetTabName (3), "MIDI");
    auto* tree = dynamic_cast<juce::FileTreeComponent*> (gBrowserView->m_pTree->getDisplayComponent());
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getDragAndDropDescription(), "FileTree") << "what the page and the main view take";
    gBrowserView->m_savedRoot = folder.getFullPathName();
    gBrowserView->SelectTab (CBrowserView::MIDI_TAB, true);
    EXPECT_EQ (gBrowserView->GetRoot(), folder);
    EXPECT_EQ (BrowserListed().joinIntoString ("|"), "a.mid|b.MID|sub");

    gBrowserView->SelectTab (CBrowserView::SCORES_TAB, true);
    EXPECT_EQ (BrowserListed().joinIntoString ("|"), "c.stv|d.STVX|sub");

    gBrowserView->SelectTab (CBrowserView::TEMPLATES_TAB, true);
    EXPECT_EQ (gBrowserView->GetRoot(), GetSharedDataFolder ("Templates"));
    gBrowserView->SelectTab (CBrowserView::TEMPLATES_TAB, true);
    gBrowserView->SelectTab (CBrowserView::SCORES_TAB, true);
    EXPECT_EQ (gBrowserView->GetRoot(), folder) << "a second Templates keeps the folder to return to";
    EXPECT_EQ (gBrowserView->m_curTab, CBrowserView::SCORES_TAB);

    gBrowserView->SelectTab (7, true);
    EXPECT_EQ (gBrowserView->m_tab, CBrowserView::SCORES_TAB);

    gBrowserView->m_pTree->fileDoubleClicked (folder.getChildFile ("sub"));
    EXPECT_EQ (gBrowserView->GetRoot(), folder.getChildFile ("sub"));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
}

// The tree fills the section below the tabs, and the path box, its go-up
// button beside it and the list lie whole inside the tree at any width; with
// no file-name box shown the list reaches down to the bottom edge.
TEST_F (CBrowserViewTest, ControlsLieWholeInsideTheSection)
{
    const auto before = gBrowserView->getBounds();
    CFileTree& tree = *gBrowserView->m_pTree;
    for (int width : { 180, 260, 420 })
    {
        SCOPED_TRACE (width);
        gBrowserView->setSize (width, 600);
        EXPECT_EQ (tree.getBounds(), gBrowserView->m_section.getLocalBounds());
        juce::Component* up = nullptr;
        juce::Component* path = nullptr;
        int shown = 0;
        for (auto* child : tree.getChildren())
        {
            if (! child->isVisible())
                continue;
            ++shown;
            EXPECT_TRUE (tree.getLocalBounds().contains (child->getBounds()))
                << typeid (*child).name() << " " << child->getBounds().toString();
            if (dynamic_cast<juce::Button*> (child) != nullptr)
                up = child;
            if (dynamic_cast<juce::ComboBox*> (child) != nullptr)
                path = child;
        }
        EXPECT_EQ (shown, 3) << "the path box, the go-up button and the list";
        ASSERT_NE (up, nullptr);
        ASSERT_NE (path, nullptr);
        EXPECT_GT (up->getWidth(), 0);
        EXPECT_GT (path->getWidth(), 0);
        EXPECT_LE (path->getRight(), up->getX()) << "side by side";
        const auto* list = dynamic_cast<juce::Component*> (tree.getDisplayComponent());
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getBottom(), tree.getHeight() - CFileTree::EDGE);
    }
    gBrowserView->setBounds (before);
}

// A swipe to the right, more than twice as wide as high, clicks the main
// view's browser button; others do nothing.
TEST_F (CBrowserViewTest, SwipeClicksThePanelButton)
{
    int clicks = 0;
    gBrowserShellLinks.clickPanelButton = [&clicks] { ++clicks; };
    const auto event = MouseEvents::At (*gBrowserView, { 50, 50 });
    gBrowserView->GesturePan (event, 10.0f, 6.0f);
    gBrowserView->GesturePan (event, -10.0f, 0.0f);
    EXPECT_EQ (clicks, 0);
    gBrowserView->GesturePan (event, 10.0f, 4.0f);
    EXPECT_EQ (clicks, 1);
    gBrowserShellLinks = {};
}

// A double click on a score opens it; with four open nothing more opens.
TEST_F (CBrowserViewTest, DoubleClickOpensUpToFourScoresAndTellsOfTheFifth)
{
    const juce::File source = TestEnvironment::DataFolder ("files").getChildFile ("reference.stvx");
    std::vector<juce::File> files;
    for (int i = 0; i < 4; ++i)
    {
        files.push_back (m_folder.getFile().getChildFile ("score" + juce::String (i) + ".stvx"));
        ASSERT_TRUE (source.copyFileTo (files.back()));
    }
    for (int i = 0; i < 3; ++i)
    {
        gBrowserView->fileDoubleClicked (files[(std::size_t) i]);
        EXPECT_EQ (gOpenScores.GetOpenScoreCount(), i + 2);
        EXPECT_EQ (gOpenScores.m_current, i + 1);
    }
    // The fifth is not opened, and the person is told why.
    juce::StringArray told;
    const juce::ScopedValueSetter<std::function<void (const juce::String&)>> answer (
        gDocumentLinks.showOpenError, [&told] (const juce::String& message) { told.add (message); });
    gBrowserView->fileDoubleClicked (files[3]);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 4);
    EXPECT_EQ (told, juce::StringArray ("score3.stvx was not opened: at most four scores are open at a time."));
}

// The clock runs at 880 file ticks a second whatever the division: the
// quarter at six seconds, 55 at 96 ticks a quarter (550 a minute) and 11 at
// 480 (110 a minute), sounds at the 601st step, an event ten ticks later at
// the 602nd. A note-on of velocity 0
// goes out as a note-off; the stop sends All Notes Off.
TEST_F (CBrowserViewTest, PreviewClock)
{
    const struct
    {
        int division;
        int quarter;
    } cases[] = { { 96, 55 }, { 480, 11 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.division);
        CCaptureMidi hub;
        const int at = c.division * c.quarter;
        const juce::File file = WriteMidi ("clock.mid", c.division,
                                           { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) },
                                             { at, juce::MidiMessage::noteOn (1, 62, (juce::uint8) 80) },
                                             { at + 10, juce::MidiMessage::noteOn (1, 62, (juce::uint8) 0) } });
        Click (file);
        ASSERT_TRUE (gMidiPreview->IsPlaying());
        const auto counts = Steps (hub, 2000);
        EXPECT_FALSE (gMidiPreview->IsPlaying());
        EXPECT_EQ (StepOfMessage (counts, 0), 1);
        EXPECT_EQ (StepOfMessage (counts, 1), 601);
        EXPECT_EQ (StepOfMessage (counts, 2), 602);
        ASSERT_EQ (hub.sent.size(), 4u);
        EXPECT_EQ (hub.sent[0].bytes, (std::vector<int> { 0x90 + m_channel, 60, 90 }));
        EXPECT_EQ (hub.sent[1].bytes, (std::vector<int> { 0x90 + m_channel, 62, 80 }));
        EXPECT_EQ (hub.sent[2].bytes, (std::vector<int> { 0x80 + m_channel, 62, 0 }));
        EXPECT_EQ (hub.sent[3].bytes, (std::vector<int> { 0xb0 + m_channel, 123, 0 }));
    }
}

// A second file clicked during a preview stops the first with All Notes
// Off before its own first note; a first track of meta events only plays
// nothing and stops after its last event; a file that cannot be read and a
// ".mid" without a score start nothing.
TEST_F (CBrowserViewTest, PreviewStartsAndStops)
{
    CCaptureMidi hub;
    const juce::File first = WriteMidi ("first.mid", 480, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) },
                                                            { 5000, juce::MidiMessage::noteOff (1, 60) } });
    const juce::File second = WriteMidi ("second.mid", 480, { { 0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 70) } });
    Click (first);
    Steps (hub, 3);
    ASSERT_EQ (hub.sent.size(), 1u);
    Click (second);
    ASSERT_TRUE (gMidiPreview->IsPlaying());
    Steps (hub, 3);
    ASSERT_EQ (hub.sent.size(), 4u);
    EXPECT_EQ (hub.sent[1].bytes, (std::vector<int> { 0xb0 + m_channel, 123, 0 }));
    EXPECT_EQ (hub.sent[2].bytes, (std::vector<int> { 0x90 + m_channel, 64, 70 }));
    EXPECT_EQ (hub.sent[3].bytes, hub.sent[1].bytes) << "its only event played, it stops";
    EXPECT_FALSE (gMidiPreview->IsPlaying());
    hub.sent.clear();

    const juce::File meta = WriteMidi ("meta.mid", 480, { { 0, juce::MidiMessage::tempoMetaEvent (500000) },
                                                          { 88, juce::MidiMessage::textMetaEvent (1, "cue") } });
    Click (meta);
    ASSERT_TRUE (gMidiPreview->IsPlaying());
    const auto counts = Steps (hub, 500);
    EXPECT_FALSE (gMidiPreview->IsPlaying());
    EXPECT_LT (counts.size(), 500u) << "stops after its last event";
    EXPECT_TRUE (hub.WithStatus (0x90, true).empty());
    EXPECT_TRUE (hub.WithStatus (0x80, true).empty());

    const juce::File broken = m_folder.getFile().getChildFile ("broken.mid");
    ASSERT_TRUE (broken.replaceWithText ("not a MIDI file"));
    Click (broken);
    EXPECT_FALSE (gMidiPreview->IsPlaying());
    Click (m_folder.getFile().getChildFile ("missing.mid"));
    EXPECT_FALSE (gMidiPreview->IsPlaying());
}

// A preview whose score is closed stops at its next step without reading
// the closed score; one whose score is only hidden behind another stops
// with All Notes Off through its still open track; one whose track is
// deleted stops with nothing more sent.
TEST_F (CBrowserViewTest, PreviewStopsWhenItsScoreGoes)
{
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 2);
    CCaptureMidi hub;
    const juce::File file = WriteMidi ("long.mid", 480, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) },
                                                          { 9000, juce::MidiMessage::noteOff (1, 60) } });
    Click (file);
    Steps (hub, 2);
    ASSERT_TRUE (gMidiPreview->IsPlaying());
    gOpenScores.ShowScore (0);
    Steps (hub, 2);
    EXPECT_FALSE (gMidiPreview->IsPlaying());
    ASSERT_EQ (hub.sent.size(), 2u);
    EXPECT_EQ (hub.sent[1].bytes[0], 0xb0 + m_channel);
    EXPECT_EQ (hub.sent[1].bytes[1], 123);

    hub.sent.clear();
    Click (file);
    Steps (hub, 2);
    ASSERT_TRUE (gMidiPreview->IsPlaying());
    ASSERT_TRUE (CloseScore (false));
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    Steps (hub, 2);
    EXPECT_FALSE (gMidiPreview->IsPlaying());
    EXPECT_EQ (hub.sent.size(), 1u) << "nothing through the closed score's track";

    hub.sent.clear();
    Click (file);
    Steps (hub, 2);
    ASSERT_TRUE (gMidiPreview->IsPlaying());
    ASSERT_EQ (gScore->GetNumTracks(), 1);
    gScore->DeleteTrack (0);
    Steps (hub, 2);
    EXPECT_FALSE (gMidiPreview->IsPlaying());
    EXPECT_EQ (hub.sent.size(), 1u) << "nothing through the deleted track";
}

// A track without an id of its own (-1) plays while the score's tracks stay
// as they were, and stops with All Notes Off at its end; once a track came
// or went it can no longer be told apart, and the preview stops sending
// nothing more through whichever track now has its place.
TEST_F (CBrowserViewTest, PreviewThroughATrackWithoutId)
{
    const struct
    {
        const char* change;
        bool insert;
        std::size_t sentAfter;
    } cases[] = { { "tracks unchanged", false, 3u }, { "a track inserted before it", true, 1u } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        ASSERT_EQ (gScore->GetNumTracks(), 1);
        gScore->GetTrack (0)->m_uniqueId = -1;
        CCaptureMidi hub;
        const juce::File file = WriteMidi ("noid.mid", 480, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) },
                                                              { 40, juce::MidiMessage::noteOff (1, 60) } });
        Click (file);
        Steps (hub, 2);
        ASSERT_TRUE (gMidiPreview->IsPlaying());
        ASSERT_EQ (hub.sent.size(), 1u);
        if (c.insert)
        {
            ASSERT_EQ (gScore->InsertTrack (0, false, 0), 0);
            gScore->GetTrack (0)->m_uniqueId = -1;
        }
        Steps (hub, 100);
        EXPECT_FALSE (gMidiPreview->IsPlaying());
        ASSERT_EQ (hub.sent.size(), c.sentAfter);
        if (c.insert)
            gScore->DeleteTrack (0);
        else
        {
            EXPECT_EQ (hub.sent[1].bytes, (std::vector<int> { 0x80 + m_channel, 60, 0 }));
            EXPECT_EQ (hub.sent[2].bytes, (std::vector<int> { 0xb0 + m_channel, 123, 0 }));
        }
    }
}
