/*
 * Turns an artist's call log into ink rectangles, then reads those as a row of letters or as a
 * list of collisions. Boxes does the measuring, and both ReadClefsAndHeads and MarkCollisions
 * filter and compare what it returns. ReadClefRows runs the whole chain: it makes the score
 * current, gives the artist its glyph widths, records the page, and only then reads each system
 * from the one log.
 */
#include "DrawnGlyphBoxes.h"

#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"

#include <algorithm>

namespace
{
    // A code as the one character the artist draws for it.
    juce::String CharOf (std::uint16_t code)
    {
        return juce::String::charToString (static_cast<juce::juce_wchar> (code));
    }
}

namespace DrawnGlyphBoxes
{
    // The font the artist is given for a music size, as it draws.
    void UseRealWidths (CRecordingArtist& artist, float musicSize, const std::vector<std::uint16_t>& codes)
    {
        // Style 0 is also what Boxes assumes until the log sets another font.
        const juce::Font font = MakeArtistFont (gMusicFont.m_id, musicSize, 0);
        for (const std::uint16_t code : codes)
            artist.SetCharWidth (code, font.getStringWidthFloat (CharOf (code)));
    }

    // The font follows the log's SetFont calls (PopFont logs the one it
    // selects again); a glyph's left edge and baseline are its call's x, y.
    std::vector<TBox> Boxes (const CRecordingArtist& artist, const std::vector<std::uint16_t>& codes)
    {
        std::vector<TBox> boxes;
        // The font in force until the log's first SetFont, so glyphs drawn before one are still
        // measured.
        int fontId = gMusicFont.m_id;
        float height = static_cast<float> (gMusicFont.m_size);
        int style = 0;
        for (const auto& call : artist.m_calls)
        {
            // Font changes are followed before the filter on codes, so a font selected for glyphs
            // that are not asked for still counts for later ones.
            if (call.m_name == "SetFont" && call.m_args.size() >= 3)
            {
                fontId = static_cast<int> (call.m_args[0]);
                height = static_cast<float> (call.m_args[1]);
                style = static_cast<int> (call.m_args[2]);
                continue;
            }
            if (call.m_name != "DrawGlyph" || call.m_args.size() < 3)
                continue;
            // DrawGlyph logs x, y and then the code, hence the third argument here and the first
            // two as the position below.
            const auto code = static_cast<std::uint16_t> (call.m_args[2]);
            if (std::find (codes.begin(), codes.end(), code) == codes.end())
                continue;
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (MakeArtistFont (fontId, height, style), CharOf (code), static_cast<float> (call.m_args[0]),
                                  static_cast<float> (call.m_args[1]));
            // The outline's bounds give the ink itself, which can be narrower or wider than the
            // glyph's advance.
            juce::Path ink;
            glyphs.createPath (ink);
            boxes.push_back ({ code, ink.getBounds() });
        }
        return boxes;
    }

    // U+E520 to U+E54F.
    std::vector<std::uint16_t> DynamicsGlyphs()
    {
        std::vector<std::uint16_t> codes;
        // Both ends are included, which makes 48 codes.
        for (std::uint16_t code = 0xE520; code <= 0xE54F; ++code)
            codes.push_back (code);
        return codes;
    }

    // U+E0A2, U+E0A3, U+E0A4.
    std::vector<std::uint16_t> NoteheadGlyphs()
    {
        return { 0xE0A2, 0xE0A3, 0xE0A4 };
    }

    // Treble, bass and C clefs; the octave clefs beside them.
    std::vector<std::uint16_t> ClefGlyphs()
    {
        // Each code here needs its own case in ReadClefsAndHeads, or the clef would be read there
        // as a notehead.
        return { 0xE050, 0xE052, 0xE053, 0xE05C, 0xE062, 0xE064, 0xE065 };
    }

    // The boxes in the band sorted by their left edges.
    juce::String ReadClefsAndHeads (const CRecordingArtist& artist, float top, float bottom)
    {
        std::vector<std::uint16_t> codes = ClefGlyphs();
        for (const std::uint16_t head : NoteheadGlyphs())
            codes.push_back (head);
        std::vector<TBox> inBand;
        // The middle of the ink decides, so a tall clef that reaches past the band still counts.
        // Both limits are inclusive: a middle exactly on a limit shared by two bands is read in
        // both.
        for (const TBox& box : Boxes (artist, codes))
            if (box.box.getCentreY() >= top && box.box.getCentreY() <= bottom)
                inBand.push_back (box);
        // Glyphs with equal left edges keep their drawing order; heads stacked in a chord give one
        // "n" each.
        std::stable_sort (inBand.begin(), inBand.end(), [] (const TBox& a, const TBox& b) { return a.box.getX() < b.box.getX(); });
        juce::String text;
        for (const TBox& box : inBand)
            switch (box.code)
            {
                case 0xE050: case 0xE052: case 0xE053: text << "G"; break;
                case 0xE062: case 0xE064: case 0xE065: text << "F"; break;
                case 0xE05C: text << "C"; break;
                default: text << "n"; break;
            }
        return text;
    }

