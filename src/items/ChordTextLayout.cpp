/*
 * Turns a chord name into positioned glyphs with a font each, and also draws such runs or chord
 * texts straight to the artist. LayoutChordText refreshes the shared gChordSettings from the score
 * and lets CChordTextSetter walk the text from left to right: root first, then suffix, then the
 * bass after the slash. The walk chooses a role for each stretch of the suffix, and the role gives
 * size and raise; the finished run ends with a record that carries the width, and DrawChordGlyphs
 * plays it back. DrawChordTextDirect and DrawChordTextPair skip the run and use simpler fixed
 * proportions. Text font and measurements come from gArtist's current font, so that font must be
 * set before any of these calls.
 */
#include "items/ChordTextLayout.h"

#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// One copy serves the whole program: each layout or direct drawing refills it for its own score,
// so values read from it belong to the score of the latest GetChordSettings call.
TChordSettings gChordSettings;

namespace
{
    // The scale of stacked alterations, percent of the base size.
    constexpr int STACK_SCALE = 58;
    // The groove set's symbol font and its registered size.
    constexpr const char* GROOVE_SYMBOL_FONT = "Corvane DodoreD";

    // Zero is left out, so a "0" neither extends a word such as "add9" nor counts as the start of
    // an alteration; the stacked alterations accept it separately.
    bool IsDigit19 (juce::juce_wchar c) { return c >= '1' && c <= '9'; }

    // Whether the text continues at i with a word.
    bool WordAt (const juce::String& text, int i, const char* word)
    {
        // The comparison is case-sensitive, and past the end of the text the substring is empty,
        // so no word matches there.
        return text.substring (i).startsWith (word);
    }

    // The end of the word at i and the digits 1-9 after it.
    int WordWithDigitsEnd (const juce::String& text, int i, int wordLength)
    {
        // With "sus4" at 0 and a word length of 3 the end is 4, so the digit is set in the same
        // role as its word.
        int end = std::min (i + wordLength, text.length());
        while (end < text.length() && IsDigit19 (text[end]))
            ++end;
        return end;
    }

    // The index of the next space or "/" from i, or the text's end.
    int RunEnd (const juce::String& text, int i, bool stopAtSlash)
    {
        // The answer is exclusive: in "m7/G" from 0 with stopAtSlash it is 2, the index of the
        // slash itself.
        int end = i;
        while (end < text.length() && text[end] != ' ' && ! (stopAtSlash && text[end] == '/'))
            ++end;
        return end;
    }

    // How many alterations (a "#" or "b" followed by a digit) the text holds
    // from i up to a bass.
    int CountAlterations (const juce::String& text, int i)
    {
        // A sign counts once however many digits follow: "b9#11" gives 2. The scan stops at "/" so
        // that a flat or sharp in the bass is not taken for an alteration.
        int count = 0;
        for (; i + 1 < text.length() && text[i] != '/'; ++i)
            if ((text[i] == '#' || text[i] == 'b') && IsDigit19 (text[i + 1]))
                ++count;
        return count;
    }

    // A font record at a size in points, rounded.
    TFontInfo AtSize (TFontInfo font, float size)
    {
        // The size is a whole number of at least 1, so 11.6 becomes 12 and a tiny scale never
        // yields a size of zero.
        font.m_size = static_cast<std::int16_t> (std::max (1L, std::lround (size)));
        return font;
    }

    // The width of a character in a font, measured by the artist.
    float MeasureChar (const TFontInfo& font, juce::juce_wchar code)
    {
        // Without an artist each character measures 0, so a layout still produces its glyphs but
        // only the fixed gaps move them apart.
        if (gArtist == nullptr)
            return 0.0f;
        // The push and pop leave the artist's font as it was; the walk measures in several fonts,
        // and the caller's current font must survive that.
        gArtist->PushFont();
        gArtist->SetFontInfo (font);
        const float width = gArtist->GetCharWidthF (static_cast<std::uint16_t> (code));
        gArtist->PopFont();
        return width;
    }

    // The layout's walk over one text: the current x, scale, raise and
    // parenthesis, and the glyphs placed so far (at most 255).
    class CChordTextSetter
    {
    public:
        // The text and the settings are held by reference and the run by pointer, so all three
        // must outlive the setter. One setter serves one Run, since the walk's state is never
        // reset.
        CChordTextSetter (float base, const juce::String& text, TChordGlyph* run, int rootLength, int bassLength,
                          const TChordSettings& settings)
            : m_base (base), m_text (text), m_run (run), m_rootLength (rootLength), m_bassLength (bassLength),
              m_settings (settings)
        {
            // Only the kind of the artist's current font matters here: its size is replaced
            // through AtSize for each glyph placed.
            m_textFont = gArtist != nullptr ? gArtist->GetFontInfo() : gTextFont;
            m_musicFont = gMusicFont;
            m_symbolFont = gMusicFont;
            if (settings.grooveSymbols)
                m_symbolFont.m_id = static_cast<std::int16_t> (GetFontId (GROOVE_SYMBOL_FONT, true));
        }

