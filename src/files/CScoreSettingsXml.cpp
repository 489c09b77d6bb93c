#include "files/CScoreSettingsXml.h"

#include "app/TemplatePreview.h"
#include "files/XmlListAttributes.h"
#include "model/items/CXmlAttr.h"
#include "model/items/Utf8Field.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"

#include <string>

namespace
{
    using TSettings = CScore::TSettings;

    // A byte flag of the document settings and its attribute.
    struct TFlagAttr
    {
        const char* name;
        bool TSettings::*field;
    };

    // Attributes of "Settings" before "multiRestPct".
    const TFlagAttr LEADING_FLAGS[] = {
        { "showMargins", &TSettings::showMargins },
        { "leftEdge", &TSettings::leftEdge },
        { "transposed", &TSettings::transposed },
        { "playRepeats", &TSettings::playRepeats },
    };

    const TFlagAttr MIDDLE_FLAGS[] = {
        { "separations", &TSettings::separations },
        { "filledRests", &TSettings::filledRests },
        { "showRulers", &TSettings::showRulers },
        { "showGrid", &TSettings::showGrid },
        { "showVoiceColors", &TSettings::showVoiceColors },
        { "centerSingleNotes", &TSettings::centerSingleNotes },
        { "doubleBarAtEnd", &TSettings::doubleBarAtEnd },
    };

    const TFlagAttr GROUP_FLAGS[] = {
        { "rightJustifyTrackNames", &TSettings::rightJustifyTrackNames },
        { "showGroupNames", &TSettings::showGroupNames },
        { "showGroupAbbr", &TSettings::showGroupAbbr },
    };

    const TFlagAttr VIEW_FLAGS[] = {
        { "showAsBooklet", &TSettings::showAsBooklet },
        { "showInvisibles", &TSettings::showInvisibles },
        { "wingedRepeats", &TSettings::wingedRepeats },
        { "printCueNotes", &TSettings::printCueNotes },
    };

    // Written only when set.
    const TFlagAttr OPTIONAL_FLAGS[] = {
        { "loweredAccidentals", &TSettings::loweredAccidentals },
        { "useAlternateMeterOnParts", &TSettings::useAlternateMeterOnParts },
    };

    // "Chords" flags (besides "showFrames" and "grooveSymbols").
    const TFlagAttr CHORD_LEADING_FLAGS[] = {
        { "replaceOmit", &TSettings::replaceOmit },
        { "bassBelow", &TSettings::bassBelow },
    };

    const TFlagAttr CHORD_TRAILING_FLAGS[] = {
        { "solidBarre", &TSettings::solidBarre },
        { "nashville", &TSettings::nashville },
        { "showLegend", &TSettings::showLegend },
        { "halfDim", &TSettings::halfDim },
        { "omitMaj7", &TSettings::omitMaj7 },
        { "omitSus4", &TSettings::omitSus4 },
    };

    const char* const SUFFIX_KINDS[6] = { "major", "minor", "major7", "sus", "aug", "alterations" };

    const char* const FONT_SET_NAMES[CScore::NUM_FONT_SETS] = { "Fonts", "GrooveFonts", "BravuraFonts" };

    const char* const TITLE_BLOCK_NAMES[CScore::NUM_TITLE_BLOCKS] = { "Title", "Instructions", "Composer", "Copyright" };

    // The printer name field's size, bytes with the terminating NUL.
    constexpr int PRINTER_NAME_SIZE = 32;

    // The music font whose name on the alternate-meter font of a set stands
    // for the default music font.
    constexpr const char* OLD_METER_FONT_NAME = "Corvane New";

    // Writes a run of flags.
    template <std::size_t N>
    void WriteFlags (const TSettings& s, juce::XmlElement& e, const TFlagAttr (&flags)[N])
    {
        for (const TFlagAttr& f : flags)
            CXmlAttr::SetInt (e, f.name, s.*f.field ? 1 : 0);
    }

