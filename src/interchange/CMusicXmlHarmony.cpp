#include "interchange/CMusicXmlHarmony.h"

#include "interchange/MusicXmlChordKinds.h"
#include "interchange/MusicXmlReading.h"

#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"

#include <cstring>

// A new frame of the chord tables' type for a harmony's kind and degrees,
// with the root and bass spelled as the file spells them; false when the
// tables have no type of the kind or the root is no note name.
bool CMusicXmlHarmony::BuildHarmonyFrame (CGuitarFrame& frame, const juce::String& root, int rootAlter, const juce::String& kind,
                                          const std::vector<TXmlDegree>& degrees, const juce::String& bass, int bassAlter)
{
    // The pitch class of a step and alteration, -1 for no note name; and
    // whether the second spelling column (flats, doubles) writes it.
    const auto classOf = [] (const juce::String& step, int alter, bool& second) {
        static const int SEMITONES[] = { 9, 11, 0, 2, 4, 5, 7 };
        static const char FIRST_LETTERS[] = "CCDDEFFGGAAB";
        const juce::juce_wchar letter = juce::CharacterFunctions::toUpperCase (step.isNotEmpty() ? step[0] : 0);
        if (letter < 'A' || letter > 'G')
            return -1;
        const int pitchClass = ((SEMITONES[letter - 'A'] + alter) % 12 + 12) % 12;
        second = FIRST_LETTERS[pitchClass] != letter;
        return pitchClass;
    };
    const int type = ChordOfHarmony (kind, degrees).type;
    bool rootSecond = false;
    bool bassSecond = false;
    const int rootClass = classOf (root, rootAlter, rootSecond);
    const int bassClass = bass.isEmpty() ? rootClass : classOf (bass, bassAlter, bassSecond);
    if (type < 0 || rootClass < 0 || bassClass < 0)
        return false;
    std::memset (static_cast<void*> (&frame), 0, sizeof (frame));
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    frame.m_root = static_cast<std::uint8_t> (rootClass);
    frame.m_bass = static_cast<std::uint8_t> (bassClass);
    frame.m_chordType = static_cast<std::uint8_t> (type);
    frame.m_enharmonic = rootSecond ? 1 : 0;
    frame.m_bassEnharmonic = bassSecond ? 1 : 0;
    return true;
}

// A chord whose type only stands in for its kind shows the name the file
// gives it: root, its text (or the kind's usual symbol) and bass; "none"
// shows its text or "N.C." without root and bass.
void CMusicXmlHarmony::ShowHarmonyText (CGuitarFrame& frame, const juce::String& kind, const juce::String& suffix, const juce::String& root,
                                        const juce::String& bass)
{
    if (kind == "none")
        frame.SetName (suffix.containsNonWhitespaceChars() ? suffix.trim() : juce::String ("N.C."));
    else
        frame.SetName (root + suffix + bass);
    frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
}

