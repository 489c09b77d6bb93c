#include "interchange/CMusicXmlExport.h"
#include "interchange/MusicXmlTimeSignature.h"

#include "interchange/MusicXmlChordKinds.h"

#include "items/CDynamic.h"
#include "items/CEnding.h"
#include "items/CExpression.h"
#include "items/CGuitarFrame.h"
#include "items/CHairpin.h"
#include "items/CHarpPed.h"
#include "items/CJumper.h"
#include "items/CLyric.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "items/CTieType.h"
#include "items/CTuplet.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TTextBlock.h"
#include "notation/CBarNumber.h"
#include "notation/CBeam.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchSpelling.h"
#include "notation/PitchParts.h"
#include "notation/TNoteMark.h"
#include "prefs/TEngraverSettings.h"
#include "render/ChordNames.h"
#include "render/ChordTables.h"
#include "render/FontTable.h"
#include "render/MusicNameTables.h"

#include <algorithm>
#include <numeric>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
    // Title-page blocks the header reads.
    constexpr int TITLE_BLOCK = 0;
    constexpr int INSTRUCTIONS_BLOCK = 1;
    constexpr int COMPOSER_BLOCK = 2;
    constexpr int COPYRIGHT_BLOCK = 3;
    // Slots of the active font set taken for the words and the lyrics.
    constexpr int MEASURE_FONT_SLOT = 11;

    const char* const DOCTYPE = "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.0 Partwise//EN\" "
                                "\"http://www.musicxml.org/dtds/partwise.dtd\">";

    // The whole text of a block's lines joined by line breaks.
    juce::String BlockText (const CScore& score, int block)
    {
        TTextBlock text {};
        score.GetTitleText (block, text);
        juce::StringArray lines;
        for (int i = 0; i < 4; ++i)
        {
            const juce::String line = GetScoreInfoText (text, i);
            if (line.isNotEmpty())
                lines.add (line);
        }
        return lines.joinIntoString ("\n");
    }

    // A child element holding a text.
    juce::XmlElement* AddTextChild (juce::XmlElement& parent, const juce::String& tag, const juce::String& text)
    {
        auto* child = parent.createNewChildElement (tag);
        child->addTextElement (text);
        return child;
    }

    // The fifths of a key code: flats 1-7 negative, sharps 8-14 positive.
    int KeyToFifths (int key)
    {
        if (key >= 1 && key <= 7)
            return -key;
        if (key >= 8 && key <= 14)
            return key - 7;
        return 0;
    }

    // Whether two meters differ in what the time element or its symbol shows.
    bool MetersDiffer (const TMeter& a, const TMeter& b)
    {
        return a.m_topNum != b.m_topNum || a.m_botNum != b.m_botNum || a.IsCommonTime() != b.IsCommonTime()
            || a.IsCutTime() != b.IsCutTime() || std::memcmp (a.m_compTop, b.m_compTop, sizeof (a.m_compTop)) != 0
            || std::memcmp (a.m_compBot, b.m_compBot, sizeof (a.m_compBot)) != 0;
    }

    // The bar-style text of a barline code; null for codes that write none.
    const char* BarStyleOfCode (int code)
    {
        switch (code)
        {
            case 1: return "light-light";
            case 4: return "light-heavy";
            case 5: return "dashed";
            case 6: return "none";
            case 7: return "heavy-light";
            default: return nullptr;
        }
    }

    // The passes of an ending's mask as MusicXML lists them ("1", "1, 2");
    // "1" for an empty mask.
    juce::String EndingNumbers (const CJumper& ending)
    {
        juce::StringArray passes;
        for (int bit = 0; bit < 8; ++bit)
            if ((ending.m_numPasses & (1 << bit)) != 0)
                passes.add (juce::String (bit + 1));
        return passes.isEmpty() ? juce::String ("1") : passes.joinIntoString (", ");
    }

    // The children of a barline in the order the schema gives them.
    void OrderBarlineChildren (juce::XmlElement& barline)
    {
        static const char* const ORDER[] = { "bar-style", "segno", "coda", "ending", "repeat" };
        std::vector<juce::XmlElement*> children;
        for (const char* tag : ORDER)
            for (auto* child : barline.getChildWithTagNameIterator (tag))
                children.push_back (child);
        for (auto* child : children)
            barline.removeChildElement (child, false);
        for (auto* child : children)
            barline.addChildElement (child);
    }
}

// A length of the score in tenths, in single precision in the stated order.
juce::String CMusicXmlExport::LengthToTenths (int length, bool whole)
{
    float value = static_cast<float> (length * 40);
    value = value / 6.35f;
    value = value * 25.4f;
    value = value / 1200.0f;
    if (whole || value == std::trunc (value))
        return juce::String (static_cast<int> (value));
    char text[32];
    std::snprintf (text, sizeof (text), "%.2f", static_cast<double> (value));
    // "%.2f" of the C library follows the locale's decimal point; MusicXML wants ".".
    for (char* c = text; *c != 0; ++c)
        if (*c == ',')
            *c = '.';
    return text;
}

// The first child of that tag ignoring case, else a new one at the end.
juce::XmlElement* GetOrCreateChild (juce::XmlElement& element, const juce::String& tag)
{
    for (auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return element.createNewChildElement (tag);
}

// Font attributes of an element from a font record.
void WriteFontAttributes (juce::XmlElement& element, const TFontInfo& font)
{
    element.setAttribute ("font-family", GetFontName (font.m_id));
    element.setAttribute ("font-size", static_cast<int> (font.m_size));
    if ((font.m_style & 1) != 0)
        element.setAttribute ("font-weight", "bold");
    if ((font.m_style & 2) != 0)
        element.setAttribute ("font-style", "italic");
}

// Moves the writer's place within the measure.
int WriteBackupOrForward (juce::XmlElement& measure, int amount)
{
    if (amount < 0)
        AddTextChild (*measure.createNewChildElement ("backup"), "duration", juce::String (-amount));
    else if (amount > 0)
        AddTextChild (*measure.createNewChildElement ("forward"), "duration", juce::String (amount));
    return 0;
}

// An empty context: no lists, no pending spanners.
CMusicXmlExport::CMusicXmlExport() = default;

// The document text, built whole before anything is written.
juce::String MakeScorePartwiseText (CMusicXmlExport& context, CScore& score)
{
    context.m_pScore = &score;
    context.m_wordFont = score.GetActiveFont (MEASURE_FONT_SLOT);
    context.m_lyricFont = score.GetActiveFont (TFontSet::LYRIC);
    context.m_musicFont = gMusicFont;
    context.m_millimeters = 6.35f;
    context.m_tenths = 40;

    juce::XmlElement root ("score-partwise");
    root.setAttribute ("version", "3.0");
    context.WriteHeader (root);
    context.WritePartList (root);
    std::fill (std::begin (context.m_key), std::end (context.m_key), 0);
    std::fill (std::begin (context.m_clef), std::end (context.m_clef), 0);
    for (context.m_partIndex = 0; context.m_partIndex < score.GetNumTracks(); ++context.m_partIndex)
        context.WritePart (root);

    juce::XmlElement::TextFormat format;
    format.customHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    format.dtd = juce::String (DOCTYPE) + "\r\n";
    format.newLineChars = "\r\n";
    format.lineWrapLength = 1 << 30;
    return root.toString (format);
}

// Writes the document into a temporary file beside the target, then
// replaces the target with it in one move.
bool WriteScorePartwise (CMusicXmlExport& context, CScore& score, const juce::File& file)
{
    const juce::String text = MakeScorePartwiseText (context, score);
    // A folder in the target's place is never replaced by the document.
    if (file.isDirectory() || ! file.getParentDirectory().isDirectory())
        return false;
    const juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);
    bool written = false;
    {
        juce::FileOutputStream stream (temp.getFile(), 16384);
        if (stream.openedOk())
        {
            const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
            written = stream.write (bytes.getData(), bytes.getSize());
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }
    }
    if (! written)
    {
        temp.deleteTemporaryFile();
        return false;
    }
    if (temp.overwriteTargetFileWithTemporary())
        return true;
    temp.deleteTemporaryFile();
    return false;
}

// A score into the file, an alert on failure.
bool ExportMusicXmlScore (CScore& score, const juce::File& file)
{
    auto context = std::make_unique<CMusicXmlExport>();
    if (WriteScorePartwise (*context, score, file))
        return true;
    ShowAlert ("File Write Error", "The file \"" + file.getFullPathName() + "\" could not be written.");
    return false;
}

// The current score into the file.
void ExportMusicXmlFile (const juce::File& file)
{
    if (gScore != nullptr)
        ExportMusicXmlScore (*gScore, file);
}

// Work, identification and defaults of the document.
int CMusicXmlExport::WriteHeader (juce::XmlElement& root)
{
    CScore& score = *m_pScore;
    const juce::String title = BlockText (score, TITLE_BLOCK);
    if (title.isNotEmpty())
        AddTextChild (*root.createNewChildElement ("work"), "work-title", title);

    auto* identification = root.createNewChildElement ("identification");
    const juce::String composer = BlockText (score, COMPOSER_BLOCK);
    if (composer.isNotEmpty())
        AddTextChild (*identification, "creator", composer)->setAttribute ("type", "composer");
    const juce::String lyricist = BlockText (score, INSTRUCTIONS_BLOCK);
    if (lyricist.isNotEmpty())
        AddTextChild (*identification, "creator", lyricist)->setAttribute ("type", "lyricist");
    const juce::String rights = BlockText (score, COPYRIGHT_BLOCK);
    if (rights.isNotEmpty())
        AddTextChild (*identification, "rights", rights);
    auto* encoding = identification->createNewChildElement ("encoding");
    AddTextChild (*encoding, "software", "Staverly 5");
    AddTextChild (*encoding, "encoding-date", juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));
    for (const char* attribute : { "new-system", "new-page" })
    {
        auto* supports = encoding->createNewChildElement ("supports");
        supports->setAttribute ("element", "print");
        supports->setAttribute ("type", "yes");
        supports->setAttribute ("value", "yes");
        supports->setAttribute ("attribute", attribute);
    }

    auto* defaults = root.createNewChildElement ("defaults");
    auto* scaling = defaults->createNewChildElement ("scaling");
    AddTextChild (*scaling, "millimeters", "6.35");
    AddTextChild (*scaling, "tenths", "40");
    int height = 0;
    int width = 0;
    if (score.IsLinearView())
    {
        height = score.GetPaperHeight (true);
        width = score.GetLinearWidth();
    }
    else
    {
        height = score.m_settings.landScape ? score.m_paper.width : score.m_paper.height;
        width = score.m_settings.landScape ? score.m_paper.height : score.m_paper.width;
    }
    auto* page = defaults->createNewChildElement ("page-layout");
    AddTextChild (*page, "page-height", LengthToTenths (height, true));
    AddTextChild (*page, "page-width", LengthToTenths (width, true));
    auto* margins = page->createNewChildElement ("page-margins");
    AddTextChild (*margins, "left-margin", LengthToTenths (score.m_paper.leftMargin, true));
    AddTextChild (*margins, "right-margin", LengthToTenths (score.m_paper.rightMargin, true));
    AddTextChild (*margins, "top-margin", LengthToTenths (score.m_paper.topMargin, true));
    AddTextChild (*margins, "bottom-margin", LengthToTenths (score.m_paper.bottomMargin, true));
    WriteAppearance (*defaults);
    WriteFontAttributes (*defaults->createNewChildElement ("music-font"), m_musicFont);
    WriteFontAttributes (*defaults->createNewChildElement ("word-font"), m_wordFont);
    WriteFontAttributes (*defaults->createNewChildElement ("lyric-font"), m_lyricFont);
    return 0;
}

// Line widths, grace size and beam distance from the engraver settings.
void CMusicXmlExport::WriteAppearance (juce::XmlElement& defaults)
{
    const TEngraverSettings& e = m_pScore->m_engraver;
    auto* appearance = defaults.createNewChildElement ("appearance");
    const std::pair<const char*, int> widths[] = {
        { "stem", e.stemLineUnits },     { "beam", e.beamLineUnits },
        { "staff", e.staffLineUnits },   { "leger", e.legerLineUnits },
        { "light barline", e.barLineUnits }, { "wedge", e.hairpinThickness },
        { "tuplet bracket", e.tupletThickness },
    };
    for (const auto& [type, value] : widths)
        AddTextChild (*appearance, "line-width", LengthToTenths (value, false))->setAttribute ("type", type);
    AddTextChild (*appearance, "note-size", juce::String (e.gracePct))->setAttribute ("type", "grace");
    AddTextChild (*appearance, "distance", LengthToTenths (e.beamGapUnits + e.beamLineUnits - 16, false))
        ->setAttribute ("type", "beam");
}

// One score-part per track with its instrument and MIDI settings.
int CMusicXmlExport::WritePartList (juce::XmlElement& root)
{
    auto* list = root.createNewChildElement ("part-list");
    for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
    {
        const CTrack& track = *m_pScore->GetTrack (t);
        const juce::String id = "P" + juce::String (t + 1);
        const juce::String instrument = id + "-I1";
        const juce::String name = CTrackNames::GetName (track, false);
        auto* part = list->createNewChildElement ("score-part");
        part->setAttribute ("id", id);
        AddTextChild (*part, "part-name", name);
        auto* scoreInstrument = part->createNewChildElement ("score-instrument");
        scoreInstrument->setAttribute ("id", instrument);
        AddTextChild (*scoreInstrument, "instrument-name", name);
        auto* midi = part->createNewChildElement ("midi-instrument");
        midi->setAttribute ("id", instrument);
        const TTrackVoice& voice = track.m_voices[0];
        AddTextChild (*midi, "midi-channel", juce::String (voice.channel + 1));
        AddTextChild (*midi, "midi-program", juce::String ((voice.patchId & 0x7F) + 1));
        if (voice.volume >= 0)
            AddTextChild (*midi, "volume", juce::String (voice.volume * 100 / 127));
        // The track keeps its pan as a controller value with 64 in the
        // centre; MusicXML counts degrees from the centre, -90 hard left.
        AddTextChild (*midi, "pan", juce::String ((voice.pan - 64) * 90 / 64));
    }
    return 0;
}

