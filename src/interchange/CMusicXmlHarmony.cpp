#include "interchange/CMusicXmlHarmony.h"

#include "interchange/MusicXmlChordKinds.h"
#include "interchange/MusicXmlReading.h"
#include "platform/AsciiCase.h"

#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "items/CGuitarFrame.h"
#include "prefs/TPrefs.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "model/score/ChordNameStyle.h"
#include "render/ChordSpellings.h"
#include "render/ChordTables.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <cstring>

// A new frame of the chord tables' type for a harmony's kind and degrees,
// with the root and bass spelled as the file spells them; false when the
// tables have no type of the kind or the root is no note name.
bool CMusicXmlHarmony::BuildHarmonyFrame (CGuitarFrame& frame, const juce::String& root, int rootAlter, const juce::String& kind,
                                          const std::vector<TXmlDegree>& degrees, const juce::String& bass, int bassAlter)
{
    const int type = ChordOfHarmony (kind, degrees).type;
    if (type < 0 || ! IsNoteStep (root) || (bass.isNotEmpty() && ! IsNoteStep (bass)))
        return false;
    std::memset (static_cast<void*> (&frame), 0, sizeof (frame));
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    frame.m_chordType = static_cast<std::uint8_t> (type);
    SpellRootAndBass (frame, root, rootAlter, bass, bassAlter);
    return true;
}

// Whether a root-step or bass-step names a letter A-G.
bool CMusicXmlHarmony::IsNoteStep (const juce::String& step)
{
    const juce::juce_wchar letter = AsciiCase::UpperLetter (step.isNotEmpty() ? step[0] : 0);
    return letter >= 'A' && letter <= 'G';
}

// Root and bass pitch classes with the spelling columns that write them as
// the file does (E flat stays E flat, C flat and double flats included), so
// that a library chord spelled with sharps shows the file's flats.
void CMusicXmlHarmony::SpellRootAndBass (CGuitarFrame& frame, const juce::String& root, int rootAlter, const juce::String& bass, int bassAlter)
{
    const auto spell = [] (const juce::String& step, int alter, int& pitchClass, int& column) {
        const juce::juce_wchar letter = AsciiCase::UpperLetter (step[0]);
        const int index = juce::String ("CDEFGAB").indexOfChar (letter);
        StepToSpelling (index, std::clamp (alter, -2, 2), pitchClass, column);
    };
    int rootClass = 0;
    int rootColumn = 0;
    spell (root, rootAlter, rootClass, rootColumn);
    int bassClass = rootClass;
    int bassColumn = rootColumn;
    if (bass.isNotEmpty())
        spell (bass, bassAlter, bassClass, bassColumn);
    frame.m_root = static_cast<std::uint8_t> (rootClass);
    frame.m_bass = static_cast<std::uint8_t> (bassClass);
    frame.m_enharmonic = static_cast<std::uint8_t> (rootColumn);
    frame.m_bassEnharmonic = static_cast<std::uint8_t> (bassColumn);
}

