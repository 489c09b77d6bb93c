// The piano keys: labels by the "MiddleC" preference and drum names, the
// pitch under the mouse with the roll's scroll, sounding and gliding over
// the keys, and the double click's selection of a pitch.

#include "model/items/CBarItem.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "prefs/TPrefs.h"
#include "support/CCaptureMidi.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicPianoKeys.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace
{
    constexpr int KEYS_TEST_ROW = 14;

    class CGraphicPianoKeysTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_info.m_pData = &m_data;
            m_data.m_pInfo = &m_info;
            m_info.m_pianoKeys.setSize (CGraphicPianoKeys::WIDTH, 300);
        }

        // A mouse event on the keys at the row of a pitch (scroll 0).
        juce::MouseEvent AtPitch (int pitch, int clicks, juce::ModifierKeys mods = {})
        {
            auto& keys = m_info.m_pianoKeys;
            const juce::Point<float> p (40.0f, static_cast<float> ((127 - pitch) * KEYS_TEST_ROW + 3));
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            return juce::MouseEvent (source, p, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &keys, &keys, juce::Time::getCurrentTime(), p,
                                     juce::Time::getCurrentTime(), clicks, false);
        }

        // (pitch, velocity) of each note-on message sent.
        static std::vector<std::pair<int, int>> NoteOns (const CCaptureMidi& capture)
        {
            std::vector<std::pair<int, int>> notes;
            for (const auto& sent : capture.WithStatus (0x90, true))
                notes.push_back ({ sent.bytes[1], sent.bytes[2] });
            return notes;
        }

        CGraphicInfo m_info;
        CGraphicData m_data;
    };
}

// C keys by "MiddleC"; a drum key without a drum name shows its note name
// whatever "MiddleC" says.
TEST_F (CGraphicPianoKeysTest, KeyLabels)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    CTrack& track = *score.GetTrack (0);
    struct TCase
    {
        int middleC, trackType, pitch;
        const char* label;
    };
    const TCase cases[] = {
        { 0, 0, 60, "C3" }, { 1, 0, 60, "C4" }, { 0, 0, 120, "C8" }, { 1, 0, 120, "C9" }, { 1, 0, 61, "" },
        { 0, 3, 60, "C3" }, { 1, 3, 60, "C3" }, { 2, 3, 61, "C#3" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "middle C " << c.middleC << " type " << c.trackType << " pitch " << c.pitch);
        gPrefs.m_middleC = c.middleC;
        track.m_trackType = c.trackType;
        EXPECT_EQ (CGraphicPianoKeys::KeyLabel (&track, c.pitch), c.label);
    }
}

// The pitch under a y follows the roll's scroll and the row height.
TEST_F (CGraphicPianoKeysTest, PitchUnderTheMouse)
{
    auto& keys = m_info.m_pianoKeys;
    EXPECT_EQ (keys.PitchAt (0), 127);
    EXPECT_EQ (keys.PitchAt (KEYS_TEST_ROW), 126);
    keys.m_scrollY = (127 - 60) * KEYS_TEST_ROW;
    EXPECT_EQ (keys.PitchAt (5), 60);
    m_info.m_rowHeight = 20;
    EXPECT_EQ (keys.PitchAt (0), 127 - (127 - 60) * KEYS_TEST_ROW / 20);
    keys.m_scrollY = 0;
    EXPECT_EQ (keys.PitchAt (-1), 128) << "above the top key";
}

// A press sounds its key; a drag sounds each new key once and stops the
// one before; past the top key the last stays; the release stops it.
TEST_F (CGraphicPianoKeysTest, PressAndGlideOverTheKeys)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    CCaptureMidi capture;
    auto& keys = m_info.m_pianoKeys;

    keys.mouseDown (AtPitch (60, 1));
    keys.mouseDrag (AtPitch (60, 1));
    keys.mouseDrag (AtPitch (61, 1));
    keys.mouseDrag (AtPitch (61, 1));
    keys.mouseDrag (AtPitch (62, 1));
    keys.mouseDrag (AtPitch (128, 1));
    keys.mouseUp (AtPitch (128, 1));

    const std::vector<std::pair<int, int>> expected = { { 60, 100 }, { 60, 0 }, { 61, 100 }, { 61, 0 }, { 62, 100 }, { 62, 0 } };
    EXPECT_EQ (NoteOns (capture), expected);
    EXPECT_EQ (keys.m_playPitch, -1);
}

// A double click selects every head of its pitch in the current track in
// place of the selection; with Ctrl it adds them.
TEST_F (CGraphicPianoKeysTest, DoubleClickSelectsAPitch)
{
    CScore score;
    TaskFixture::Build (score, 1, 2,
                        { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 },
                          { 0, 0, 0, QUARTER_NOTE_INDEX, 64, true },
                          { 0, 0, 480, QUARTER_NOTE_INDEX, 62 },
                          { 0, 1, 960, QUARTER_NOTE_INDEX, 60 } });
    auto selectedPitches = [&score] {
        std::vector<std::pair<int, int>> heads;   // (measure, pitch)
        for (const auto& [bar, clock] : { std::pair { 0, 0 }, std::pair { 0, 480 }, std::pair { 1, 960 } })
        {
            auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, bar, clock));
            for (int n = 0; note != nullptr && n < note->m_numParts; ++n)
                if (note->GetPart (n)->IsSelected())
                    heads.push_back ({ bar, note->GetPart (n)->m_pitch });
        }
        return heads;
    };
    auto& keys = m_info.m_pianoKeys;
    TaskFixture::Select (score, 0, 0, 480);

    keys.mouseDown (AtPitch (60, 2));
    EXPECT_EQ (selectedPitches(), (std::vector<std::pair<int, int>> { { 0, 60 }, { 1, 60 } }));
    EXPECT_GT (CSelect::Of (score).m_numSelected, 0);

    keys.mouseDown (AtPitch (62, 2, juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (selectedPitches(), (std::vector<std::pair<int, int>> { { 0, 60 }, { 0, 62 }, { 1, 60 } }));
}