// The part of the track at the part index: every bar of the score.
int CMusicXmlExport::WritePart (juce::XmlElement& root)
{
    m_pTrack = m_pScore->GetTrack (m_partIndex);
    auto* part = root.createNewChildElement ("part");
    part->setAttribute ("id", "P" + juce::String (m_partIndex + 1));
    m_pOpenEnding = nullptr;
    m_pCurBeam = nullptr;
    m_pCurGraceBeam = nullptr;
    std::fill (std::begin (m_octaveShift), std::end (m_octaveShift), 0);
    for (m_measureIndex = 0; m_measureIndex < m_pScore->GetNumBars(); ++m_measureIndex)
        WriteMeasure (*part);
    return 0;
}

// The barline of one side of the measure, made on first need.
juce::XmlElement& CMusicXmlExport::GetBarline (juce::XmlElement& measure, bool left)
{
    const char* location = left ? "left" : "right";
    for (auto* child : measure.getChildWithTagNameIterator ("barline"))
        if (child->getStringAttribute ("location") == location)
            return *child;
    auto* barline = measure.createNewChildElement ("barline");
    barline->setAttribute ("location", location);
    return *barline;
}

// Gives the barline of a side its one bar-style, the schema's first child.
void CMusicXmlExport::SetBarStyle (juce::XmlElement& measure, int code, bool repeat)
{
    const bool left = code < 0;
    const char* style = nullptr;
    if (repeat)
        style = left ? "heavy-light" : "light-heavy";
    else
        style = BarStyleOfCode (code);
    if (style == nullptr)
        return;
    juce::XmlElement& barline = GetBarline (measure, left);
    juce::XmlElement* barStyle = barline.getChildByName ("bar-style");
    if (barStyle == nullptr)
    {
        barStyle = new juce::XmlElement ("bar-style");
        barline.prependChildElement (barStyle);
    }
    barStyle->deleteAllTextElements();
    barStyle->addTextElement (style);
}

// One measure of the current part.
int CMusicXmlExport::WriteMeasure (juce::XmlElement& part)
{
    CScore& score = *m_pScore;
    m_pBar = score.GetBar (m_measureIndex);
    m_pTrkBar = score.GetTrkBar (m_partIndex, m_measureIndex);
    m_pSystem = m_pBar->GetLine();
    m_pStaff = m_pSystem != nullptr ? m_pSystem->GetStaff (m_partIndex) : nullptr;

    auto* measure = part.createNewChildElement ("measure");
    measure->setAttribute ("number", m_measureIndex + 1);
    if (m_pBar->IsPickup())
        measure->setAttribute ("implicit", "yes");
    WriteMeasureStart (*measure);
    measure->setAttribute ("width", LengthToTenths (m_pBar->m_width, true));

    if (m_pSystem != nullptr && m_pSystem->GetFirstStaff() == m_partIndex)
    {
        CBarItem* cursor = nullptr;
        while (m_pBar->FindItemAt (cursor, ANY_ITEM_TYPE))
            if (cursor->GetType() == TEXT_OBJ || cursor->GetType() == PAGETEXT_OBJ)
                WriteTextDirection (*measure, *cursor);
    }

    const bool lastBar = m_measureIndex == score.GetNumBars() - 1;
    int endCode = m_pBar->GetRightType();
    if (endCode == 0 && lastBar && score.m_settings.doubleBarAtEnd)
        endCode = 4;
    if (m_partIndex == 0)
    {
        // This bar's end code wins over the next bar's start code; a repeat
        // (written below) over both.
        if (endCode != 3 && endCode != 10 && BarStyleOfCode (endCode) != nullptr)
            SetBarStyle (*measure, endCode, false);
        else if (! lastBar && endCode != 3 && endCode != 10)
        {
            const int nextStart = score.GetBar (m_measureIndex + 1)->GetLeftType();
            if (BarStyleOfCode (nextStart) != nullptr)
                SetBarStyle (*measure, nextStart, false);
        }
    }

    if (m_pSystem != nullptr && m_pSystem->m_firstBar == m_measureIndex)
        WritePrint (*measure);
    WriteAttributes (*measure);
    if (endCode == 3 || endCode == 10)
        WriteRepeatBarline (*measure, false);
    if (m_partIndex == 0)
    {
        CBarItem* cursor = nullptr;
        while (m_pBar->FindItemAt (cursor, TEMPO_OBJ))
            WriteMetronome (*measure, *cursor);
    }
    WriteVoices (*measure);
    if (m_partIndex == 0)
        WriteJumpDirections (*measure);

    // The schema wants a measure's barlines after its notes and the right
    // one last; the left one was made first to keep the writers simple.
    for (const char* location : { "left", "right" })
        for (auto* child : measure->getChildWithTagNameIterator ("barline"))
            if (child->getStringAttribute ("location") == location)
            {
                measure->removeChildElement (child, false);
                OrderBarlineChildren (*child);
                if (juce::String (location) == "left")
                    measure->prependChildElement (child);
                else
                    measure->addChildElement (child);
                break;
            }
    return 0;
}

// The print element of a bar that starts a system.
void CMusicXmlExport::WritePrint (juce::XmlElement& measure)
{
    CScore& score = *m_pScore;
    CLine& system = *m_pSystem;
    const int lineIndex = m_pBar->m_lineIndex;
    const CLine* previous = lineIndex > 0 ? score.GetLine (lineIndex - 1) : nullptr;
    const bool firstOfPage = previous == nullptr || previous->m_pageNumber != system.m_pageNumber;
    auto* print = measure.createNewChildElement ("print");
    if (firstOfPage)
    {
        if (lineIndex > 0)
            print->setAttribute ("new-page", "yes");
        print->setAttribute ("page-number", system.m_pageNumber + 1);
    }
    else
        print->setAttribute ("new-system", "yes");

    auto* layout = print->createNewChildElement ("system-layout");
    auto* margins = layout->createNewChildElement ("system-margins");
    AddTextChild (*margins, "left-margin", LengthToTenths (system.m_xPos - 100, true));
    AddTextChild (*margins, "right-margin", LengthToTenths (system.m_endHOffset, true));
    if (m_partIndex == 0)
        AddTextChild (*layout, "top-system-distance",
                      LengthToTenths (system.m_vOffset - (firstOfPage ? 0 : 400), true));
    else if (m_pStaff != nullptr)
    {
        for (int n = 0; n < m_pTrack->GetNumStaves(); ++n)
        {
            int distance = n == 0 ? m_pStaff->m_vOffset : m_pStaff->GetDistance (n);
            if (system.m_vScale != 0.0f)
                distance = static_cast<int> (static_cast<float> (distance) * system.m_vScale);
            auto* staffLayout = print->createNewChildElement ("staff-layout");
            staffLayout->setAttribute ("number", n + 1);
            AddTextChild (*staffLayout, "staff-distance", LengthToTenths (distance, true));
        }
    }

    const CBarItem* number = m_pBar->GetBarNumberItem (true);
    if (number != nullptr && m_pStaff != nullptr && m_pStaff->IsVisible()
        && (m_pTrack->m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS) != 0)
    {
        const auto& barNumber = static_cast<const CBarNumber&> (*number);
        // MusicXML numbers per "measure", per "system" or not at all: the
        // page mode is written as "measure".
        const char* mode = nullptr;
        switch (barNumber.m_kind)
        {
            case 0: mode = "measure"; break;
            case 1: mode = "system"; break;
            case 2: mode = "measure"; break;
            default: break;
        }
        if (mode != nullptr)
        {
            auto* numbering = AddTextChild (*print, "measure-numbering", mode);
            if (barNumber.m_vOffset + m_pBar->m_barNumberVOffset > 0)
                numbering->setAttribute ("default-y", -60);
        }
    }
}

// Forward repeats, endings, coda and segno at the start of the bar.
int CMusicXmlExport::WriteMeasureStart (juce::XmlElement& measure)
{
    const int startCode = m_pBar->GetLeftType();
    if (startCode == 2 || startCode == 9)
        WriteRepeatBarline (measure, true);
    if (CBarItem* ending = m_pBar->FindEnding())
    {
        m_pOpenEnding = ending;
        m_openEndingEnd = m_measureIndex + std::max (1, static_cast<int> (static_cast<CJumper&> (*ending).m_targetBar)) - 1;
        WriteEnding (measure, true);
    }
    if (m_pOpenEnding != nullptr && m_openEndingEnd == m_measureIndex)
        WriteEnding (measure, false);
    CBarItem* cursor = nullptr;
    while (m_pBar->FindItemAt (cursor, ANY_ITEM_TYPE))
    {
        const TItemType type = cursor->GetType();
        if (type != JUMPER_OBJ && type != TEXTJUMPER_OBJ && type != ENDING_OBJ)
            continue;
        const int kind = static_cast<CJumper&> (*cursor).m_kind;
        if (kind == 0 || kind == 1)
            WriteCodaSegno (measure, *cursor);
    }
    return 0;
}

// An ending's start on the left barline or its stop on the right one.
int CMusicXmlExport::WriteEnding (juce::XmlElement& measure, bool start)
{
    if (m_pOpenEnding == nullptr)
        return 0;
    auto& ending = static_cast<CEnding&> (*m_pOpenEnding);
    // Every ending used to be numbered 1, so a second ending came back as
    // a first one: the number is the ending's pass.
    const juce::String pass = EndingNumbers (ending);
    if (start)
    {
        auto* element = GetBarline (measure, true).createNewChildElement ("ending");
        element->setAttribute ("default-y", LengthToTenths (ending.m_vOffset, true));
        element->setAttribute ("type", "start");
        element->addTextElement (ending.GetText());
        element->setAttribute ("number", pass);
        element->setAttribute ("text-x", LengthToTenths (ending.m_textHOffset, false));
        element->setAttribute ("text-y", LengthToTenths (ending.m_textVOffset + ending.m_startHeight, false));
    }
    else
    {
        auto* element = GetBarline (measure, false).createNewChildElement ("ending");
        element->setAttribute ("number", pass);
        element->setAttribute ("type", ending.m_endHeight != 0 ? "stop" : "discontinue");
        m_pOpenEnding = nullptr;
    }
    return 0;
}

// A forward (left) or backward (right) repeat.
int CMusicXmlExport::WriteRepeatBarline (juce::XmlElement& measure, bool left)
{
    SetBarStyle (measure, left ? -1 : 1, true);
    auto* repeat = GetOrCreateChild (GetBarline (measure, left), "repeat");
    repeat->setAttribute ("direction", left ? "forward" : "backward");
    const int code = left ? m_pBar->GetLeftType() : m_pBar->GetRightType();
    if (m_pScore->m_settings.wingedRepeats || code == 9 || code == 10)
        repeat->setAttribute ("winged", "curved");
    return 0;
}

// A segno or coda sign as a direction above the staff.
int CMusicXmlExport::WriteCodaSegno (juce::XmlElement& measure, CBarItem& jumper)
{
    const auto& record = static_cast<const CJumper&> (jumper);
    int hOffset = 0;
    int vOffset = 0;
    if (jumper.GetType() == TEXTJUMPER_OBJ)
    {
        hOffset = static_cast<const CTextJumper&> (jumper).m_textHOffset;
        vOffset = static_cast<const CTextJumper&> (jumper).m_textVOffset;
    }
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", "above");
    auto* sign = direction->createNewChildElement ("direction-type")
                     ->createNewChildElement (record.m_kind == 1 ? "coda" : "segno");
    sign->setAttribute ("relative-x", LengthToTenths (hOffset - 100, true));
    sign->setAttribute ("relative-y", LengthToTenths (vOffset, true));
    return 0;
}

// "#1" and "#2" in a mark's text are the segno and coda signs; the rest is
// words. The sound tells other programs (and our import) which jump it is.
int CMusicXmlExport::WriteJumpDirections (juce::XmlElement& measure)
{
    CBarItem* cursor = nullptr;
    while (m_pBar->FindItemAt (cursor, TEXTJUMPER_OBJ))
    {
        const auto& jumper = static_cast<const CTextJumper&> (*cursor);
        const int kind = jumper.m_kind;
        if (kind < CJumper::TO_CODA || kind > CJumper::FINE)
            continue;
        auto* direction = measure.createNewChildElement ("direction");
        direction->setAttribute ("placement", "above");
        const juce::String text = jumper.GetText();
        juce::String words;
        const auto addWords = [&] {
            if (words.trim().isNotEmpty())
                direction->createNewChildElement ("direction-type")->createNewChildElement ("words")->addTextElement (words.trim());
            words.clear();
        };
        for (int i = 0; i < text.length(); ++i)
        {
            if (text[i] == '#' && (text[i + 1] == '1' || text[i + 1] == '2'))
            {
                addWords();
                direction->createNewChildElement ("direction-type")->createNewChildElement (text[i + 1] == '1' ? "segno" : "coda");
                ++i;
            }
            else
                words += juce::String::charToString (text[i]);
        }
        addWords();
        if (direction->getChildByName ("direction-type") == nullptr)
            direction->createNewChildElement ("direction-type")->createNewChildElement ("words");
        auto* sound = direction->createNewChildElement ("sound");
        if (kind == CJumper::TO_CODA)
            sound->setAttribute ("tocoda", "coda");
        else if (kind == CJumper::DS_AL_CODA || kind == CJumper::DS_AL_FINE)
            sound->setAttribute ("dalsegno", "segno");
        else if (kind == CJumper::DC_AL_CODA || kind == CJumper::DC_AL_FINE)
            sound->setAttribute ("dacapo", "yes");
        else
            sound->setAttribute ("fine", "yes");
    }
    return 0;
}