        // Sets the whole text and answers the width.
        int Run()
        {
            const int n = m_text.length();
            // With no root part the whole text is set as a bass, which also keeps SetRoot from
            // reading a first letter that may not exist.
            int i = 0;
            if (m_rootLength == 0)
                m_inBass = true;
            else
                i = SetRoot();
            // Each step answers an index of at least i + 1, so the loop ends. Once m_inBass is set
            // it stays set, and the rest of the text goes through SetBassChar.
            while (i < n)
                i = m_inBass ? SetBassChar (i) : SetSuffixChar (i);
            // Parentheses whose stretch runs to the end of the text have had no later character to
            // close them.
            CloseParen();
            // m_maxX matters because stacked alterations move x back to the left; the width must
            // cover the widest row. It is rounded up, so 31.2 gives 32.
            const int width = static_cast<int> (std::ceil (std::max (m_x, m_maxX)));
            // Put stops at MAX_CHORD_GLYPHS, so this slot is free even for an overlong text. The
            // run must therefore have room for one record more than that maximum.
            TChordGlyph& end = m_run[std::min (m_count, MAX_CHORD_GLYPHS)];
            end = TChordGlyph {};
            end.x = width;
            return width;
        }

    private:
        // --- Roles and sizes

        int RoleScale (TChordRole role) const { return m_settings.roleScale[static_cast<int> (role)]; }
        bool RoleRaised (TChordRole role) const { return m_settings.roleBaseline[static_cast<int> (role)] != 0; }

        // The role of position i: a run's role inside it, else major.
        TChordRole RoleAt (int i) const
        {
            // Alterations win over any run, and a run wins over the place after a major-seventh
            // sign. m_runEnd is exclusive, so setting it to 0 ends the run in force.
            if (m_inAlterations)
                return TChordRole::alterations;
            if (i < m_runEnd)
                return m_runRole;
            if (i == m_afterSignIndex)
                return TChordRole::major7;
            return TChordRole::major;
        }

        float SizeOf (TChordRole role) const
        {
            const int g = RoleScale (role);
            return g == 100 ? m_base : m_base * static_cast<float> (g) / 100.0f;
        }

        // A text set raised has its top level with the base letters' top.
        float RaiseOf (TChordRole role) const
        {
            // Negative y is up. With a base of 20 and a scale of 60 the size is 12 and the raise
            // -8, which brings the top of the small text level with that of the base letters.
            const float s = SizeOf (role);
            return RoleRaised (role) ? -(m_base - s) : 0.0f;
        }

        // --- Placing

        void Put (const TFontInfo& font, float x, float y, juce::juce_wchar code, float fitHeight = 0.0f)
        {
            // A glyph beyond the limit is dropped silently while the callers still advance x, so
            // the width goes on counting it.
            if (m_count >= MAX_CHORD_GLYPHS)
                return;
            TChordGlyph& g = m_run[m_count++];
            g = TChordGlyph {};
            g.font = font;
            // Only the stored position is rounded; m_x keeps its fraction, so rounding errors do
            // not add up along the text.
            g.x = static_cast<std::int32_t> (std::lround (x));
            g.y = static_cast<std::int32_t> (std::lround (y));
            g.code = static_cast<std::int32_t> (code);
            g.fitHeight = static_cast<std::int32_t> (std::lround (fitHeight));
        }

        // A character of the text font at a size and raise; x moves on.
        void PutText (juce::juce_wchar c, float size, float y)
        {
            const TFontInfo font = AtSize (m_textFont, size);
            Put (font, m_x, y, c);
            Advance (MeasureChar (font, c));
        }

        void Advance (float dx)
        {
            m_x += dx;
            m_maxX = std::max (m_maxX, m_x);
        }

