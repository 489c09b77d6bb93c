// "Remap Playback" on a score of six tracks over a small studio of ports
// and definitions: the dialog's size and columns, what its cells show, the
// row and top choices (the track's own device clears a row, Ctrl carries a
// channel down, an ARIA instance spreads the rows over its channels), the
// instrument carried over by program and by name, and "Done" through the
// Tracks menu as one undo step. The table's picture is written beside the
// test program as "SoundsDlg.png".

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "audio/CInsert.h"
#include "audio/PluginMenus.h"
#include "devices/DeviceLookupFixture.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScore.h"
#include "model/score/UndoCommands.h"
#include "support/ScoreFixture.h"
#include "tasks/edit/InstrumentMatching.h"
#include "tasks/edit/TrackEditLinks.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CSoundsDlg.h"

#include <gtest/gtest.h>

namespace
{
    // The track inserts of a graph, as the output links see them: a port
    // bound puts every voice on it.
    std::vector<CInsert> gSoundsInserts;

    void InstallSoundsOutputLinks()
    {
        gSoundsInserts.clear();
        gSoundsInserts.reserve (16);
        gTrackOutputLinks.addTrackInsert = [] {
            gSoundsInserts.emplace_back();
            return static_cast<int> (gSoundsInserts.size()) - 1;
        };
        gTrackOutputLinks.getTrackInsert = [] (int index) -> CInsert* {
            return index >= 0 && index < static_cast<int> (gSoundsInserts.size()) ? &gSoundsInserts[(size_t) index] : nullptr;
        };
        gTrackOutputLinks.bindPort = [] (CTrack& track, int port, bool) {
            track.SetVoiceDevices (port);
            return port;
        };
    }

    // Six tracks on the synthesizer port, channels 0-5, program 40 ("Violin")
    // but track 5 program 60 with the voice name "Horn".
    class CSoundsDlgTest : public DeviceLookupFixture
    {
    protected:
        void SetUp() override
        {
            DeviceLookupFixture::SetUp();
            Define ("synth", "Synth",
                    "<Instruments><Instrument name=\"Violin\" prgChg=\"41\"/><Instrument name=\"Horn\" prgChg=\"61\"/>"
                    "</Instruments>");
            Define ("aria", "ARIA Player",
                    "<Instruments><Instrument name=\"Solo Violin\" prgChg=\"41\"/><Instrument name=\"Horn\" prgChg=\"61\"/>"
                    "</Instruments>");
            Define ("b", "Out B", "<Instruments><Instrument name=\"Piano\" prgChg=\"1\"/></Instruments>");
            ScoreFixture::BuildLaidOut (m_score, 6, 2, 2, 1);
            for (int t = 0; t < 6; ++t)
            {
                CTrack& track = *m_score.GetTrack (t);
                for (TTrackVoice& voice : track.m_voices)
                {
                    voice.deviceId = kSynth;
                    voice.channel = static_cast<std::uint8_t> (t);
                    voice.libraryIndex = 0;
                    voice.patchId = t == 5 ? 60 : 40;
                }
            }
            CTrackNames::SetName (*m_score.GetTrack (0), "Flute");
            gScore = gMainScore = &m_score;
            InstallSoundsOutputLinks();
        }

        void TearDown() override
        {
            gScore = gMainScore = nullptr;
            DeviceLookupFixture::TearDown();
        }

        // A cell's text, "*" after a changed one.
        juce::String Cell (const CSoundsDlg& dialog, int row, int column)
        {
            bool changed = false;
            const juce::String text = dialog.CellText (row, column, changed);
            return changed ? text + "*" : text;
        }

        CScore m_score;
    };
}