    // Reads the flags of a run that the element has.
    template <std::size_t N>
    void ReadFlags (TSettings& s, const juce::XmlElement& e, const TFlagAttr (&flags)[N])
    {
        for (const TFlagAttr& f : flags)
            if (CXmlAttr::Has (e, f.name))
                s.*f.field = CXmlAttr::GetBool (e, f.name, false);
    }

    // A bool read as a flag when present.
    void ReadFlag (const juce::XmlElement& e, const char* name, bool& field)
    {
        if (CXmlAttr::Has (e, name))
            field = CXmlAttr::GetBool (e, name, false);
    }

    // The printer name, cut to its 32-byte field at a character boundary.
    juce::String FitPrinterName (const juce::String& name)
    {
        char field[PRINTER_NAME_SIZE];
        StoreUtf8Field (field, PRINTER_NAME_SIZE, name);
        return ReadUtf8Field (field, PRINTER_NAME_SIZE);
    }

    // "Settings" attributes in the file order.
    void WriteSettingsAttributes (const CScore& score, juce::XmlElement& e)
    {
        const TSettings& s = score.m_settings;
        WriteFlags (s, e, LEADING_FLAGS);
        CXmlAttr::SetInt (e, "playStyle", s.playStyle);
        WriteFlags (s, e, MIDDLE_FLAGS);
        CXmlAttr::SetInt (e, "multiRestPct", s.multiRestPct);
        CXmlAttr::SetInt (e, "fontType", score.m_fontType);
        CXmlAttr::SetInt (e, "capoPos", static_cast<std::uint8_t> (s.capoPos));
        CXmlAttr::SetInt (e, "capoTextPos", static_cast<std::uint8_t> (s.capoTextPos));
        WriteFlags (s, e, GROUP_FLAGS);
        CXmlAttr::SetInt (e, "zoomPct", score.m_zoom);
        CXmlAttr::SetInt (e, "viewType", s.viewType);
        CXmlAttr::SetInt (e, "viewFitType", s.viewFitType);
        CXmlAttr::SetInt (e, "printPct", score.m_pageScale);
        WriteFlags (s, e, VIEW_FLAGS);
        for (const TFlagAttr& f : OPTIONAL_FLAGS)
            if (s.*f.field)
                CXmlAttr::SetInt (e, f.name, 1);
        CXmlAttr::SetInt (e, "background", score.m_background);
        CXmlAttr::SetInt (e, "partBackground", score.m_partBackground);
        CXmlAttr::SetInt (e, "trackHeight", s.trackHeight);
        SetIntListAttribute (e, "voiceColors", score.m_voiceColors, 8);
    }

    // "Settings" attributes: missing ones keep their fields, the voice
    // colours become 0.
    void ReadSettingsAttributes (CScore& score, const juce::XmlElement& e)
    {
        TSettings& s = score.m_settings;
        ReadFlags (s, e, LEADING_FLAGS);
        CXmlAttr::ReadInto (e, "playStyle", s.playStyle);
        ReadFlags (s, e, MIDDLE_FLAGS);
        CXmlAttr::ReadInto (e, "multiRestPct", s.multiRestPct);
        CXmlAttr::ReadInto (e, "fontType", score.m_fontType);
        CXmlAttr::ReadInto (e, "capoPos", s.capoPos);
        CXmlAttr::ReadInto (e, "capoTextPos", s.capoTextPos);
        ReadFlags (s, e, GROUP_FLAGS);
        CXmlAttr::ReadInto (e, "zoomPct", score.m_zoom);
        CXmlAttr::ReadInto (e, "viewType", s.viewType);
        CXmlAttr::ReadInto (e, "viewFitType", s.viewFitType);
        CXmlAttr::ReadInto (e, "printPct", score.m_pageScale);
        ReadFlags (s, e, VIEW_FLAGS);
        ReadFlags (s, e, OPTIONAL_FLAGS);
        CXmlAttr::ReadInto (e, "background", score.m_background);
        CXmlAttr::ReadInto (e, "partBackground", score.m_partBackground);
        GetIntListAttribute (e, "voiceColors", score.m_voiceColors, 8);
        CXmlAttr::ReadInto (e, "trackHeight", s.trackHeight);
    }

