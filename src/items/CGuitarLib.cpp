/*
 * Keeps guitar chords in memory as an ordered list of CGuitarFrame records and moves them between
 * that list and two XML files. ReadChordLibrary walks tunings, chord types, chords and frames and
 * hands each frame to AddChord, which drops repeats; SaveChordLibrary walks the same levels and
 * writes the user's chords. Searches filter the list by root, bass, type and tuning, so the
 * fingerings of one chord are told apart by their order in the list. The factory file has to be
 * read before the user's, because reading it clears the list and fills in the string pitches of
 * the shared tuning table.
 */
#include "items/CGuitarLib.h"

#include "model/items/AlertLinks.h"
#include "model/items/CXmlAttr.h"
#include "model/items/XmlListAttributes.h"
#include "platform/AsciiCase.h"
#include "platform/DataFolders.h"
#include "platform/ScopedCMessages.h"
#include "prefs/ChordTunings.h"
#include "prefs/SettingFiles.h"
#include "render/ChordTables.h"
#include "render/FontTable.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <cstring>

CGuitarLib gGuitarLib;

namespace
{
    // Both the reader and the writer use this root name; a file saved under one name would not be
    // found under another.
    constexpr const char* LIBRARY_ROOT = "ChordLibrary";
    // The tuning of chords whose "Tuning" names none of the library's.
    constexpr int UNKNOWN_TUNING = 255;
    // The font-remapping table a new library holds.
    constexpr int FONT_TABLE_ENTRIES = 128;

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
        // Works on a copy, so gTextFont keeps its own size. The copy is taken at the time of the
        // call: a later change of gTextFont reaches the library's fonts at the next Reset.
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
    // Points into the vector, so the pointer is good until records are added, removed or moved or
    // the library is reset. ReplaceChord overwrites in place: the pointer then shows the new
    // record.
    return &m_chords[static_cast<std::size_t> (index)];
}

// Identical chords are kept once.
const CGuitarFrame* CGuitarLib::AddChord (const CGuitarFrame& record)
{
    // SameChord compares root through fret array, so finger numbers, name and flags do not make a
    // chord different. The record already held wins, which means that a user chord equal to a
    // factory chord is dropped when the user's file is read second.
    for (const CGuitarFrame& held : m_chords)
        if (held.SameChord (record))
            return nullptr;
    m_chords.push_back (record);
    // Runs on the stored copy after push_back, so the caller's record is left as it was.
    m_chords.back().Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    return &m_chords.back();
}

// -1 matches anything.
bool CGuitarLib::Matches (const CGuitarFrame& record, int root, int bass, int type, int tuning)
{
    // The record's fields are unsigned bytes, so a negative argument can't be a real value and is
    // free to mean "any". For instance root 0, bass -1, type 0, tuning -1 finds type 0 on C over
    // any bass in any tuning.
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
    // One before the first record, since FindNextChord starts its search at the cursor plus one.
    // The library holds a single cursor and a single set of search values, so starting another
    // search abandons the one in progress.
    m_cursor = -1;
    return FindNextChord (nullptr);
}

