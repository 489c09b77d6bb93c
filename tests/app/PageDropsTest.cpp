// Drops on a page pane: which files and panel drags it takes, and what each
// drop hands to the operation that imports, opens or inserts it.

#include "app/CAlert.h"
#include "app/CPagePane.h"
#include "app/PageDrops.h"
#include "devices/DevicePortLinks.h"
#include "model/items/CTrack.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/CFontTestSetup.h"
#include "support/ScopedLocale.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{
    class PageDropsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pFonts = std::make_unique<CFontTestSetup>();
            TaskFixture::Build (m_score, 2, 2, {});
            CAlert::StartRecording();
            m_pane.SetPage (0, false);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
            gPageDropLinks.importMidi = [this] (const juce::File& file, CPagePane&, juce::Point<int> point) {
                m_imported.push_back ({ file.getFileName(), point });
            };
            gPageDropLinks.openScore = [this] (const juce::File& file) { m_opened.add (file.getFileName()); };
            gPageDropLinks.countOpenScores = [this] { return m_openCount; };
            gPageDropLinks.libraryInstrument = [this] { return std::optional<TInstrumentRequest> (m_library); };
            gPageDropLinks.insertTrack = [this] (const TInstrumentRequest& request, bool below) {
                m_inserted.push_back (request);
                m_insertedBelow = below;
            };
            gPageDropLinks.changeTrackDevice = [this] (const TInstrumentRequest& request) { m_changed.push_back (request); };
            gPageDropLinks.deviceName = [this] (int) { return m_deviceName; };
        }

        void TearDown() override
        {
            m_pFonts = nullptr;
            TaskFixture::TTaskTest::TearDown();
        }

        // Every voice of both tracks on the device, all sixteen channels taken.
        void FillChannels (int device)
        {
            for (int t = 0; t < 2; ++t)
            {
                CTrack& track = *m_score.GetTrack (t);
                track.m_numVoices = 8;
                for (int v = 0; v < 8; ++v)
                {
                    track.m_voices[v].deviceId = device;
                    track.m_voices[v].channel = static_cast<std::uint8_t> (t * 8 + v);
                }
            }
        }

        // A point of the track's measure above its staff (off the staff).
        juce::Point<int> AboveStaff (int track = 0)
        {
            return ToolPress::PressAt (m_score, 1, 600, 12, track);
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        CPagePane m_pane;
        std::vector<std::pair<juce::String, juce::Point<int>>> m_imported;
        juce::StringArray m_opened;
        int m_openCount = 1;
        TInstrumentRequest m_library;
        std::vector<TInstrumentRequest> m_inserted;
        bool m_insertedBelow = false;
        std::vector<TInstrumentRequest> m_changed;
        juce::String m_deviceName = "Port A";
    };
}

