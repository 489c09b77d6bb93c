// The track tasks on a laid-out score, each run through the operation or
// command a user's edit takes and checked before, after the edit, after
// Undo and after Redo, byte for byte: deleting a track (also when the
// tracks' unique ids collide, and with memory refused), inserting a group
// of tracks, giving a track another device and instrument (on a real
// score graph), and remapping the tracks' sounds from the dialog's rows.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "commands/TrackMixerLinks.h"
#include "commands/TrackMixerOps.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/UndoCommands.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/CCaptureMidi.h"
#include "support/FakeAudioSystem.h"
#include "support/TaskFixture.h"
#include "support/TestAudioEngine.h"
#include "tasks/edit/CChangeTrackDeviceTask.h"
#include "tasks/edit/CRemapSoundsTask.h"
#include "tasks/edit/TInstrumentChoice.h"
#include "tasks/edit/TrackEditLinks.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Four tracks of two measures; track t holds a quarter note of pitch
    // 60 + 2t (a natural) at clock 0 of each measure, so every track's
    // items differ.
    std::vector<TaskFixture::TNote> FourTrackNotes()
    {
        std::vector<TaskFixture::TNote> notes;
        for (int t = 0; t < 4; ++t)
            for (int b = 0; b < 2; ++b)
                notes.push_back ({ t, b, 0, QUARTER_NOTE_INDEX, t == 3 ? 67 : 60 + 2 * t });
        return notes;
    }

    // The pitch of the first head at clock 0 of a track-bar, -1 without one.
    int PitchAt (CScore& score, int track, int bar)
    {
        CBarItem* note = TaskFixture::HeadAt (score, track, bar, 0);
        if (note == nullptr || note->m_type != NOTE_OBJ)
            return -1;
        return reinterpret_cast<CRawNote*> (note)->GetPart (0)->m_pitch;
    }

    std::vector<int> FirstPitches (CScore& score)
    {
        std::vector<int> pitches;
        for (int t = 0; t < score.GetNumTracks(); ++t)
            pitches.push_back (PitchAt (score, t, 1));
        return pitches;
    }

    class TrackTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// Deleting track 3 puts the cursor on track 2, deleting track 0 leaves it on
// 0; Undo brings the track back at its index with its items and the others
// keep theirs, also when every track carries the same unique id (the
// tracks are paired by position, not by id).
TEST_F (TrackTasksTest, DeleteTrackIsUndoneExactly)
{
    struct TCase
    {
        int track;
        bool sameIds;
        int cursorAfter;
        std::vector<int> pitchesAfter;
    };
    const std::vector<TCase> cases = {
        { 3, false, 2, { 60, 62, 64 } },
        { 0, false, 0, { 62, 64, 67 } },
        { 1, true, 0, { 60, 64, 67 } },
    };
    for (const TCase& c : cases)
    {
        SetUp();
        CScore score;
        TaskFixture::Build (score, 4, 2, FourTrackNotes());
        if (c.sameIds)
            for (int t = 0; t < 4; ++t)
                score.GetTrack (t)->m_uniqueId = 7;
        score.SetCurPosition (c.track, 0, 1, -1);
        int mixerLayouts = 0;
        gCommandLinks.layoutMixer = [&mixerLayouts] { ++mixerLayouts; };

        TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (DeleteTrack (-1)); });
        EXPECT_EQ (FirstPitches (score), c.pitchesAfter) << c.track;
        EXPECT_EQ (score.GetContext().m_track, c.cursorAfter) << c.track;
        EXPECT_GT (mixerLayouts, 0);

        UndoTask();
        EXPECT_EQ (FirstPitches (score), (std::vector<int> { 60, 62, 64, 67 })) << c.track;
        EXPECT_EQ (PitchAt (score, c.track, 0), c.track == 3 ? 67 : 60 + 2 * c.track);
        gScore = gMainScore = nullptr;
        TearDown();
    }
}

// "Delete Track" from the Tracks menu asks first, at the track; Yes
// deletes the current track, Cancel nothing.
TEST_F (TrackTasksTest, DeleteTrackCommandAsksFirst)
{
    CScore score;
    TaskFixture::Build (score, 4, 2, FourTrackNotes());
    score.SetCurPosition (1, 0, 0, -1);
    CAlert::SetRecordedAnswer (0);
    DoCommand (gOpenScores, 0x2301, -1);
    EXPECT_EQ (score.GetNumTracks(), 4);
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_EQ (CAlert::GetRecorded()[0], "Delete Track: Are you sure you want to delete the track named "
                                             + CTrackNames::GetName (*score.GetTrack (1), false) + "?")
        << "an unnamed track by its shown name";
    EXPECT_TRUE (CTrackNames::GetName (*score.GetTrack (1), true).isEmpty());
    CAlert::SetRecordedAnswer (1);
    DoCommand (gOpenScores, 0x2301, -1);
    EXPECT_EQ (FirstPitches (score), (std::vector<int> { 60, 64, 67 }));
}