// Divisions, key, time, staves, clefs and staff details where they are new.
int CMusicXmlExport::WriteAttributes (juce::XmlElement& measure)
{
    juce::XmlElement* attributes = nullptr;
    auto need = [&]() -> juce::XmlElement&
    {
        if (attributes == nullptr)
            attributes = measure.createNewChildElement ("attributes");
        return *attributes;
    };
    const bool first = m_measureIndex == 0;
    if (first)
        AddTextChild (need(), "divisions", juce::String (DIVISIONS));

    CTrkBarKeys keys (*m_pTrkBar);
    int clef = 0;
    int key = 0;
    CBarItem* keySig = nullptr;
    keys.GetClefAndKey (0, 0, clef, key, &keySig);
    // A key signature at the measure's first clock opens the measure on
    // whatever slot the beat chart gave it.
    CBarItem* cursor = nullptr;
    while (m_pTrkBar->GetNextItemOfType (cursor, KEYSIG_OBJ, { -1, -1 }))
        if (cursor->GetClock() == 0 && (static_cast<const CKeySig&> (*cursor).m_flags2 & CKeySig::COURTESY) == 0)
        {
            keySig = cursor;
            key = std::clamp (static_cast<int> (static_cast<const CKeySig&> (*cursor).m_key), 0, 14);
        }
    if (first || key != m_key[0])
    {
        auto* keyElement = need().createNewChildElement ("key");
        if (keySig != nullptr)
        {
            const auto& signature = static_cast<const CKeySig&> (*keySig);
            if (signature.GetCancelType() != 0)
            {
                auto* cancel = AddTextChild (*keyElement, "cancel", juce::String (KeyToFifths (signature.m_prevKey)));
                if ((signature.m_flags2 & CKeySig::BEFORE_BAR) != 0)
                    cancel->setAttribute ("location", "before-barline");
            }
        }
        AddTextChild (*keyElement, "fifths", juce::String (KeyToFifths (key)));
        AddTextChild (*keyElement, "mode", "major");
    }

    const TMeter& meter = m_pBar->m_meter;
    if (first || MetersDiffer (meter, m_lastMeter))
    {
        WriteTimeNumbers (*need().createNewChildElement ("time"), meter);
    }
    m_lastMeter = meter;

    const int staves = std::min (m_pTrack->GetNumStaves(), 3);
    if (staves > 1 && attributes != nullptr)
        AddTextChild (*attributes, "staves", juce::String (staves));

    const bool tablature = m_pTrack->m_trackType == CTrack::TYPE_TABLATURE;
    for (int n = 0; n < staves; ++n)
    {
        int staffKey = 0;
        keys.GetClefAndKey (0, n, clef, staffKey, nullptr);
        if (first || clef != m_clef[n])
        {
            const TXmlClefSign& row = gXmlClefs[static_cast<std::size_t> (std::clamp (clef, 0, 13))];
            auto* clefElement = need().createNewChildElement ("clef");
            if (staves > 1)
                clefElement->setAttribute ("number", n + 1);
            // The schema spells the tablature sign "TAB".
            AddTextChild (*clefElement, "sign", clef == 13 ? juce::String ("TAB") : juce::String (row.sign));
            AddTextChild (*clefElement, "line", juce::String (row.line));
            if (row.octaveChange != 0)
                AddTextChild (*clefElement, "clef-octave-change", juce::String (row.octaveChange));
        }
        if (tablature && first)
        {
            auto* details = GetOrCreateChild (need(), "staff-details");
            const int strings = std::clamp (static_cast<int> (m_pTrack->m_numStrings), 0, CTrack::MAX_STRINGS);
            AddTextChild (*details, "staff-lines", juce::String (strings));
            static const int STEPS[12] = { 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6 };
            static const int ALTERS[12] = { 0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0 };
            for (int line = 1; line <= strings; ++line)
            {
                const int p = m_pTrack->m_tunings[strings - line] + m_pTrack->m_capo;
                const int pitchClass = (p - 60 + 120) % 12;
                auto* tuning = details->createNewChildElement ("staff-tuning");
                tuning->setAttribute ("line", line);
                AddTextChild (*tuning, "tuning-step", gXmlStepNames[static_cast<std::size_t> (STEPS[pitchClass])]);
                if (ALTERS[pitchClass] != 0)
                    AddTextChild (*tuning, "tuning-alter", juce::String (ALTERS[pitchClass]));
                AddTextChild (*tuning, "tuning-octave", juce::String (p / 12 - 2));
            }
        }
        m_key[n] = key;
        m_clef[n] = clef;
    }
    if (! tablature && first)
        for (int n = 0; n < staves; ++n)
        {
            auto* details = need().createNewChildElement ("staff-details");
            details->setAttribute ("number", n + 1);
            AddTextChild (*details, "staff-size", juce::String ((m_pTrack->m_staffSize * 100 + 11) / 24));
        }
    return 0;
}

// ---------------------------------------------------------------------------
// Voices and pending spanners

namespace
{
    // The notes and rests of a beam level: the beam's staff, voice and grace
    // state, from the level's start slot in its start bar to its end slot in
    // its end bar (bars counted from the beam's).
    std::vector<CBarItem*> CollectBeamLevelNotes (CScore& score, int track, int measure, const CBeam& beam,
                                                  const TBeamLevel& level)
    {
        std::vector<CBarItem*> items;
        const bool grace = beam.Has (CBeam::GRACE);
        const int lastBar = score.GetNumBars() - 1;
        for (int b = level.m_startBar; b <= level.m_endBar && measure + b <= lastBar; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, measure + b);
            if (trkBar == nullptr)
                continue;
            CBarItem* cursor = nullptr;
            while (trkBar->GetNextHead (cursor, { beam.GetStaff(), beam.GetVoice() }))
            {
                if (cursor->IsGrace() != grace)
                    continue;
                const int slot = cursor->GetSlot();
                if (b == level.m_startBar && slot < level.m_startSlot)
                    continue;
                if (b == level.m_endBar && slot > level.m_endSlot)
                    continue;
                items.push_back (cursor);
            }
        }
        return items;
    }

    // The lyric of a verse nearest before a slot in the track-bar, else the
    // last of that verse in the closest earlier track-bar of the track; its
    // measure in outMeasure. Null back to the first measure.
    CBarItem* FindPreviousLyric (CScore& score, int track, int measure, int slot, int verse, int& outMeasure)
    {
        for (int m = measure; m >= 0; --m)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, m);
            if (trkBar == nullptr)
                continue;
            CBarItem* found = nullptr;
            CBarItem* cursor = nullptr;
            while (trkBar->GetNextItemOfType (cursor, LYRIC_OBJ, { -1, -1 }))
            {
                const auto& lyric = static_cast<const CLyric&> (*cursor);
                if (lyric.m_verse != verse || (m == measure && cursor->GetSlot() >= slot))
                    continue;
                if (found == nullptr || m != measure || cursor->GetSlot() >= found->GetSlot())
                    found = cursor;
            }
            if (found != nullptr)
            {
                outMeasure = m;
                return found;
            }
        }
        return nullptr;
    }

    // The step, alteration and octave of a tablature head: its pitch class
    // spelled as the C major row spells it, octaves from the written pitch.
    TPitchParts SpellTablaturePitch (int pitch)
    {
        static const int STEPS[12] = { 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6 };
        static const int ALTERS[12] = { 0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0 };
        const int pitchClass = pitch % 12;
        TPitchParts parts;
        parts.letter = gXmlStepNames[static_cast<std::size_t> (STEPS[pitchClass])];
        parts.alteration = ALTERS[pitchClass];
        parts.octave = pitch / 12 - 2;
        return parts;
    }

    // The note type of a value index; "quarter" for one outside the table.
    const char* NoteTypeName (int index)
    {
        return index >= 0 && index < static_cast<int> (gXmlNoteTypes.size())
                   ? gXmlNoteTypes[static_cast<std::size_t> (index)]
                   : "quarter";
    }

    // The accidental names by head accidental code; null for none.
    const char* AccidentalName (int code)
    {
        switch (code)
        {
            case 1: return "sharp";
            case 2: return "flat";
            case 3: return "natural";
            case 4: return "double-sharp";
            case 5: return "flat-flat";
            default: return nullptr;
        }
    }

    // The stem end of a note in staff steps: the base head's position and
    // the stem's length (quarter spaces, two to a step) the stem's way.
    int StemEndPos (const CRawNote& note)
    {
        const int length = note.GetStemLength (false) / 2;
        return note.GetBasePos() + (note.StemIsUp() ? length : -length);
    }

    // The place of a child among an element's children; -1 when it is none of them.
    int ChildIndex (const juce::XmlElement& parent, const juce::XmlElement& child)
    {
        int index = 0;
        for (const auto* c : parent.getChildIterator())
        {
            if (c == &child)
                return index;
            ++index;
        }
        return -1;
    }

    // Whether a tie belongs to a head: its pitch and one of its positions.
    bool TieMatchesHead (const CTieType& tie, const THeadPart& head)
    {
        return (tie.m_pitchByte >> 1) == head.m_pitch && (tie.m_startSPos == head.m_sPos || tie.m_endSPos == head.m_sPos);
    }
}

// The lowest number 1-6 that no open slur (or tuplet) holds; 0 when all are taken.
int CMusicXmlExport::NextSpannerNumber (bool slurs) const
{
    for (int number = 1; number <= MAX_SPANNER_NUMBERS; ++number)
    {
        bool taken = false;
        if (slurs)
            taken = std::any_of (m_slurs.begin(), m_slurs.end(), [number] (const auto& e) { return e.number == number; });
        else
            taken = std::any_of (m_tuplets.begin(), m_tuplets.end(), [number] (const auto& e) { return e.number == number; });
        if (! taken)
            return number;
    }
    return 0;
}

// Registers a tuplet over the notes or rests of its staff and voice; one
// over a single note (a tremolo under a tuplet) when it ends in its measure.
void CMusicXmlExport::RegisterTuplet (CBarItem& tuplet)
{
    m_pTrkBar->LinkChain();
    std::vector<CBarItem*> members;
    CTrkBarSearch (*m_pTrkBar).CollectHeadsInRange (tuplet, members);
    if (members.empty() || (members.size() < 2 && tuplet.GetBarSpan() != 0))
        return;
    TXmlTupletEntry entry;
    entry.tuplet = &tuplet;
    entry.first = members.front();
    entry.last = members.back();
    // A beam that shows the same group's number made an entry already: the
    // tuplet, which knows its bracket and side, takes its place, so that the
    // group is written once.
    for (TXmlTupletEntry& pending : m_tuplets)
        if (pending.tuplet == nullptr && pending.first == entry.first && pending.last == entry.last)
        {
            entry.number = pending.number;
            pending = entry;
            return;
        }
    entry.number = NextSpannerNumber (false);
    m_tuplets.push_back (entry);
}

// An entry of a spanning item with the notes it starts and ends at.
TXmlSpannerEntry CMusicXmlExport::MakeSpannerEntry (CBarItem& item) const
{
    m_pTrkBar->LinkChain();
    CTrkBarSearch search (*m_pTrkBar);
    TXmlSpannerEntry entry;
    entry.item = &item;
    entry.startNote = search.FindStartNote (item);
    entry.endNote = search.FindEndNote (item);
    return entry;
}

// Registers a tie with its start and end notes.
void CMusicXmlExport::RegisterTie (CBarItem& tie)
{
    m_ties.push_back (MakeSpannerEntry (tie));
}

// Registers a slur with its start and end notes and its own number.
void CMusicXmlExport::RegisterSlur (CBarItem& slur)
{
    TXmlSpannerEntry entry = MakeSpannerEntry (slur);
    entry.number = NextSpannerNumber (true);
    m_slurs.push_back (entry);
}

// Registers, before the measure's voices are written, the slurs of the
// measure whose end note is written before the slur's own staff and voice
// come (a slur from a second voice to a first): their stop comes first in
// the document.
void CMusicXmlExport::RegisterSlursEndingInEarlierVoices()
{
    const auto order = [] (const CBarItem& item) { return item.GetStaff() * 8 + (item.GetVoice() & 7); };
    CBarItem* cursor = nullptr;
    while (m_pTrkBar->GetNextItemOfType (cursor, SLUR_OBJ, { -1, -1 }))
    {
        const TXmlSpannerEntry entry = MakeSpannerEntry (*cursor);
        if (entry.endNote == nullptr || order (*entry.endNote) >= order (*cursor))
            continue;
        CBarItem* head = nullptr;
        bool inMeasure = false;
        while (! inMeasure && m_pTrkBar->GetNextHead (head, { -1, -1 }))
            inMeasure = head == entry.endNote;
        if (inMeasure)
        {
            RegisterSlur (*cursor);
            m_slurs.back().startsLater = true;
        }
    }
}

// Stores an entry at an index of the pending tuplets (appends past the end).
void CMusicXmlExport::SetTupletEntry (int index, const TXmlTupletEntry& entry)
{
    if (index < 0)
        return;
    if (index >= static_cast<int> (m_tuplets.size()))
        m_tuplets.push_back (entry);
    else
        m_tuplets[static_cast<std::size_t> (index)] = entry;
}

// Removes and answers the tuplet entry at an index; an empty one outside the list.
TXmlTupletEntry CMusicXmlExport::TakeTupletEntry (int index)
{
    if (index < 0 || index >= static_cast<int> (m_tuplets.size()))
        return {};
    const TXmlTupletEntry entry = m_tuplets[static_cast<std::size_t> (index)];
    m_tuplets.erase (m_tuplets.begin() + index);
    return entry;
}