// MIDI and native score files are taken whatever the case of their
// extension; a MIDI file is imported at the drop point; a score file opens
// unless four scores are open.
TEST_F (PageDropsTest, FilesFromTheDesktop)
{
    struct { const char* name; bool taken; } const cases[] = {
        { "/tmp/song.mid", true }, { "/tmp/SONG.MID", true }, { "/tmp/a.stvx", true }, { "/tmp/a.STVX", true },
        { "/tmp/a.xml", false }, { "/tmp/a.stv", false }, { "", false },
    };
    // Under a Turkish locale too, where "I" lowers to a dotless i.
    for (const char* locale : { "C", ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale scoped (locale);
        for (const auto& c : cases)
            EXPECT_EQ (m_pane.isInterestedInFileDrag (juce::StringArray (c.name)), c.taken) << locale << ' ' << c.name;
    }
    EXPECT_FALSE (m_pane.isInterestedInFileDrag ({}));

    m_pane.filesDropped (juce::StringArray ("/tmp/SONG.MID"), 120, 340);
    ASSERT_EQ (m_imported.size(), 1u);
    EXPECT_EQ (m_imported[0].first, "SONG.MID");
    EXPECT_EQ (m_imported[0].second, juce::Point<int> (120, 340));
    EXPECT_EQ (m_score.m_context.m_pView, &m_pane);
    EXPECT_TRUE (m_opened.isEmpty());

    juce::Label browser;
    gPageDropLinks.selectedFile = [&browser] (juce::Component* source) {
        return source == &browser ? juce::File ("/tmp/tree.Mid") : juce::File();
    };
    PageDrops::ItemDropped (m_pane, "FileTree", &browser, { 30, 40 });
    ASSERT_EQ (m_imported.size(), 2u);
    EXPECT_EQ (m_imported[1].first, "tree.Mid");
    EXPECT_EQ (m_imported[1].second, juce::Point<int> (30, 40));

    m_pane.filesDropped (juce::StringArray ("/tmp/a.stvx"), 5, 5);
    EXPECT_EQ (m_opened, juce::StringArray ("a.stvx"));
    m_openCount = PageDrops::MAX_OPEN_SCORES;
    m_pane.filesDropped (juce::StringArray ("/tmp/b.stvx"), 5, 5);
    EXPECT_EQ (m_opened.size(), 1) << "four scores open: ignored";
}

// The five descriptions are taken, an instrument not onto a blank page;
// while a part is shown no chord frame or expression, which would go into
// the part's copy of the music, and no MIDI file.
TEST_F (PageDropsTest, PanelDragsTaken)
{
    for (const char* description : { "FrameDrop", "ExprDrop", "InstrumentDrop", "UserPresetDrop", "FileTree" })
        EXPECT_TRUE (PageDrops::IsInterestedInSource (m_pane, description)) << description;
    EXPECT_FALSE (PageDrops::IsInterestedInSource (m_pane, "SymbolDrop"));

    CScore main;
    m_score.m_pParent = &main;
    for (const char* description : { "FrameDrop", "ExprDrop" })
        EXPECT_FALSE (PageDrops::IsInterestedInSource (m_pane, description)) << description << " on a part";
    EXPECT_TRUE (PageDrops::IsInterestedInSource (m_pane, "FileTree"));
    EXPECT_FALSE (m_pane.isInterestedInFileDrag (juce::StringArray ("/tmp/song.mid"))) << "a MIDI file on a part";
    EXPECT_TRUE (m_pane.isInterestedInFileDrag (juce::StringArray ("/tmp/a.stvx")));
    m_score.m_pParent = nullptr;

    CPagePane blank;
    blank.SetPage (0, true);
    EXPECT_FALSE (PageDrops::IsInterestedInSource (blank, "InstrumentDrop"));
    EXPECT_TRUE (PageDrops::IsInterestedInSource (blank, "FrameDrop"));
    PageDrops::ItemDropped (blank, "InstrumentDrop", nullptr, { 10, 10 });
    EXPECT_TRUE (m_inserted.empty());
}

// An instrument dropped on a score without tracks inserts its first track,
// wherever it lands; one on a staff playing the same device changes the
// track's instrument keeping its channel; one off the staff inserts a
// track on the first free channel.
TEST_F (PageDropsTest, InstrumentDrops)
{
    CScore empty;
    gScore = &empty;
    m_library.device = 5;
    m_library.channel = 9;
    PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, { 700, 900 });
    ASSERT_EQ (m_inserted.size(), 1u);
    EXPECT_EQ (m_inserted[0].track, 0);
    EXPECT_EQ (m_inserted[0].channel, 0);
    EXPECT_FALSE (m_inserted[0].below);
    PageDrops::ItemDropped (m_pane, "FrameDrop", nullptr, { 700, 900 });
    gScore = &m_score;
    m_inserted.clear();

    CTrack& track = *m_score.GetTrack (1);
    track.m_voices[0].deviceId = 5;
    track.m_voices[0].channel = 3;
    const juce::Point<int> onStaff = ToolPress::PressAt (m_score, 1, 600, 0, 1);
    PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, onStaff);
    ASSERT_EQ (m_changed.size(), 1u);
    EXPECT_EQ (m_changed[0].track, 1);
    EXPECT_EQ (m_changed[0].channel, 3);
    EXPECT_TRUE (m_inserted.empty());

    PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, AboveStaff (0));
    ASSERT_EQ (m_inserted.size(), 1u);
    EXPECT_EQ (m_inserted[0].track, 0);
    EXPECT_FALSE (m_insertedBelow);
    EXPECT_EQ (m_inserted[0].channel, PageDrops::FindFreeChannel (5));
    EXPECT_NE (m_inserted[0].channel, 3) << "channel 3 is the other track's";
}