// With memory refused at any point of the snapshot the track stays, the
// undo list is as it was, and the user is told.
TEST_F (TrackTasksTest, DeleteTrackWithoutMemoryChangesNothing)
{
    CScore score;
    TaskFixture::Build (score, 4, 2, FourTrackNotes());
    const TaskFixture::TState before = TaskFixture::Capture (score);
    const int filed = score.GetUndoIndex();
    int refusals = 0;
    for (int allowed = 0; allowed < 200; ++allowed)
    {
        CRawMemory::FailAfter (allowed);
        DeleteTrack (2);
        CRawMemory::Reset();
        if (score.GetNumTracks() == 3)
            break;
        ++refusals;
        EXPECT_EQ (score.GetUndoIndex(), filed);
        EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "") << allowed;
    }
    EXPECT_GT (refusals, 0);
    EXPECT_TRUE (CAlert::GetRecorded().contains ("Memory Error!"));
    EXPECT_EQ (score.GetNumTracks(), 3) << "enough memory deletes the track";
}

// Three tracks inserted after track 1 come after it in one group; the
// tracks around them keep their items; Undo and Redo are exact and undo
// refreshes the mixer strips and the track panel.
TEST_F (TrackTasksTest, InsertTrackGroupIsUndoneExactly)
{
    CScore score;
    TaskFixture::Build (score, 4, 2, FourTrackNotes());
    std::vector<int> ids;
    for (int t = 0; t < 4; ++t)
        ids.push_back (score.GetTrack (t)->m_uniqueId);
    TInstrumentChoice choice;
    choice.m_track = 1;
    choice.m_insertAfter = 1;
    choice.m_device = 0;
    choice.m_channel = 2;
    choice.m_instrument = 30002;

    TaskFixture::ExpectUndoRedoExact (score, [&] { InsertTrack (choice); });
    ASSERT_EQ (score.GetNumTracks(), 7);
    EXPECT_EQ (FirstPitches (score), (std::vector<int> { 60, 62, -1, -1, -1, 64, 67 }));
    EXPECT_EQ (score.GetTrack (1)->m_uniqueId, ids[1]);
    EXPECT_EQ (score.GetTrack (5)->m_uniqueId, ids[2]);
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");

    int layouts = 0;
    int panels = 0;
    gCommandLinks.layoutMixer = [&layouts] { ++layouts; };
    gCommandLinks.refreshTrackViews = [&panels] { ++panels; };
    UndoTask();
    EXPECT_EQ (score.GetNumTracks(), 4);
    EXPECT_GT (layouts, 0);
    EXPECT_GT (panels, 0);
}

namespace
{
    std::vector<int> gReleasedNodes;
    std::vector<CInsert> gChangeInserts;

    // Output links without an engine: a bound plug-in type makes node 77.
    void InstallPluginOutputLinks()
    {
        gChangeInserts.clear();
        gChangeInserts.reserve (8);
        gTrackOutputLinks.addTrackInsert = [] {
            gChangeInserts.emplace_back();
            return static_cast<int> (gChangeInserts.size()) - 1;
        };
        gTrackOutputLinks.getTrackInsert = [] (int index) -> CInsert* {
            return index >= 0 && index < static_cast<int> (gChangeInserts.size()) ? &gChangeInserts[(size_t) index] : nullptr;
        };
        gTrackOutputLinks.bindPort = [] (CTrack& track, int port, bool) {
            track.SetVoiceDevices (port);
            track.SetVoicePluginIndexes (port >= 2000 && port < 3000 ? 77 : -1);
            return port;
        };
        gReleasedNodes.clear();
        gTaskLinks.releaseNode = [] (CScore&, int node) { gReleasedNodes.push_back (node); };
    }
}

// A new instance made by an instrument change is let go with the task:
// here when a new edit after the undo drops it from the redo list.
TEST_F (TrackTasksTest, NewInstanceIsReleasedWithTheTask)
{
    CScore score;
    TaskFixture::Build (score, 4, 2, FourTrackNotes());
    InstallPluginOutputLinks();
    TInstrumentChoice choice;
    choice.m_track = 1;
    choice.m_device = 2003;
    choice.m_changeDevice = 1;
    choice.m_instrument = 0;
    ASSERT_TRUE (ChangeTrackDevice (-1, choice));
    EXPECT_EQ (score.GetTrack (1)->m_voices[0].pluginIndex, 77);
    UndoTask();
    EXPECT_TRUE (gReleasedNodes.empty()) << "redo may still need it";
    ASSERT_TRUE (DeleteTrack (2));
    EXPECT_EQ (gReleasedNodes, (std::vector<int> { 77 }));
}