// Removes and answers a tie or slur entry; an empty one outside the list.
TXmlSpannerEntry CMusicXmlExport::TakeSpannerEntry (std::vector<TXmlSpannerEntry>& list, int index)
{
    if (index < 0 || index >= static_cast<int> (list.size()))
        return {};
    const TXmlSpannerEntry entry = list[static_cast<std::size_t> (index)];
    list.erase (list.begin() + index);
    return entry;
}

// Closes the first due wedge and every due pedal point of a staff and voice.
void CMusicXmlExport::CloseWedgesAndPedals (juce::XmlElement& measure, int staff, int voice, bool afterWalk)
{
    for (std::size_t i = 0; i < m_openWedges.size(); ++i)
    {
        const TXmlOpenWedge wedge = m_openWedges[i];
        if (wedge.staff != staff || wedge.voice != voice)
            continue;
        const bool due = afterWalk ? wedge.endMeasure <= m_measureIndex
                                   : wedge.endMeasure == m_measureIndex && wedge.endClock <= m_position;
        if (! due)
            continue;
        m_openWedges.erase (m_openWedges.begin() + static_cast<std::ptrdiff_t> (i));
        WriteWedge (measure, *wedge.hairpin, false, wedge.endClock);
        break;
    }
    for (std::size_t i = 0; i < m_pedalPoints.size();)
    {
        const TXmlPedalPoint& point = m_pedalPoints[i];
        const bool due = point.staff == staff && point.voice == voice && point.measure == m_measureIndex
                      && (afterWalk || point.clock <= m_position);
        if (! due)
        {
            ++i;
            continue;
        }
        WritePedal (measure, nullptr, static_cast<int> (i));
        m_pedalPoints.erase (m_pedalPoints.begin() + static_cast<std::ptrdiff_t> (i));
        i = 0;
    }
}

// The octave-shift stops of a staff that end in this measure.
void CMusicXmlExport::CloseOctaveShifts (juce::XmlElement& measure, int staff)
{
    for (std::size_t i = 0; i < m_openOctaves.size();)
    {
        const TXmlOpenOctave entry = m_openOctaves[i];
        if (entry.measure != m_measureIndex || entry.staff != staff)
        {
            ++i;
            continue;
        }
        m_openOctaves.erase (m_openOctaves.begin() + static_cast<std::ptrdiff_t> (i));
        m_octaveShift[std::clamp (staff, 0, MAX_SHIFT_STAVES - 1)] = 0;
        auto* direction = measure.createNewChildElement ("direction");
        auto* shift = direction->createNewChildElement ("direction-type")->createNewChildElement ("octave-shift");
        const float space = m_pStaff != nullptr ? std::max (1.0f, m_pStaff->GetFontSize (0)) : 1.0f;
        const int distance = m_pBar->GetRight() - m_pBar->PosToX (entry.endSlot);
        shift->setAttribute ("type", "stop");
        shift->setAttribute ("default-x", -10 * static_cast<int> (static_cast<float> (distance) / space));
        if (m_pTrack->GetNumStaves() > 1 && staff > 0)
            AddTextChild (*direction, "staff", juce::String (staff + 1));
    }
}

namespace
{
    // Whether a staff of the measure holds a note or rest of any voice, or
    // a head of a note that a voice of another staff reaches over to it
    // (the page shows no rest there either).
    bool StaffHasNotesOrRests (CTrkBar& trkBar, int staff)
    {
        CBarItem* cursor = nullptr;
        if (trkBar.GetNextHead (cursor, { staff, -1 }))
            return true;
        for (cursor = nullptr; trkBar.GetNextHead (cursor, { -1, -1 });)
        {
            if (cursor->GetType() != NOTE_OBJ)
                continue;
            const auto& note = static_cast<const CRawNote&> (*cursor);
            for (int h = 0; h < note.m_numParts; ++h)
                if (const THeadPart* head = note.GetPart (h); head != nullptr && head->GetStaff() == staff)
                    return true;
        }
        return false;
    }

    // The rest an empty staff shows, written out: a whole-measure rest of
    // the measure's full length (a pickup's own length) in the first voice;
    // readers that find no note in a measure show it empty. Its length.
    int WriteMeasureRest (juce::XmlElement& measure, CBar& bar, int staff, int staves)
    {
        const int length = std::max (1, bar.GetLength() - bar.GetPickupGap());
        auto* note = measure.createNewChildElement ("note");
        note->createNewChildElement ("rest")->setAttribute ("measure", "yes");
        AddTextChild (*note, "duration", juce::String (length));
        AddTextChild (*note, "voice", "1");
        if (staves > 1)
            AddTextChild (*note, "staff", juce::String (staff + 1));
        return length;
    }
}

// The notes, rests and directions of the measure, staff by staff and voice
// by voice, each voice from the measure's start; a staff with neither notes
// nor rests writes its whole-measure rest.
int CMusicXmlExport::WriteVoices (juce::XmlElement& measure)
{
    // A pickup's content starts after the beats it lacks; the file's
    // measure starts with that content.
    const int start = m_pBar->GetPickupGap();
    m_position = start;
    m_chordStart = start;
    RegisterSlursEndingInEarlierVoices();
    const int staves = m_pTrack->GetNumStaves();
    for (int s = 0; s < staves; ++s)
    {
        if (m_position != start)
        {
            WriteBackupOrForward (measure, start - m_position);
            m_position = start;
            m_chordStart = start;
        }
        bool present[8] = { true, false, false, false, false, false, false, false };
        for (int v = 0; v < 8; ++v)
        {
            if (! present[v])
                continue;
            if (m_position != start)
            {
                WriteBackupOrForward (measure, start - m_position);
                m_position = start;
            }
            CBarItem* cursor = nullptr;
            while (m_pTrkBar->GetNextItem (cursor, { -1, -1 }))
            {
                CBarItem& item = *cursor;
                if (item.GetStaff() == s && item.GetVoice() == v)
                {
                    switch (item.GetType())
                    {
                        case PAGETEXT_OBJ:
                        case TEXT_OBJ: WriteTextDirection (measure, item); break;
                        case BEAM_OBJ: RegisterBeam (item); break;
                        case HAIRPIN_OBJ: WriteWedge (measure, item, true, 0); break;
                        case DYNAMIC_OBJ: WriteDynamics (measure, item); break;
                        case SYMBOL_OBJ: WritePedalSymbol (measure, item); break;
                        case OTTAVA_OBJ: WriteOctaveShift (measure, item); break;
                        case SLUR_OBJ:
                            if (std::none_of (m_slurs.begin(), m_slurs.end(), [&item] (const auto& e) { return e.item == &item; }))
                                RegisterSlur (item);
                            break;
                        case TIE_OBJ: RegisterTie (item); break;
                        case TUPLET_OBJ: RegisterTuplet (item); break;
                        case PEDAL_OBJ: WritePedal (measure, &item, -1); break;
                        case EXPRESSION_OBJ: WriteExpressionWords (measure, item); break;
                        case HARPPED_OBJ: WriteHarpPedals (measure, item); break;
                        case GUITARFRAME_OBJ: WriteHarmony (measure, item); break;
                        case REST_OBJ: WriteRest (measure, item); break;
                        case NOTE_OBJ: WriteNote (measure, item); break;
                        default: break;
                    }
                }
                CloseWedgesAndPedals (measure, s, v, false);
                if (item.GetStaff() == s)
                    present[item.GetVoice() & 7] = true;
            }
            CloseWedgesAndPedals (measure, s, v, true);
        }
        if (! StaffHasNotesOrRests (*m_pTrkBar, s))
        {
            WriteBackupOrForward (measure, -m_position);
            m_position = WriteMeasureRest (measure, *m_pBar, s, staves);
            m_chordStart = 0;
        }
        CloseOctaveShifts (measure, s);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Notes, rests and beams

// One "note" element per head of a note or chord.
int CMusicXmlExport::WriteNote (juce::XmlElement& measure, CBarItem& item)
{
    auto& note = static_cast<CRawNote&> (item);
    const int noteStaff = note.m_firstPart.GetStaff();
    for (std::size_t i = 0; i < m_openOctaves.size();)
    {
        const TXmlOpenOctave entry = m_openOctaves[i];
        const bool ends = entry.staff == noteStaff
                       && (m_measureIndex > entry.measure || (m_measureIndex == entry.measure && item.GetSlot() >= entry.endSlot));
        if (! ends)
        {
            ++i;
            continue;
        }
        m_openOctaves.erase (m_openOctaves.begin() + static_cast<std::ptrdiff_t> (i));
        m_octaveShift[std::clamp (entry.staff, 0, MAX_SHIFT_STAVES - 1)] = 0;
        auto* direction = measure.createNewChildElement ("direction");
        direction->createNewChildElement ("direction-type")->createNewChildElement ("octave-shift")->setAttribute ("type", "stop");
        if (m_pTrack->GetNumStaves() > 1 && entry.staff > 0)
            AddTextChild (*direction, "staff", juce::String (entry.staff + 1));
    }

    const bool grace = note.HasFlag (CRawHead::GRACE);
    const bool cue = ! grace && item.IsCue();
    m_position = item.GetClock();
    const int duration = static_cast<int> (note.GetDuration() * OuterTupletScale (item));
    const int heads = std::max (1, static_cast<int> (note.m_numParts));
    const bool tablature = note.HasNoteFlag (CRawNote::TABLATURE);
    const int staves = m_pTrack->GetNumStaves();
    for (int h = 0; h < heads; ++h)
    {
        const THeadPart* head = note.GetPart (h);
        if (head == nullptr)
            break;
        const int s = head->GetStaff();
        const int shiftStaff = std::clamp (s, 0, MAX_SHIFT_STAVES - 1);
        TPitchParts parts = tablature ? SpellTablaturePitch (head->m_pitch)
                                      : SpellPitchParts (head->m_sPos, head->m_pitch, m_clef[std::clamp (s, 0, MAX_STAVES - 1)]);
        parts.octave -= m_octaveShift[shiftStaff];

        auto* element = measure.createNewChildElement ("note");
        // A hidden note is written, and plays, as an invisible one.
        if (item.IsHidden())
            element->setAttribute ("print-object", "no");
        // The schema keeps "grace" or "cue" first, also on the chord's other heads.
        if (grace)
        {
            auto* graceElement = element->createNewChildElement ("grace");
            if (! note.HasNoteFlag (CRawNote::HIDE_SLASH))
                graceElement->setAttribute ("slash", "yes");
        }
        else if (cue)
            element->createNewChildElement ("cue");
        if (h > 0)
            element->createNewChildElement ("chord");
        auto* pitch = element->createNewChildElement ("pitch");
        AddTextChild (*pitch, "step", parts.letter);
        if (parts.alteration != 0)
            AddTextChild (*pitch, "alter", juce::String (parts.alteration));
        AddTextChild (*pitch, "octave", juce::String (parts.octave));
        if (! grace)
            AddTextChild (*element, "duration", juce::String (duration));
        // A cue note has no "tie" in the schema; its tied notations stay.
        if (! cue)
        {
            if ((head->m_links & THeadPart::TIE_OUT) != 0)
                element->createNewChildElement ("tie")->setAttribute ("type", "start");
            if ((head->m_links & THeadPart::TIE_IN) != 0)
                element->createNewChildElement ("tie")->setAttribute ("type", "stop");
        }
        AddTextChild (*element, "voice", juce::String (item.GetVoice() + 1));
        const int index = note.GetValueIndex();
        // A grace note keeps its own value: a run of sixteenths has two beams.
        AddTextChild (*element, "type", NoteTypeName (index));
        // The schema puts the dots right after the type.
        for (int d = 0; d < note.GetNumDots(); ++d)
            element->createNewChildElement ("dot");
        const char* accidental = AccidentalName (head->GetAccidental());
        if (accidental != nullptr && head->ShowsAccidental() && ! note.HasFlag (CRawHead::RHYTHMIC))
        {
            auto* acc = AddTextChild (*element, "accidental", accidental);
            if (head->IsCourtesy())
                acc->setAttribute ("parentheses", "yes");
        }
        if (note.m_tupletTop != 0)
        {
            int actual = 0;
            int normal = 0;
            TimeRatio (item, actual, normal);
            auto* modification = element->createNewChildElement ("time-modification");
            AddTextChild (*modification, "actual-notes", juce::String (actual));
            AddTextChild (*modification, "normal-notes", juce::String (normal));
        }
        auto* stem = AddTextChild (*element, "stem", note.StemIsUp() ? "up" : "down");
        if (h == 0)
            stem->setAttribute ("default-y", LengthToTenths (12 * StemEndPos (note), true));
        if (staves > 1)
            AddTextChild (*element, "staff", juce::String (s + 1));

        if (h == 0)
        {
            if (note.HasFlag (CRawHead::HAS_BEAM))
                WriteBeams (*element, item);
            else
            {
                m_pCurBeam = nullptr;
                m_pCurGraceBeam = nullptr;
            }
        }
        // The schema wants the notations after the beams.
        if (tablature)
        {
            auto* technical = GetOrCreateChild (*GetOrCreateChild (*element, "notations"), "technical");
            AddTextChild (*technical, "fret", juce::String (std::max (0, head->GetHeadType() - THeadPart::FRET_HEAD)));
            AddTextChild (*technical, "string", juce::String (m_pTrack->GetStringStaffPos (head->m_sPos) + 1));
        }
        if (h == 0)
        {
            WriteTupletEnds (*element, item);
            for (int j = static_cast<int> (m_tuplets.size()) - 1; j >= 0; --j)
                if (m_tuplets[static_cast<std::size_t> (j)].stopped)
                    TakeTupletEntry (j);
            if (note.HasLink (CRawNote::SLUR_OUT) || note.HasLink (CRawNote::SLUR_IN))
                WriteSlurs (*element, item);
        }
        WriteNoteMarks (*element, item, h);
        if (h == heads - 1)
            WriteLyrics (*element, item);
        CTrkBarSearch search (*m_pTrkBar);
        if ((head->m_links & THeadPart::GLISS_IN) != 0 && search.FindGlissandoTo (item, h) != nullptr)
            WriteGlissando (*element, h + 1, false);
        // A glissando that starts at the head is written even when the head
        // lacks its out-bit (the import leaves it unset).
        if (search.FindGlissandoFrom (item, h) != nullptr)
            WriteGlissando (*element, h + 1, true);
        if ((head->m_links & (THeadPart::TIE_IN | THeadPart::TIE_OUT)) != 0)
            WriteTied (*element, item, h);
        // The schema keeps the lyrics last; glissandi and ties came after them.
        auto* notations = element->getChildByName ("notations");
        auto* lyric = element->getChildByName ("lyric");
        if (notations != nullptr && lyric != nullptr && ChildIndex (*element, *notations) > ChildIndex (*element, *lyric))
        {
            element->removeChildElement (notations, false);
            element->insertChildElement (notations, ChildIndex (*element, *lyric));
        }
    }
    m_chordStart = m_position;
    m_position += duration;
    return 0;
}

namespace
{
    // Whether a note or rest of the syllable's staff and voice stands at its place.
    bool HasOwnHead (CTrkBar& trkBar, const CBarItem& lyric)
    {
        for (CBarItem* cursor = nullptr; trkBar.GetNextHead (cursor, { lyric.GetStaff(), lyric.GetVoice() });)
            if (cursor->GetSlot() == lyric.GetSlot())
                return true;
        return false;
    }

    // The syllable of a verse at the note's place in its own staff and voice.
    CBarItem* OwnLyric (CTrkBar& trkBar, const CBarItem& note, int verse)
    {
        for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, LYRIC_OBJ, { note.GetStaff(), note.GetVoice() });)
            if (cursor->GetSlot() == note.GetSlot() && static_cast<const CLyric&> (*cursor).m_verse == verse)
                return cursor;
        return nullptr;
    }
}