// With every channel of the device taken a "Problem" box asks before
// anything changes (cancelled: nothing); a device named with "Kontakt"
// never asks; "Yes" goes on with channel 1.
TEST_F (PageDropsTest, NoFreeChannelAsksFirst)
{
    FillChannels (5);
    m_library.device = 5;
    ASSERT_EQ (PageDrops::FindFreeChannel (5), -1);

    PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, AboveStaff());
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_EQ (CAlert::GetRecorded()[0], "Problem: There are no free channels for this device. "
                                         "Do you want to continue and use channel '1' or cancel?");
    EXPECT_TRUE (m_inserted.empty());
    EXPECT_TRUE (m_changed.empty());

    CAlert::SetRecordedAnswer (1);
    PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, AboveStaff());
    ASSERT_EQ (m_inserted.size(), 1u);
    EXPECT_EQ (m_inserted[0].channel, 0);

    m_deviceName = "Kontakt 7";
    CAlert::SetRecordedAnswer (0);
    PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, AboveStaff());
    EXPECT_EQ (CAlert::GetRecorded().size(), 2) << "no question for that device";
    EXPECT_EQ (m_inserted.size(), 2u);
}

// As the program installs it, the name that spares the question is the
// port's own: a port whose output is called "Kontakt" is asked nothing, a
// port of another name is.
TEST_F (PageDropsTest, TheDevicesOwnNameDecidesTheQuestion)
{
    gPageDropLinks.deviceName = nullptr;
    ResetPageDropLinks();
    gPageDropLinks.libraryInstrument = [this] { return std::optional<TInstrumentRequest> (m_library); };
    gPageDropLinks.insertTrack = [this] (const TInstrumentRequest& request, bool) { m_inserted.push_back (request); };
    gDevicePortLinks.getMidiOutputName = [] (int port, bool) { return port == 5 ? juce::String ("Kontakt 7") : juce::String ("Port B"); };
    ASSERT_EQ (gPageDropLinks.deviceName (5), "Kontakt 7");

    for (const int device : { 5, 6 })
    {
        FillChannels (device);
        m_library.device = device;
        const int asked = CAlert::GetRecorded().size();
        CAlert::SetRecordedAnswer (1);
        PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, AboveStaff());
        EXPECT_EQ (CAlert::GetRecorded().size(), asked + (device == 5 ? 0 : 1)) << device;
    }
    EXPECT_EQ (m_inserted.size(), 2u);
}

// The first built-in player full and the second free: the question offers
// the second player, and "Yes" switches the request to it.
TEST_F (PageDropsTest, FullPlayerOffersTheOther)
{
    FillChannels (0);
    m_library.device = 0;
    CAlert::SetRecordedAnswer (1);
    PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, AboveStaff());
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].endsWith ("Do you want to use GM Player 2 or cancel?"));
    ASSERT_EQ (m_inserted.size(), 1u);
    EXPECT_EQ (m_inserted[0].device, 1);
    EXPECT_EQ (m_inserted[0].channel, 0);
}

// A score that holds 127 tracks takes no further track from a drop off
// the staff.
TEST_F (PageDropsTest, NoTrackBeyondTheLast)
{
    CScore full;
    TaskFixture::Build (full, PageDrops::MAX_TRACKS, 1, {});
    m_library.device = 200;
    const juce::Point<int> off = ToolPress::PressAt (full, 0, 600, 12, 3);
    PageDrops::ItemDropped (m_pane, "InstrumentDrop", nullptr, off);
    EXPECT_TRUE (m_inserted.empty());
    EXPECT_TRUE (m_changed.empty());
    gScore = &m_score;
}