    // Edges that meet leave no area in common.
    bool Overlap (const TBox& a, const TBox& b)
    {
        // Boxes that are apart give an empty intersection, and boxes that only meet give one of
        // zero width or height. With x from 0 to 10 and from 10 to 15, the common width is 0, so
        // they do not overlap.
        const auto common = a.box.getIntersection (b.box);
        return common.getWidth() > 0.0f && common.getHeight() > 0.0f;
    }

    // "U+E52A [x y w h]".
    juce::String Describe (const TBox& box)
    {
        return "U+" + juce::String::toHexString (static_cast<int> (box.code)).toUpperCase() + " [" + juce::String (box.box.getX(), 1)
               + " " + juce::String (box.box.getY(), 1) + " " + juce::String (box.box.getWidth(), 1) + " "
               + juce::String (box.box.getHeight(), 1) + "]";
    }

    // Side by side the ink boxes are grown by half the gap on each side.
    juce::String MarkCollisions (const CRecordingArtist& artist, float space)
    {
        const auto marks = Boxes (artist, DynamicsGlyphs());
        const auto heads = Boxes (artist, NoteheadGlyphs());
        juce::String found;
        for (std::size_t i = 0; i < marks.size(); ++i)
        {
            // Starting at i + 1 reports each pair once and never compares a mark with itself.
            for (std::size_t k = i + 1; k < marks.size(); ++k)
            {
                // Only the width grows, so marks on separate rows never collide. With a space of 8
                // each side gains 1: marks 1.5 apart then share 0.5 and are reported, while marks
                // 2 apart only meet and pass.
                const TBox a { marks[i].code, marks[i].box.expanded (space / 8, 0) };
                const TBox b { marks[k].code, marks[k].box.expanded (space / 8, 0) };
                if (Overlap (a, b))
                    found << Describe (marks[i]) << " beside mark " << Describe (marks[k]) << "\n";
            }
            // Heads are tested against the ungrown ink, so a mark may stand close to a head as
            // long as it does not cover it.
            for (const auto& head : heads)
                if (Overlap (marks[i], head))
                    found << Describe (marks[i]) << " on head " << Describe (head) << "\n";
        }
        return found;
    }

    // The score current while its page is laid out, drawn and read.
    std::vector<std::array<juce::String, 2>> ReadClefRows (CScore& score, int pageIndex, CRecordingArtist& artist, bool relayout)
    {
        std::vector<std::array<juce::String, 2>> systems;
        // Puts the former gScore back on every return, the early one included. The zoom set next
        // is not put back and stays at 100.
        const juce::ScopedValueSetter<CScore*> current (gScore, &score);
        score.m_zoom = 100;
        CPage* page = score.GetPage (pageIndex);
        if (page == nullptr || page->m_numLines <= 0)
            return systems;
        if (relayout)
            page->Relayout();
        // The top line is looked up after any relayout, not before it. The result is dereferenced
        // unchecked, so the page's line range must be valid in the score.
        CLine& first = *score.GetLine (page->m_topLine);
        first.LinkChain();
        // One size, from the first system's first staff, sets the widths for the whole page. The
        // boxes do not depend on it, since they are measured in the font the log names.
        const float size = first.GetStaff (0)->GetMusicFontSize (0);
        UseRealWidths (artist, size, ClefGlyphs());
        UseRealWidths (artist, size, NoteheadGlyphs());
        artist.RecordPage (score, pageIndex, false);
        for (int l = page->m_topLine; l < page->m_topLine + page->m_numLines; ++l)
        {
            CLine& line = *score.GetLine (l);
            line.LinkChain();
            const CStaff& staff = *line.GetStaff (0);
            const float space = staff.GetSpaceSize (0);
            std::array<juce::String, 2> rows;
            // The band reaches 2.5 spaces beyond the outer staff lines to take in ledger-line
            // notes. With a space of 8 and staff lines from 100 to 132, it runs from 80 to 152; a
            // glyph whose middle lies farther out is left out of the row.
            for (int row = 0; row < 2; ++row)
                rows[static_cast<std::size_t> (row)] = ReadClefsAndHeads (artist, static_cast<float> (staff.GetTopLineY (row)) - 2.5f * space,
                                                                          static_cast<float> (staff.GetBottomLineY (row)) + 2.5f * space);
            systems.push_back (rows);
        }
        return systems;
    }
}