// The syllables of every verse at the note, or the stops of extenders
// (syllablesOnly, for a rest: only a syllable standing at it).
void CMusicXmlExport::WriteLyrics (juce::XmlElement& noteElement, CBarItem& note, bool syllablesOnly)
{
    CScore& score = *m_pScore;
    int verses = 0;
    for (int m = 0; m < score.GetNumBars(); ++m)
    {
        CBarItem* cursor = nullptr;
        while (score.GetTrkBar (m_partIndex, m)->GetNextItemOfType (cursor, LYRIC_OBJ, { -1, -1 }))
            verses = std::max (verses, static_cast<const CLyric&> (*cursor).m_verse + 1);
    }
    verses = std::min (verses, CLyric::NUM_VERSES);
    for (int v = 0; v < verses; ++v)
    {
        // A syllable goes with the note or rest of its own staff and voice
        // at its place; with any note there when it has none.
        CBarItem* lyric = OwnLyric (*m_pTrkBar, note, v);
        if (lyric == nullptr && ! syllablesOnly)
        {
            lyric = CTrkBarSearch (*m_pTrkBar).FindNearestLyric ({ -1, -1 }, note.GetSlot(), v);
            if (lyric != nullptr && HasOwnHead (*m_pTrkBar, *lyric))
                lyric = nullptr;
        }
        if (lyric != nullptr && lyric->GetSlot() == note.GetSlot())
        {
            WriteLyric (noteElement, *lyric, false);
            continue;
        }
        if (syllablesOnly)
            continue;
        int measure = 0;
        CBarItem* previous = FindPreviousLyric (score, m_partIndex, m_measureIndex, note.GetSlot(), v, measure);
        if (previous != nullptr && (static_cast<const CLyric&> (*previous).m_lyricFlags & CLyric::HAS_UNDERLINE) != 0
            && measure >= m_measureIndex - 1)
            WriteLyric (noteElement, *previous, true);
    }
}

// A rest as a "note" with its display position.
int CMusicXmlExport::WriteRest (juce::XmlElement& measure, CBarItem& item)
{
    auto& rest = static_cast<CRest&> (item);
    m_position = item.GetClock();
    const int staff = item.GetStaff();
    const TPitchParts parts = SpellPitchParts (rest.m_sPos, 0, m_clef[std::clamp (staff, 0, MAX_STAVES - 1)]);
    auto* element = measure.createNewChildElement ("note");
    auto* restElement = element->createNewChildElement ("rest");
    AddTextChild (*restElement, "display-step", parts.letter);
    AddTextChild (*restElement, "display-octave", juce::String (parts.octave));
    const double length = rest.GetDuration() * OuterTupletScale (item);
    AddTextChild (*element, "duration", juce::String (static_cast<int> (length)));
    AddTextChild (*element, "voice", juce::String (item.GetVoice() + 1));
    AddTextChild (*element, "type", NoteTypeName (rest.GetValueIndex()));
    for (int d = 0; d < rest.GetNumDots(); ++d)
        element->createNewChildElement ("dot");
    if (m_pTrack->GetNumStaves() > 1)
        AddTextChild (*element, "staff", juce::String (staff + 1));
    // A rest inside a beam's span (the beam runs over it) is under the beam
    // though it carries no beam flag of its own.
    const bool underBeam = m_pCurBeam != nullptr && ! item.IsGrace()
                           && std::find (m_beamMarks[0].begin(), m_beamMarks[0].end(), &item) != m_beamMarks[0].end();
    if (rest.HasFlag (CRawHead::HAS_BEAM) || underBeam)
        WriteBeams (*element, item);
    else
    {
        m_pCurBeam = nullptr;
        m_pCurGraceBeam = nullptr;
    }
    // A syllable that stands at a rest (files put them there) is written
    // with it rather than lost; extender lines do not run through rests.
    WriteLyrics (*element, item, true);
    m_chordStart = m_position;
    m_position += static_cast<int> (length);
    return 0;
}

// Makes a beam current and lists the notes under each of its levels.
int CMusicXmlExport::RegisterBeam (CBarItem& item)
{
    auto& beam = static_cast<CBeam&> (item);
    const bool grace = beam.Has (CBeam::GRACE);
    (grace ? m_pCurGraceBeam : m_pCurBeam) = &item;
    m_pTrkBar->LinkChain();
    auto& table = grace ? m_graceBeamMarks : m_beamMarks;
    const int levels = std::min (beam.GetLevelCount(), NUM_BEAM_LISTS);
    for (int i = 0; i < levels; ++i)
    {
        const TBeamLevel& level = *beam.GetLevel (i);
        table[static_cast<std::size_t> (i)] = CollectBeamLevelNotes (*m_pScore, m_partIndex, m_measureIndex, beam, level);
        if (level.m_tuplet != 0 && table[static_cast<std::size_t> (i)].size() >= 2)
        {
            TXmlTupletEntry entry;
            entry.beam = &item;
            entry.first = table[static_cast<std::size_t> (i)].front();
            entry.last = table[static_cast<std::size_t> (i)].back();
            // A group that a tuplet item (or another level) already holds is
            // written once; a number over part of a tuplet item's group is
            // that tuplet's, not one of its own.
            const bool known = std::any_of (m_tuplets.begin(), m_tuplets.end(), [&entry] (const TXmlTupletEntry& e)
                                            { return e.first == entry.first && e.last == entry.last; })
                               || HasTupletItemOver (*entry.first, *entry.last);
            if (known)
                continue;
            entry.number = NextSpannerNumber (false);
            m_tuplets.push_back (entry);
        }
    }
    return 0;
}

