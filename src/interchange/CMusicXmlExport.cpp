#include "interchange/CMusicXmlExport.h"

#include "interchange/CMusicXmlHeaderWriter.h"
#include "interchange/CMusicXmlMeasureWriter.h"
#include "model/items/AlertLinks.h"
#include "model/score/CScore.h"
#include "platform/NumberText.h"
#include "platform/ScopedCMessages.h"
#include "render/FontTable.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    // The slot of the active font set taken for the words.
    constexpr int MEASURE_FONT_SLOT = 11;

    const char* const DOCTYPE = "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.0 Partwise//EN\" "
                                "\"http://www.musicxml.org/dtds/partwise.dtd\">";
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
    return NumberText::Fixed (static_cast<double> (value), 2);
}

// The first child of that tag ignoring case, else a new one at the end.
juce::XmlElement* GetOrCreateChild (juce::XmlElement& element, const juce::String& tag)
{
    for (auto* child : element.getChildIterator())
        if (AsciiCase::Equal (child->getTagName(), tag))
            return child;
    return element.createNewChildElement (tag);
}

// Font attributes of an element from a font record.
void WriteFontAttributes (juce::XmlElement& element, const TFontInfo& font)
{
    element.setAttribute ("font-family", GetFontName (font.m_id));
    element.setAttribute ("font-size", static_cast<int> (font.m_size));
    WriteFontStyle (element, font.m_style);
}

// Bold and italic as the attributes MusicXML gives them.
void WriteFontStyle (juce::XmlElement& element, int style)
{
    if ((style & 1) != 0)
        element.setAttribute ("font-weight", "bold");
    if ((style & 2) != 0)
        element.setAttribute ("font-style", "italic");
}

// A child element holding a text.
juce::XmlElement* AddTextChild (juce::XmlElement& parent, const juce::String& tag, const juce::String& text)
{
    auto* child = parent.createNewChildElement (tag);
    child->addTextElement (text);
    return child;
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
    CMusicXmlHeaderWriter header (context);
    header.WriteHeader (root);
    header.WritePartList (root);
    std::fill (std::begin (context.m_key), std::end (context.m_key), 0);
    std::fill (std::begin (context.m_clef), std::end (context.m_clef), 0);
    CMusicXmlMeasureWriter measures (context);
    for (context.m_partIndex = 0; context.m_partIndex < score.GetNumTracks(); ++context.m_partIndex)
        measures.WritePart (root);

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
    const ScopedCMessages cMessages;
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