namespace
{
    // A score on a real engine's score graph; the instrument loading stands
    // in for the device definitions: instrument 2 is a two-staff one, the
    // others one-staff; instrument 9 is written two semitones above its
    // sound; every load renames the track "Loaded".
    class ChangeDeviceTest : public TrackTasksTest
    {
    protected:
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "trackdevice", true);
            CAlert::StartRecording();
            gTrackEditLinks.loadInstrument = [this] (CTrack& track, int device, int, int instrument, bool, bool) {
                loads.push_back (device * 100 + instrument);
                track.m_trackType = instrument == 2 ? 1 : 0;
                track.m_transposeSteps = instrument == 9 ? 2 : 0;
                CTrackNames::SetName (track, "Loaded");
            };
        }

        void Build (int tracks)
        {
            std::vector<TaskFixture::TNote> notes;
            for (int t = 0; t < tracks; ++t)
                notes.push_back ({ t, 0, 0, QUARTER_NOTE_INDEX, 60 });
            TaskFixture::Build (m_score, tracks, 2, notes);
            for (int t = 0; t < tracks; ++t)
            {
                CTrack& track = *m_score.GetTrack (t);
                track.SetupPlayer (0, 0, t, -1);
                for (TTrackVoice& voice : track.m_voices)
                    voice.patchId = 40;
            }
        }

        FakeAudioSystem m_system { { "B" } };
        CScore m_score;
        std::vector<int> loads;
    };
}

// A track moved from the first player to port "B" on channel 4 with an
// instrument; Undo puts it back and sends its restored program at once. A
// one-track score gets the left edge from a two-staff instrument only.
TEST_F (ChangeDeviceTest, ChangeTrackDeviceIsUndoneExactly)
{
    Build (2);
    m_score.SetCurPosition (1, 0, 0, -1);
    TInstrumentChoice choice;
    choice.m_track = 1;
    choice.m_voice = -1;
    choice.m_device = 2;
    choice.m_channel = 4;
    choice.m_libraryIndex = 0;
    choice.m_instrument = 5;
    choice.m_changeDevice = 1;
    choice.m_changed = 1;

    TaskFixture::ExpectUndoRedoExact (m_score, [&] { ASSERT_TRUE (ChangeTrackDevice (-1, choice)); });
    const CTrack& changed = *m_score.GetTrack (1);
    EXPECT_EQ (changed.m_voices[0].deviceId, 2);
    EXPECT_EQ (changed.GetVoiceChannel (7), 4);
    EXPECT_EQ (CTrackNames::GetName (changed, true), "Loaded");
    EXPECT_EQ (loads, (std::vector<int> { 205 }));
    EXPECT_EQ (gThruDevice, 2) << "incoming MIDI follows the changed track";
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Track's Instrument");

    {
        CCaptureMidi capture;
        UndoTask();
        EXPECT_EQ (m_score.GetTrack (1)->m_voices[0].deviceId, 0);
        const auto programs = capture.WithStatus (0xC0, true);
        ASSERT_EQ (programs.size(), 1u) << "the restored program is sent once";
        EXPECT_EQ (programs[0].bytes, (std::vector<int> { 0xC1, 40 }));
    }

    // Only the library: the device stays.
    choice.m_changeDevice = 0;
    choice.m_libraryIndex = 3;
    ASSERT_TRUE (ChangeTrackDevice (-1, choice));
    EXPECT_EQ (m_score.GetTrack (1)->m_voices[0].deviceId, 0);
    EXPECT_EQ (m_score.GetTrack (1)->m_voices[5].libraryIndex, 3);
}

// The left edge of a one-track score follows the new instrument's staves.
TEST_F (ChangeDeviceTest, OneTrackScoreLeftEdgeFollowsTheStaves)
{
    Build (1);
    struct TCase
    {
        int instrument;
        bool leftEdge;
    };
    for (const TCase& c : { TCase { 2, true }, TCase { 7, false } })
    {
        TInstrumentChoice choice;
        choice.m_track = 0;
        choice.m_device = 0;
        choice.m_instrument = c.instrument;
        ASSERT_TRUE (ChangeTrackDevice (-1, choice));
        EXPECT_EQ (m_score.m_settings.leftEdge, c.leftEdge) << c.instrument;
    }
}