        // A flat or sharp glyph: W 1.1 x s right after a letter, else 1.3 x s.
        void PutAccidental (juce::juce_wchar c, float s, bool raised, bool afterLetter, float stackY, bool stacked)
        {
            const bool flat = c == 'b';
            const std::uint16_t glyph = flat ? CHORD_FLAT_GLYPH : CHORD_SHARP_GLYPH;
            // The size is figured first because the offsets below depend on it: for s = 20 it is
            // 22 after a letter and 26 elsewhere.
            float w = (afterLetter ? 1.1f : 1.3f) * s;
            float y = 0.0f;
            if (afterLetter)
            {
                if (m_settings.jazz)
                    y -= 0.1f * s;
                else
                    Advance (0.075f * m_base);
            }
            else if (m_settings.jazz)
                y -= 0.1f * w;
            else if (flat)
                Advance (0.075f * m_base);
            if (m_settings.jazz && ! afterLetter && flat)
                Advance (0.1f * m_base);
            // At a base of 20 and a glyph size of 15.6 a raised flat lies at -20 + 9.36 = -10.64,
            // before any jazz offset. An unraised one needs only a small lift, -3.12.
            if (! raised)
                y += flat ? -0.2f * w : -0.35f * w;
            else
                y += -m_base + (flat ? 0.6f : 0.4f) * w;
            // Taken after the gaps above have moved m_x, so that the glyph stands behind its gap.
            float x = m_x;
            if (stacked)
            {
                w *= 0.95f;
                if (flat)
                    x -= 0.08f * w;
                // A stacked sign takes its height from its row alone; the y worked out above for
                // signs in the line is replaced.
                y = stackY + (flat ? -0.2f * w : -0.35f * w);
            }
            const TFontInfo font = AtSize (m_musicFont, w);
            Put (font, x, y, glyph);
            Advance (1.1f * MeasureChar (font, glyph));
        }

        // The diminished, half-diminished or major-seventh sign.
        void PutSign (std::uint16_t glyph, float s, bool raised, bool extension)
        {
            float size = s;
            float y = 0.0f;
            // The major-seventh sign is 1.35 times the text size, raised or not, while the other
            // two signs grow, by 1.25, only on the base line. For s = 20 that gives 27 and 25.
            if (glyph == CHORD_MAJOR_SEVENTH_GLYPH)
                size = s * 1.35f;
            if (raised)
                y = s - m_base;
            else if (glyph != CHORD_MAJOR_SEVENTH_GLYPH)
                size = 1.25f * s;
            // A major-seventh sign standing alone is lifted by a quarter of its size, 6.75 for a
            // size of 27; with digits after it and no raise it stays at y 0.
            if (raised || (glyph == CHORD_MAJOR_SEVENTH_GLYPH && ! extension))
                y -= 0.25f * size;
            const TFontInfo font = AtSize (m_symbolFont, size);
            Put (font, m_x, y, glyph);
            Advance (MeasureChar (font, glyph) + 1.0f);
        }

        // The parenthesis size and raise for the role in force.
        void PutParen (juce::juce_wchar c, TChordRole role)
        {
            const int g = RoleScale (role);
            // At a base of 20 and a scale of 100 the plain parenthesis is 18 high, or 21.6 in the
            // jazz font.
            float p = 0.9f * m_base * (g == 100 ? 1.0f : static_cast<float> (g) / 100.0f);
            if (m_settings.jazz)
                p *= 1.2f;
            const float j = m_settings.jazz ? 0.15f * p : 0.0f;
            float y = j - 0.25f * p;
            if (m_stacked && m_settings.jazz)
                y = j + 0.25f * p;
            if (RoleRaised (role))
                y += p - m_base;
            float fit = 0.0f;
            float size = p;
            if (m_stacked)
            {
                // Around a stack the parenthesis doubles its font size and carries a fit height,
                // which DrawChordGlyphs passes on to the artist. For p = 18 the size is 36 and the
                // fit 27.
                size = 2.0f * p;
                fit = 1.5f * p;
                y -= 0.2f * p;
            }
            const TFontInfo font = AtSize (m_textFont, size);
            Put (font, m_x, y, c, fit);
            const float width = MeasureChar (font, c);
            Advance (m_settings.jazz ? 0.8f * width : width);
        }

        void OpenParen (TChordRole role)
        {
            // Only one parenthesis is open at a time: a request inside an open one is ignored, so
            // parentheses do not nest.
            if (m_parenOpen)
                return;
            PutParen ('(', role);
            m_parenOpen = true;
            // The role is kept so that the closing parenthesis gets the size and raise of the
            // opening one, even if the role in force has changed by then.
            m_parenRole = role;
        }

        void CloseParen()
        {
            // Harmless to call when nothing is open, so a run's end, the start of the bass and the
            // end of the text may all ask for it.
            if (! m_parenOpen)
                return;
            PutParen (')', m_parenRole);
            m_parenOpen = false;
        }

        // --- The parts

        // The root letter at the base size, its accidentals after it.
        int SetRoot()
        {
            PutText (m_text[0], m_base, 0.0f);
            int i = 1;
            for (; i < m_rootLength && i < m_text.length(); ++i)
            {
                const juce::juce_wchar c = m_text[i];
                // Both places after the letter count, so a double flat such as "Bbb" is set with
                // two music glyphs.
                if ((c == 'b' || c == '#') && i <= 2)
                    PutAccidental (c, m_base, false, true, 0.0f, false);
                else
                    PutText (c, m_base, 0.0f);
            }
            return i;
        }