    // "Printer".
    void WritePrinter (const CScore& score, juce::XmlElement& settings)
    {
        auto* e = settings.createNewChildElement ("Printer");
        CXmlAttr::SetInt (*e, "duplex", score.m_printer.duplex);
        CXmlAttr::SetInt (*e, "sizeIndex", score.m_printer.sizeIndex);
        CXmlAttr::SetInt (*e, "scale", score.m_printer.scale);
        e->setAttribute ("name", score.m_printer.name);
        CXmlAttr::SetInt (*e, "source", score.m_printer.source);
    }

    // "Printer": duplex, size and name read as 0 or empty when missing.
    void ReadPrinter (CScore& score, const juce::XmlElement& settings)
    {
        const auto* e = CXmlAttr::FindChild (settings, "Printer");
        if (e == nullptr)
            return;
        score.m_printer.duplex = CXmlAttr::GetInt (*e, "duplex", 0);
        score.m_printer.sizeIndex = CXmlAttr::GetInt (*e, "sizeIndex", 0);
        CXmlAttr::ReadInto (*e, "scale", score.m_printer.scale);
        score.m_printer.name = FitPrinterName (e->getStringAttribute ("name"));
        CXmlAttr::ReadInto (*e, "source", score.m_printer.source);
    }

    // "Chords" with its six suffix kinds and "Parentheses".
    void WriteChords (const CScore& score, juce::XmlElement& settings)
    {
        const TSettings& s = score.m_settings;
        auto* e = settings.createNewChildElement ("Chords");
        WriteFlags (s, *e, CHORD_LEADING_FLAGS);
        CXmlAttr::SetInt (*e, "belowStyle", s.belowStyle);
        CXmlAttr::SetInt (*e, "largeChords", s.largeChords ? 1 : 0);
        CXmlAttr::SetInt (*e, "showFrames", s.showFrames ? 1 : 0);
        WriteFlags (s, *e, CHORD_TRAILING_FLAGS);
        CXmlAttr::SetInt (*e, "grooveSymbols", s.grooveSymbols ? 1 : 0);
        for (int k = 0; k < 6; ++k)
        {
            auto* kind = e->createNewChildElement (SUFFIX_KINDS[k]);
            CXmlAttr::SetInt (*kind, "spelling", s.chordSpelling[k]);
            CXmlAttr::SetInt (*kind, "baseline", s.chordBaseline[k]);
            CXmlAttr::SetInt (*kind, "scale", s.chordScale[k]);
        }
        auto* paren = e->createNewChildElement ("Parentheses");
        CXmlAttr::SetInt (*paren, "alterations", s.parenAlterations ? 1 : 0);
        CXmlAttr::SetInt (*paren, "modifiers", s.parenModifiers ? 1 : 0);
        CXmlAttr::SetInt (*paren, "major7th", s.parenMajor7 ? 1 : 0);
    }

