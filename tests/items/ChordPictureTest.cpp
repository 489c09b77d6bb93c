// Chord frames and chord names drawn with the real fonts on a system of
// four measures, into pictures beside the test program for a person to
// look at: chord_frames.png (nut and fret label, open and muted strings,
// a barre arc and a solid bar, fingers under the strings and in the dots,
// a capo) and chord_names.png (the bass below in the three styles,
// stacked alterations, parentheses, the diminished, half-diminished and
// major-seventh signs).

#include "items/CGuitarFrame.h"
#include "items/ChordTextLayout.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/RawItems.h"
#include "app/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
    // One frame of the pictures: its chord, its fingering and how it is shown.
    struct TPictureChord
    {
        int bar;
        int beat;
        int root;
        int type;
        int bass;
        std::vector<int> frets;      // from the lowest (leftmost) string
        std::vector<int> barres;     // likewise
        std::vector<int> fingers;    // likewise
        int startFret = 0;
        int capo = 0;
        int showCapo = 0;
        bool paren = false;
        const char* storedName = "";
        bool fingersInDots = false;
        // What the picture changes in the score for this frame alone.
        std::function<void (CScore&)> settings = {};
    };

    // A new frame record of a measure of track 0 (kept apart from the
    // score: the measures' own drawing would draw it with other settings),
    // the arrays stored as the record keeps them (frets and barres from
    // the rightmost string).
    RawItems::TBytes MakeChord (const TPictureChord& c, bool grid)
    {
        RawItems::TBytes bytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, c.beat * 480, 220 + c.beat * 240);
        CGuitarFrame& frame = reinterpret_cast<CGuitarFrame&> (RawItems::Item (bytes));
        frame.InitNew();
        frame.m_root = static_cast<std::uint8_t> (c.root);
        frame.m_chordType = static_cast<std::uint8_t> (c.type);
        frame.m_bass = static_cast<std::uint8_t> (c.bass);
        frame.m_alwaysShow = grid ? 1 : 0;
        frame.m_startFret = static_cast<std::uint8_t> (c.startFret);
        frame.m_capo = static_cast<std::uint8_t> (c.capo);
        frame.m_frameFlags = static_cast<std::uint8_t> (c.showCapo | (c.paren ? CGuitarFrame::FLAG_SHOW_PAREN : 0));
        const int n = static_cast<int> (c.frets.size());
        for (int i = 0; i < n; ++i)
        {
            frame.m_fretPos[n - 1 - i] = static_cast<std::int8_t> (c.frets[static_cast<std::size_t> (i)]);
            if (i < static_cast<int> (c.barres.size()))
                frame.m_barre[n - 1 - i] = static_cast<std::int8_t> (c.barres[static_cast<std::size_t> (i)]);
            if (i < static_cast<int> (c.fingers.size()))
                frame.m_fingerPos[i] = static_cast<std::int8_t> (c.fingers[static_cast<std::size_t> (i)]);
        }
        frame.SetFrameFlag (CGuitarFrame::FLAG_FINGERS_IN_DOTS, c.fingersInDots);
        if (c.storedName[0] != 0)
        {
            frame.SetName (juce::String::fromUTF8 (c.storedName));
            frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
        }
        return bytes;
    }

    // The pictures' score, its chords and the drawing of each with its own settings.
    void PaintChords (const char* name, const std::vector<TPictureChord>& chords, bool grid)
    {
        ResetProgramGlobals();
        CFontTestSetup fonts;
        ASSERT_TRUE (fonts.HasMusicFont());
        CScore score;
        ItemPicture::BuildScore (score, 4);
        // A controller event, which draws nothing, opens each measure's turn.
        RawItems::TBytes opener = RawItems::Record (CONTROLLER_OBJ, 20, 0, 0);
        for (int bar = 0; bar < 4; ++bar)
            ASSERT_NE (score.GetTrkBar (0, bar)->InsertItem (RawItems::Item (opener), false), nullptr);
        std::vector<RawItems::TBytes> records;
        for (const TPictureChord& c : chords)
            records.push_back (MakeChord (c, grid));
        const CScore::TSettings plain = score.m_settings;
        EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, name, [&] (CBarItem& item) {
            if (item.m_type != CONTROLLER_OBJ || gCurTrkBar == nullptr)
                return;
            for (std::size_t i = 0; i < chords.size(); ++i)
            {
                if (chords[i].bar != gCurTrkBar->GetBarIndex())
                    continue;
                score.m_settings = plain;
                if (chords[i].settings)
                    chords[i].settings (score);
                RawItems::Item (records[i]).Draw();
            }
            score.m_settings = plain;
        }));
        gScore = nullptr;
        ResetProgramGlobals();
    }
}

