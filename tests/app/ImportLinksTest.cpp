// MIDI and MusicXML files opened with a real engine: the imported score
// gets a graph of its own, every track a bus fed by a built-in player,
// a MIDI track's volume its fader, and the progress window shows the import
// (its steps in order, laid out again and the message loop run at most every
// tenth of a second, the last step before it goes) and goes again; its
// "Cancel" stops an import, which leaves the open scores as they were.

#include "app/CAlert.h"
#include "app/ImportLinks.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "commands/OpenScores.h"
#include "devices/TrackPortBinding.h"
#include "interchange/CMusicXmlImport.h"
#include "interchange/MidiFileImport.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "platform/CSystemFolders.h"
#include "render/InstrumentList.h"
#include "support/FakeAudioSystem.h"
#include "support/MainViewFixture.h"
#include "support/MidiFileBytes.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CProgressDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // What the progress link left in the window at each step.
    struct TProgressStep
    {
        juce::String text;   // reported by the import
        double passed;       // by the import
        double fraction;     // shown in the window (-1 without one)
        bool visible;
    };

    // The window's look, which keeps the message of each layout the window
    // makes (the alert window asks its title font for each one and for
    // nothing else): what a person sees, one entry per new text.
    struct CLayoutLook : juce::LookAndFeel_V4
    {
        juce::Font getAlertWindowTitleFont() override
        {
            if (window != nullptr)
            {
                const juce::String prefix = window->getName() + ". ";
                const juce::String shown = window->getDescription();
                layouts.add (shown.startsWith (prefix) ? shown.substring (prefix.length()) : juce::String());
            }
            return LookAndFeel_V4::getAlertWindowTitleFont();
        }
        juce::Component* window = nullptr;
        juce::StringArray layouts;
    };

    std::vector<TProgressStep> gImportSteps;
    bool (*gProgramUpdate) (const juce::String&, double) = nullptr;
    void (*gProgramOpen) (const juce::String&) = nullptr;
    juce::String gCancelText;
    CLayoutLook* gLayoutLook = nullptr;
    // Rounds of the message loop during the import's steps and its close: a
    // message is posted before each step unless one still waits, and each
    // round handles the one that waits.
    int gLoopRounds = 0;
    bool gProbeWaits = false;

    // How long the window waits before it shows (0: at the first step) and
    // then between two updates on the screen.
    int gShowAfterMs = 0;
    int gShowEveryMs = CProgressDlg::SHOW_EVERY_MS;

    // The program's link, then the window takes the layout look.
    void RecordImportOpen (const juce::String& title)
    {
        gProgramOpen (title);
        if (CProgressDlg* window = GetImportProgressWindow())
        {
            gLayoutLook->window = window;
            window->setLookAndFeel (gLayoutLook);
            gLayoutLook->layouts.clear();
        }
    }

    // The program's link, then the bar as it stands; cancels at gCancelText.
    bool RecordImportStep (const juce::String& text, double fraction)
    {
        if (CProgressDlg* shown = GetImportProgressWindow())
        {
            shown->m_showAfterMs = gShowAfterMs;
            shown->m_showEveryMs = gShowEveryMs;
        }
        if (! gProbeWaits)
        {
            gProbeWaits = true;
            juce::MessageManager::callAsync ([] {
                gProbeWaits = false;
                ++gLoopRounds;
            });
        }
        const bool cancelled = gProgramUpdate (text, fraction);
        const CProgressDlg* window = GetImportProgressWindow();
        gImportSteps.push_back ({ text, fraction, window != nullptr ? window->m_progress : -1.0, window != nullptr && window->isVisible() });
        return cancelled || text == gCancelText;
    }

    // The laid-out messages are the reported steps' texts in their order,
    // from the first step to the last.
    void ExpectStepsInOrder (const juce::StringArray& layouts)
    {
        ASSERT_FALSE (gImportSteps.empty());
        ASSERT_FALSE (layouts.isEmpty());
        EXPECT_EQ (layouts[0], gImportSteps.front().text);
        EXPECT_EQ (layouts[layouts.size() - 1], gImportSteps.back().text);
        size_t step = 0;
        for (const juce::String& shown : layouts)
        {
            while (step < gImportSteps.size() && gImportSteps[step].text != shown)
                ++step;
            EXPECT_LT (step, gImportSteps.size()) << "\"" << shown << "\" laid out out of order";
        }
    }

    class ImportLinksTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            CopyInstrumentTable();
            m_folder = TestEnvironment::MakeTempFolder ("importlinks");
            CSystemFolders::PointAt (m_folder);
            m_system.Install();
            new CAudioEngine();
            gMidiImportLinks.runDialog = [] (TMidiImport&, const juce::String&) { return true; };
            gImportSteps.clear();
            gCancelText = {};
            gShowAfterMs = 0;
            gShowEveryMs = CProgressDlg::SHOW_EVERY_MS;
            gLoopRounds = 0;
            gProbeWaits = false;
            gLayoutLook = &m_look;
            gProgramUpdate = gMidiImportLinks.updateProgress;
            gProgramOpen = gMidiImportLinks.openProgress;
            gMidiImportLinks.updateProgress = RecordImportStep;
            gMidiImportLinks.openProgress = RecordImportOpen;
            gMusicXmlLinks.updateProgress = RecordImportStep;
        }

        void TearDown() override
        {
            MainViewFixture::TearDown();
            gLayoutLook = nullptr;
        }

        juce::File Write (const juce::String& name, const void* data, size_t size)
        {
            const juce::File file = m_folder.getChildFile (name);
            file.replaceWithData (data, size);
            return file;
        }

        // Two music tracks: channel 0 with volume 70 before its note,
        // channel 1 with no volume.
        juce::File TwoTrackMidi()
        {
            TMidiTrackBytes loud;
            loud.Event (0, { 0xB0, 7, 70 }).NoteOn (0, 0, 60).NoteOff (480, 0, 60).End();
            TMidiTrackBytes plain;
            plain.NoteOn (0, 1, 64).NoteOff (480, 1, 64).End();
            const auto bytes = MidiFileBytes (1, 480, { TMidiTrackBytes().End(), loud, plain });
            return Write ("two.mid", bytes.data(), bytes.size());
        }

        // The graph slots that hold a graph.
        static int CountGraphs()
        {
            int count = 0;
            for (int slot = 0; slot < 5; ++slot)
                count += gAudioEngine->GetScoreGraph (slot) != nullptr ? 1 : 0;
            return count;
        }

        // The shown score's graph is current and each track's bus plays player 0.
        static void ExpectTracksOnPlayer (int tracks)
        {
            ASSERT_NE (gScore, nullptr);
            ASSERT_GE (gScore->m_graphIndex, 0);
            EXPECT_EQ (gAudioEngine->GetCurrentGraph(), gAudioEngine->GetScoreGraph (gScore->m_graphIndex));
            ASSERT_EQ (gScore->GetNumTracks(), tracks);
            const int player = GetBuiltInPlayerNode (0);
            ASSERT_NE (player, -1);
            for (int t = 0; t < tracks; ++t)
            {
                const CInsert* bus = gScore->GetTrack (t)->GetInsert();
                ASSERT_NE (bus, nullptr) << "track " << t;
                EXPECT_EQ (bus->m_sources[0], player) << "track " << t;
                EXPECT_NE (bus->m_outputNode, -1) << "track " << t;
                for (int u = 0; u < t; ++u)
                    EXPECT_NE (gScore->GetTrack (u)->GetInsert(), bus) << "tracks " << u << " and " << t << " share a bus";
            }
        }

        // A music track per channel, each a quarter note, after the
        // conductor track.
        juce::File ManyTrackMidi (const juce::String& name, int tracks)
        {
            std::vector<TMidiTrackBytes> chunks { TMidiTrackBytes().End() };
            for (int t = 0; t < tracks; ++t)
            {
                TMidiTrackBytes track;
                track.NoteOn (0, t % 16, 48 + t % 36).NoteOff (480, t % 16, 48 + t % 36).End();
                chunks.push_back (track);
            }
            const auto bytes = MidiFileBytes (1, 480, chunks);
            return Write (name, bytes.data(), bytes.size());
        }

        CLayoutLook m_look;
        FakeAudioSystem m_system { juce::StringArray() };
        juce::File m_folder;
    };
}