    // "Chords"; "framesOff" of "Settings" is honoured first, "showFrames"
    // overrides it. Old files get the suffix baseline and scale of today.
    void ReadChords (CScore& score, const juce::XmlElement& settings, int fileVersion)
    {
        TSettings& s = score.m_settings;
        const auto* e = CXmlAttr::FindChild (settings, "Chords");
        if (e == nullptr)
            return;
        ReadFlags (s, *e, CHORD_LEADING_FLAGS);
        CXmlAttr::ReadInto (*e, "belowStyle", s.belowStyle);
        ReadFlag (*e, "largeChords", s.largeChords);
        if (CXmlAttr::Has (settings, "framesOff"))
            s.showFrames = ! CXmlAttr::GetBool (settings, "framesOff", false);
        ReadFlag (*e, "showFrames", s.showFrames);
        ReadFlags (s, *e, CHORD_TRAILING_FLAGS);
        s.grooveSymbols = CXmlAttr::GetBool (*e, "grooveSymbols", false);
        for (int k = 0; k < 6; ++k)
            if (const auto* kind = CXmlAttr::FindChild (*e, SUFFIX_KINDS[k]))
            {
                CXmlAttr::ReadInto (*kind, "spelling", s.chordSpelling[k]);
                CXmlAttr::ReadInto (*kind, "baseline", s.chordBaseline[k]);
                CXmlAttr::ReadInto (*kind, "scale", s.chordScale[k]);
            }
        if (const auto* paren = CXmlAttr::FindChild (*e, "Parentheses"))
        {
            s.parenAlterations = CXmlAttr::GetInt (*paren, "alterations", s.parenAlterations ? 1 : 0) != 0;
            s.parenModifiers = CXmlAttr::GetInt (*paren, "modifiers", s.parenModifiers ? 1 : 0) != 0;
            s.parenMajor7 = CXmlAttr::GetInt (*paren, "major7th", s.parenMajor7 ? 1 : 0) != 0;
        }
        if (fileVersion < CScoreSettingsXml::SUFFIX_BASELINE_VERSION)
            for (int k = 0; k < 5; ++k)
                if (s.chordBaseline[k] == 0)
                {
                    s.chordBaseline[k] = 1;
                    s.chordScale[k] = 80;
                }
    }

    // "Layout". The first of the two bars-per-system numbers goes under
    // "minBarsPerSystem", so that it survives a save.
    void WriteLayout (const CScore& score, juce::XmlElement& settings)
    {
        const CScore::TLayout& l = score.m_layout;
        auto* e = settings.createNewChildElement ("Layout");
        CXmlAttr::SetInt (*e, "multiRests", l.multiRests ? 1 : 0);
        CXmlAttr::SetInt (*e, "showMRRange", l.showMRRange ? 1 : 0);
        CXmlAttr::SetInt (*e, "showMRBelow", l.showMRBelow ? 1 : 0);
        CXmlAttr::SetInt (*e, "minMulti", l.minMulti);
        CXmlAttr::SetInt (*e, "maxMulti", l.maxMulti);
        CXmlAttr::SetInt (*e, "barsPerSystem", l.barsPerSystem ? 1 : 0);
        CXmlAttr::SetInt (*e, "barsEvenly", l.barsEvenly ? 1 : 0);
        CXmlAttr::SetInt (*e, "maxBarsPerSystem", l.barCount);
        CXmlAttr::SetInt (*e, "systemsPerPage", l.systemsPerPage ? 1 : 0);
        CXmlAttr::SetInt (*e, "minSystemsPerPage", l.minSystemsPerPage);
        CXmlAttr::SetInt (*e, "maxSystemsPerPage", l.maxSystemsPerPage);
        CXmlAttr::SetInt (*e, "minBarsPerSystem", l.lowerBarCount);
    }

    // "Layout" (or "layout"); a file without "minBarsPerSystem" gives both
    // bars-per-system numbers the value of "maxBarsPerSystem".
    void ReadLayout (CScore& score, const juce::XmlElement& settings)
    {
        CScore::TLayout& l = score.m_layout;
        const auto* e = CXmlAttr::FindChild (settings, "Layout");
        if (e == nullptr)
            return;
        ReadFlag (*e, "multiRests", l.multiRests);
        ReadFlag (*e, "showMRRange", l.showMRRange);
        ReadFlag (*e, "showMRBelow", l.showMRBelow);
        CXmlAttr::ReadInto (*e, "minMulti", l.minMulti);
        CXmlAttr::ReadInto (*e, "maxMulti", l.maxMulti);
        ReadFlag (*e, "barsPerSystem", l.barsPerSystem);
        ReadFlag (*e, "barsEvenly", l.barsEvenly);
        if (CXmlAttr::ReadInto (*e, "maxBarsPerSystem", l.barCount))
            l.lowerBarCount = l.barCount;
        CXmlAttr::ReadInto (*e, "minBarsPerSystem", l.lowerBarCount);
        ReadFlag (*e, "systemsPerPage", l.systemsPerPage);
        CXmlAttr::ReadInto (*e, "minSystemsPerPage", l.minSystemsPerPage);
        CXmlAttr::ReadInto (*e, "maxSystemsPerPage", l.maxSystemsPerPage);
    }