// From the record given (or the cursor) to the next one of the same four values.
const CGuitarFrame* CGuitarLib::FindNextChord (const CGuitarFrame* record)
{
    int from = m_cursor;
    // A record that lies in the list sets the starting place by its index; null leaves the start
    // at the cursor. The values compared are still those of the last FindFirstChord, not those of
    // the record passed in.
    if (record != nullptr && ! m_chords.empty() && record >= m_chords.data() && record < m_chords.data() + m_chords.size())
        from = static_cast<int> (record - m_chords.data());
    for (int i = from + 1; i < GetNumRecords(); ++i)
        if (Matches (m_chords[static_cast<std::size_t> (i)], m_cursorRoot, m_cursorBass, m_cursorType, m_cursorTuning))
        {
            m_cursor = i;
            return &m_chords[static_cast<std::size_t> (i)];
        }
    // Parks the cursor behind the last record, so that asking again with null gives null again
    // instead of starting over.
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
        // Records of other chords do not advance the index: the result is a place among the
        // fingerings of this one chord, not an index for GetChord. If the chord's records stand at
        // 4, 9 and 12 and the frame has the fingering of the one at 12, the result is 2.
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
    // The list is not left empty here, so index 0 names a record right after a reset.
    m_chords.push_back (NewLibraryRecord());
    m_fontTable.assign (FONT_TABLE_ENTRIES, TFontStorage {});
    m_cursor = -1;
    m_chordFont = TextFontAt (12);
    m_fretFont = TextFontAt (7);
    m_modified = false;
    std::fill (std::begin (m_spellings), std::end (m_spellings), 0);
    std::fill (std::begin (m_baseLine), std::end (m_baseLine), 0);
    std::fill (std::begin (m_fontSize), std::end (m_fontSize), 0);
    std::fill (std::begin (m_parenIndex), std::end (m_parenIndex), 0);
    m_slashStyle = 0;
    m_replaceOmit = false;
}

// Factory chords stay; a user chord leaves the array.
bool CGuitarLib::RemoveChord (int index, CGuitarFrame& removed)
{
    const CGuitarFrame* chord = GetChord (index);
    if (chord == nullptr)
        return false;
    // Copied out before the erase, which would leave the chord pointer referring to another record
    // or past the end.
    removed = *chord;
    if (! chord->IsFactoryChord())
        m_chords.erase (m_chords.begin() + index);
    // True says that the index named a record and that the copy was filled in; for a factory chord
    // the list is unchanged.
    return true;
}

// The record, when the index names one.
bool CGuitarLib::ReplaceChord (int index, const CGuitarFrame& record)
{
    if (GetChord (index) == nullptr)
        return false;
    // The whole record is taken over, its factory mark included, and it is not compared with the
    // others as AddChord does.
    m_chords[static_cast<std::size_t> (index)] = record;
    return true;
}

// Out at one place, in at the other.
bool CGuitarLib::MoveChord (int from, int to)
{
    const int count = GetNumRecords();
    if (from < 0 || from >= count)
        return false;
    // The target is the place the record has once the move is done. With records A B C D E, moving
    // 1 to 3 gives A C D B E. A target past the end means the last place, so moving the last
    // record further down counts as no move and returns false.
    to = std::clamp (to, 0, count - 1);
    if (from == to)
        return false;
    // A copy and not a reference, because the erase shifts the following records over this place.
    const CGuitarFrame moved = m_chords[static_cast<std::size_t> (from)];
    m_chords.erase (m_chords.begin() + from);
    m_chords.insert (m_chords.begin() + to, moved);
    return true;
}

// The factory file, then the user's.
void CGuitarLib::Load()
{
    // Reading the factory file clears the list, so the other order would lose the user's chords.
    ReadChordLibrary (*this, true);
    ReadChordLibrary (*this, false);
}

// Only the chord-name font has a name to map.
void CGuitarLib::RemapFonts (bool leaveUnknown)
{
    // The flag is a global, so it is set just for the MapFontName call below and lowered again
    // before returning; left on, it would carry over to fonts mapped elsewhere.
    gLeaveUnknownFonts = leaveUnknown;
    if (leaveUnknown)
        m_fontTable.clear();
    MapFontName (m_fontTable, m_chordFont);
    gLeaveUnknownFonts = false;
}