        // After the "/": the bass at full size, an accidental after its letter.
        int SetBassChar (int i)
        {
            const juce::juce_wchar c = m_text[i];
            // m_bassLength limits the full-size part: characters after the bass itself, and
            // spaces, fall back to the size of the major role.
            const bool beyond = m_bassIndex >= m_bassLength || c == ' ';
            const float size = beyond ? SizeOf (TChordRole::major) : m_base;
            if (c == '/')
            {
                // The slash returns before m_bassIndex is raised, so the bass letter is always
                // counted as the first character.
                const float dx = (m_settings.jazz ? 0.1f : 0.05f) * m_base;
                const float y = m_settings.jazz ? 0.05f * m_base : 0.0f;
                const TFontInfo font = AtSize (m_textFont, m_base);
                Put (font, m_x + dx, y, c);
                Advance (dx + MeasureChar (font, c));
                return i + 1;
            }
            ++m_bassIndex;
            // The index was raised just above, so 2 means the second character: in "Bb" the "B"
            // gives 1 and the "b" 2.
            if ((c == 'b' || c == '#') && m_bassIndex == 2)
                PutAccidental (c, size, false, true, 0.0f, false);
            else
                PutText (c, size, 0.0f);
            return i + 1;
        }

        // The bass begins: a small gap, parentheses closed, full size.
        int StartBass (int i)
        {
            // A raised part or a digit before the slash already leaves room; otherwise, as in
            // "C/G", a tenth of the base size is added, 2 for a base of 20.
            if (! m_raisedSeen && ! m_digitRun)
                Advance (0.1f * m_base);
            // Must come before the bass, since the suffix steps that close a parenthesis at its
            // run's end are not reached again.
            CloseParen();
            m_inBass = true;
            m_inAlterations = false;
            m_runEnd = 0;
            return SetBassChar (i);
        }

        // The alterations after a space; stacked when asked and two or more.
        int StartAlterations (int i)
        {
            // The space itself is neither drawn nor given width; it only switches the role, which
            // then holds up to the bass.
            m_inAlterations = true;
            m_runEnd = 0;
            const int count = CountAlterations (m_text, i + 1);
            // A single alteration stays in the line. A second space within a stack does not start
            // a new one, because m_stacked is already set.
            if (m_settings.stackAlterations && count >= 2 && ! m_stacked)
            {
                m_stacked = true;
                m_stackCount = count;
                m_stackX = m_x;
            }
            if (m_settings.parenAlterations && count > 0)
                OpenParen (TChordRole::alterations);
            // The opening parenthesis has moved x, so the left edge of the stack is taken after
            // it. Once a row has been set the edge must stay where it is.
            if (m_stacked && m_stackIndex == 0)
                m_stackX = m_x;
            return i + 1;
        }

        // One stacked alteration at the stack's x, k from the bottom.
        int SetStackedAlteration (int i)
        {
            const float d = m_base * STACK_SCALE / 100.0f;
            const float s = d;
            const float shift = (m_settings.jazz ? 0.15f : 0.1f) * d;
            // Rows are d apart around the line, the first lowest. With a base of 20, d is 11.6,
            // and two rows outside jazz lie at 11.6 + 1.16 = 12.76 and at 0 - 1.16 = -1.16.
            float y = m_stackCount * d / 2.0f - m_stackIndex * d;
            y += m_stackIndex > 0 ? -shift : shift;
            // Each row starts again at the left edge; m_maxX remembers how far the earlier rows
            // reached.
            m_x = m_stackX;
            PutAccidental (m_text[i], s, false, false, y, true);
            int j = i + 1;
            const TFontInfo font = AtSize (m_textFont, s);
            // The digits are consumed here, zero included, because the ordinary digit step would
            // set them on the base line instead of in the row.
            while (j < m_text.length() && (IsDigit19 (m_text[j]) || m_text[j] == '0'))
            {
                Put (font, m_x, y, m_text[j]);
                Advance (MeasureChar (font, m_text[j]));
                ++j;
            }
            m_stackWidth = std::max (m_stackWidth, m_x - m_stackX);
            ++m_stackIndex;
            // After the last row x moves past the widest one, so that a closing parenthesis or the
            // bass clears the whole stack.
            if (m_stackIndex >= m_stackCount)
            {
                m_x = m_stackX + m_stackWidth;
                m_maxX = std::max (m_maxX, m_x);
            }
            return j;
        }