// In a score shown transposed the track is written for the new
// instrument: its notes move by the new transposition, in one exact step.
TEST_F (ChangeDeviceTest, TransposedScoreIsRespelled)
{
    Build (2);
    m_score.m_settings.transposed = true;
    TInstrumentChoice choice;
    choice.m_track = 0;
    choice.m_device = 0;
    choice.m_instrument = 9;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { ASSERT_TRUE (ChangeTrackDevice (-1, choice)); });
    EXPECT_EQ (PitchAt (m_score, 0, 0), 62);
    EXPECT_EQ (PitchAt (m_score, 1, 0), 60);
}

// Memory refused while the change saves the score: nothing is filed or
// changed, and the operation answers false (the task it made is deleted:
// the sanitizer sees no leak).
TEST_F (ChangeDeviceTest, ChangeWithoutMemoryFilesNothing)
{
    Build (2);
    TInstrumentChoice choice;
    choice.m_track = 0;
    choice.m_device = 2;
    choice.m_changeDevice = 1;
    choice.m_instrument = 1;
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    CRawMemory::FailAfter (0);
    const bool changed = ChangeTrackDevice (-1, choice);
    CRawMemory::Reset();
    EXPECT_FALSE (changed);
    EXPECT_EQ (m_score.GetUndoIndex(), 0);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_TRUE (loads.empty());
    EXPECT_TRUE (CAlert::GetRecorded().contains ("Memory Error!"));
}

// "Remap Playback" from the Tracks menu: the dialog's rows change a
// channel only, move a track to port "B", and load another instrument
// while the track keeps its name ("Use new track name" off); the whole
// change is one exact undo step. Cancel changes nothing and files nothing.
TEST_F (ChangeDeviceTest, RemapRowsAreOneUndoStep)
{
    Build (3);
    CTrackNames::SetName (*m_score.GetTrack (2), "Flute");
    std::vector<TRemapRow> rows (3);
    rows[0].channel = 9;
    rows[1].device = 2;
    rows[1].channel = 6;
    rows[2].instrument = 4;
    gUseNewTrackName = false;
    bool done = true;
    CRemapSoundsTask* running = nullptr;
    gTrackEditLinks.runRemapDialog = [&] (CScoreTask& task) {
        running = gRemapTask;
        if (done)
            static_cast<CRemapSoundsTask&> (task).ApplyRows (rows);
        return done;
    };

    TaskFixture::ExpectUndoRedoExact (m_score, [] { DoCommand (gOpenScores, 0x2302, -1); });
    EXPECT_NE (running, nullptr);
    EXPECT_EQ (gRemapTask, nullptr) << "only while the dialog runs";
    EXPECT_EQ (m_score.GetTrack (0)->GetVoiceChannel (5), 9);
    EXPECT_EQ (m_score.GetTrack (0)->m_voices[0].deviceId, 0);
    EXPECT_EQ (m_score.GetTrack (1)->m_voices[0].deviceId, 2);
    EXPECT_EQ (m_score.GetTrack (1)->GetVoiceChannel (0), 6);
    EXPECT_EQ (loads, (std::vector<int> { 4 })) << "the track's own device";
    EXPECT_EQ (CTrackNames::GetName (*m_score.GetTrack (2), true), "Flute");
    EXPECT_EQ (m_score.GetUndoText(), "Undo Remap Track Playback");

    done = false;
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetUndoIndex();
    DoCommand (gOpenScores, 0x2302, -1);
    EXPECT_EQ (m_score.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
}

// A patch list replacing a track's sound: a patch that gives the voices
// another pitch offset moves the track's notes by the difference, and a
// new clef keeps their pitches; both are one exact undo step. The other
// tracks stay as they were.
TEST_F (TrackTasksTest, ReplacingPatchRewritesTheNotes)
{
    CScore score;
    TaskFixture::Build (score, 4, 2, FourTrackNotes());
    gTrackTaskLinks.loadPatch = [] (CTrack& track, const juce::XmlElement& patch) {
        track.SetVoicePitch (-1, patch.getIntAttribute ("pitch"));
        track.SetClef (patch.getIntAttribute ("clef"), false);
        return true;
    };
    struct TCase
    {
        const char* patches;
        std::vector<int> pitches;
    };
    const std::vector<TCase> cases = {
        { "<Patches><Patch pitch='2' clef='0'/></Patches>", { 60, 64, 64, 67 } },
        { "<Patches><Patch pitch='0' clef='1'/></Patches>", { 60, 62, 64, 67 } },
    };
    for (const TCase& c : cases)
    {
        TaskFixture::ExpectUndoRedoExact (score, [&] { ASSERT_TRUE (RemapTrackSounds (1, c.patches, true, false)); });
        EXPECT_EQ (FirstPitches (score), c.pitches) << c.patches;
        EXPECT_EQ (score.GetTrack (1)->m_clef, score.GetLine (0)->GetStaff (1)->m_clefs[0]) << "the staves show the clef";
        UndoTask();
    }
}