// The records of the frame's chord, in order, until an equal one.
bool CGuitarLib::FindChordIndex (const CGuitarFrame& frame, int& index, int& count) const
{
    // Index is a place in the whole list and count a place among the chord's own records. With
    // records of the chord at 4, 9 and 12, a match at 12 gives index 12 and count 2. With no match
    // the result is false, index stays on the last of them, 12, and count is their number, 3. A
    // chord with no records gives -1 and 0.
    index = -1;
    count = 0;
    for (int i = 0; i < GetNumRecords(); ++i)
    {
        const CGuitarFrame& record = m_chords[static_cast<std::size_t> (i)];
        if (! Matches (record, frame.m_root, frame.m_bass, frame.m_chordType, frame.m_tuning))
            continue;
        index = i;
        // Stricter than GetFrameIndex: the same shape at another start fret or on a grid of
        // another height is not a match here.
        if (record.m_numFrets == frame.m_numFrets && record.m_startFret == frame.m_startFret && record.SameFingering (frame))
            return true;
        ++count;
    }
    return false;
}

// The frame's own tuning, start fret and frets; no capo.
std::vector<int> CGuitarLib::GetFramePitches (const CGuitarFrame& frame)
{
    std::vector<int> pitches;
    const TChordTuning* tuning = GetChordTuning (frame.m_tuning);
    if (tuning == nullptr)
        return pitches;
    for (int i = 0; i < std::min<int> (tuning->numStrings, CGuitarFrame::MAX_STRINGS); ++i)
    {
        const int fret = frame.m_fretPos[i];
        // Frets count from the start fret, except that 0 is the open string and takes no start
        // fret. An open string of pitch 40 with start fret 4 gives 45 for fret row 1 and 40 for
        // row 0. Negative entries are not played and add nothing, so a place in the result is not
        // a string number.
        if (fret >= 0)
            pitches.push_back (tuning->pitches[i] + fret + (fret != 0 ? frame.m_startFret : 0));
    }
    return pitches;
}

namespace
{
    // The library tuning of a "Tuning" element: its index, else the first
    // tuning of its name (ignoring case), else UNKNOWN_TUNING.
    int TuningOf (const juce::XmlElement& element)
    {
        const int index = CXmlAttr::GetInt (element, "index", -1);
        // An index that is present decides alone: if it names no tuning, the name is not tried.
        if (index >= 0)
            return GetChordTuning (index) != nullptr ? index : UNKNOWN_TUNING;
        const juce::String name = element.getStringAttribute ("name");
        for (std::size_t i = 0; i < gChordTunings.size(); ++i)
            if (AsciiCase::Equal (name, juce::String::fromUTF8 (gChordTunings[i].name)))
                return static_cast<int> (i);
        return UNKNOWN_TUNING;
    }

    // A byte list attribute read into bytes of the library.
    template <std::size_t N>
    void ReadBytes (const juce::XmlElement& root, const char* name, std::uint8_t (&bytes)[N])
    {
        // A missing attribute leaves the bytes as they are. The array's length comes from its
        // type, so the reader is given its true size.
        if (CXmlAttr::Has (root, name))
            GetByteListAttribute (root, name, bytes, static_cast<int> (N));
    }

    // The factory file's chord-symbol settings.
    void ReadLibrarySettings (CGuitarLib& library, const juce::XmlElement& root)
    {
        // The order is the index into m_spellings, so moving a name would load its value into
        // another entry. Each setting falls back on the library's current value when its attribute
        // is missing.
        static const char* const SPELLINGS[] = { "majorIndex", "minorIndex", "major7Index", "susIndex", "augIndex" };
        for (int k = 0; k < 5; ++k)
            library.m_spellings[k] = static_cast<std::uint8_t> (CXmlAttr::GetInt (root, SPELLINGS[k], library.m_spellings[k]));
        library.m_slashStyle = static_cast<std::uint8_t> (CXmlAttr::GetInt (root, "slashStyle", library.m_slashStyle));
        library.m_replaceOmit = CXmlAttr::GetBool (root, "replaceOmit", library.m_replaceOmit);
        ReadBytes (root, "baseLine", library.m_baseLine);
        ReadBytes (root, "fontSize", library.m_fontSize);
        ReadBytes (root, "parenIndex", library.m_parenIndex);
    }