    // "TimeCode".
    void WriteTimeCode (const CScore& score, juce::XmlElement& settings)
    {
        const TSettings& s = score.m_settings;
        auto* e = settings.createNewChildElement ("TimeCode");
        CXmlAttr::SetInt (*e, "pos", static_cast<std::uint8_t> (s.timeCodePos));
        CXmlAttr::SetInt (*e, "atEnd", s.timeCodeAtEnd ? 1 : 0);
        CXmlAttr::SetInt (*e, "type", static_cast<std::uint8_t> (s.timeCodeType));
        CXmlAttr::SetInt (*e, "hideFirst", s.timeCodeHideFirst ? 1 : 0);
        CXmlAttr::SetInt (*e, "drawGrid", s.timeCodeDrawGrid ? 1 : 0);
        CXmlAttr::SetInt (*e, "drawTempo", s.timeCodeDrawTempo ? 1 : 0);
        CXmlAttr::SetInt (*e, "centerText", s.timeCodeCenterText ? 1 : 0);
        CXmlAttr::SetInt (*e, "frames", s.frames);
        CXmlAttr::SetInt (*e, "start", s.start);
        CXmlAttr::SetInt (*e, "videoAtTime", s.videoAtTime);
        CXmlAttr::SetInt (*e, "videoFromTime", s.videoFromTime);
    }

    // "TimeCode": missing attributes keep their fields.
    void ReadTimeCode (CScore& score, const juce::XmlElement& settings)
    {
        TSettings& s = score.m_settings;
        const auto* e = CXmlAttr::FindChild (settings, "TimeCode");
        if (e == nullptr)
            return;
        CXmlAttr::ReadInto (*e, "pos", s.timeCodePos);
        ReadFlag (*e, "atEnd", s.timeCodeAtEnd);
        CXmlAttr::ReadInto (*e, "type", s.timeCodeType);
        ReadFlag (*e, "hideFirst", s.timeCodeHideFirst);
        ReadFlag (*e, "drawGrid", s.timeCodeDrawGrid);
        ReadFlag (*e, "drawTempo", s.timeCodeDrawTempo);
        ReadFlag (*e, "centerText", s.timeCodeCenterText);
        CXmlAttr::ReadInto (*e, "frames", s.frames);
        CXmlAttr::ReadInto (*e, "start", s.start);
        CXmlAttr::ReadInto (*e, "videoAtTime", s.videoAtTime);
        CXmlAttr::ReadInto (*e, "videoFromTime", s.videoFromTime);
    }

    // "Paper": size, the four margins as one text, orientation and units.
    void WritePaper (const CScore& score, juce::XmlElement& settings)
    {
        const TPaper& p = score.m_paper;
        auto* e = settings.createNewChildElement ("Paper");
        CXmlAttr::SetInt (*e, "width", p.width);
        CXmlAttr::SetInt (*e, "height", p.height);
        e->setAttribute ("margin", juce::String (p.leftMargin) + " " + juce::String (p.topMargin) + " "
                                       + juce::String (p.rightMargin) + " " + juce::String (p.bottomMargin));
        CXmlAttr::SetInt (*e, "marginType", p.marginType);
        CXmlAttr::SetInt (*e, "landScape", score.m_settings.landScape ? 1 : 0);
        CXmlAttr::SetInt (*e, "numberSystem", static_cast<std::uint8_t> (score.m_settings.numberSystem));
    }

