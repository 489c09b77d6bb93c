#include "items/CGuitarLib.h"

#include "render/FontTable.h"

#include <cstring>

CGuitarLib gGuitarLib;

namespace
{
    // A frame record with a new frame's defaults.
    CGuitarFrame NewLibraryRecord()
    {
        CGuitarFrame record;
        record.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        record.InitNew();
        return record;
    }

    // The text font at a size.
    TFontInfo TextFontAt (int size)
    {
        TFontInfo font = gTextFont;
        font.m_size = static_cast<std::int16_t> (size);
        return font;
    }
}

// One default chord and the fonts of the text font.
CGuitarLib::CGuitarLib() { Reset(); }

// The record, when the index names one.
const CGuitarFrame* CGuitarLib::GetChord (int index) const
{
    if (index < 0 || index >= GetNumRecords())
        return nullptr;
    return &m_chords[static_cast<std::size_t> (index)];
}

// Identical chords are kept once.
const CGuitarFrame* CGuitarLib::AddChord (const CGuitarFrame& record)
{
    for (const CGuitarFrame& held : m_chords)
        if (held.SameChord (record))
            return nullptr;
    m_chords.push_back (record);
    m_chords.back().Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    return &m_chords.back();
}

// -1 matches anything.
bool CGuitarLib::Matches (const CGuitarFrame& record, int root, int bass, int type, int tuning)
{
    return (root < 0 || record.m_root == root) && (bass < 0 || record.m_bass == bass)
           && (type < 0 || record.m_chordType == type) && (tuning < 0 || record.m_tuning == tuning);
}

// The cursor starts again and walks forward from the first record.
const CGuitarFrame* CGuitarLib::FindFirstChord (int root, int bass, int type, int tuning)
{
    m_cursorRoot = root;
    m_cursorBass = bass;
    m_cursorType = type;
    m_cursorTuning = tuning;
    m_cursor = -1;
    return FindNextChord (nullptr);
}

// From the record given (or the cursor) to the next one of the same four values.
const CGuitarFrame* CGuitarLib::FindNextChord (const CGuitarFrame* record)
{
    int from = m_cursor;
    if (record != nullptr && ! m_chords.empty() && record >= m_chords.data() && record < m_chords.data() + m_chords.size())
        from = static_cast<int> (record - m_chords.data());
    for (int i = from + 1; i < GetNumRecords(); ++i)
        if (Matches (m_chords[static_cast<std::size_t> (i)], m_cursorRoot, m_cursorBass, m_cursorType, m_cursorTuning))
        {
            m_cursor = i;
            return &m_chords[static_cast<std::size_t> (i)];
        }
    m_cursor = GetNumRecords();
    return nullptr;
}

// Every record that matches.
int CGuitarLib::CountChords (int root, int bass, int type, int tuning) const
{
    int count = 0;
    for (const CGuitarFrame& record : m_chords)
        count += Matches (record, root, bass, type, tuning) ? 1 : 0;
    return count;
}

// Counts the records of the frame's chord until one has its fingering.
int CGuitarLib::GetFrameIndex (const CGuitarFrame& frame) const
{
    int index = 0;
    for (const CGuitarFrame& record : m_chords)
    {
        if (! Matches (record, frame.m_root, frame.m_bass, frame.m_chordType, frame.m_tuning))
            continue;
        if (record.SameFingering (frame))
            return index;
        ++index;
    }
    return -1;
}

// A new library holds one default chord.
void CGuitarLib::Reset()
{
    m_chords.clear();
    m_chords.push_back (NewLibraryRecord());
    m_cursor = -1;
    m_chordFont = TextFontAt (12);
    m_fretFont = TextFontAt (7);
    m_modified = false;
}

// The library as the program starts.
void ResetGuitarLib() { gGuitarLib.Reset(); }
