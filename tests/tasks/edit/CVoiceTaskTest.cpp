// "Set Voice" on a laid-out score, run through the command router and
// checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    constexpr int SET_VOICE_1 = 9680;
    constexpr int ADD_TIE = 0x2570;
    constexpr int VQ = QUARTER_NOTE_INDEX;
    constexpr int VE = EIGHTH_NOTE_INDEX;

    // One voice of track 0, measure `bar`, as text: "N" note with its
    // pitches joined by "+", "R" rest, then "@" and the clock; "b" when
    // beamed.
    std::string VoiceText (CScore& score, int voice, int bar = 0)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
        {
            if ((item->m_type != NOTE_OBJ && item->m_type != REST_OBJ) || item->GetVoice() != voice)
                continue;
            if (text.tellp() > 0)
                text << ' ';
            if (item->m_type == REST_OBJ)
                text << 'R';
            else
            {
                auto& note = *reinterpret_cast<CRawNote*> (item);
                text << 'N';
                for (int n = 0; n < note.m_numParts; ++n)
                    text << (n > 0 ? "+" : "") << static_cast<int> (note.GetPart (n)->m_pitch);
            }
            text << '@' << item->m_clock;
            if (static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_BEAM))
                text << 'b';
        }
        return text.str();
    }

    // The live items of a type in measure `bar` of track 0 and their voices.
    std::string VoicesOfType (CScore& score, TItemType type, int bar = 0)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            if (item->m_type == type)
                text << item->GetVoice();
        return text.str();
    }

    CRawNote* VoiceNoteAt (CScore& score, int clock, int voice)
    {
        return reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock, voice));
    }

    class VoiceTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// The top head of a chord moves alone: voice 1 keeps a single note, voice 2
// holds the head at the same clock, the two stems point apart.
TEST_F (VoiceTaskTest, TopHeadOfAChordLeavesForVoiceTwo)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, VQ, 72 }, { 0, 0, 0, VQ, 76, true }, { 0, 0, 480, VQ, 74 },
                                      { 0, 0, 960, 2, 72 } });
    TaskFixture::Select (score, 0, 0, 0);
    CRawNote* chord = VoiceNoteAt (score, 0, 0);
    for (int n = 0; n < chord->m_numParts; ++n)
        chord->GetPart (n)->SetSelected (chord->GetPart (n)->m_pitch == 76);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SET_VOICE_1 + 1, 0); });
    EXPECT_EQ (VoiceText (score, 0), "N72@0 N74@480 N72@960");
    EXPECT_EQ (VoiceText (score, 1).substr (0, 6), "N76@0 ");
    CRawNote* low = VoiceNoteAt (score, 0, 0);
    CRawNote* high = VoiceNoteAt (score, 0, 1);
    ASSERT_NE (low, nullptr);
    ASSERT_NE (high, nullptr);
    EXPECT_NE (low->StemIsUp(), high->StemIsUp());
    EXPECT_TRUE (high->StemIsUp());
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Set Voice");
}

// A note moved onto a rest of the target voice takes the rest's place; the
// voice it left is filled with a rest.
TEST_F (VoiceTaskTest, NoteReplacesTheRestOfTheTargetVoice)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, VQ, 72 }, { 0, 0, 480, VQ, 74 }, { 0, 0, 960, 2, 76 },
                                      { 0, 0, 0, VQ, 79, false, true, false, 1 }, { 0, 0, 480, VQ, 79, false, true, false, 1 },
                                      { 0, 0, 960, 2, 79, false, false, false, 1 } });
    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SET_VOICE_1 + 1, 0); });
    EXPECT_EQ (VoiceText (score, 1), "R@0 N74@480 N79@960");
    EXPECT_EQ (VoiceText (score, 0), "N72@0 R@480 N76@960");
}