        // The major-seventh run from its sign to the next space.
        int StartMajorSeventh (int i)
        {
            const int end = RunEnd (m_text, i, true);
            bool extension = false;
            // Digits decide whether this is a sign alone or one with an extension: "^9" gets the
            // major-seventh role for the whole run, a bare "^" keeps the role it stands in.
            for (int k = i; k < end; ++k)
                extension = extension || IsDigit19 (m_text[k]);
            if (extension)
            {
                // In "m^7" the minor letter has been seen, so the parenthesis opens before the
                // sign and gives m(^7). It stays open until the bass or the end of the text,
                // unless a parenthesised run ends first.
                if (m_minorSeen && m_settings.parenMajor7)
                    OpenParen (TChordRole::major7);
                m_runRole = TChordRole::major7;
                m_runEnd = end;
            }
            // Spelled forms such as "maj7" have only their first letter set here; the other
            // characters pass through the suffix steps and find their role by the run.
            if (m_text[i] != '^')
                return SetPlain (i, RoleAt (i));
            const TChordRole role = extension ? TChordRole::major7 : RoleAt (i);
            const int g = RoleScale (role);
            PutSign (CHORD_MAJOR_SEVENTH_GLYPH, SizeOf (role), RoleRaised (role) && g != 100, extension);
            int next = i + 1;
            // Only a 7 is dropped, since the sign already implies it: "^7" shows the sign alone,
            // while "^9" keeps its 9. Spelled forms returned above and keep their 7.
            if (extension && m_settings.omitMaj7 && next < m_text.length() && m_text[next] == '7')
                ++next;
            m_afterSignIndex = next;
            return next;
        }

        // A run of a role over a stretch of the text.
        int StartRun (int i, int end, TChordRole role, bool paren)
        {
            if (paren)
                OpenParen (role);
            m_runRole = role;
            m_runEnd = end;
            // Only parenthesised runs ask to be closed at their end; a minor run leaves an open
            // parenthesis alone.
            m_closeAtRunEnd = paren;
            return SetPlain (i, role);
        }

        // A character as text in a role.
        int SetPlain (int i, TChordRole role)
        {
            const float s = SizeOf (role);
            // At a scale of 100 nothing is raised, whatever the switch says, as text of full size
            // already reaches the top.
            const bool raised = RoleRaised (role) && RoleScale (role) != 100;
            m_raisedSeen = m_raisedSeen || raised;
            PutText (m_text[i], s, raised ? RaiseOf (role) : 0.0f);
            return i + 1;
        }

        // One step of the suffix from i.
        int SetSuffixChar (int i)
        {
            // The close is delayed to the first character after the run, so it lands between the
            // two. When the run ends the text, Run closes it.
            if (m_closeAtRunEnd && i >= m_runEnd)
            {
                CloseParen();
                m_closeAtRunEnd = false;
            }
            const juce::juce_wchar c = m_text[i];
            const juce::juce_wchar next = i + 1 < m_text.length() ? m_text[i + 1] : 0;
            if (c == ' ')
                return StartAlterations (i);
            if (c == '/')
            {
                // "6/9" is a chord type and not a slash bass, so both characters are set as suffix
                // text and the walk stays in the suffix.
                if (next == '9')
                {
                    SetPlain (i, RoleAt (i));
                    return SetPlain (i + 1, RoleAt (i));
                }
                return StartBass (i);
            }
            // Must precede the general accidental step at the end, which would set the sign in the
            // line and leave its digits to be drawn separately.
            if (m_stacked && m_stackIndex < m_stackCount && (c == '#' || c == 'b') && IsDigit19 (next))
                return SetStackedAlteration (i);
            if (IsDigit19 (c))
            {
                m_digitRun = true;
                return SetPlain (i, RoleAt (i));
            }
            // In "7#11" the sharp and its digits take the sus role. Only the sharp is placed here;
            // the two digits follow through the digit step, where the run of three characters
            // gives them the role.
            if (! m_stacked && ! m_inAlterations && WordAt (m_text, i, "#11"))
            {
                m_runRole = TChordRole::sus;
                m_runEnd = i + 3;
                const TChordRole role = TChordRole::sus;
                PutAccidental ('#', SizeOf (role), RoleRaised (role) && RoleScale (role) != 100, false, 0.0f, false);
                return i + 1;
            }
            // A minor run reaches to the next space or slash, so without the second test the major
            // seventh in "m^7" would be swallowed as minor text.
            if (i >= m_runEnd || m_runRole == TChordRole::minor)
            {
                if (c == '^' || c == 'M' || WordAt (m_text, i, "ma"))
                    return StartMajorSeventh (i);
            }
            if (i >= m_runEnd)
            {
                // The test for "ma" comes first, so the "m" of "maj7" never gets here and
                // m_minorSeen stays false for it.
                if (c == 'm')
                {
                    m_minorSeen = true;
                    return StartRun (i, RunEnd (m_text, i, true), TChordRole::minor, false);
                }
                // These words are tried before the single "o" below, so the first letter of "omit"
                // is not taken for the diminished sign.
                for (const char* word : { "omit", "no", "add", "sus" })
                    if (WordAt (m_text, i, word))
                        return StartRun (i, WordWithDigitsEnd (m_text, i, static_cast<int> (std::strlen (word))),
                                         TChordRole::sus, m_settings.parenModifiers);
                // The 8 is the length of the word; digits after it are outside the run and are set
                // in the major role, whereas "dim7" keeps its digit in the run.
                if (WordAt (m_text, i, "half-dim"))
                    return StartRun (i, i + 8, TChordRole::aug, m_settings.parenMajor7);
                if (WordAt (m_text, i, "dim"))
                    return StartRun (i, WordWithDigitsEnd (m_text, i, 3), TChordRole::aug, m_settings.parenMajor7);
                if (WordAt (m_text, i, "aug"))
                    return StartRun (i, i + 3, TChordRole::aug, false);
            }
            if ((c == 'o' && next != 'r') || c == CHORD_HALF_DIMINISHED_MARK)
            {
                const TChordRole role = TChordRole::aug;
                PutSign (c == 'o' ? CHORD_DIMINISHED_GLYPH : CHORD_HALF_DIMINISHED_GLYPH, SizeOf (role),
                         RoleRaised (role) && RoleScale (role) != 100, false);
                return i + 1;
            }
            // No run is started, so in "+7" the sign takes the aug role and the 7 the major role.
            if (c == '+')
                return SetPlain (i, TChordRole::aug);
            if (c == 'b' || c == '#')
            {
                const TChordRole role = RoleAt (i);
                PutAccidental (c, SizeOf (role), RoleRaised (role) && RoleScale (role) != 100, false, 0.0f, false);
                return i + 1;
            }
            return SetPlain (i, RoleAt (i));
        }