// The "beam" elements of a note or rest under the current beam.
int CMusicXmlExport::WriteBeams (juce::XmlElement& noteElement, CBarItem& item)
{
    const bool grace = item.IsGrace();
    CBarItem* current = grace ? m_pCurGraceBeam : m_pCurBeam;
    if (current == nullptr)
        return 0;
    const auto& beam = static_cast<const CBeam&> (*current);
    const auto& table = grace ? m_graceBeamMarks : m_beamMarks;
    const int levels = std::min (beam.GetLevelCount(), NUM_BEAM_LISTS);
    for (int i = 0; i < levels; ++i)
    {
        const auto& list = table[static_cast<std::size_t> (i)];
        const auto found = std::find (list.begin(), list.end(), &item);
        if (found == list.end())
            continue;
        const int k = static_cast<int> (found - list.begin());
        const int n = static_cast<int> (list.size());
        const TBeamLevel& level = *beam.GetLevel (i);
        const char* text = nullptr;
        if (k == 0 && n == 1)
            text = level.Has (TBeamLevel::FRACTIONAL_LEFT) ? "backward hook" : "forward hook";
        else if (k == 0)
            text = "begin";
        else if (k < n - 1)
            text = "continue";
        else
            text = "end";
        AddTextChild (noteElement, "beam", text)->setAttribute ("number", std::clamp (level.GetLevel(), 1, 8));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Notations and lyrics

// The tuplets of a note or rest that lie around its innermost one: their
// numbers multiplied (1:1 when there are none). The record keeps the
// innermost ratio only; the clocks scale it by these.
void CMusicXmlExport::OuterTupletRatio (CBarItem& head, int& actual, int& normal) const
{
    actual = 1;
    normal = 1;
    if (head.IsGrace())
        return;
    const CTuplet* innermost = nullptr;
    std::vector<const CTuplet*> around;
    CBarItem* cursor = nullptr;
    while (m_pTrkBar->GetNextItemOfType (cursor, TUPLET_OBJ, head.GetItemSV()))
    {
        const auto& tuplet = static_cast<const CTuplet&> (*cursor);
        if (tuplet.IsMarkedDeleted() || tuplet.m_tupletTop == 0
            || ! tuplet.IsMember (head, tuplet.m_endSlot, tuplet.GroupsGraceNotes (*m_pTrkBar, tuplet.m_endSlot)))
            continue;
        around.push_back (&tuplet);
        if (innermost == nullptr || tuplet.m_endSlot - tuplet.m_slot < innermost->m_endSlot - innermost->m_slot)
            innermost = &tuplet;
    }
    long long top = 1;
    long long bottom = 1;
    for (const CTuplet* tuplet : around)
        if (tuplet != innermost)
        {
            top *= tuplet->m_tupletTop;
            bottom *= std::max (1, static_cast<int> (tuplet->m_tupletBot));
        }
    const long long common = std::gcd (top, bottom);
    actual = static_cast<int> (top / common);
    normal = static_cast<int> (bottom / common);
}

// Whether a tuplet item of the heads' staff and voice holds both heads but
// is not the group from the one to the other.
bool CMusicXmlExport::HasTupletItemOver (CBarItem& first, CBarItem& last) const
{
    CBarItem* cursor = nullptr;
    while (m_pTrkBar->GetNextItemOfType (cursor, TUPLET_OBJ, first.GetItemSV()))
    {
        const auto& tuplet = static_cast<const CTuplet&> (*cursor);
        const bool grace = tuplet.GroupsGraceNotes (*m_pTrkBar, tuplet.m_endSlot);
        if (! tuplet.IsMarkedDeleted() && tuplet.IsMember (first, tuplet.m_endSlot, grace) && tuplet.IsMember (last, tuplet.m_endSlot, grace)
            && (tuplet.m_slot != first.m_slot || tuplet.m_endSlot != last.m_slot))
            return true;
    }
    return false;
}

// The factor the tuplets around a head's innermost one put on its length.
double CMusicXmlExport::OuterTupletScale (CBarItem& head) const
{
    int actual = 1;
    int normal = 1;
    OuterTupletRatio (head, actual, normal);
    return static_cast<double> (normal) / actual;
}

// The ratio a note or rest is played in: its own (its innermost tuplet's)
// times those of the tuplets around that one.
void CMusicXmlExport::TimeRatio (CBarItem& head, int& actual, int& normal) const
{
    const auto& rhythm = static_cast<const CRawHead&> (head);
    OuterTupletRatio (head, actual, normal);
    long long top = static_cast<long long> (actual) * std::max (1, static_cast<int> (rhythm.m_tupletTop));
    long long bottom = static_cast<long long> (normal) * std::max (1, static_cast<int> (rhythm.m_tupletBot));
    // An outer ratio is reduced with the note's; a plain one stays as written (6:4 is not 3:2 to a reader).
    if (actual != 1 || normal != 1)
    {
        const long long common = std::gcd (top, bottom);
        top /= common;
        bottom /= common;
    }
    actual = static_cast<int> (top);
    normal = static_cast<int> (bottom);
}

// The tuplet starts and stops at a note: the starts widest first, the stops
// narrowest first, so that a tuplet inside another opens after it and
// closes before it.
void CMusicXmlExport::WriteTupletEnds (juce::XmlElement& noteElement, CBarItem& item)
{
    const auto span = [this] (int j) {
        const TXmlTupletEntry& entry = m_tuplets[static_cast<std::size_t> (j)];
        return entry.last->m_slot - entry.first->m_slot;
    };
    std::vector<int> starts;
    std::vector<int> stops;
    for (int j = 0; j < static_cast<int> (m_tuplets.size()); ++j)
    {
        const TXmlTupletEntry& entry = m_tuplets[static_cast<std::size_t> (j)];
        if (entry.first == &item)
            starts.push_back (j);
        // A tuplet over one note starts and stops at it.
        if (entry.last == &item)
            stops.push_back (j);
    }
    std::stable_sort (starts.begin(), starts.end(), [&span] (int a, int b) { return span (a) > span (b); });
    std::stable_sort (stops.begin(), stops.end(), [&span] (int a, int b) { return span (a) < span (b); });
    for (const int j : starts)
        WriteTuplet (noteElement, j, true);
    for (const int j : stops)
        WriteTuplet (noteElement, j, false);
}

// A tuplet's start or stop under the entry's own number.
int CMusicXmlExport::WriteTuplet (juce::XmlElement& noteElement, int index, bool start)
{
    if (index < 0 || index >= static_cast<int> (m_tuplets.size()))
        return 0;
    TXmlTupletEntry entry = m_tuplets[static_cast<std::size_t> (index)];
    auto* tuplet = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("tuplet");
    tuplet->setAttribute ("number", std::max (1, entry.number));
    if (! start)
    {
        entry.stopped = true;
        SetTupletEntry (index, entry);
        tuplet->setAttribute ("type", "stop");
        return 0;
    }
    tuplet->setAttribute ("type", "start");
    if (entry.tuplet != nullptr)
    {
        const auto& record = static_cast<const CTuplet&> (*entry.tuplet);
        // "3:2" is the number shown for both counts; the note types are
        // never shown. A curve is a bracket of its own shape.
        if ((record.m_tupletFlags & CTuplet::SHOW_SECOND) != 0)
            tuplet->setAttribute ("show-number", "both");
        tuplet->setAttribute ("bracket", (record.m_tupletFlags & (CTuplet::HAS_BRACKET | CTuplet::HAS_SLUR)) != 0 ? "yes" : "no");
        if ((record.m_tupletFlags & CTuplet::HAS_SLUR) != 0)
            tuplet->setAttribute ("line-shape", "curved");
        tuplet->setAttribute ("placement", (record.m_spanFlags & CTieType::ABOVE) != 0 ? "above" : "below");
        // A tuplet inside another shows numbers that are not its notes'
        // ratio: they are written out.
        int actual = 0;
        int normal = 0;
        if (entry.first != nullptr && record.m_tupletTop != 0)
            TimeRatio (*entry.first, actual, normal);
        if (actual != 0 && (actual != record.m_tupletTop || normal != record.m_tupletBot))
        {
            AddTextChild (*tuplet->createNewChildElement ("tuplet-actual"), "tuplet-number", juce::String (record.m_tupletTop));
            AddTextChild (*tuplet->createNewChildElement ("tuplet-normal"), "tuplet-number",
                          juce::String (std::max (1, static_cast<int> (record.m_tupletBot))));
        }
    }
    else if (entry.beam != nullptr)
    {
        const auto& beam = static_cast<const CBeam&> (*entry.beam);
        tuplet->setAttribute ("bracket", "no");
        if (beam.HasStaffFlag (CBeam::HIDE_TUPLET))
            tuplet->setAttribute ("show-number", "none");
        // The level that shows the number decides the side.
        bool up = false;
        for (int i = 0; i < beam.GetLevelCount(); ++i)
            if (beam.GetLevel (i)->m_tuplet != 0)
            {
                up = beam.GetLevel (i)->Has (TBeamLevel::RIGHT_UP);
                break;
            }
        tuplet->setAttribute ("placement", up ? "above" : "below");
    }
    return 0;
}

// The "tied" starts and the stop of a head.
int CMusicXmlExport::WriteTied (juce::XmlElement& noteElement, CBarItem& item, int h)
{
    auto& note = static_cast<CRawNote&> (item);
    const THeadPart* head = note.GetPart (h);
    if (head == nullptr)
        return 0;
    if ((head->m_links & THeadPart::TIE_OUT) != 0)
        for (const TXmlSpannerEntry& entry : m_ties)
        {
            const auto& tie = static_cast<const CTieType&> (*entry.item);
            if (entry.startNote != &item || ! TieMatchesHead (tie, *head))
                continue;
            auto* tied = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("tied");
            tied->setAttribute ("type", "start");
            tied->setAttribute ("orientation", (tie.m_spanFlags & CTieType::ABOVE) != 0 ? "over" : "under");
        }
    if (note.HasTieIn())
        for (int i = 0; i < static_cast<int> (m_ties.size()); ++i)
        {
            const TXmlSpannerEntry& entry = m_ties[static_cast<std::size_t> (i)];
            if (entry.endNote != &item || ! TieMatchesHead (static_cast<const CTieType&> (*entry.item), *head))
                continue;
            GetOrCreateChild (noteElement, "notations")->createNewChildElement ("tied")->setAttribute ("type", "stop");
            TakeSpannerEntry (m_ties, i);
            break;
        }
    return 0;
}

// Slur starts (every slur from this note) and the first slur ending here.
int CMusicXmlExport::WriteSlurs (juce::XmlElement& noteElement, CBarItem& item)
{
    const auto& note = static_cast<const CRawNote&> (item);
    if (note.HasLink (CRawNote::SLUR_OUT))
        for (int i = 0; i < static_cast<int> (m_slurs.size()); ++i)
        {
            const TXmlSpannerEntry entry = m_slurs[static_cast<std::size_t> (i)];
            if (entry.startNote != &item)
                continue;
            auto* slur = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("slur");
            slur->setAttribute ("number", std::max (1, entry.number));
            slur->setAttribute ("type", "start");
            slur->setAttribute ("placement",
                                (static_cast<const CTieType&> (*entry.item).m_spanFlags & CTieType::ABOVE) != 0 ? "above" : "below");
            // A slur whose stop an earlier voice wrote is complete now.
            if (entry.stopWritten)
                TakeSpannerEntry (m_slurs, i--);
        }
    if (note.HasLink (CRawNote::SLUR_IN))
        for (int i = 0; i < static_cast<int> (m_slurs.size()); ++i)
        {
            TXmlSpannerEntry& entry = m_slurs[static_cast<std::size_t> (i)];
            if (entry.endNote != &item || entry.stopWritten)
                continue;
            auto* slur = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("slur");
            slur->setAttribute ("number", std::max (1, entry.number));
            slur->setAttribute ("type", "stop");
            // The start note is written later (a later voice): the entry
            // waits for it.
            if (entry.startsLater)
                entry.stopWritten = true;
            else
                TakeSpannerEntry (m_slurs, i);
            break;
        }
    return 0;
}

// The note's marks: ornaments and articulations on the first head, the
// arpeggio on every head.
int CMusicXmlExport::WriteNoteMarks (juce::XmlElement& noteElement, CBarItem& item, int head)
{
    const auto& note = static_cast<const CRawHead&> (item);
    for (int n = 0; n < note.GetNumMarks(); ++n)
    {
        const TNoteMark* mark = note.GetMark (n);
        if (mark == nullptr || (mark->m_flags & TNoteMark::DELETED) != 0)
            continue;
        const int c = mark->m_code;
        if (head > 0)
        {
            if (c == TNoteMark::CODE_ARPEGGIO)
                WriteArticulation (noteElement, mark);
            continue;
        }
        if (c < 16 || (c >= 32 && c <= 35))
            WriteOrnament (noteElement, mark);
        else if ((c >= 16 && c <= 31) || (c >= 36 && c <= 69) || c == 140 || c == 141 || c == 144 || c == 145)
            WriteArticulation (noteElement, mark);
    }
    // The schema lists "accidental-mark" after the other ornaments; with no
    // other ornament it stands in the notations themselves.
    if (auto* notations = noteElement.getChildByName ("notations"))
        if (auto* ornaments = notations->getChildByName ("ornaments"))
        {
            std::vector<juce::XmlElement*> marks;
            for (auto* child : ornaments->getChildWithTagNameIterator ("accidental-mark"))
                marks.push_back (child);
            for (auto* child : marks)
                ornaments->removeChildElement (child, false);
            const bool alone = ornaments->getNumChildElements() == 0;
            for (auto* child : marks)
                (alone ? notations : ornaments)->addChildElement (child);
            if (alone)
                notations->removeChildElement (ornaments, true);
        }
    return 0;
}

namespace
{
    // Position and side attributes every mark element carries.
    void SetMarkPlacement (juce::XmlElement& element, const TNoteMark& mark, bool withLong)
    {
        element.setAttribute ("default-x", CMusicXmlExport::LengthToTenths (mark.m_hOffset, true));
        element.setAttribute ("default-y", CMusicXmlExport::LengthToTenths (mark.m_vOffset, true));
        if (withLong)
            element.setAttribute ("long", "yes");
        element.setAttribute ("placement", (mark.m_flags & TNoteMark::DRAW_ABOVE) != 0 ? "above" : "below");
    }
}

// One ornament of the mark table into the note's ornaments.
int CMusicXmlExport::WriteOrnament (juce::XmlElement& noteElement, const void* markRecord)
{
    const auto& mark = *static_cast<const TNoteMark*> (markRecord);
    const int c = mark.m_code;
    const char* tag = nullptr;
    juce::String text;
    bool withLong = false;
    switch (c)
    {
        // "trill-mark" is the schema's name of the trill.
        case 0:
        case 1: tag = "trill-mark"; break;
        case 3: tag = "inverted-mordent"; break;
        case 4: tag = "mordent"; break;
        case 5: tag = "inverted-mordent"; withLong = true; break;
        case 6: tag = "turn"; break;
        case 13: tag = "accidental-mark"; text = "flat"; break;
        case 14: tag = "accidental-mark"; text = "sharp"; break;
        // The mark table draws code 15 as a natural sign.
        case 15: tag = "accidental-mark"; text = "natural"; break;
        case 32:
        case 33:
        case 34:
        case 35: tag = "tremolo"; text = juce::String (c - 31); break;
        default: return 0;
    }
    auto* ornaments = GetOrCreateChild (*GetOrCreateChild (noteElement, "notations"), "ornaments");
    auto* element = ornaments->createNewChildElement (tag);
    SetMarkPlacement (*element, mark, withLong);
    if (text.isNotEmpty())
        element->addTextElement (text);
    return 0;
}

// One articulation, or the arpeggio, into the note's notations.
int CMusicXmlExport::WriteArticulation (juce::XmlElement& noteElement, const void* markRecord)
{
    const auto& mark = *static_cast<const TNoteMark*> (markRecord);
    const int c = mark.m_code;
    if (c == TNoteMark::CODE_ARPEGGIO)
    {
        auto* arpeggio = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("arpeggiate");
        arpeggio->setAttribute ("default-x", LengthToTenths (mark.m_hOffset, true));
        const int kind = (mark.m_flags >> TNoteMark::KIND_SHIFT) & 3;
        if (kind == 1)
            arpeggio->setAttribute ("direction", "down");
        else if (kind == 2)
            arpeggio->setAttribute ("direction", "up");
        return 0;
    }
    const char* tag = nullptr;
    switch (c)
    {
        case 16:
        case 17: tag = "accent"; break;
        case 22: tag = "detached-legato"; break;
        case 23: tag = "spiccato"; break;
        case 24: tag = "staccatissimo"; break;
        case 25: tag = "staccato"; break;
        case 26: tag = "tenuto"; break;
        case 43: tag = "breath-mark"; break;
        case 44: tag = "caesura"; break;
        case 140: tag = "plop"; break;
        case 141: tag = "scoop"; break;
        case 144: tag = "doit"; break;
        case 145: tag = "falloff"; break;
        default: return 0;
    }
    auto* articulations = GetOrCreateChild (*GetOrCreateChild (noteElement, "notations"), "articulations");
    SetMarkPlacement (*articulations->createNewChildElement (tag), mark, false);
    if (c == 17)
        SetMarkPlacement (*articulations->createNewChildElement ("staccato"), mark, false);
    return 0;
}

// A syllable of a verse, or only the stop of an extender.
int CMusicXmlExport::WriteLyric (juce::XmlElement& noteElement, CBarItem& item, bool extendOnly)
{
    auto& lyric = static_cast<CLyric&> (item);
    auto* element = noteElement.createNewChildElement ("lyric");
    element->setAttribute ("name", "verse");
    element->setAttribute ("number", lyric.m_verse + 1);
    if (extendOnly)
    {
        element->createNewChildElement ("extend")->setAttribute ("type", "stop");
        return 0;
    }
    const bool underline = (lyric.m_lyricFlags & CLyric::HAS_UNDERLINE) != 0;
    element->setAttribute ("justify", underline || (lyric.m_lyricFlags & CLyric::TIE_OUT) != 0 ? "left" : "center");
    int measure = 0;
    const CBarItem* previous = FindPreviousLyric (*m_pScore, m_partIndex, m_measureIndex, item.GetSlot(), lyric.m_verse, measure);
    const bool previousDash = previous != nullptr && (static_cast<const CLyric&> (*previous).m_lyricFlags & CLyric::IS_DASH) != 0;
    const bool dash = (lyric.m_lyricFlags & CLyric::IS_DASH) != 0;
    AddTextChild (*element, "syllabic", dash ? (previousDash ? "middle" : "begin") : (previousDash ? "end" : "single"));
    AddTextChild (*element, "text", lyric.GetText());
    if (underline)
        element->createNewChildElement ("extend")->setAttribute ("type", "start");
    return 0;
}

// ---------------------------------------------------------------------------
// Directions

namespace
{
    // A tempo in hundredths as text: up to six significant digits, no
    // trailing zeros (12000 "120", 7250 "72.5").
    juce::String TempoText (int hundredths)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.6g", hundredths / 100.0);
        for (char* c = text; *c != 0; ++c)
            if (*c == ',')
                *c = '.';
        return text;
    }

    // The enclosure shape of a text's enclosure type; null for none.
    const char* EnclosureShape (int type)
    {
        switch (type)
        {
            case 0:
            case 1: return "square";
            case 2: return "circle";
            case 4:
            case 5: return "diamond";
            default: return nullptr;
        }
    }
}

// An amount of the score's vertical lengths through the staff's scale,
// truncated toward zero.
int CMusicXmlExport::VerticalToTenths (int amount) const
{
    const float value = m_pStaff != nullptr ? m_pStaff->ScaleValue (static_cast<float> (amount)) : static_cast<float> (amount);
    return static_cast<int> (value);
}

// 10 x the staff spaces from the writer's place to the item's x.
int CMusicXmlExport::RelativeX (const CBarItem& item, int hOffset) const
{
    if (m_pStaff == nullptr)
        return 0;
    m_pTrkBar->LinkChain();
    const float space = std::max (1.0f, m_pStaff->GetFontSize (0));
    const int itemX = m_pBar->PosToXOffset (item.GetSlot(), hOffset);
    const int currentX = m_pBar->PosToX (m_pBar->ClockToPos (m_position, false));
    return 10 * static_cast<int> (static_cast<float> (itemX - currentX) / space);
}

// The distance of the staff's lines: the staff's space.
int CMusicXmlExport::LineDistance() const
{
    return m_pStaff != nullptr ? m_pStaff->m_spaceSize : 96;
}

// The vertical place of an inner staff of the track within the system staff.
int CMusicXmlExport::StaffTop (int staff) const
{
    int top = 0;
    for (int n = 1; n <= staff && m_pStaff != nullptr; ++n)
        top += m_pStaff->GetDistance (n);
    return top;
}

// The clock of a slot for a staff and voice of a track-bar: the clock of
// the first note or rest there at or after the slot, else the bar's length.
int CMusicXmlExport::ClockOfSlot (CTrkBar& trkBar, int staff, int voice, int slot) const
{
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextHead (cursor, { staff, voice }))
        if (! cursor->IsGrace() && cursor->GetSlot() >= slot)
            return cursor->GetClock();
    CBar* bar = trkBar.GetBar();
    return bar != nullptr ? bar->GetLength() : 0;
}