// 930 x (6 x 20 + 240) of content, the seven columns in order, the table
// 824 wide while it shows every row; the cells of an unchanged row.
TEST_F (CSoundsDlgTest, LayoutAndCells)
{
    CSoundsDlg dialog (m_score);
    EXPECT_EQ (dialog.m_frame.getWidth(), 950);
    EXPECT_EQ (dialog.m_frame.getHeight(), 120 + 240 + 50);
    EXPECT_EQ (dialog.m_table.getBounds(), juce::Rectangle<int> (8, 70, 824, 144));
    EXPECT_EQ (dialog.m_allDeviceButton.getBounds(), juce::Rectangle<int> (290, 10, 250, 20));
    EXPECT_EQ (dialog.m_allDeviceButton.getButtonText(), "None");
    EXPECT_EQ (dialog.m_allDeviceLabel.getText(), "Set all output devices to:");
    EXPECT_EQ (dialog.m_libraryLabel.getText(), "Library:");
    EXPECT_EQ (dialog.m_useNewName.getButtonText(), "Use new track name");
    EXPECT_TRUE (dialog.m_useNewName.getToggleState());
    juce::StringArray columns;
    auto& header = dialog.m_table.GetHeader();
    for (int i = 0; i < header.getNumColumns (true); ++i)
        columns.add (header.getColumnName (header.getColumnIdOfIndex (i, true)) + " "
                     + juce::String (header.getColumnWidth (header.getColumnIdOfIndex (i, true))));
    EXPECT_EQ (columns, (juce::StringArray { "Track 120", "Device 170", "Chn 30", "Instrument 150", "New Device 170", "Chn 30",
                                             "New Instrument 150" }));
    EXPECT_EQ (dialog.m_table.m_numRows, 6);

    const juce::StringArray row0 { Cell (dialog, 0, 1), Cell (dialog, 0, 2), Cell (dialog, 0, 3), Cell (dialog, 0, 4),
                                   Cell (dialog, 0, 5), Cell (dialog, 0, 6), Cell (dialog, 0, 7) };
    // Below device 1000 the instrument is the device definitions' patch name.
    juce::String patch;
    CTrackNames::GetPatchName (*m_score.GetTrack (0), 0, patch);
    EXPECT_EQ (row0.joinIntoString ("|"), "Flute|Synth|1|" + patch + "|Synth|1|" + patch);
    EXPECT_EQ (Cell (dialog, 3, 3), "4");
}

// A row's device choice, cleared by the track's own device and by choosing
// it again; channel 5 with Ctrl on row 2 reaches rows 2 to 5; an instrument
// of another definition; the cells show the choices.
TEST_F (CSoundsDlgTest, RowChoices)
{
    CSoundsDlg dialog (m_score);
    dialog.ChooseRowChannel (1, 3, false);
    dialog.ChooseRowDevice (1, kOutB);
    EXPECT_EQ (Cell (dialog, 1, 5), "Out B*");
    dialog.ChooseRowDevice (1, kSynth);
    EXPECT_EQ (dialog.m_rows[1].device, -1) << "the track's own device";
    EXPECT_EQ (dialog.m_rows[1].channel, -1);
    dialog.ChooseRowDevice (1, kOutB);
    dialog.ChooseRowDevice (1, kOutB);
    EXPECT_EQ (dialog.m_rows[1].device, -1) << "the same choice again";
    dialog.ChooseRowDevice (1, -1);
    EXPECT_EQ (dialog.m_rows[1].device, -1) << "a dismissed menu";

    dialog.ChooseRowChannel (2, 5, true);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ (Cell (dialog, r, 6), r >= 2 ? "5*" : juce::String (r + 1)) << r;

    dialog.ChooseRowDevice (4, kOutB);
    dialog.ChooseRowInstrument (4, 0, 0);
    EXPECT_EQ (Cell (dialog, 4, 7), "Piano*");
    const juce::PopupMenu channels = dialog.MakeChannelMenu (4);
    int ticked = 0;
    for (juce::PopupMenu::MenuItemIterator it (channels); it.next();)
        ticked = it.getItem().isTicked ? it.getItem().itemID : ticked;
    EXPECT_EQ (ticked, 5);

    // A click in the last pixels of the new device's cell clears the row.
    auto& header = dialog.m_table.GetHeader();
    const int right = header.getColumnPosition (header.getIndexOfColumnId (CSoundsDlg::COLUMN_NEW_DEVICE, true)).getRight();
    dialog.TableCellClicked (4, CSoundsDlg::COLUMN_NEW_DEVICE, right - 3, 5, {});
    EXPECT_EQ (dialog.m_rows[4].device, -1);
    EXPECT_EQ (dialog.m_rows[4].instrument, -1);
}

