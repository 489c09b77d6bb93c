/*
 * Builds the front of a MusicXML document from the score and the fonts held by the export context.
 * WriteHeader adds the work, the identification and the defaults to the root, calling
 * WriteAppearance for the line widths and sizes; WritePartList then adds the tracks. MusicXML
 * fixes the order of these elements, and children are appended as they are made, so WriteHeader
 * must run before WritePartList and the statements inside them cannot be reordered freely.
 */
#include "interchange/CMusicXmlHeaderWriter.h"

#include "interchange/CMusicXmlExport.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "model/score/TTextBlock.h"
#include "prefs/TEngraverSettings.h"

#include <utility>

namespace
{
    // Title-page blocks the header reads.
    constexpr int TITLE_BLOCK = 0;
    // The instructions block goes out as the lyricist, and the import puts a lyricist back into
    // block 1. These numbers have to match the ones in CMusicXmlHeader.cpp.
    constexpr int INSTRUCTIONS_BLOCK = 1;
    constexpr int COMPOSER_BLOCK = 2;
    constexpr int COPYRIGHT_BLOCK = 3;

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
}

// A writer of the document's frame for the context.
CMusicXmlHeaderWriter::CMusicXmlHeaderWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// Work, identification and defaults of the document.
int CMusicXmlHeaderWriter::WriteHeader (juce::XmlElement& root)
{
    CScore& score = *m_context.m_pScore;
    const juce::String title = BlockText (score, TITLE_BLOCK);
    if (title.isNotEmpty())
        AddTextChild (*root.createNewChildElement ("work"), "work-title", title);

    // Made even when the title page is empty, because the encoding below goes into it.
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
    // Tells a reader that the "print" elements state their new systems and new pages, so that it
    // can take the breaks from the file instead of working out its own.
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
    // 40 tenths are the height of a five-line staff, here a quarter inch, so one tenth is 1/160
    // inch. LengthToTenths is static and is not told this scale; change one without the other and
    // the lengths below no longer fit.
    AddTextChild (*scaling, "millimeters", "6.35");
    AddTextChild (*scaling, "tenths", "40");
    int height = 0;
    int width = 0;
    // In linear view the size comes from the view's own height and width, and the landscape
    // setting is not consulted.
    if (score.IsLinearView())
    {
        height = score.GetPaperHeight (true);
        width = score.GetLinearWidth();
    }
    else
    {
        // The paper is stored upright and turned here: a landscape score on paper 10200 wide and
        // 13200 high is written with height 10200 and width 13200.
        height = score.m_settings.landScape ? score.m_paper.width : score.m_paper.height;
        width = score.m_settings.landScape ? score.m_paper.height : score.m_paper.width;
    }
    auto* page = defaults->createNewChildElement ("page-layout");
    AddTextChild (*page, "page-height", CMusicXmlExport::LengthToTenths (height, true));
    AddTextChild (*page, "page-width", CMusicXmlExport::LengthToTenths (width, true));
    // Without a type attribute the margins hold for odd and even pages alike.
    auto* margins = page->createNewChildElement ("page-margins");
    AddTextChild (*margins, "left-margin", CMusicXmlExport::LengthToTenths (score.m_paper.leftMargin, true));
    AddTextChild (*margins, "right-margin", CMusicXmlExport::LengthToTenths (score.m_paper.rightMargin, true));
    AddTextChild (*margins, "top-margin", CMusicXmlExport::LengthToTenths (score.m_paper.topMargin, true));
    AddTextChild (*margins, "bottom-margin", CMusicXmlExport::LengthToTenths (score.m_paper.bottomMargin, true));
    // The appearance has to stand between the page layout and the fonts.
    WriteAppearance (*defaults);
    WriteFontAttributes (*defaults->createNewChildElement ("music-font"), m_context.m_musicFont);
    WriteFontAttributes (*defaults->createNewChildElement ("word-font"), m_context.m_wordFont);
    WriteFontAttributes (*defaults->createNewChildElement ("lyric-font"), m_context.m_lyricFont);
    return 0;
}

// Line widths, grace size and beam distance from the engraver settings.
void CMusicXmlHeaderWriter::WriteAppearance (juce::XmlElement& defaults)
{
    // The score's own settings are used, not the program's current ones in gEngraver.
    const TEngraverSettings& e = m_context.m_pScore->m_engraver;
    auto* appearance = defaults.createNewChildElement ("appearance");
    // The names are the line types MusicXML defines, so they must stay spelled as they are, spaces
    // included.
    const std::pair<const char*, int> widths[] = {
        { "stem", e.stemLineUnits },     { "beam", e.beamLineUnits },
        { "staff", e.staffLineUnits },   { "leger", e.legerLineUnits },
        { "light barline", e.barLineUnits }, { "wedge", e.hairpinThickness },
        { "tuplet bracket", e.tupletThickness },
    };
    for (const auto& [type, value] : widths)
        AddTextChild (*appearance, "line-width", CMusicXmlExport::LengthToTenths (value, false))->setAttribute ("type", type);
    // MusicXML takes this as a percentage of the normal note size, so the setting goes out
    // unconverted.
    AddTextChild (*appearance, "note-size", juce::String (e.gracePct))->setAttribute ("type", "grace");
    // The distance includes the thickness of a beam, less 16: a gap of 60 and a beam of 50 give 94
    // units before the conversion to tenths.
    AddTextChild (*appearance, "distance", CMusicXmlExport::LengthToTenths (e.beamGapUnits + e.beamLineUnits - 16, false))
        ->setAttribute ("type", "beam");
}

// One score-part per track with its instrument and MIDI settings.
int CMusicXmlHeaderWriter::WritePartList (juce::XmlElement& root)
{
    auto* list = root.createNewChildElement ("part-list");
    for (int t = 0; t < m_context.m_pScore->GetNumTracks(); ++t)
    {
        const CTrack& track = *m_context.m_pScore->GetTrack (t);
        // Track 0 becomes "P1". The "part" elements must carry the same ids in the same document,
        // since a reader finds a part's entry by its id, as ReadPart of the import does.
        const juce::String id = "P" + juce::String (t + 1);
        // The score-instrument and the midi-instrument share this id ("P1-I1"), which ties the
        // MIDI settings to the instrument.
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
        // Only the track's first voice supplies the MIDI settings; what its other voices hold is
        // not written.
        const TTrackVoice& voice = track.m_voices[0];
        // MusicXML counts channels and programs from 1, the track from 0.
        AddTextChild (*midi, "midi-channel", juce::String (voice.channel + 1));
        // The mask keeps the low seven bits, so the result lies between 1 and 128: a patchId of
        // 152 leaves 24 and is written as 25.
        AddTextChild (*midi, "midi-program", juce::String ((voice.patchId & 0x7F) + 1));
        // A negative volume writes no element. Others go from the MIDI scale of 0 to 127 to a
        // percentage, rounded down: 127 gives 100, and 100 gives 78.
        if (voice.volume >= 0)
            AddTextChild (*midi, "volume", juce::String (voice.volume * 100 / 127));
        // The track keeps its pan as a controller value with 64 in the
        // centre; MusicXML counts degrees from the centre, -90 hard left.
        AddTextChild (*midi, "pan", juce::String ((voice.pan - 64) * 90 / 64));
    }
    return 0;
}