// A note tied to the next one takes it along, and the tie with them.
TEST_F (VoiceTaskTest, TiedNotesAndTheirTieMoveTogether)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, VQ, 72 }, { 0, 0, 480, VQ, 72 }, { 0, 0, 960, 2, 76 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    DoCommand (gOpenScores, ADD_TIE, 0);
    ASSERT_EQ (VoicesOfType (score, TIE_OBJ), "0");
    CSelect::Of (score).DeselectItems();
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SET_VOICE_1 + 1, 0); });
    EXPECT_EQ (VoiceText (score, 1).substr (0, 14), "N72@0 N72@480 ") << VoiceText (score, 0);
    EXPECT_EQ (VoicesOfType (score, TIE_OBJ), "1");
    EXPECT_EQ (VoiceText (score, 0).substr (0, 3), "R@0");
}

// Two beamed eighths moved together are beamed again in the new voice; the
// old voice gets a rest in their place and keeps no beam.
TEST_F (VoiceTaskTest, BeamedGroupIsBeamedAgainInItsNewVoice)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, VE, 72 }, { 0, 0, 240, VE, 74 }, { 0, 0, 480, VQ, 76 },
                                      { 0, 0, 960, 2, 77 } });
    ASSERT_EQ (VoicesOfType (score, BEAM_OBJ), "0");
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 240);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SET_VOICE_1 + 1, 0); });
    EXPECT_EQ (VoicesOfType (score, BEAM_OBJ), "1");
    EXPECT_EQ (VoiceText (score, 1).substr (0, 17), "N72@0b N74@240b R");
    EXPECT_EQ (VoiceText (score, 0), "R@0 N76@480 N77@960");
}

// Four chords of 150 heads (9712 bytes of note copies, more than the 8198
// a fixed buffer would hold) move in one pass: all
// their heads arrive in the target voice.
TEST_F (VoiceTaskTest, LargeChordsMoveWhole)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, VQ, 48 }, { 0, 0, 480, VQ, 50 }, { 0, 0, 960, VQ, 52 }, { 0, 0, 1440, VQ, 53 } });
    constexpr int EXTRA = 149;
    for (int clock : { 0, 480, 960, 1440 })
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        CBarItem* note = TaskFixture::HeadAt (score, 0, 0, clock);
        const THeadPart first = *reinterpret_cast<CRawNote*> (note)->GetPart (0);
        std::vector<THeadPart> parts (EXTRA, first);
        for (int n = 0; n < EXTRA; ++n)
            parts[static_cast<std::size_t> (n)].m_pitch = static_cast<std::uint8_t> (first.m_pitch + 1 + n % 20);
        ASSERT_NE (trkBar.AddHeadParts (note, parts.data(), EXTRA), nullptr);
        TaskFixture::Select (score, 0, 0, clock);
    }
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, SET_VOICE_1 + 2, 0); });
    int heads = 0;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ)
        {
            EXPECT_EQ (item->GetVoice(), 2);
            heads += reinterpret_cast<CRawNote*> (item)->m_numParts;
        }
    EXPECT_EQ (heads, 4 * (EXTRA + 1));
}

// A drum-map entry given voice 2 takes the notes of its pitch there, as
// one "Change Voice" entry that undo takes back with the entry's voice.
TEST_F (VoiceTaskTest, DrumMapEntryChangesVoice)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, VQ, 72 }, { 0, 0, 480, VQ, 74 }, { 0, 0, 960, VQ, 72 }, { 0, 0, 1440, VQ, 74 } });
    CTrack& track = *score.GetTrack (0);
    track.m_trackType = CTrack::TYPE_DRUM;
    track.SetDrumPart (0, { 72, 0, static_cast<std::int16_t> (TaskFixture::StaffPosOfPitch (72)), 0, 0 });
    track.SetDrumPart (1, { 74, 0, static_cast<std::int16_t> (TaskFixture::StaffPosOfPitch (74)), 0, 0 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { track.ChangeDrumVoice (1, 1); });
    TDrumPart entry {};
    ASSERT_TRUE (score.GetTrack (0)->GetDrumPart (1, entry));
    EXPECT_EQ (entry.voice, 1);
    EXPECT_EQ (VoiceText (score, 1), "R@0 N74@480 R@960 N74@1440");
    EXPECT_EQ (VoiceText (score, 0).find ("N74"), std::string::npos);
    EXPECT_EQ (score.GetCurrentTask()->GetName(), "Change Voice");
}