// A MIDI file: its own graph, each track on player 0 with the volume of its
// channel in its fader; the window's bar grew while converting, the window
// laid out the steps in the order the import reported them, from the first
// to the last, and it is gone afterwards.
TEST_F (ImportLinksTest, MidiFileGetsGraphBusesVolumesAndProgress)
{
    CScore* before = gScore;
    ASSERT_TRUE (OpenScoreFile (gOpenScores, TwoTrackMidi(), false));
    ASSERT_NE (gScore, before);
    ExpectTracksOnPlayer (2);
    EXPECT_EQ (gScore->GetTrack (0)->m_voices[0].volume, 70);
    EXPECT_EQ (gScore->GetTrack (0)->GetInsert()->m_controllerValues[0], 70);
    // The two tracks play on channel 0, so the second shares the first's
    // volume, and its mixer strip shows (and its bus keeps) that value.
    EXPECT_EQ (gScore->GetTrack (1)->m_voices[0].volume, 70);
    EXPECT_EQ (gScore->GetTrack (1)->GetInsert()->m_controllerValues[0], 70);

    ASSERT_FALSE (gImportSteps.empty());
    bool shown = false;
    for (const TProgressStep& step : gImportSteps)
    {
        EXPECT_TRUE (step.visible);
        EXPECT_DOUBLE_EQ (step.fraction, step.passed);
        shown = shown || step.fraction > 0.0;
    }
    EXPECT_TRUE (shown);
    ExpectStepsInOrder (m_look.layouts);
    EXPECT_EQ (GetImportProgressWindow(), nullptr);
    EXPECT_FALSE (IsProgressWindowOpen());
}