        float m_base;
        const juce::String& m_text;
        TChordGlyph* m_run;
        int m_rootLength;
        int m_bassLength;
        const TChordSettings& m_settings;
        TFontInfo m_textFont;
        TFontInfo m_musicFont;
        TFontInfo m_symbolFont;

        int m_count = 0;
        float m_x = 0.0f;
        float m_maxX = 0.0f;
        bool m_inBass = false;
        // Characters of the bass consumed so far, the slash not counted.
        int m_bassIndex = 0;
        bool m_inAlterations = false;
        // Stays true once any suffix digit has been set; StartBass uses it to decide on the gap.
        bool m_digitRun = false;
        bool m_raisedSeen = false;
        bool m_minorSeen = false;
        int m_afterSignIndex = -1;     // the character right after a major-seventh sign
        TChordRole m_runRole = TChordRole::major;
        // Exclusive end of the run in force; 0 means that there is none.
        int m_runEnd = 0;
        bool m_closeAtRunEnd = false;
        bool m_parenOpen = false;
        TChordRole m_parenRole = TChordRole::major;
        bool m_stacked = false;
        int m_stackCount = 0;
        // Rows already set, from 0 at the bottom; on reaching m_stackCount the stack is finished.
        int m_stackIndex = 0;
        float m_stackX = 0.0f;
        float m_stackWidth = 0.0f;
    };
}

// A score's switches and roles into the program-wide copy.
const TChordSettings& GetChordSettings (const CScore* score)
{
    // Without a score only scales and baselines are given values, 90 percent and unraised; the
    // switches keep what the previous call left in them.
    if (score == nullptr)
    {
        for (int r = 0; r < NUM_CHORD_ROLES; ++r)
        {
            gChordSettings.roleScale[r] = 90;
            gChordSettings.roleBaseline[r] = 0;
        }
        return gChordSettings;
    }
    const CScore::TSettings& s = score->m_settings;
    for (int r = 0; r < NUM_CHORD_ROLES; ++r)
    {
        // Limited to 1 to 400 percent, so a stored 0 still gives a positive size.
        gChordSettings.roleScale[r] = std::clamp<int> (s.chordScale[r], 1, 400);
        gChordSettings.roleBaseline[r] = s.chordBaseline[r];
    }
    // The stacking switch is read from the last entry of the spelling array, not from a field of
    // its own.
    gChordSettings.stackAlterations = s.chordSpelling[NUM_CHORD_ROLES - 1] != 0;
    gChordSettings.parenAlterations = s.parenAlterations;
    gChordSettings.parenModifiers = s.parenModifiers;
    gChordSettings.parenMajor7 = s.parenMajor7;
    gChordSettings.omitMaj7 = s.omitMaj7;
    gChordSettings.grooveSymbols = s.grooveSymbols;
    gChordSettings.jazz = score->m_fontType == 1;
    gChordSettings.showFrames = s.showFrames;
    gChordSettings.bassBelow = s.bassBelow;
    gChordSettings.largeChords = s.largeChords;
    gChordSettings.solidBarre = s.solidBarre;
    gChordSettings.nashville = s.nashville;
    gChordSettings.belowStyle = std::clamp<int> (s.belowStyle, 0, 2);
    return gChordSettings;
}

// The settings of a program without scores.
void ResetChordSettings() { gChordSettings = TChordSettings {}; }