    // The strings of a "Frame", last string first, into the record.
    void ReadStrings (const juce::XmlElement& frame, CGuitarFrame& record, int count)
    {
        int k = 0;
        for (const juce::XmlElement* string : frame.getChildIterator())
        {
            if (k >= count)
                break;
            // The file lists the last string first: with 6 strings the first child fills entry 5
            // and the sixth entry 0. Callers pass a count of at most 16, which keeps the entry
            // inside the arrays.
            const int s = count - 1 - k;
            // The attribute names do not line up with the field names: "fretState" holds m_fretPos
            // and "fretPos" holds m_barre. SaveChordLibrary writes them the same way, so the two
            // must change together.
            record.m_fretPos[s] = static_cast<std::int8_t> (CXmlAttr::GetInt (*string, "fretState", 0));
            record.m_barre[s] = static_cast<std::int8_t> (CXmlAttr::GetInt (*string, "fretPos", 0));
            record.m_fingerPos[s] = static_cast<std::int8_t> (CXmlAttr::GetInt (*string, "fingering", 0));
            ++k;
        }
    }

    // One "Chord" element: a record per "Frame" sibling from its first.
    void ReadChord (CGuitarLib& library, const juce::XmlElement& chord, int type, int tuning, int strings, bool factory)
    {
        CGuitarFrame record = NewLibraryRecord();
        record.m_chordType = static_cast<std::uint8_t> (type);
        record.m_numStrings = static_cast<std::uint8_t> (strings);
        record.m_tuning = static_cast<std::uint8_t> (tuning);
        record.SetFactoryChord (factory);
        record.m_root = static_cast<std::uint8_t> (CXmlAttr::GetInt (chord, "root", record.m_root));
        record.m_bass = static_cast<std::uint8_t> (CXmlAttr::GetInt (chord, "bass", record.m_bass));
        record.m_uniqueID = static_cast<std::int16_t> (CXmlAttr::GetInt (chord, "uniqueId", record.m_uniqueID));
        record.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, CXmlAttr::GetBool (chord, "useText", false));
        record.SetName (chord.getStringAttribute ("text"));
        // Has to follow the fields it checks and come before the first AddChord, so that the
        // frames below share mended values. A root of -1, for example, becomes 255 in the byte and
        // is then set to C.
        record.MendIndexes();
        bool started = false;
        for (const juce::XmlElement* frame : chord.getChildIterator())
        {
            started = started || IsNamed (*frame, "Frame");
            if (! started)
                continue;
            // One record serves all the frames of the chord, so a missing attribute here keeps the
            // value of the frame before it, or the new-frame default for the first.
            record.m_numFrets = static_cast<std::uint8_t> (CXmlAttr::GetInt (*frame, "numFrets", record.m_numFrets));
            record.m_startFret = static_cast<std::uint8_t> (CXmlAttr::GetInt (*frame, "startFret", record.m_startFret));
            record.m_minNumFrets = static_cast<std::uint8_t> (CXmlAttr::GetInt (*frame, "minNumFrets", record.m_minNumFrets));
            // Falls back on the kind of file being read and not on the previous frame, unlike the
            // values above.
            record.SetFactoryChord (CXmlAttr::GetBool (*frame, "default", factory));
            ReadStrings (*frame, record, strings);
            library.AddChord (record);
        }
    }

    // Children of an element from the first one of a name on, whatever the
    // names of those after it.
    template <typename TVisit>
    void FromFirstNamed (const juce::XmlElement& parent, const char* name, TVisit&& visit)
    {
        bool started = false;
        for (const juce::XmlElement* child : parent.getChildIterator())
        {
            started = started || IsNamed (*child, name);
            if (started)
                visit (*child);
        }
    }
}