// Sixty-four tracks, each reported as a step of its own ("Converting Track
// N"), a step faster than the window's interval: the window lays out the
// first step and, at its close, the last; the message loop runs for those
// two. Shown at every step, the same import lays out every new text and
// runs the loop at every step (what it did for each new text).
TEST_F (ImportLinksTest, QuickStepsLayTheWindowOutOnlyAtTheFirstAndLast)
{
    struct TCase
    {
        const char* what;
        int showEveryMs;
    };
    // An hour: every step after the first comes sooner.
    for (const TCase c : { TCase { "an hour apart", 3600 * 1000 }, TCase { "every step", 0 } })
    {
        gImportSteps.clear();
        gLoopRounds = 0;
        gShowEveryMs = c.showEveryMs;
        ASSERT_TRUE (OpenScoreFile (gOpenScores, ManyTrackMidi (juce::String (c.showEveryMs) + ".mid", 64), false)) << c.what;
        ASSERT_EQ (gScore->GetNumTracks(), 64) << c.what;
        int converting = 0;
        int changes = 0;
        for (size_t i = 0; i < gImportSteps.size(); ++i)
        {
            EXPECT_TRUE (gImportSteps[i].visible) << c.what;
            converting += gImportSteps[i].text.startsWith ("Converting Track ") ? 1 : 0;
            changes += i == 0 || gImportSteps[i].text != gImportSteps[i - 1].text ? 1 : 0;
        }
        EXPECT_EQ (converting, 64) << c.what;
        ExpectStepsInOrder (m_look.layouts);
        if (c.showEveryMs > 0)
        {
            EXPECT_EQ (m_look.layouts, juce::StringArray (gImportSteps.front().text, gImportSteps.back().text)) << c.what;
            EXPECT_EQ (gLoopRounds, 2) << c.what;
        }
        else
        {
            EXPECT_EQ (m_look.layouts.size(), changes) << c.what;
            EXPECT_EQ (gLoopRounds, static_cast<int> (gImportSteps.size())) << c.what;
        }
        EXPECT_FALSE (IsProgressWindowOpen()) << c.what;
    }
}

// A MusicXML file: its own graph and a bus per part on player 0.
TEST_F (ImportLinksTest, MusicXmlFileGetsGraphAndBuses)
{
    const juce::String document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.0\"><part-list>"
        "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
        "<score-part id=\"P2\"><part-name>Cello</part-name></score-part></part-list>"
        "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
        "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note></measure></part>"
        "<part id=\"P2\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
        "<beat-type>4</beat-type></time><clef><sign>F</sign><line>4</line></clef></attributes>"
        "<note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration><type>whole</type></note></measure></part>"
        "</score-partwise>";
    const juce::File file = m_folder.getChildFile ("two.musicxml");
    ASSERT_TRUE (file.replaceWithText (document));

    ASSERT_TRUE (OpenScoreFile (gOpenScores, file, false));
    ExpectTracksOnPlayer (2);
    EXPECT_FALSE (IsProgressWindowOpen());
}