// The walk of CChordTextSetter; the run always ends with its end record.
int LayoutChordText (float baseSize, const juce::String& text, TChordGlyph* run, const juce::String& rootPart,
                     const juce::String& bassPart, const CScore* score)
{
    if (run == nullptr)
        return 0;
    const TChordSettings& settings = GetChordSettings (score);
    // Only the lengths of the root and bass parts are used, so the text must begin with the root.
    // For "Bb7/D" they are 2 and 1.
    const int rootLength = std::min (rootPart.length(), text.length());
    CChordTextSetter setter (baseSize, text, run, rootLength, bassPart.length(), settings);
    return setter.Run();
}

// Each record in its font; the accidentals as music glyphs, everything else
// as characters.
void DrawChordGlyphs (float x, float y, const TChordGlyph* run)
{
    if (gArtist == nullptr || run == nullptr)
        return;
    gArtist->PushFont();
    bool first = true;
    TFontInfo current;
    // The end record's code of 0 stops the loop; the length limit guards a run that holds no such
    // record.
    for (int i = 0; i < CHORD_RUN_LENGTH && run[i].code != 0; ++i)
    {
        const TChordGlyph& g = run[i];
        const bool changed = first || g.font.m_id != current.m_id || g.font.m_size != current.m_size
                             || g.font.m_style != current.m_style;
        // The font is set only when id, size or style differ, but always for a glyph with a fit
        // height, because the height must be applied after the font.
        if (changed || g.fitHeight != 0)
        {
            gArtist->SetFontInfo (g.font);
            if (g.fitHeight != 0)
                gArtist->SetFontHeight (static_cast<float> (g.fitHeight));
            current = g.font;
            first = false;
        }
        const auto code = static_cast<std::uint16_t> (g.code);
        const float gx = x + static_cast<float> (g.x);
        const float gy = y + static_cast<float> (g.y);
        // The test is a range, so it relies on the flat's code not being above the sharp's. The
        // other signs come from a music or symbol font but are drawn as characters.
        if (code >= CHORD_FLAT_GLYPH && code <= CHORD_SHARP_GLYPH)
            gArtist->DrawGlyph (gx, gy, code);
        else
            gArtist->DrawCharAt (gx, gy, code);
    }
    gArtist->PopFont();
}

// Digits and raised words smaller and higher, accidentals and signs as
// music glyphs, the parts the parentheses switches select in parentheses.
float DrawChordTextDirect (float x, float y, float size, const juce::String& text, const CScore* score)
{
    if (gArtist == nullptr)
        return x;
    const TChordSettings& settings = GetChordSettings (score);
    const TFontInfo textFont = gArtist->GetFontInfo();
    // The lambda captures the parameter x by reference and moves it past each character by its
    // width plus 1, so x is the running pen position and finally the answer.
    const auto put = [&x] (const TFontInfo& font, float cx, float cy, std::uint16_t code, bool glyph) {
        gArtist->SetFontInfo (font);
        if (glyph)
            gArtist->DrawGlyph (cx, cy, code);
        else
            gArtist->DrawCharAt (cx, cy, code);
        x = cx + gArtist->GetCharWidthF (code) + 1.0f;
    };
    gArtist->PushFont();
    bool parenOpen = false;
    const int n = text.length();
    for (int i = 0; i < n; ++i)
    {
        const juce::juce_wchar c = text[i];
        const juce::juce_wchar next = i + 1 < n ? text[i + 1] : 0;
        const bool modifier = WordAt (text, i, "omit") || WordAt (text, i, "no") || WordAt (text, i, "add")
                              || WordAt (text, i, "sus");
        // At most one parenthesis is opened, and it lasts to the end of the text. A space that
        // opens it is used up; any other space is drawn as a character.
        if (! parenOpen && ((modifier && settings.parenModifiers) || (c == ' ' && settings.parenAlterations)))
        {
            put (AtSize (textFont, 0.8f * size), x, y, '(', false);
            parenOpen = true;
            if (c == ' ')
                continue;
        }
        if (c == '/' && next == '9')
        {
            // A stacked 6/9: the 6 already drawn, the 9 below a slash rule.
            const float thickness = size / 24.0f;
            // The rule does not move x, so the 9 comes under it. For a size of 24 the rule is 12
            // wide and 1 thick at y - 9.6, and the 9 stands at y + 6.
            gArtist->FillRectF (x, y - 0.4f * size, 0.5f * size, thickness);
            put (AtSize (textFont, 0.8f * size), x, y + 0.25f * size, '9', false);
            // Skips the 9 just drawn, which would otherwise appear a second time as a raised
            // digit.
            ++i;
            continue;
        }
        if (c == 'b' || c == '#')
        {
            // The first two characters hold the root's accidental, set at full size; later ones
            // are smaller and higher. For a size of 24 an early flat is at y - 8 + 3 = y - 5 and a
            // later sharp at y - 11.6.
            const bool early = i < 2;
            const float s = early ? size : 0.9f * size;
            float cy = y - size / 3.0f - (early ? 0.0f : 0.15f * size);
            if (c == 'b')
                cy += size / 8.0f;
            put (AtSize (gMusicFont, s), x, cy, c == 'b' ? CHORD_FLAT_GLYPH : CHORD_SHARP_GLYPH, true);
            continue;
        }
        if (c == '^')
        {
            put (AtSize (gMusicFont, size), x, y - 0.25f * size, CHORD_MAJOR_SEVENTH_GLYPH, false);
            continue;
        }
        if ((c == 'o' && next != 'r') || c == CHORD_HALF_DIMINISHED_MARK)
        {
            put (AtSize (gMusicFont, 0.8f * size), x, y - size / 3.0f,
                 c == 'o' ? CHORD_DIMINISHED_GLYPH : CHORD_HALF_DIMINISHED_GLYPH, false);
            continue;
        }
        if (IsDigit19 (c) && i > 0)
        {
            put (AtSize (textFont, 0.8f * size), x, y - 0.25f * size, static_cast<std::uint16_t> (c), false);
            continue;
        }
        put (AtSize (textFont, size), x, y, static_cast<std::uint16_t> (c), false);
    }
    if (parenOpen)
        put (AtSize (textFont, 0.8f * size), x, y, ')', false);
    gArtist->PopFont();
    return x;
}