// The two library files.
juce::File GetChordLibraryPath (bool factory)
{
    if (factory)
        return GetLibrariesFolder ("Chord Symbols").getChildFile ("Guitar Frames.xml");
    return GetUserDataFile ("Libraries").getChildFile ("UserChordSymbols.xml");
}

// Settings and replacement from the factory file; tunings by index or
// name; string pitches from the factory file; every frame of every chord;
// the masks of the chord types last.
void ReadChordLibrary (CGuitarLib& library, bool factory)
{
    const std::unique_ptr<juce::XmlElement> root = ReadSettingFile (GetChordLibraryPath (factory), LIBRARY_ROOT);
    // Leaves before anything is cleared: when the factory file gives no root, the settings and
    // records already held stay, and the user's chords are added to them.
    if (root == nullptr)
        return;
    if (factory)
    {
        ReadLibrarySettings (library, *root);
        library.ClearChords();
    }
    FromFirstNamed (*root, "Tuning", [&] (const juce::XmlElement& tuningElement) {
        const int tuning = TuningOf (tuningElement);
        // The upper limit keeps the string loops inside the record's 16-entry arrays. A missing
        // count is 0, and then no string is read for this tuning.
        const int strings = std::clamp (CXmlAttr::GetInt (tuningElement, "numStrings", 0), 0, CGuitarFrame::MAX_STRINGS);
        if (factory && tuning != UNKNOWN_TUNING)
            if (const juce::XmlElement* info = CXmlAttr::FindChild (tuningElement, "StringInfo"))
            {
                // This changes the program-wide tuning table, not the library object, so
                // GetFramePitches gives the new pitches from here on. The row's name and string
                // count stay.
                TChordTuning& row = gChordTunings[static_cast<std::size_t> (tuning)];
                int k = 0;
                for (const juce::XmlElement* string : info->getChildIterator())
                {
                    if (k >= strings)
                        break;
                    // Last string first, as in ReadStrings, so that pitch and fret of one string
                    // share an entry number.
                    row.pitches[strings - 1 - k] = static_cast<std::uint8_t> (std::clamp (CXmlAttr::GetInt (*string, "pitch", 0), 0, 127));
                    ++k;
                }
            }
        const juce::XmlElement* chords = CXmlAttr::FindChild (tuningElement, "Chords");
        // Leaves the lambda only: this tuning has no chords, and the walk goes on with the next
        // element.
        if (chords == nullptr)
            return;
        FromFirstNamed (*chords, "ChordType", [&] (const juce::XmlElement& typeElement) {
            // An index past the table is drawn to the last type, not skipped: 90 becomes 83.
            const int type = std::clamp (CXmlAttr::GetInt (typeElement, "index", 0), 0, CGuitarLib::NUM_CHORD_TYPES - 1);
            FromFirstNamed (typeElement, "Chord", [&] (const juce::XmlElement& chord) {
                ReadChord (library, chord, type, tuning, strings, factory);
            });
        });
    });
    for (int i = 0; i < library.GetNumRecords(); ++i)
    {
        CGuitarFrame& record = const_cast<CGuitarFrame&> (*library.GetChord (i));
        // Replaces the "uniqueId" read from the file with the interval mask of the chord type, so
        // the file's value survives only in records whose tuning is unknown. The loop covers the
        // whole list, which after the second file includes the factory records; they get the same
        // mask again.
        if (GetChordTuning (record.m_tuning) != nullptr)
            record.m_uniqueID = static_cast<std::int16_t> (gChordSuffixes[record.m_chordType % CGuitarLib::NUM_CHORD_TYPES].intervals);
    }
}