    // "Paper": missing attributes keep their fields.
    void ReadPaper (CScore& score, const juce::XmlElement& settings)
    {
        TPaper& p = score.m_paper;
        const auto* e = CXmlAttr::FindChild (settings, "Paper");
        if (e == nullptr)
            return;
        CXmlAttr::ReadInto (*e, "width", p.width);
        CXmlAttr::ReadInto (*e, "height", p.height);
        if (CXmlAttr::Has (*e, "margin"))
        {
            juce::StringArray parts;
            parts.addTokens (e->getStringAttribute ("margin"), " ", "");
            parts.removeEmptyStrings();
            std::int32_t* margins[4] = { &p.leftMargin, &p.topMargin, &p.rightMargin, &p.bottomMargin };
            for (int i = 0; i < 4; ++i)
                *margins[i] = i < parts.size() ? CXmlAttr::ParseInt (parts[i]) : 0;
        }
        CXmlAttr::ReadInto (*e, "marginType", p.marginType);
        ReadFlag (*e, "landScape", score.m_settings.landScape);
        CXmlAttr::ReadInto (*e, "numberSystem", score.m_settings.numberSystem);
    }

    // "HollywoodLines".
    void WriteHollywood (const CScore& score, juce::XmlElement& settings)
    {
        const CScore::THollywoodLines& h = score.m_hollywood;
        auto* e = settings.createNewChildElement ("HollywoodLines");
        CXmlAttr::SetInt (*e, "lineWidth", h.lineWidth);
        CXmlAttr::SetInt (*e, "lineXOffset", h.lineXOffset);
        CXmlAttr::SetInt (*e, "lineYOffset", h.lineYOffset);
        CXmlAttr::SetInt (*e, "topGap", h.topGap);
        CXmlAttr::SetInt (*e, "bottomGap", h.bottomGap);
    }

    // "HollywoodLines": a line width of 0 becomes 12.
    void ReadHollywood (CScore& score, const juce::XmlElement& settings)
    {
        CScore::THollywoodLines& h = score.m_hollywood;
        const auto* e = CXmlAttr::FindChild (settings, "HollywoodLines");
        if (e == nullptr)
            return;
        CXmlAttr::ReadInto (*e, "lineWidth", h.lineWidth);
        CXmlAttr::ReadInto (*e, "lineXOffset", h.lineXOffset);
        CXmlAttr::ReadInto (*e, "lineYOffset", h.lineYOffset);
        CXmlAttr::ReadInto (*e, "topGap", h.topGap);
        CXmlAttr::ReadInto (*e, "bottomGap", h.bottomGap);
        if (h.lineWidth == 0)
            h.lineWidth = 12;
    }

    // The three font sets, then the font map.
    void ReadFontSets (CScore& score, const juce::XmlElement& settings)
    {
        for (int k = 0; k < CScore::NUM_FONT_SETS; ++k)
        {
            const auto* e = CXmlAttr::FindChild (settings, FONT_SET_NAMES[k]);
            if (e == nullptr)
                continue;
            TFontSet& set = score.m_fontSets[k];
            set.ReadXml (*e);
            TFontInfo& meter = set.m_fonts[TFontSet::ALT_METER];
            const juce::String name = e->getStringAttribute (TFontSet::GetAttributeName (TFontSet::ALT_METER))
                                          .upToFirstOccurrenceOf (",", false, false);
            if (name == OLD_METER_FONT_NAME)
                meter.m_id = gMusicFont.m_id;
        }
    }
}

// Attributes, then the children in the file order.
void CScoreSettingsXml::WriteSettings (CScore& score, juce::XmlElement& root)
{
    auto* settings = root.createNewChildElement ("Settings");
    WriteSettingsAttributes (score, *settings);
    WritePrinter (score, *settings);
    WriteChords (score, *settings);
    WriteLayout (score, *settings);
    WriteTimeCode (score, *settings);
    if (score.m_pToolPanel != nullptr)
        settings->addChildElement (new juce::XmlElement (*score.m_pToolPanel));
    WritePaper (score, *settings);
    WriteHollywood (score, *settings);
    for (int k = 0; k < CScore::NUM_FONT_SETS; ++k)
        score.m_fontSets[k].WriteXml (*settings->createNewChildElement (FONT_SET_NAMES[k]));
    settings->createNewChildElement ("FontMap");
}

