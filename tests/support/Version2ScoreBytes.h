#pragma once

// The bytes of hand-made version-2 score files, built from their record
// layouts: little-endian values, chunks, lists and the old item records,
// and WholeFile, a file of three tracks and twelve measures whose first
// measure holds notes, a rest, a lyric and a staff text ("dolce" and an
// 8-bit letter), with one page text ("Preface", centred) and the titles.

#include "items/CLyric.h"
#include "model/items/ItemTypes.h"
#include "music/TMeter.h"
#include "notation/TNoteMark.h"
#include "support/RawItems.h"
#include "support/StoredLyricLine.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace Version2ScoreBytes
{
    // The bytes of a version-2 file: little-endian values appended in order.
    struct TLittleEndianBytes
    {
        std::vector<std::uint8_t> bytes;

        TLittleEndianBytes& Byte (int v) { bytes.push_back (static_cast<std::uint8_t> (v)); return *this; }
        TLittleEndianBytes& Short (int v) { Byte (v); return Byte (v >> 8); }
        TLittleEndianBytes& Long (int v) { Short (v); return Short (v >> 16); }
        TLittleEndianBytes& Text (const char* t) { while (*t != 0) Byte (*t++); return *this; }
        TLittleEndianBytes& Zeros (int n) { bytes.insert (bytes.end(), static_cast<std::size_t> (n), 0); return *this; }
        // A text in a field of n bytes, zero-filled.
        TLittleEndianBytes& Field (const char* t, int n)
        {
            const std::size_t end = bytes.size() + static_cast<std::size_t> (n);
            Text (t);
            bytes.resize (end, 0);
            return *this;
        }
        TLittleEndianBytes& Append (const TLittleEndianBytes& other)
        {
            bytes.insert (bytes.end(), other.bytes.begin(), other.bytes.end());
            return *this;
        }
        int Size() const { return static_cast<int> (bytes.size()); }
    };

    // A stored length that is the body's own.
    constexpr int OWN_LENGTH = std::numeric_limits<int>::min();

    // A chunk: tag, 32-bit length (the body's own unless given), body.
    inline TLittleEndianBytes Chunk (const char* tag, const TLittleEndianBytes& body, int length = OWN_LENGTH)
    {
        TLittleEndianBytes c;
        c.Text (tag).Long (length != OWN_LENGTH ? length : body.Size());
        return c.Append (body);
    }

    // A list or section header: tag, a value, the count, a 32-bit value.
    inline TLittleEndianBytes ListHeader (int count, int size = 0)
    {
        TLittleEndianBytes h;
        return h.Text ("LIST").Short (0).Short (count).Long (size);
    }

    // An item record of the old layout: length, type, a byte, flags (bit 1
    // mute), the voice byte (bit 4 hidden, bits 5-7 voice), clock, slot, body.
    inline TLittleEndianBytes OldItem (int type, int clock, int slot, const TLittleEndianBytes& body, int flags = 0, int voiceByte = 0)
    {
        TLittleEndianBytes r;
        r.Short (10 + body.Size()).Byte (type).Byte (0).Byte (flags).Byte (voiceByte).Short (clock).Short (slot);
        return r.Append (body);
    }

    // Old mark records of the given codes.
    inline TLittleEndianBytes OldMarks (const std::vector<int>& codes)
    {
        TLittleEndianBytes marks;
        for (int code : codes)
            marks.Short (TNoteMark::FIXED_SIZE).Byte (code).Byte (0).Short (0).Short (0).Zeros (TNoteMark::FIXED_SIZE - 8);
        return marks;
    }

    // A quarter note of one head at a pitch, with old mark records behind it.
    inline TLittleEndianBytes OldNote (int clock, int pitch, const std::vector<int>& markCodes = {}, int slot = 0)
    {
        TLittleEndianBytes body;
        // Rhythm bytes in the old bit order: the value 3 in the low nibble,
        // the mark count in bits 4-6.
        body.Byte (0).Byte (0).Byte (0).Byte (3 | (static_cast<int> (markCodes.size()) << 4));
        body.Byte (0).Byte (0).Byte (0).Byte (1);
        body.Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (pitch);
        body.Byte (64).Byte (64).Byte (0).Byte (0).Short (480).Short (0);
        body.Append (OldMarks (markCodes));
        return OldItem (ItemTypeCode (NOTE_OBJ), clock, slot, body);
    }

    // A quarter rest of the old layout at a clock: its position, the byte of
    // link bits (0-4) and staff (5-7), a padding byte, then its marks.
    inline TLittleEndianBytes OldRest (int clock, int position = 0, int linksAndStaff = 0, const std::vector<int>& markCodes = {})
    {
        TLittleEndianBytes body;
        body.Byte (0).Byte (0).Byte (0).Byte (3 | (static_cast<int> (markCodes.size()) << 4));
        body.Short (position).Byte (linksAndStaff).Byte (0).Append (OldMarks (markCodes));
        return OldItem (ItemTypeCode (REST_OBJ), clock, 256, body);
    }

    // A lyric naming a line of the file's lyric lines and a syllable of it.
    inline TLittleEndianBytes V2Lyric (int clock, int slot, int line, int syllable)
    {
        TLittleEndianBytes body;
        body.Byte (0).Zeros (7).Short (line).Short (syllable).Short (0).Zeros (CLyric::RECORD_LENGTH - 20 - 14);
        return OldItem (ItemTypeCode (LYRIC_OBJ), clock, slot, body);
    }

    // A lyric line as the file stores it: the current record without its
    // class slot, its length counting from the length field.
    inline TLittleEndianBytes V2LyricLine()
    {
        const RawItems::TBytes bytes = StoredLyricLine::SunShine();
        TLittleEndianBytes stored;
        stored.Short (static_cast<int> (bytes.size()) - 8);
        stored.bytes.insert (stored.bytes.end(), bytes.begin() + 10, bytes.end());
        return stored;
    }

    // What an old text record holds: its two flag bytes, offsets, page, text
    // and the font of its one style run (none when runs is 0).
    struct TOldText
    {
        int flagsA = 0;     // enclosure bit 0, opaque 1, align 3-4, kind 5-7
        int flagsB = 0;     // page alignment 0-1, location 5-7
        int hOffset = 0;
        int vOffset = 0;
        int page = 0;
        const char* text = "";
        int runs = 1;
        int fontId = 3;
        int fontSize = 14;
        int face = 0;
        int statedCount = OWN_LENGTH;   // the text's byte count as stored
    };

    // A text or page text record of the old layout: flags, box, enclosure
    // (type 1, thickness 2), offsets, page, 4 spare bytes, the 8-bit text,
    // its style runs and one line record; padded to an even length.
    inline TLittleEndianBytes OldText (TItemType type, int clock, int slot, const TOldText& t)
    {
        const int count = static_cast<int> (std::strlen (t.text));
        TLittleEndianBytes body;
        body.Byte (t.flagsA).Byte (t.flagsB).Short (400).Short (120);
        body.Short (1).Short (10).Short (20).Short (30).Short (40).Short (2);
        body.Short (t.hOffset).Short (t.vOffset).Short (t.page).Zeros (4);
        body.Short (t.statedCount != OWN_LENGTH ? t.statedCount : count).Text (t.text);
        body.Short (t.runs);
        for (int r = 0; r < t.runs; ++r)
            body.Long (0).Short (16).Short (12).Short (t.fontId).Byte (t.face).Byte (0).Short (t.fontSize).Zeros (6);
        body.Short (1).Short (0).Short (50).Short (16).Short (12);
        if ((body.Size() & 1) != 0)
            body.Byte (0);
        return OldItem (ItemTypeCode (type), clock, slot, body);
    }

    // The end item of a track-bar.
    inline TLittleEndianBytes OldEnd()
    {
        return OldItem (255, 0, 0, {});
    }

    // What the tests vary in a file.
    struct TFileValues
    {
        int tracks = 3;
        int pages = 1;
        int systems = 1;
        int bars = 12;
        int staffTop = 600;
        int firstVolume = 255;
        int footerStated = 200;    // the first footer's stated text length
        int footerStored = 200;    // and the bytes of it in the file
        int trkBarSize = OWN_LENGTH;   // the stored size of track-bar (0, 0)
        int junkLength = OWN_LENGTH;   // the stored length of the chunk before "TITL"
        bool withTitles = true;
        // Counts "SCOR" states instead of those of the records written.
        int statedBars = OWN_LENGTH;
        int statedSystems = OWN_LENGTH;
        int systemBars = OWN_LENGTH;   // the system record's measure count
        int paperWidth = 10200;
    };

    // A track record of 240 bytes.
    inline TLittleEndianBytes TrackRecord (const char* name, int volume, int clef, int key)
    {
        TLittleEndianBytes r;
        r.Long (0).Long (0).Field (name, 32).Field ("", 32);
        r.Short (0).Short (0).Short (0).Short (0);
        r.Byte (0).Byte (0).Short ((2 << 1) << 8);          // two voices, a one-staff track
        r.Byte (0).Byte (0).Byte (96).Byte (36);
        r.Byte (clef).Byte (clef).Byte (key).Byte (100);
        r.Short (0x3F).Short (0).Zeros (8);                // the drawing flags of a new track
        for (int v = 0; v < 8; ++v)
            r.Short (0).Short (1).Byte (0).Byte (v).Byte (0).Byte (v == 0 ? volume : 100).Byte (0).Byte (0).Long (40);
        r.Zeros (8).Byte (36).Byte (5).Byte (2).Byte (0);  // stems; the first drum part, old head 5
        r.Short (0).Short (0).Byte (0).Zeros (3).Long (0);
        return r;
    }

    // A system record of 90 bytes and its staff records of 102 bytes.
    inline TLittleEndianBytes SystemRecord (int staves, int bars, int top)
    {
        TLittleEndianBytes r;
        r.Long (0).Long (0).Short (0).Short (0).Short (bars).Short (staves);
        r.Zeros (6).Short (120).Short (0).Short (-60).Zeros (6).Short (0).Zeros (16 + 4 + 2);
        r.Short (240).Zeros (6 + 16 + 4 + 4);
        for (int s = 0; s < staves; ++s)
        {
            r.Long (0).Long (s).Short (0).Byte (0).Byte (0).Byte (0).Byte (0).Short (0).Short (0).Short (0);
            r.Short (0).Short (0).Zeros (16);
            r.Zeros (40);                                    // no brackets
            for (int i = 0; i < 8; ++i)
                r.Short (500);
            r.Short (top).Long (0);
        }
        return r;
    }

    // A bar record of 114 bytes with a meter, then its bar-level items.
    inline TLittleEndianBytes BarRecord (int top, int bottom, const TLittleEndianBytes& items, int itemCount)
    {
        TLittleEndianBytes r;
        r.Long (0).Long (0).Short (0);
        r.Byte (top).Byte (bottom).Short (0).Short (0).Short (0).Short (0).Short (0);
        r.Byte (0).Byte (TMeter::FLAG2_SHOW_MAIN).Zeros (12);
        r.Short (120).Short (0).Short (0).Short (0).Short (0).Short (0).Zeros (12).Long (0).Zeros (12).Short (0);
        r.Byte (0).Byte (0).Short (0).Short (0).Zeros (28).Short (0);
        return r.Short (itemCount).Long (items.Size()).Append (items);
    }

    // An old jump of a kind with its target and text.
    inline TLittleEndianBytes OldJump (int kind, int target, const char* text)
    {
        TLittleEndianBytes body;
        body.Byte (kind).Byte (1).Byte (0).Byte (0).Short (0).Short (target).Short (0);
        body.Zeros (14).Short (3).Short (12).Byte (0).Byte (0).Zeros (4).Field (text, 32);
        return OldItem (ItemTypeCode (JUMPER_OBJ), 0, 0, body);
    }

    // The "TITL" chunk body: four blocks (the first titled), two headers and
    // two footers (the first with a text of a stated length, of which the
    // chunk holds the stored bytes; it ends there when they differ).
    inline TLittleEndianBytes TitleBody (int footerStated, int footerStored)
    {
        TLittleEndianBytes b;
        for (int block = 0; block < 4; ++block)
        {
            b.Byte (1).Byte (0).Short (0).Short (0).Short (0);
            for (int line = 0; line < 4; ++line)
            {
                if (block == 0 && line == 0)
                    b.Short (6).Text ("Sonata");
                else
                    b.Short (0);
                b.Short (3).Short (20).Byte (0).Byte (0);
            }
        }
        for (int text = 0; text < 4; ++text)
        {
            b.Byte (0).Byte (0).Short (1).Short (0).Short (0).Short (1).Short (0).Short (0);
            b.Short (text == 2 ? footerStated : 0);
            for (int i = 0; i < (text == 2 ? footerStored : 0); ++i)
                b.Byte ('a' + i % 26);
            if (text == 2 && footerStored != footerStated)
                break;
            b.Short (3).Short (10).Byte (0).Byte (0);
        }
        return b;
    }

    // A whole file: header, "SCOR", the lists, the sections, a chunk to skip
    // and the titles.
    inline TLittleEndianBytes WholeFile (const TFileValues& v)
    {
        TLittleEndianBytes header;
        header.Short (0x0210).Short (0x0200).Short (3).Short (150).Short (1).Zeros (8).Long (v.paperWidth).Long (13200).Zeros (4);
        TLittleEndianBytes file = Chunk ("STP1", header);

        TLittleEndianBytes score;
        score.Byte (0).Byte (1).Byte (0).Byte (0).Byte (1).Byte (0).Byte (2).Byte (0);
        score.Byte (0).Byte (0).Byte (0).Byte (100).Byte (0).Byte (0).Byte (0).Byte (0);
        score.Short (v.tracks).Short (v.pages).Short (v.statedSystems != OWN_LENGTH ? v.statedSystems : v.systems)
             .Short (v.statedBars != OWN_LENGTH ? v.statedBars : v.bars);
        file.Append (Chunk ("SCOR", score));

        file.Append (ListHeader (v.tracks));
        for (int t = 0; t < v.tracks; ++t)
            file.Append (TrackRecord (t == 0 ? "Fl\xfbte" : "Cello", t == 0 ? v.firstVolume : 100, t == 0 ? 0 : 1, 2));
        file.Append (ListHeader (v.pages));
        for (int p = 0; p < v.pages; ++p)
            file.Append (TLittleEndianBytes().Long (0).Long (p).Short (0).Short (v.systems).Zeros (64 - 12));
        file.Append (ListHeader (v.systems));
        for (int s = 0; s < v.systems; ++s)
            file.Append (SystemRecord (std::min (v.tracks, 3), v.systemBars != OWN_LENGTH ? v.systemBars : v.bars, v.staffTop));
        file.Append (ListHeader (v.bars));
        for (int b = 0; b < v.bars; ++b)
        {
            TLittleEndianBytes items;
            int count = 0;
            if (b == 0)
            {
                items.Append (OldItem (ItemTypeCode (BARNUMBER_OBJ), 0, 0, TLittleEndianBytes().Zeros (36)));
                items.Append (OldJump (3, 5, "Coda\xe9"));
                count = 2;
            }
            else if (b == 1)
            {
                items.Append (OldJump (8, 0, ""));
                count = 1;
            }
            file.Append (BarRecord (b == 0 ? 3 : 4, 4, items, count));
        }
        for (int t = 0; t < v.tracks; ++t)
        {
            file.Append (ListHeader (v.bars));
            for (int b = 0; b < v.bars; ++b)
            {
                TLittleEndianBytes items;
                if (t == 0 && b == 0)
                {
                    items.Append (OldNote (0, 60)).Append (OldRest (480));
                    // A clef record is not carried over.
                    items.Append (OldItem (ItemTypeCode (CLEF_OBJ), 960, 700, TLittleEndianBytes().Zeros (10)));
                    items.Append (OldNote (960, 64, {}, 512));
                    items.Append (V2Lyric (960, 512, 0, 2));
                    items.Append (OldText (TEXT_OBJ, 0, 0, { .vOffset = -400, .text = "dolce\xe9" }));
                }
                items.Append (OldEnd());
                file.Append (TLittleEndianBytes().Short (4).Short (0).Long (t == 0 && b == 0 && v.trkBarSize != OWN_LENGTH ? v.trkBarSize : items.Size()));
                file.Append (items);
            }
        }

        const TLittleEndianBytes pageText = OldText (PAGETEXT_OBJ, 0, 0, { .flagsB = 1, .vOffset = -100, .text = "Preface", .fontSize = 24 });
        file.Append (ListHeader (1, pageText.Size())).Append (pageText);   // page items
        const TLittleEndianBytes lyricLine = V2LyricLine();
        file.Append (ListHeader (1, lyricLine.Size())).Append (lyricLine);
        TLittleEndianBytes font;
        font.Short (3).Field ("Times", 32);
        file.Append (ListHeader (1, font.Size())).Append (font);
        file.Append (ListHeader (0, 0)).Append (ListHeader (0, 4)).Long (0);

        TLittleEndianBytes junk;
        junk.Long (0x01020304).Long (0x05060708);
        file.Append (Chunk ("JUNK", junk, v.junkLength));
        if (v.withTitles)
            file.Append (Chunk ("TITL", TitleBody (v.footerStated, v.footerStored)));
        return file;
    }
}