// The chord's name from root, kind and bass; the library's frame of that
// name, muted and placed at the current clock.
int CMusicXmlHarmony::ReadHarmony (const juce::XmlElement& element)
{
    juce::String root;
    juce::String suffix;
    juce::String bass;
    juce::String kindValue;
    bool hasText = false;
    std::vector<TXmlDegree> degrees;
    int rootAlter = 0;
    int bassAlter = 0;
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "root")
        {
            if (const auto* step = child->getChildByName ("root-step"))
                root = GetElementText (*step).trim();
            if (const auto* alter = child->getChildByName ("root-alter"))
                rootAlter = GetElementInt (*alter);
        }
        else if (tag == "kind")
        {
            suffix = child->getStringAttribute ("text");
            hasText = child->hasAttribute ("text");
            kindValue = GetElementText (*child).trim();
        }
        else if (tag == "degree")
        {
            TXmlDegree degree;
            if (const auto* value = child->getChildByName ("degree-value"))
                degree.value = GetElementInt (*value);
            if (const auto* alter = child->getChildByName ("degree-alter"))
                degree.alter = GetElementInt (*alter);
            if (const auto* type = child->getChildByName ("degree-type"))
                degree.type = GetElementText (*type).trim();
            degrees.push_back (degree);
        }
        else if (tag == "bass")
        {
            if (const auto* step = child->getChildByName ("bass-step"))
                bass = GetElementText (*step).trim();
            if (const auto* alter = child->getChildByName ("bass-alter"))
                bassAlter = GetElementInt (*alter);
        }
    }
    if (root.isEmpty())
        return 0;
    const auto accidental = [] (int alter) { return alter == 1 ? "#" : (alter == -1 ? "b" : ""); };
    const juce::String rootText = root + accidental (rootAlter);
    const juce::String bassText = bass.isEmpty() ? juce::String() : "/" + bass + accidental (bassAlter);
    const juce::String name = rootText + suffix + bassText;

    // The panel's own choice stays as it was.
    const int selected = gCurChordIndex;
    const bool found = FindChordByName (name);
    const int index = gCurChordIndex;
    gCurChordIndex = selected;
    const CGuitarFrame* library = found ? gGuitarLib.GetChord (index) : nullptr;
    // A kind the tables have no row of takes the library's chord of its
    // name only when that is the chord standing in for it.
    const THarmonyChord chord = ChordOfHarmony (kindValue, degrees);
    if (library != nullptr && chord.standIn && library->m_chordType != chord.type)
        library = nullptr;
    CGuitarFrame frame;
    if (library != nullptr)
        frame = *library;
    // A chord the library does not hold is built from the chord tables by
    // its root, kind, degrees and bass.
    else if (! BuildHarmonyFrame (frame, root, rootAlter, kindValue, degrees, bass, bassAlter))
        return 0;

    const int clock = std::max (0, m_import.m_clock);
    CBar* bar = m_import.m_pScore->GetBar (m_import.m_measureIndex);
    CTrkBar* trkBar = m_import.TrkBar (m_import.m_measureIndex);
    if (bar == nullptr || trkBar == nullptr)
        return 0;
    trkBar->LinkChain();
    frame.m_scalePct = 0;
    frame.m_staffByte = 0;
    frame.m_flags = 0;
    frame.m_color = 0;
    frame.m_offsetClock = 0;
    frame.SetClock (clock);
    frame.SetSlot (std::clamp (bar->ClockToPos (clock, false), 0, MAX_SLOT));
    frame.SetLength (CGuitarFrame::RECORD_LENGTH);
    frame.m_alwaysShow = 0;
    frame.m_capo = 0;
    frame.m_frameFlags = static_cast<std::uint8_t> (frame.m_frameFlags & ~(CGuitarFrame::FLAG_SHOW_CAPO | CGuitarFrame::FLAG_BASS_ONLY));
    frame.m_bassBelow = 0;
    frame.m_hOffset = 50;
    frame.m_vOffset = 0;
    // A frame in a bar, not on a page.
    frame.m_pageNumber = -1;
    frame.m_duration = CGuitarFrame::NEW_DURATION;
    frame.m_velocity = CGuitarFrame::NEW_VELOCITY;
    if (name.startsWith ("/") && name.length() >= 2)
        frame.m_frameFlags = static_cast<std::uint8_t> (frame.m_frameFlags | CGuitarFrame::FLAG_BASS_ONLY);
    RememberHarmonyKind (frame, chord);
    if (chord.standIn)
        ShowHarmonyText (frame, kindValue, hasText ? suffix : StandInSymbol (kindValue), rootText, bassText);
    frame.SetMute (true);
    CBarItem* room = trkBar->GetItems() != nullptr ? trkBar->GetItems()->InsertSpace (clock, CGuitarFrame::RECORD_LENGTH, false) : nullptr;
    if (room == nullptr)
        return 0;
    std::memcpy (static_cast<void*> (room), &frame, CGuitarFrame::RECORD_LENGTH);
    return 0;
}