// Every row to a port below 2000: the device alone. Every row to the ARIA
// instance: row n on channel n mod 16, the instrument found again there
// (by program, and for track 5 by program 60 "Horn"). "None" clears.
TEST_F (CSoundsDlgTest, AllRowsTakeTheTopChoice)
{
    CSoundsDlg dialog (m_score);
    dialog.ChooseAllDevice (kOutB);
    for (const TRemapRow& row : dialog.m_rows)
    {
        EXPECT_EQ (row.device, kOutB);
        EXPECT_EQ (row.channel, -1);
        EXPECT_EQ (row.instrument, -1);
    }
    EXPECT_EQ (dialog.m_allDeviceButton.getButtonText(), "Out B");

    dialog.ChooseAllDevice (kAria);
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (dialog.m_rows[(size_t) r].channel, r) << r;
        EXPECT_EQ (dialog.m_rows[(size_t) r].instrument, r == 5 ? 1 : 0) << r;
    }
    EXPECT_EQ (Cell (dialog, 5, 7), "Horn*");
    EXPECT_EQ (Cell (dialog, 2, 6), "3*");

    // The library menu lists the ARIA definitions; choosing one refills.
    const juce::PopupMenu libraries = dialog.MakeLibraryMenu();
    EXPECT_EQ (libraries.getNumItems(), 2) << "None and the one definition";
    dialog.ChooseAllLibrary (1);
    EXPECT_EQ (dialog.m_libraryButton.getButtonText(), "aria");

    dialog.ChooseAllDevice (CRemapSoundsTask::NO_DEVICE);
    EXPECT_EQ (dialog.m_allDevice, -1);
    EXPECT_EQ (dialog.m_allDeviceButton.getButtonText(), "None");
}

// A name match copies the entry's ids; a program match hands its ids over;
// without ids the program decides, not the first entry without ids.
TEST_F (CSoundsDlgTest, InstrumentsFoundByNameAndProgram)
{
    TSoundId ids {};
    EXPECT_EQ (FindInstrumentByName (kAria, 0, "Horn", -1, ids), 1);
    EXPECT_EQ (FindInstrumentByName (kAria, 0, "horn", -1, ids), -1) << "names match exactly";
    EXPECT_EQ (FindInstrumentByName (kAria, 0, "", 40, ids), 0);
    EXPECT_EQ (FindInstrumentByName (kAria, 7, "Horn", -1, ids), -1) << "no such definition";
    EXPECT_EQ (FindMatchingInstrument (kAria, 0, 60, ids), 1);
    EXPECT_EQ (FindMatchingInstrument (kAria, 0, 99, ids), -1);
}

// Through the Tracks menu: the dialog opens on the score, a row moved to
// "Out B" on channel 8 is applied on "Done" as one undo step; the table's
// picture is kept.
TEST_F (CSoundsDlgTest, DoneAppliesThroughTheTask)
{
    juce::Image picture;
    juce::Timer::callAfterDelay (30, [&picture] {
        ASSERT_NE (gCurDlgFrame, nullptr);
        auto* dialog = static_cast<CSoundsDlg*> (gCurDlgFrame->m_pOwner);
        dialog->ChooseRowDevice (3, kOutB);
        dialog->ChooseRowChannel (3, 8, false);
        dialog->ChooseRowDevice (5, kAria);
        dialog->ChooseRowInstrument (5, 0, 1);
        dialog->m_table.m_list.repaint();
        picture = gCurDlgFrame->createComponentSnapshot (gCurDlgFrame->getLocalBounds(), true, 1.0f);
        dialog->buttonClicked (&dialog->m_done);
    });
    DoCommand (gOpenScores, 0x2302, -1);
    EXPECT_EQ (m_score.GetTrack (3)->m_voices[0].deviceId, kOutB);
    EXPECT_EQ (m_score.GetTrack (3)->GetVoiceChannel (0), 7);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Remap Track Playback");
    UndoTask();
    EXPECT_EQ (m_score.GetTrack (3)->m_voices[0].deviceId, kSynth);
    EXPECT_EQ (m_score.GetTrack (3)->GetVoiceChannel (0), 3);

    ASSERT_TRUE (picture.isValid());
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (picture, "SoundsDlg.png"));
}