// A tempo mark as a direction at the measure's start: its words ("Adagio")
// when it shows them, then its metronome part unless only the words show.
int CMusicXmlExport::WriteMetronome (juce::XmlElement& measure, CBarItem& item)
{
    const auto& tempo = static_cast<const CTempo&> (item);
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", "above");
    const juce::String words = tempo.HasFlag1 (CTempo::SHOW_TEXT) ? tempo.GetMetroText().trim() : juce::String();
    if (words.isNotEmpty())
        WriteTempoWords (*direction, tempo, words);
    if (words.isNotEmpty() && ! tempo.HasFlag1 (CTempo::SHOW_METRO))
    {
        AddTextChild (*direction, "staff", "1");
        direction->createNewChildElement ("sound")->setAttribute ("tempo", TempoText (tempo.GetQuarterTempo()));
        return 0;
    }
    auto* metronome = direction->createNewChildElement ("direction-type")->createNewChildElement ("metronome");
    metronome->setAttribute ("default-y", LengthToTenths (tempo.m_vOffset + 500, true));
    metronome->setAttribute ("font-family", GetFontName (tempo.m_font.m_id));
    metronome->setAttribute ("font-size", static_cast<int> (tempo.m_font.m_size));
    if ((tempo.m_flags1 & CTempo::HAS_PAREN) != 0)
        metronome->setAttribute ("parentheses", "yes");
    AddTextChild (*metronome, "beat-unit", NoteTypeName (tempo.m_flags1 >> 4));
    // The schema's dot is an empty element.
    if ((tempo.m_flags1 & CTempo::HAS_DOT) != 0)
        metronome->createNewChildElement ("beat-unit-dot");
    const juce::String perMinute = TempoText (tempo.m_displayedValue);
    AddTextChild (*metronome, "per-minute", perMinute);
    AddTextChild (*direction, "staff", "1");
    direction->createNewChildElement ("sound")->setAttribute ("tempo", perMinute);
    return 0;
}

// The words of a tempo mark in their font, above the staff as the mark.
void CMusicXmlExport::WriteTempoWords (juce::XmlElement& direction, const CTempo& tempo, const juce::String& text)
{
    auto* words = direction.createNewChildElement ("direction-type")->createNewChildElement ("words");
    words->setAttribute ("default-y", LengthToTenths (tempo.m_vOffset + 500, true));
    words->setAttribute ("font-family", GetFontName (tempo.m_font.m_id));
    words->setAttribute ("font-size", static_cast<int> (tempo.m_font.m_size));
    if ((tempo.m_font.m_style & 1) != 0)
        words->setAttribute ("font-weight", "bold");
    if ((tempo.m_font.m_style & 2) != 0)
        words->setAttribute ("font-style", "italic");
    words->addTextElement (text);
}

// A text in one font as words or a rehearsal mark.
int CMusicXmlExport::WriteTextDirection (juce::XmlElement& measure, CBarItem& item)
{
    auto& text = static_cast<CText&> (item);
    const TFontInfo* font = text.GetSingleFont();
    if (text.m_noStyles == 0 || font == nullptr)
        return 0;
    const int l = VerticalToTenths (-(text.m_vOffset + text.m_repelVOffset) - 3 * LineDistance());
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", l > 0 ? "above" : "below");
    auto* words = direction->createNewChildElement ("direction-type")
                      ->createNewChildElement (text.m_textKind == 2 ? "rehearsal" : "words");
    words->setAttribute ("relative-x", RelativeX (item, text.m_hOffset + text.m_repelHOffset));
    words->setAttribute ("default-y", LengthToTenths (l, false));
    words->addTextElement (text.GetDisplayText (m_measureIndex));
    words->setAttribute ("font-size", static_cast<int> (font->m_size));
    if ((font->m_style & 1) != 0)
        words->setAttribute ("font-weight", "bold");
    if ((font->m_style & 2) != 0)
        words->setAttribute ("font-style", "italic");
    if (text.m_showEnclosure != 0)
        if (const char* shape = EnclosureShape (text.m_enclosure.enclType))
            words->setAttribute ("enclosure", shape);
    return 0;
}

// An expression's text as words.
int CMusicXmlExport::WriteExpressionWords (juce::XmlElement& measure, CBarItem& item)
{
    const auto& expression = static_cast<const CExpression&> (item);
    const int f = VerticalToTenths (-expression.m_vOffset - 2 * LineDistance());
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", f > 0 ? "above" : "below");
    auto* words = direction->createNewChildElement ("direction-type")->createNewChildElement ("words");
    words->setAttribute ("default-y", LengthToTenths (f, false));
    words->setAttribute ("font-size", static_cast<int> (expression.m_font.m_size));
    if ((expression.m_font.m_style & 1) != 0)
        words->setAttribute ("font-weight", "bold");
    if ((expression.m_font.m_style & 2) != 0)
        words->setAttribute ("font-style", "italic");
    words->setAttribute ("relative-x", RelativeX (item, expression.m_hOffset));
    words->addTextElement (expression.GetText());
    return 0;
}

namespace
{
    // The dynamics element's child of a mark: MusicXML 3.0 has no element
    // for n, pf and sfzp, so those are written as other-dynamics text.
    void AddDynamicsMark (juce::XmlElement& dynamics, const juce::String& name)
    {
        if (name == "n" || name == "pf" || name == "sfzp")
            dynamics.createNewChildElement ("other-dynamics")->addTextElement (name);
        else
            dynamics.createNewChildElement (name);
    }
}

// A dynamic mark with its sound value, at its own clock.
int CMusicXmlExport::WriteDynamics (juce::XmlElement& measure, CBarItem& item)
{
    const auto& dynamic = static_cast<const CDynamic&> (item);
    // A kind from a file outside the table writes no direction.
    if (dynamic.m_index < 0 || dynamic.m_index >= static_cast<int> (gXmlDynamicNames.size()))
        return 0;
    const int a = item.GetClock() - m_position;
    WriteBackupOrForward (measure, a);
    int x = dynamic.m_hOffset + dynamic.m_repelHOffset;
    int y = StaffTop (item.GetStaff()) + dynamic.m_vOffset + dynamic.m_repelVOffset;
    if (m_pScore->IsPartScore())
    {
        x += dynamic.m_childOffset[0];
        y += dynamic.m_childOffset[1];
    }
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", y < 0 ? "above" : "below");
    auto* dynamics = direction->createNewChildElement ("direction-type")->createNewChildElement ("dynamics");
    const int v = VerticalToTenths ((y < 0 ? 75 : 0) - y - 275);
    dynamics->setAttribute ("halign", "left");
    dynamics->setAttribute ("default-y", (v * 10 + 49) / 100);
    dynamics->setAttribute ("relative-x", x / 10);
    AddDynamicsMark (*dynamics, gXmlDynamicNames[static_cast<std::size_t> (dynamic.m_index)]);
    AddTextChild (*direction, "staff", juce::String (item.GetStaff() + 1));
    direction->createNewChildElement ("sound")->setAttribute ("dynamics", std::max (0, static_cast<int> (dynamic.m_value)));
    WriteBackupOrForward (measure, -a);
    return 0;
}

// A harp pedal diagram: seven pedal tunings in the pedals' order.
int CMusicXmlExport::WriteHarpPedals (juce::XmlElement& measure, CBarItem& item)
{
    const auto& harp = static_cast<const CHarpPed&> (item);
    auto* direction = measure.createNewChildElement ("direction");
    auto* pedals = direction->createNewChildElement ("direction-type")->createNewChildElement ("harp-pedals");
    if (m_pTrack->GetNumStaves() > 1 && item.GetStaff() > 0)
        AddTextChild (*direction, "staff", juce::String (item.GetStaff() + 1));
    pedals->setAttribute ("relative-x", LengthToTenths (harp.m_hOffset - 100, true));
    pedals->setAttribute ("default-y", LengthToTenths (-harp.m_vOffset - 200, true));
    static const char* const STRINGS[7] = { "D", "C", "B", "E", "F", "G", "A" };
    for (int i = 0; i < 7; ++i)
    {
        auto* tuning = pedals->createNewChildElement ("pedal-tuning");
        AddTextChild (*tuning, "pedal-step", STRINGS[i]);
        AddTextChild (*tuning, "pedal-alter", juce::String (static_cast<int> (harp.m_data[i])));
    }
    return 0;
}

// A pedal-down or pedal-up sign; other symbols are not exported.
int CMusicXmlExport::WritePedalSymbol (juce::XmlElement& measure, CBarItem& item)
{
    const auto& symbol = static_cast<const CSymbol&> (item);
    if (symbol.m_data != 0xE650 && symbol.m_data != 0xE655)
        return 0;
    auto* direction = measure.createNewChildElement ("direction");
    auto* pedal = direction->createNewChildElement ("direction-type")->createNewChildElement ("pedal");
    if (item.GetClock() != m_position)
        AddTextChild (*direction, "offset", juce::String (item.GetClock() - m_position));
    direction->setAttribute ("placement", "below");
    pedal->setAttribute ("type", symbol.m_data == 0xE650 ? "start" : "stop");
    pedal->setAttribute ("sign", "yes");
    pedal->setAttribute ("line", "no");
    pedal->setAttribute ("default-x", LengthToTenths (symbol.m_hOffset, true));
    pedal->setAttribute ("default-y", LengthToTenths (-symbol.m_vOffset - 75, true));
    return 0;
}

// An ottava's start; its stop is registered for the voice writer.
int CMusicXmlExport::WriteOctaveShift (juce::XmlElement& measure, CBarItem& item)
{
    const auto& ottava = static_cast<const COttava&> (item);
    const int kind = ottava.m_ottavaFlags >> COttava::TYPE_SHIFT;
    const bool below = (kind & 1) != 0;
    // Two octaves are written with size 15 as MusicXML has it (the import
    // reads 15 and 16).
    const int size = kind >= 2 ? 15 : 8;
    const int shift = (kind >= 2 ? 2 : 1) * (below ? 1 : -1);
    auto* direction = measure.createNewChildElement ("direction");
    auto* element = direction->createNewChildElement ("direction-type")->createNewChildElement ("octave-shift");
    if (m_pTrack->GetNumStaves() > 1 && item.GetStaff() > 0)
        AddTextChild (*direction, "staff", juce::String (item.GetStaff() + 1));
    int f = std::abs (ottava.m_vOffset / 100) - 2;
    if (below)
        f = -f - 4;
    direction->setAttribute ("placement", below ? "below" : "above");
    element->setAttribute ("default-y", f * 10);
    element->setAttribute ("size", size);
    element->setAttribute ("type", below ? "up" : "down");
    const int staff = std::clamp (item.GetStaff(), 0, MAX_SHIFT_STAVES - 1);
    m_octaveShift[staff] = shift;
    TXmlOpenOctave stop;
    stop.measure = std::min (m_measureIndex + std::max (0, static_cast<int> (ottava.m_endBar)), m_pScore->GetNumBars() - 1);
    stop.endSlot = ottava.m_endSlot;
    stop.staff = staff;
    m_openOctaves.push_back (stop);
    return 0;
}

// A pedal line's start (index -1) with its changes and stop registered, or
// a registered change or stop (index into the open pedal points).
int CMusicXmlExport::WritePedal (juce::XmlElement& measure, CBarItem* item, int index)
{
    auto* direction = measure.createNewChildElement ("direction");
    auto* pedal = direction->createNewChildElement ("direction-type")->createNewChildElement ("pedal");
    if (index < 0)
    {
        if (item == nullptr)
            return 0;
        const auto& line = static_cast<const CPedal&> (*item);
        pedal->setAttribute ("type", "start");
        pedal->setAttribute ("line", "yes");
        if (line.m_kind == CPedal::WITH_SIGN)
            pedal->setAttribute ("sign", "yes");
        direction->setAttribute ("placement", "below");
        pedal->setAttribute ("default-y", LengthToTenths (line.m_startSPos * 50 - line.m_startVOffset - 100, true));
        if (item->GetClock() != m_position)
            AddTextChild (*direction, "offset", juce::String (item->GetClock() - m_position));
        if (item->GetStaff() > 0)
            AddTextChild (*direction, "staff", juce::String (item->GetStaff() + 1));
        // A new pedal line drops whatever another one left open.
        m_pedalPoints.clear();
        const int lastBar = m_pScore->GetNumBars() - 1;
        for (int i = 0; i < line.m_numPoints; ++i)
        {
            const int position = item->GetSlot() + line.GetPointSlot (i);
            const int measureIndex = std::min (m_measureIndex + std::max (0, position / 1024), lastBar);
            CTrkBar* trkBar = m_pScore->GetTrkBar (m_partIndex, measureIndex);
            m_pedalPoints.push_back ({ item, 1, item->GetStaff(), item->GetVoice(), measureIndex,
                                       ClockOfSlot (*trkBar, item->GetStaff(), item->GetVoice(), std::clamp (position % 1024, 0, 1023)) });
        }
        const int endMeasure = std::min (m_measureIndex + std::max (0, static_cast<int> (line.m_endBar)), lastBar);
        CTrkBar* endTrkBar = m_pScore->GetTrkBar (m_partIndex, endMeasure);
        m_pedalPoints.push_back ({ item, 2, item->GetStaff(), item->GetVoice(), endMeasure,
                                   ClockOfSlot (*endTrkBar, item->GetStaff(), item->GetVoice(), line.m_endSlot) });
        return 0;
    }
    if (index >= static_cast<int> (m_pedalPoints.size()))
        return 0;
    const TXmlPedalPoint point = m_pedalPoints[static_cast<std::size_t> (index)];
    if (point.clock != m_position)
        AddTextChild (*direction, "offset", juce::String (point.clock - m_position));
    pedal->setAttribute ("type", point.kind == 2 ? "stop" : "change");
    pedal->setAttribute ("line", "yes");
    if (point.staff > 0)
        AddTextChild (*direction, "staff", juce::String (point.staff + 1));
    return 0;
}