// The section in the reading order: attributes, printer, chords, the tool
// panel, paper, film lines, time code, layout and fonts.
void CScoreSettingsXml::ReadSettings (CScore& score, const juce::XmlElement& root, int fileVersion)
{
    const auto* settings = CXmlAttr::FindChild (root, "Settings");
    if (settings == nullptr)
        return;
    ReadSettingsAttributes (score, *settings);
    ReadPrinter (score, *settings);
    ReadChords (score, *settings, fileVersion);
    score.m_pToolPanel.reset();
    if (! gTemplatePreview)
        if (const auto* panel = CXmlAttr::FindChild (*settings, "ToolPanel"))
            score.m_pToolPanel = std::make_unique<juce::XmlElement> (*panel);
    ReadPaper (score, *settings);
    ReadHollywood (score, *settings);
    ReadTimeCode (score, *settings);
    ReadLayout (score, *settings);
    ReadFontSets (score, *settings);
}

// The blocks, then the headers and the footers.
void CScoreSettingsXml::WriteTitlePage (const CScore& score, juce::XmlElement& root)
{
    auto* page = root.createNewChildElement ("TitlePage");
    for (int b = 0; b < CScore::NUM_TITLE_BLOCKS; ++b)
        score.m_titles[b].WriteXml (*page->createNewChildElement (TITLE_BLOCK_NAMES[b]));
    for (const THeaderFooter& header : score.m_headers)
        header.WriteXml (*page->createNewChildElement ("Header"));
    for (const THeaderFooter& footer : score.m_footers)
        footer.WriteXml (*page->createNewChildElement ("Footer"));
}

// Headers and footers in document order (further ones are ignored); the
// texts' fonts then decide the active set's title, header and footer fonts.
void CScoreSettingsXml::ReadTitlePage (CScore& score, const juce::XmlElement& root)
{
    if (const auto* page = CXmlAttr::FindChild (root, "TitlePage"))
    {
        for (int b = 0; b < CScore::NUM_TITLE_BLOCKS; ++b)
            if (const auto* block = page->getChildByName (TITLE_BLOCK_NAMES[b]))
                score.m_titles[b].ReadXml (*block);
        int headers = 0;
        int footers = 0;
        for (const auto* child : page->getChildIterator())
        {
            if (child->hasTagName ("Header") && headers < 2)
                score.m_headers[headers++].ReadXml (*child);
            else if (child->hasTagName ("Footer") && footers < 2)
                score.m_footers[footers++].ReadXml (*child);
        }
    }

    const int active = juce::jlimit (0, CScore::NUM_FONT_SETS - 1, static_cast<int> (score.m_fontType));
    TFontSet& set = score.m_fontSets[active];
    for (int b = 0; b < CScore::NUM_TITLE_BLOCKS; ++b)
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
            set.m_fonts[TFontSet::TITLE + b * TTextBlock::NUM_LINES + line] = score.m_titles[b].m_fonts[line];
    for (int i = 0; i < 2; ++i)
    {
        set.m_fonts[TFontSet::HEADER + i] = score.m_headers[i].m_font;
        set.m_fonts[TFontSet::FOOTER + i] = score.m_footers[i].m_font;
    }
}

// "InstrumentName" under the root.
void CScoreSettingsXml::WriteInstrumentName (const CScore& score, juce::XmlElement& root)
{
    score.m_instrumentName.WriteXml (*root.createNewChildElement ("InstrumentName"));
}

// "InstrumentName" when present.
void CScoreSettingsXml::ReadInstrumentName (CScore& score, const juce::XmlElement& root)
{
    if (const auto* e = CXmlAttr::FindChild (root, "InstrumentName"))
        score.m_instrumentName.ReadXml (*e);
}