// ARIA rows on "Done": the first keeps a new instance of its own, the next
// ones share it on the channels after it; the instrument defaults are
// asked for once, from the first track, and the names stay when "Use new
// track name" is off.
TEST_F (CSoundsDlgTest, AriaRowsShareOneInstance)
{
    gTrackOutputLinks.bindPort = [] (CTrack& track, int port, bool) {
        track.SetVoiceDevices (port);
        if (port >= 2000 && port < 3000)
            track.SetVoicePluginIndexes (77);
        return port;
    };
    std::vector<std::pair<int, int>> loads;
    gTrackEditLinks.loadInstrument = [&loads] (CTrack& track, int device, int, int instrument, bool, bool) {
        loads.push_back ({ device, instrument });
        CTrackNames::SetName (track, "Loaded");
    };
    gUseNewTrackName = false;
    CRemapSoundsTask task;
    task.BeginTask (&m_score, "Remap Track Playback");
    std::vector<TRemapRow> rows (4);
    for (TRemapRow& row : rows)
    {
        row.device = kAria;
        row.instrument = 1;
        row.channel = 0;
    }
    task.ApplyRows (rows);
    EXPECT_EQ (m_score.GetTrack (0)->m_voices[0].deviceId, kAria);
    for (int t = 1; t < 4; ++t)
    {
        EXPECT_EQ (m_score.GetTrack (t)->m_voices[0].deviceId, 3077) << t;
        EXPECT_EQ (m_score.GetTrack (t)->GetVoiceChannel (0), t) << t;
    }
    EXPECT_EQ (m_score.GetTrack (4)->m_voices[0].deviceId, kSynth) << "a row without a choice";
    EXPECT_EQ (loads.front(), std::make_pair (kAria, 1));
    EXPECT_EQ (loads.back(), std::make_pair (3077, 1));
    EXPECT_EQ (CTrackNames::GetName (*m_score.GetTrack (0), true), "Flute");
}

// Clicks on the new sound's cells open their menus: the device menu (the
// instrument menu's answer less 1), the channel menu (with Ctrl to the
// end), and the instrument menu of the row's new device.
TEST_F (CSoundsDlgTest, ClicksOpenTheRowMenus)
{
    CSoundsDlg dialog (m_score);
    int pick = 0;
    juce::StringArray shown;
    gPluginMenuLinks.showMenu = [&pick, &shown] (const juce::PopupMenu& menu, juce::Component*) {
        juce::String items;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID != 0)
                items << it.getItem().text << ";";
        shown.add (items);
        return pick;
    };
    pick = kOutB + 1;
    dialog.TableCellClicked (1, CSoundsDlg::COLUMN_NEW_DEVICE, 20, 5, {});
    EXPECT_EQ (dialog.m_rows[1].device, kOutB);

    pick = 9;
    dialog.TableCellClicked (3, CSoundsDlg::COLUMN_NEW_CHANNEL, 5, 5, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (dialog.m_rows[2].channel, -1);
    EXPECT_EQ (dialog.m_rows[3].channel, 8);
    EXPECT_EQ (dialog.m_rows[5].channel, 8);
    EXPECT_TRUE (shown[1].startsWith ("1;2;3;"));

    pick = 2;
    dialog.TableCellClicked (1, CSoundsDlg::COLUMN_NEW_INSTRUMENT, 5, 5, {});
    EXPECT_EQ (shown[2], "Piano;") << "the new device's instruments";
    EXPECT_EQ (dialog.m_rows[1].library, 0);
    EXPECT_EQ (dialog.m_rows[1].instrument, 0);
}