TEST (ChordPictureTest, Frames)
{
    const auto solid = [] (CScore& score) { score.m_settings.solidBarre = true; };
    PaintChords ("chord_frames.png",
                 {
                     // C at the nut: a muted low string, two open strings, fingers 3 2 1 under the strings.
                     { 0, 0, 0, 0, 0, { -1, 3, 2, 0, 1, 0 }, {}, { 0, 4, 3, 0, 2, 0 } },
                     // G7 with the thumb on the low string.
                     { 0, 2, 7, 16, 7, { 3, 2, 0, 0, 0, 1 }, {}, { 6, 3, 0, 0, 0, 2 } },
                     // F with a barre arc over all strings at the nut.
                     { 1, 0, 5, 0, 5, { 1, 3, 3, 2, 1, 1 }, { 1, 0, 0, 0, 0, 1 }, { 2, 4, 5, 3, 2, 2 } },
                     // The same F with a solid bar through the dots.
                     { 1, 2, 5, 0, 5, { 1, 3, 3, 2, 1, 1 }, { 1, 0, 0, 0, 0, 1 }, {}, 0, 0, 0, false, "", false, solid },
                     // Bm7 at the fifth fret: the fret label "5fr" and a barre of row 1.
                     { 2, 0, 11, 42, 11, { -1, 1, 3, 1, 2, 1 }, { 0, 1, 0, 0, 0, 1 }, {}, 4 },
                     // Am with a capo on 2, shown as the sounding chord beside the shape.
                     { 2, 2, 9, 1, 9, { -1, 0, 2, 2, 1, 0 }, {}, {}, 0, 2, 0 },
                     // Dm with a capo on 3 in the bracket presentation.
                     { 3, 0, 2, 1, 2, { -1, -1, 0, 2, 3, 1 }, {}, {}, 0, 3, 1, false, "Dm" },
                     // E with its finger numbers inside the dots.
                     { 3, 2, 4, 0, 4, { 0, 2, 2, 1, 0, 0 }, {}, { 0, 3, 4, 2, 0, 0 }, 0, 0, 0, false, "", true },
                 },
                 true);
}

TEST (ChordPictureTest, Names)
{
    const auto below = [] (int style) {
        return [style] (CScore& score) {
            score.m_settings.bassBelow = true;
            score.m_settings.belowStyle = static_cast<std::int16_t> (style);
        };
    };
    const auto stacked = [] (CScore& score) { score.m_settings.chordSpelling[5] = 1; };
    PaintChords ("chord_names.png",
                 {
                     { 0, 0, 9, 42, 7, {}, {}, {}, 0, 0, 0, false, "", false, below (0) },    // Am7 over G, under a rule
                     { 0, 2, 9, 42, 7, {}, {}, {}, 0, 0, 0, false, "", false, below (1) },    // a diagonal slash
                     { 1, 0, 9, 42, 7, {}, {}, {}, 0, 0, 0, false, "", false, below (2) },    // the slash under the root
                     { 1, 2, 0, 0, 0, {}, {}, {}, 0, 0, 0, false, "C7 b9 #11", false, stacked },
                     { 2, 0, 2, 16, 2, {}, {}, {}, 0, 0, 0, true },                     // D7 in parentheses
                     { 2, 2, 0, 0, 0, {}, {}, {}, 0, 0, 0, false, "Co7" },             // the diminished sign
                     { 3, 0, 0, 0, 0, {}, {}, {}, 0, 0, 0, false, "B\xc3\x98" "7" },  // the half-diminished sign
                     { 3, 2, 0, 0, 0, {}, {}, {}, 0, 0, 0, false, "F^7" },             // the major-seventh sign
                 },
                 false);
}
