// The chord page's keyboard view, painted: which of its 36 keys carry the
// sky-blue mark for the current chord's fingering (muted strings, the start
// fret, the capo, pitches beyond its three octaves).

#include "app/ProgramGlobals.h"
#include "items/CGuitarFrame.h"
#include "model/items/ItemTypes.h"
#include "ui/palettes/CCPKeyBoard.h"
#include "ui/palettes/CChordPanel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class CPKeyBoardTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // The keys whose mark square shows, read from the painted pixels.
        static std::vector<int> MarkedKeys()
        {
            CCPKeyBoard keyboard;
            keyboard.setBounds (0, 0, 232, 56);
            juce::Image image (juce::Image::ARGB, keyboard.getWidth(), keyboard.getHeight(), true);
            {
                juce::Graphics g (image);
                keyboard.paint (g);
            }
            std::vector<int> marked;
            for (int pitch = CCPKeyBoard::LOW_PITCH; pitch <= CCPKeyBoard::HIGH_PITCH; ++pitch)
            {
                const juce::Rectangle<int> mark = CCPKeyBoard::GetMarkRect (pitch, keyboard.getHeight());
                bool whole = true;
                for (int y = mark.getY(); y < mark.getBottom(); ++y)
                    for (int x = mark.getX(); x < mark.getRight(); ++x)
                        whole = whole && image.getPixelAt (x, y).getARGB() == CCPKeyBoard::MARK_COLOUR;
                if (whole)
                    marked.push_back (pitch);
            }
            return marked;
        }
    };
}

// Guitar strings (first string first) E 76, B 71, G 67, D 62, A 57, E 52:
// C major x32010 marks five keys, one fewer with a string muted; the start
// fret raises fretted strings only, the capo every string; pitches above
// 83 are not shown. F sharp and the other black keys are marked on the
// black key.
TEST_F (CPKeyBoardTest, SoundingPitchesOfTheFingering)
{
    const struct
    {
        std::array<std::int8_t, 6> frets;
        int startFret, capo;
        std::vector<int> keys;
    } cases[] = {
        { { 0, 1, 0, 2, 3, -1 }, 0, 0, { 60, 64, 67, 72, 76 } },
        { { -1, 1, 0, 2, 3, -1 }, 0, 0, { 60, 64, 67, 72 } },
        { { 0, 1, 0, 2, 3, -2 }, 0, 0, { 60, 64, 67, 72, 76 } },
        { { 0, 1, 0, 2, 3, -1 }, 2, 0, { 62, 66, 67, 74, 76 } },
        { { 0, 1, 0, 2, 3, -1 }, 0, 2, { 62, 66, 69, 74, 78 } },
        { { 1, 1, 1, 1, 1, 1 }, 7, 0, { 60, 65, 70, 75, 79 } },
    };
    for (const auto& c : cases)
    {
        gCurChord.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        gCurChord.InitNew();
        std::memcpy (gCurChord.m_fretPos, c.frets.data(), c.frets.size());
        gCurChord.m_startFret = static_cast<std::uint8_t> (c.startFret);
        gCurChord.m_capo = static_cast<std::uint8_t> (c.capo);
        EXPECT_EQ (MarkedKeys(), c.keys) << "start fret " << c.startFret << ", capo " << c.capo << ", first fret "
                                         << static_cast<int> (c.frets[0]);
    }
}