// Registers the stop (or a two-way hairpin's middle) of a hairpin.
void CMusicXmlExport::RegisterWedgeStop (CBarItem& item, int endMeasure, int endClock, bool twoWay)
{
    const auto& hairpin = static_cast<const CHairpin&> (item);
    if (twoWay)
    {
        CScore& score = *m_pScore;
        const int lastBar = score.GetNumBars() - 1;
        int length = score.GetBar (m_measureIndex)->GetLength() - item.GetClock();
        for (int m = m_measureIndex + 1; m < endMeasure; ++m)
            length += score.GetBar (m)->GetLength();
        length += endClock;
        int middle = item.GetClock() + length / 2;
        int count = 0;
        for (int m = m_measureIndex; middle >= score.GetBar (m)->GetLength() && m < lastBar; ++m)
        {
            middle -= score.GetBar (m)->GetLength();
            ++count;
        }
        m_wedgeTurns.push_back ({ &item, endMeasure });
        endMeasure = m_measureIndex + count;
        // A middle on a bar's first clock stays in that bar: a backup may
        // not reach back past the measure's start.
        endClock = std::max (0, middle - 1);
    }
    m_openWedges.push_back ({ &item, item.GetStaff(), item.GetVoice(), endMeasure, hairpin.m_endSlot, endClock });
}

// A hairpin's start or stop (and a two-way hairpin's turn) at its clock.
int CMusicXmlExport::WriteWedge (juce::XmlElement& measure, CBarItem& item, bool start, int endClock)
{
    const auto& hairpin = static_cast<const CHairpin&> (item);
    const int clock = start ? item.GetClock() : endClock;
    const int b = clock - m_position;
    WriteBackupOrForward (measure, b);
    int y = StaffTop (item.GetStaff()) + hairpin.m_vOffset;
    if (m_pScore->IsPartScore())
        y += hairpin.m_childOffsets[1];
    const int e = hairpin.m_repelVOffset;
    const int v = VerticalToTenths (-y - e - 200);
    const int w = VerticalToTenths (hairpin.m_topVOffset + hairpin.m_botVOffset);
    const int spread = (w * 10 + 49) / 100;
    const int defaultY = (v * 10 + 49) / 100;
    const bool crescendo = hairpin.m_hairpinType == CHairpin::CRESCENDO;

    auto* direction = measure.createNewChildElement ("direction");
    auto* wedge = direction->createNewChildElement ("direction-type")->createNewChildElement ("wedge");
    if (start)
        direction->setAttribute ("placement", y + e < 0 ? "above" : "below");
    wedge->setAttribute ("default-y", defaultY);
    AddTextChild (*direction, "staff", juce::String (item.GetStaff() + 1));
    if (start)
    {
        wedge->setAttribute ("type", crescendo ? "crescendo" : "diminuendo");
        if (! crescendo)
            wedge->setAttribute ("spread", spread);
    }
    else
    {
        wedge->setAttribute ("type", "stop");
        if (crescendo)
            wedge->setAttribute ("spread", spread);
    }
    WriteBackupOrForward (measure, -b);

    const int lastBar = m_pScore->GetNumBars() - 1;
    if (start)
    {
        const int endMeasure = std::min (m_measureIndex + std::max (0, static_cast<int> (hairpin.m_endBar)), lastBar);
        CTrkBar* endTrkBar = m_pScore->GetTrkBar (m_partIndex, endMeasure);
        const int stopClock = ClockOfSlot (*endTrkBar, item.GetStaff(), item.GetVoice(), hairpin.m_endSlot);
        RegisterWedgeStop (item, endMeasure, stopClock, hairpin.m_isBoth != 0);
        return 0;
    }
    for (std::size_t i = 0; i < m_wedgeTurns.size(); ++i)
    {
        if (m_wedgeTurns[i].hairpin != &item)
            continue;
        const int endMeasure = std::min (m_wedgeTurns[i].endMeasure, lastBar);
        m_wedgeTurns.erase (m_wedgeTurns.begin() + static_cast<std::ptrdiff_t> (i));
        // The second half turns the other way, from the writer's place.
        auto* second = measure.createNewChildElement ("direction");
        second->setAttribute ("placement", "below");
        auto* half = second->createNewChildElement ("direction-type")->createNewChildElement ("wedge");
        half->setAttribute ("type", crescendo ? "diminuendo" : "crescendo");
        if (crescendo)
            half->setAttribute ("spread", spread);
        half->setAttribute ("default-y", defaultY);
        AddTextChild (*second, "staff", juce::String (item.GetStaff() + 1));
        CTrkBar* endTrkBar = m_pScore->GetTrkBar (m_partIndex, endMeasure);
        const int stopClock = ClockOfSlot (*endTrkBar, item.GetStaff(), item.GetVoice(), hairpin.m_endSlot);
        RegisterWedgeStop (item, endMeasure, stopClock, false);
        break;
    }
    return 0;
}

// A glissando's start or stop in a note's notations.
int CMusicXmlExport::WriteGlissando (juce::XmlElement& noteElement, int number, bool start)
{
    auto* glissando = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("glissando");
    glissando->setAttribute ("line-type", "wavy");
    glissando->setAttribute ("number", std::clamp (number, 1, 6));
    glissando->setAttribute ("type", start ? "start" : "stop");
    return 0;
}

// ---------------------------------------------------------------------------
// Harmony

namespace
{
    struct TSpelling
    {
        const char* step;
        int alter;
    };

    // Pitch classes spelled the first and the second way.
    constexpr TSpelling FIRST_SPELLINGS[12] = {
        { "C", 0 }, { "C", 1 }, { "D", 0 }, { "D", 1 }, { "E", 0 }, { "F", 0 },
        { "F", 1 }, { "G", 0 }, { "G", 1 }, { "A", 0 }, { "A", 1 }, { "B", 0 },
    };
    constexpr TSpelling SECOND_SPELLINGS[12] = {
        { "B", 1 }, { "D", -1 }, { "C", 2 }, { "E", -1 }, { "F", -1 }, { "E", 1 },
        { "G", -1 }, { "F", 2 }, { "A", -1 }, { "G", 2 }, { "B", -1 }, { "C", -1 },
    };

    const TSpelling& Spell (int pitchClass, bool second)
    {
        const int pc = FloorMod (pitchClass, 12);
        return second ? SECOND_SPELLINGS[pc] : FIRST_SPELLINGS[pc];
    }

    // The kind values of the schema, and the table's own names of three of them.
    juce::String SchemaKind (const juce::String& kind)
    {
        if (kind == "minor-eleventh")
            return "minor-11th";
        if (kind == "major-thirteenth")
            return "major-13th";
        if (kind == "aug-seventh")
            return "augmented-seventh";
        return HarmonyKindValues().contains (kind) ? kind : juce::String();
    }

    // The text of a kind that a frame remembers: the suffix of the name it
    // shows ("none" its whole name), none when that is the kind's usual symbol.
    juce::String RememberedKindText (const CGuitarFrame& frame, const juce::String& kind)
    {
        if (! frame.UsesInternalText())
            return {};
        juce::String suffix = frame.GetName();
        if (kind != "none")
        {
            juce::String root;
            juce::String bass;
            const juce::String name = suffix;
            ParseChordName (name, root, suffix, bass);
        }
        return suffix == StandInSymbol (kind) ? juce::String() : suffix;
    }

    // The degrees a remembered suspension came in with: its seventh (spelled
    // as the file spelled it) and, for the ninth's row, the ninth.
    void WriteSuspensionDegrees (juce::XmlElement& harmony, const CGuitarFrame& frame)
    {
        const int alters[] = { RemembersFlatSeventh (frame) ? -1 : 0, 0 };
        const int values[] = { 7, 9 };
        const int type = std::clamp (static_cast<int> (frame.m_chordType), 0, NUM_CHORD_SUFFIXES - 1);
        const int count = juce::String (gChordXmlKinds[static_cast<std::size_t> (type)].kind) == "dominant-ninth" ? 2 : 1;
        for (int d = 0; d < count; ++d)
        {
            auto* degree = harmony.createNewChildElement ("degree");
            AddTextChild (*degree, "degree-value", juce::String (values[d]));
            AddTextChild (*degree, "degree-alter", juce::String (alters[d]));
            AddTextChild (*degree, "degree-type", "add");
        }
    }
}

// A chord frame as a harmony: root, bass, kind and up to two degrees.
int CMusicXmlExport::WriteHarmony (juce::XmlElement& measure, CBarItem& item)
{
    const auto& frame = static_cast<const CGuitarFrame&> (item);
    if (item.GetClock() > m_position)
        AddTextChild (*measure.createNewChildElement ("forward"), "duration", juce::String (item.GetClock() - m_position));
    auto* harmony = measure.createNewChildElement ("harmony");
    harmony->setAttribute ("default-y", LengthToTenths (300 - frame.m_vOffset, true));
    // The schema wants a root and a kind in every harmony, also in one that
    // only shows its frame.
    const TSpelling& root = Spell (frame.m_root, frame.m_enharmonic != 0);
    auto* rootElement = harmony->createNewChildElement ("root");
    AddTextChild (*rootElement, "root-step", root.step);
    if (root.alter != 0)
        AddTextChild (*rootElement, "root-alter", juce::String (root.alter));

    const int type = std::clamp (static_cast<int> (frame.m_chordType), 0, NUM_CHORD_SUFFIXES - 1);
    const TChordXmlKind& row = gChordXmlKinds[static_cast<std::size_t> (type)];
    // A kind the file gave the chord goes back out as it came in.
    const juce::String remembered = RememberedHarmonyKind (frame);
    const juce::String schemaKind = remembered.isNotEmpty() ? remembered : SchemaKind (row.kind);
    auto* kind = AddTextChild (*harmony, "kind", schemaKind.isNotEmpty() ? schemaKind : juce::String ("other"));
    kind->setAttribute ("halign", "center");
    kind->setAttribute ("use-symbols", "no");
    if (schemaKind.isEmpty())
        kind->setAttribute ("text", GetChordSuffixName (type));
    else if (const juce::String text = RememberedKindText (frame, remembered); remembered.isNotEmpty() && text.isNotEmpty())
        kind->setAttribute ("text", text);

    // A frame shown whatever the score hides, or a score showing its
    // frames, keeps only what the schema asks for.
    if (frame.m_alwaysShow != 0 || m_pScore->m_settings.showFrames)
        return 0;
    if (frame.m_bass != frame.m_root)
    {
        const TSpelling& bass = Spell (frame.m_bass, frame.m_bassEnharmonic != 0);
        auto* bassElement = harmony->createNewChildElement ("bass");
        AddTextChild (*bassElement, "bass-step", bass.step);
        if (bass.alter != 0)
            AddTextChild (*bassElement, "bass-alter", juce::String (bass.alter));
    }

    // A stand-in's row says nothing of the file's chord; a suspension has its own degrees.
    if (remembered.isNotEmpty())
    {
        if (remembered == "suspended-fourth")
            WriteSuspensionDegrees (*harmony, frame);
        return 0;
    }
    const CScore::TSettings& settings = m_pScore->m_settings;
    const char* const degrees[2] = { row.degree1, row.degree2 };
    for (int d = 0; d < 2; ++d)
    {
        const juce::String text (degrees[d]);
        if (text.isEmpty())
            continue;
        juce::String value;
        int alter = 0;
        const char* degreeType = "add";
        bool parentheses = false;
        if (text == "no 3" || text == "no 5")
        {
            value = text.getLastCharacters (1);
            degreeType = "subtract";
            parentheses = settings.parenAlterations;
        }
        else if (text == "suspended-fourth" || text == "suspended-second")
        {
            // MusicXML has no suspending degree: the step is added.
            value = text == "suspended-fourth" ? "4" : "2";
            parentheses = settings.parenMajor7;
        }
        else if (text == "major-seventh" || text == "major-sixth")
        {
            value = text == "major-seventh" ? "7" : "6";
            parentheses = settings.parenMajor7;
        }
        else if (text.startsWithChar ('b') || text.startsWithChar ('#'))
        {
            value = text.substring (1);
            alter = text.startsWithChar ('b') ? -1 : 1;
            degreeType = d == 1 ? "alter" : "add";
            parentheses = settings.parenAlterations;
        }
        else
        {
            value = text;
            parentheses = settings.parenMajor7;
        }
        auto* degree = harmony->createNewChildElement ("degree");
        AddTextChild (*degree, "degree-value", value);
        AddTextChild (*degree, "degree-alter", juce::String (alter));
        AddTextChild (*degree, "degree-type", degreeType);
        if (parentheses)
            kind->setAttribute ("parentheses-degrees", "yes");
    }
    return 0;
}