// One "Tuning" per library tuning, one "ChordType" per type, one "Chord"
// per root and bass holding a "Frame" per user chord; empty types and
// tunings left out.
bool SaveChordLibrary (const CGuitarLib& library)
{
    juce::XmlElement root (LIBRARY_ROOT);
    for (std::size_t t = 0; t < gChordTunings.size(); ++t)
    {
        const TChordTuning& tuning = gChordTunings[t];
        auto tuningElement = std::make_unique<juce::XmlElement> ("Tuning");
        tuningElement->setAttribute ("name", juce::String::fromUTF8 (tuning.name));
        tuningElement->setAttribute ("numStrings", tuning.numStrings);
        tuningElement->setAttribute ("index", static_cast<int> (t));
        juce::XmlElement& chords = CXmlAttr::NewChild (*tuningElement, "Chords");
        for (int type = 0; type < CGuitarLib::NUM_CHORD_TYPES; ++type)
        {
            auto typeElement = std::make_unique<juce::XmlElement> ("ChordType");
            typeElement->setAttribute ("name", GetChordSuffixName (type));
            typeElement->setAttribute ("index", type);
            std::vector<const CGuitarFrame*> matching;
            for (int i = 0; i < library.GetNumRecords(); ++i)
            {
                const CGuitarFrame& record = *library.GetChord (i);
                // The factory's chords come from their own file at each load, so they are left out
                // here.
                if (! record.IsFactoryChord() && record.m_tuning == t && record.m_chordType == type)
                    matching.push_back (&record);
            }
            // Chords are written in order of root and bass within tuning and type, so a reload
            // brings back this order and not the list's. The order of the fingerings within one
            // chord is kept.
            for (int r = 0; r < 12 && ! matching.empty(); ++r)
                for (int b = 0; b < 12; ++b)
                {
                    juce::XmlElement* chord = nullptr;
                    for (const CGuitarFrame* record : matching)
                    {
                        if (record->m_root != r || record->m_bass != b)
                            continue;
                        if (chord == nullptr)
                        {
                            // Made at the first record of this root and bass, so pairs without
                            // chords leave no element. Name, text flag and id are stored once,
                            // from that record, and ReadChord gives them to each frame below.
                            chord = &CXmlAttr::NewChild (*typeElement, "Chord");
                            chord->setAttribute ("root", r);
                            chord->setAttribute ("bass", b);
                            chord->setAttribute ("uniqueId", record->m_uniqueID);
                            chord->setAttribute ("useText", record->UsesInternalText() ? 1 : 0);
                            chord->setAttribute ("text", record->GetName());
                        }
                        juce::XmlElement& frame = CXmlAttr::NewChild (*chord, "Frame");
                        frame.setAttribute ("numFrets", record->m_numFrets);
                        frame.setAttribute ("startFret", record->m_startFret);
                        frame.setAttribute ("minNumFrets", record->m_minNumFrets);
                        frame.setAttribute ("default", 0);
                        // Counts down to match ReadStrings, which puts the first child into the
                        // highest entry.
                        for (int s = record->GetStringCount() - 1; s >= 0; --s)
                        {
                            juce::XmlElement& string = CXmlAttr::NewChild (frame, "String");
                            string.setAttribute ("fretState", record->m_fretPos[s]);
                            string.setAttribute ("fretPos", record->m_barre[s]);
                            string.setAttribute ("fingering", record->m_fingerPos[s]);
                        }
                    }
                }
            // The parent takes ownership of a released element; one without chords stays with its
            // unique_ptr and is deleted at the end of the pass.
            if (typeElement->getNumChildElements() > 0)
                chords.addChildElement (typeElement.release());
        }
        if (chords.getNumChildElements() > 0)
            root.addChildElement (tuningElement.release());
    }
    const juce::File userFile = GetChordLibraryPath (false);
    const ScopedCMessages cMessages;
    // The folder may not exist before the first save. Its result is not looked at here; success is
    // judged by the write below.
    userFile.getParentDirectory().createDirectory();
    if (WriteSettingFile (root, userFile))
        return true;
    ShowAlert (TRANS ("The chord library could not be written."));
    return false;
}

// The library as the program starts.
void ResetGuitarLib() { gGuitarLib.Reset(); }