// An import cancelled after its score took a graph gives the slot back:
// only the score shown before keeps one, and it is current again.
TEST_F (ImportLinksTest, CancelledImportGivesBackItsGraph)
{
    CScore* before = gScore;
    gCancelText = "Justifying Measures";
    EXPECT_FALSE (OpenScoreFile (gOpenScores, TwoTrackMidi(), false));
    EXPECT_EQ (gScore, before);
    EXPECT_EQ (CountGraphs(), 1);
    ASSERT_GE (before->m_graphIndex, 0);
    EXPECT_EQ (gAudioEngine->GetCurrentGraph(), gAudioEngine->GetScoreGraph (before->m_graphIndex));
    EXPECT_FALSE (IsProgressWindowOpen());
}

// The largest file of the MusicXML suite, its import cancelled with the
// progress window's "Cancel" before the first update: the open scores and
// the shown one stay as they were, no graph is left taken, nothing is
// reported, and the window is gone with the import.
TEST_F (ImportLinksTest, CancelInTheProgressWindowStopsAMusicXmlImport)
{
    const juce::File suite = TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite");
    juce::File largest;
    for (const auto& entry : juce::RangedDirectoryIterator (suite, false, "*.xml"))
        if (largest == juce::File() || entry.getFileSize() > largest.getSize())
            largest = entry.getFile();
    ASSERT_TRUE (largest.existsAsFile());

    // The program's link, the window shown at the first step and each step
    // run through the window's loop. Once the window runs, "Cancel" is
    // clicked; the click is handled in the next step's loop, which ends the
    // import there, whatever the machine's speed.
    static juce::String title;
    static bool cancelled;
    title = {};
    cancelled = false;
    gMusicXmlLinks.updateProgress = [] (const juce::String& text, double fraction) {
        if (CProgressDlg* window = GetImportProgressWindow())
        {
            window->m_showAfterMs = 0;
            window->m_showEveryMs = 0;
        }
        const bool goOn = gProgramUpdate (text, fraction);
        CProgressDlg* window = GetImportProgressWindow();
        if (! cancelled && window != nullptr && window->isCurrentlyModal())
        {
            title = window->getName();
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "Cancel")
                {
                    button->triggerClick();
                    cancelled = true;
                }
        }
        return goOn;
    };
    CScore* before = gScore;
    const int openBefore = gOpenScores.GetOpenScoreCount();
    CAlert::StartRecording();
    EXPECT_FALSE (OpenScoreFile (gOpenScores, largest, false));
    EXPECT_TRUE (cancelled);
    EXPECT_EQ (title, "Converting " + largest.getFileNameWithoutExtension());
    EXPECT_EQ (gScore, before);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), openBefore);
    EXPECT_EQ (CountGraphs(), 1);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty()) << CAlert::GetRecorded().joinIntoString ("\n");
    EXPECT_EQ (GetImportProgressWindow(), nullptr);
    EXPECT_FALSE (IsProgressWindowOpen());

    // Uncancelled, the same file opens.
    EXPECT_TRUE (OpenScoreFile (gOpenScores, largest, false));
    EXPECT_NE (gScore, before);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), openBefore + 1);
}

// An import that ends before the window's delay shows no window at any
// step, lays none out and runs no message loop, and the score opens as with
// the window.
TEST_F (ImportLinksTest, ShortImportShowsNoWindow)
{
    // An hour: the import ends long before.
    gShowAfterMs = 3600 * 1000;
    CScore* before = gScore;
    ASSERT_TRUE (OpenScoreFile (gOpenScores, TwoTrackMidi(), false));
    ASSERT_NE (gScore, before);
    ExpectTracksOnPlayer (2);
    ASSERT_FALSE (gImportSteps.empty());
    for (const TProgressStep& step : gImportSteps)
    {
        EXPECT_FALSE (step.visible);
        EXPECT_DOUBLE_EQ (step.fraction, step.passed);
    }
    // Hidden, the window laid nothing out and ran no loop.
    EXPECT_TRUE (m_look.layouts.isEmpty()) << m_look.layouts.joinIntoString ("|");
    EXPECT_EQ (gLoopRounds, 0);
    EXPECT_EQ (GetImportProgressWindow(), nullptr);
    EXPECT_FALSE (IsProgressWindowOpen());
}