// Side by side after a "/", or the bass under a rule below the upper line.
int DrawChordTextPair (float xCentre, float y, float gap, float size, const juce::String& root,
                       const juce::String& suffix, const juce::String& bass, bool stacked, const CScore* score)
{
    if (gArtist == nullptr)
        return 0;
    // These widths are measured in the artist's current font, while the drawing uses the given
    // size, so the centring fits only when the two agree.
    const int rootWidth = EstimateChordTextWidth (root);
    const int upperWidth = EstimateChordTextWidth (root + suffix);
    const int bassWidth = EstimateChordTextWidth (bass);
    if (! stacked)
    {
        const int slashWidth = bass.isNotEmpty() ? static_cast<int> (gArtist->GetCharWidthF ('/')) : 0;
        // The 2 is one unit on each side of the slash. Widths of 30, 6 and 12 give 50: the slash
        // starts 31 from the left and the bass 38, ending at 50.
        const int total = upperWidth + (bass.isNotEmpty() ? slashWidth + bassWidth + 2 : 0);
        const float left = xCentre - static_cast<float> (total) / 2.0f;
        DrawChordTextDirect (left, y, size, root + suffix, score);
        if (bass.isNotEmpty())
        {
            const float slashX = left + static_cast<float> (upperWidth + 1);
            gArtist->DrawCharAt (slashX, y, '/');
            DrawChordTextDirect (slashX + static_cast<float> (slashWidth + 1), y, size, bass, score);
        }
        return total;
    }
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const float bassY = y - size / 8.0f;
    DrawChordTextDirect (xCentre + static_cast<float> (rootWidth) / 2.0f - static_cast<float> (bassWidth) / 2.0f, bassY,
                         size, bass, score);
    // The upper line sits one ascent plus descent above the bass, and the rule goes just below its
    // descent.
    const float upperY = bassY - (metrics.m_ascent + metrics.m_descent);
    DrawChordTextDirect (xCentre - static_cast<float> (upperWidth) / 2.0f, upperY, size, root + suffix, score);
    const int wider = std::max (upperWidth, bassWidth);
    gArtist->FillRectF (xCentre - static_cast<float> (wider) / 2.0f, upperY + metrics.m_descent + 2.0f * gap,
                        static_cast<float> (wider), std::max (1.0f, gap / 2.0f));
    return wider;
}

// Character widths in the current font, weighted by kind.
int EstimateChordTextWidth (const juce::String& text)
{
    if (gArtist == nullptr)
        return 0;
    float width = 0.0f;
    for (int i = 0; i < text.length(); ++i)
    {
        const juce::juce_wchar c = text[i];
        const float w = gArtist->GetCharWidthF (static_cast<std::uint16_t> (c));
        // Brackets are tested first because the test for non-letters below would cut them to two
        // thirds; "o" and "b" likewise need their tests before the full width given to letters.
        if (c == '[' || c == ']')
            width += w;
        else if (c == 'o' || c == '^')
            width += w / 2.0f;
        else if (c == 'b' || c == '#' || ! juce::CharacterFunctions::isLetter (c))
            width += w * 2.0f / 3.0f;
        else
            width += w;
    }
    // The sum is cut down to a whole number. If each character of "Cm7" is 9 wide, the estimate is
    // 9 + 9 + 6 = 24.
    return static_cast<int> (width);
}