// The degrees as a chord symbol writes them after its suffix: an altered
// degree by its accidental ("b9", "#11"), an added one with the score's
// "add" word, a removed one with its "omit" (or "no") word.
juce::String CMusicXmlHarmony::DegreesText (const std::vector<TXmlDegree>& degrees, const TChordNameStyle& style)
{
    juce::String text;
    for (const TXmlDegree& degree : degrees)
    {
        if (degree.value <= 0)
            continue;
        if (degree.type == "subtract")
            text << GetChordSpelling (static_cast<int> (TSpellingKind::omit), style.spellings[3], style.omitAsNo);
        else if (degree.alter < 0)
            text << juce::String::repeatedString ("b", std::min (2, -degree.alter));
        else if (degree.alter > 0)
            text << juce::String::repeatedString ("#", std::min (2, degree.alter));
        else if (degree.type == "add")
            text << GetChordSpelling (static_cast<int> (TSpellingKind::add), style.spellings[3]);
        text << juce::String (degree.value);
    }
    return text;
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

// The reading clock moved by the harmony's offset: a symbol between two
// notes is written at one of them and moved to its beat by the offset.
int CMusicXmlHarmony::HarmonyClock (const juce::XmlElement& element) const
{
    std::int64_t offset = 0;
    if (const auto* child = FindChildNamed (element, "offset"))
        offset = static_cast<std::int64_t> (GetElementInt (*child)) * 480 / std::max (1, m_import.m_divisions);
    return static_cast<int> (std::clamp<std::int64_t> (m_import.m_clock + offset, 0, MAX_MEASURE_CLOCK));
}

// The chord's name from root, kind and bass; the library's frame of that
// name, muted and placed at the clock.
int CMusicXmlHarmony::ReadHarmony (const juce::XmlElement& element, int clock)
{
    ReadChordFontSize (element);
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
            if (const auto* step = FindChildNamed (*child, "root-step"))
                root = GetElementText (*step).trim();
            if (const auto* alter = FindChildNamed (*child, "root-alter"))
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
            if (const auto* value = FindChildNamed (*child, "degree-value"))
                degree.value = GetElementInt (*value);
            if (const auto* alter = FindChildNamed (*child, "degree-alter"))
                degree.alter = GetElementInt (*alter);
            if (const auto* type = FindChildNamed (*child, "degree-type"))
                degree.type = GetElementText (*type).trim();
            degrees.push_back (degree);
        }
        else if (tag == "bass")
        {
            if (const auto* step = FindChildNamed (*child, "bass-step"))
                bass = GetElementText (*step).trim();
            if (const auto* alter = FindChildNamed (*child, "bass-alter"))
                bassAlter = GetElementInt (*alter);
        }
    }
    if (! IsNoteStep (root) || (bass.isNotEmpty() && ! IsNoteStep (bass)))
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
    // The library's chord of the name stands for the harmony when the name
    // is the file's own text; otherwise only when it is of the type that the
    // kind and degrees make. A kind written without its text is looked up by
    // its root alone, and the library's "G" (major) must not take the place
    // of the file's G minor; nor its plain "G7" that of a seventh with a
    // flat ninth whose text names only the "7". A kind the tables have no
    // row of takes the chord standing in for it.
    const THarmonyChord chord = ChordOfHarmony (kindValue, degrees);
    const bool nameSaysAll = hasText && ! chord.standIn && degrees.empty();
    if (library != nullptr && ! nameSaysAll && chord.type >= 0 && library->m_chordType != chord.type)
        library = nullptr;
    CGuitarFrame frame;
    if (library != nullptr)
        frame = *library;
    // A chord the library does not hold is built from the chord tables by
    // its root, kind, degrees and bass.
    else if (! BuildHarmonyFrame (frame, root, rootAlter, kindValue, degrees, bass, bassAlter))
        return 0;
    // The library spells its chords its own way; the file's spelling stands.
    SpellRootAndBass (frame, root, rootAlter, bass, bassAlter);

    clock = std::clamp (clock, 0, MAX_MEASURE_CLOCK);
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
    // Degrees the chord tables have no row of are shown as the file gives
    // them after the suffix of the kind ("C7 #11b13", "D7 omit5").
    else if (chord.degreesLeftOut)
    {
        const TChordNameStyle style = GetChordNameStyle (*m_import.m_pScore);
        const juce::String kindSuffix = GetChordSuffixDisplay (frame.m_chordType, style);
        const juce::String degreeText = DegreesText (degrees, style);
        ShowHarmonyText (frame, kindValue, kindSuffix + (kindSuffix.isEmpty() || degreeText.isEmpty() ? "" : " ") + degreeText, rootText,
                         bassText);
    }
    frame.SetMute (true);
    CBarItem* room = trkBar->GetItems() != nullptr ? trkBar->GetItems()->InsertSpace (clock, CGuitarFrame::RECORD_LENGTH, false) : nullptr;
    if (room == nullptr)
        return 0;
    std::memcpy (static_cast<void*> (room), &frame, CGuitarFrame::RECORD_LENGTH);
    return 0;
}

// A new score's font set gives the chord names the small text font of bar
// numbers and track names, half the size of the words beside them; an
// imported lead sheet's chord symbols take the chord font of the preferences.
void CMusicXmlHarmony::UseChordFont()
{
    CScore& score = *m_import.m_pScore;
    score.m_fontSets[score.m_fontType].m_fonts[TFontSet::GUITAR] = PreferenceFont (gPrefs.m_fonts[PREF_FONT_CHORD], CHORD_FONT_SIZE);
}

// The first size given wins: the score has one chord font.
void CMusicXmlHarmony::ReadChordFontSize (const juce::XmlElement& element)
{
    if (m_import.m_chordFontSizeGiven)
        return;
    const juce::XmlElement* sized = element.hasAttribute ("font-size") ? &element : nullptr;
    for (const char* part : { "root", "kind" })
        if (const auto* child = element.getChildByName (part); sized == nullptr && child != nullptr)
        {
            const auto* step = child->getChildByName ("root-step");
            if (step != nullptr && step->hasAttribute ("font-size"))
                sized = step;
            else if (child->hasAttribute ("font-size"))
                sized = child;
        }
    if (sized == nullptr)
        return;
    const int size = LeadingInt (sized->getStringAttribute ("font-size"));
    if (size <= 0)
        return;
    CScore& score = *m_import.m_pScore;
    score.m_fontSets[score.m_fontType].m_fonts[TFontSet::GUITAR].m_size = static_cast<std::int16_t> (std::min (size, 127));
    m_import.m_chordFontSizeGiven = true;
}
