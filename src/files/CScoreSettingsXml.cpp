/*
 * Turns a score's document settings, font sets and title-page texts into child elements of the
 * file's root, and reads them back into the score. The ForEach templates each hold one list of
 * attribute names and fields; a writer visitor or a reader visitor is run over the same list,
 * which keeps both directions in step. On reading, an absent element or attribute mostly leaves
 * the score's value alone, and the exceptions are handled in the reader concerned. ReadSettings
 * has to run before ReadTitlePage, because the latter picks a font set by the font type read there
 * and overwrites fonts that the stored sets would otherwise replace.
 */
#include "files/CScoreSettingsXml.h"

#include "model/items/TemplatePreview.h"
#include "model/items/XmlListAttributes.h"
#include "model/items/CXmlAttr.h"
#include "model/items/Utf8Field.h"
#include "model/score/CScore.h"
#include "prefs/FontMapFile.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "platform/XmlNames.h"

#include <string>

namespace
{
    using TSettings = CScore::TSettings;

    // A byte flag of the document settings and its attribute.
    struct TFlagAttr
    {
        const char* name;
        // A pointer to member names the field without needing a score. Applied to a const
        // TSettings it gives a const bool and to a mutable one an assignable bool, so the same
        // table serves writing and reading.
        bool TSettings::*field;
    };

    // Attributes of "Settings" before "multiRestPct".
    const TFlagAttr LEADING_FLAGS[] = {
        { "showMargins", &TSettings::showMargins },
        { "leftEdge", &TSettings::leftEdge },
        { "transposed", &TSettings::transposed },
        { "playRepeats", &TSettings::playRepeats },
    };

    // These come between "playStyle" and "multiRestPct". The order of the entries is the order of
    // the attributes in the file.
    const TFlagAttr MIDDLE_FLAGS[] = {
        { "separations", &TSettings::separations },
        { "filledRests", &TSettings::filledRests },
        { "showRulers", &TSettings::showRulers },
        { "showGrid", &TSettings::showGrid },
        { "showVoiceColors", &TSettings::showVoiceColors },
        { "centerSingleNotes", &TSettings::centerSingleNotes },
        { "doubleBarAtEnd", &TSettings::doubleBarAtEnd },
    };

    // Placed between "capoTextPos" and "zoomPct".
    const TFlagAttr GROUP_FLAGS[] = {
        { "rightJustifyTrackNames", &TSettings::rightJustifyTrackNames },
        { "showGroupNames", &TSettings::showGroupNames },
        { "showGroupAbbr", &TSettings::showGroupAbbr },
    };

    // The last run of the first field list, written directly before the optional flags.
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

    // Follows "showFrames" in the attribute order.
    const TFlagAttr CHORD_TRAILING_FLAGS[] = {
        { "solidBarre", &TSettings::solidBarre },
        { "nashville", &TSettings::nashville },
        { "showLegend", &TSettings::showLegend },
        { "halfDim", &TSettings::halfDim },
        { "omitMaj7", &TSettings::omitMaj7 },
        { "omitSus4", &TSettings::omitSus4 },
    };

    // The position is also the index into chordSpelling, chordBaseline and chordScale, so
    // reordering the names would load values into another kind. "alterations" has to stay last:
    // the correction for old files in ReadChords covers indexes 0 to 4 and leaves index 5 as read.
    const char* const SUFFIX_KINDS[6] = { "major", "minor", "major7", "sus", "aug", "alterations" };

    // Indexed in parallel with m_fontSets, and the score's font type selects by the same number. A
    // new order here would put a stored set into the wrong slot.
    const char* const FONT_SET_NAMES[CScore::NUM_FONT_SETS] = { "Fonts", "GrooveFonts", "BravuraFonts" };

    // Indexed in parallel with m_titles. ReadTitlePage also computes font slots from this index,
    // so the order ties element name, text block and font slot together.
    const char* const TITLE_BLOCK_NAMES[CScore::NUM_TITLE_BLOCKS] = { "Title", "Instructions", "Composer", "Copyright" };

    // The printer name field's size, bytes with the terminating NUL.
    constexpr int PRINTER_NAME_SIZE = 32;

    // The music font whose name on the alternate-meter font of a set stands
    // for the default music font.
    constexpr const char* OLD_METER_FONT_NAME = "Corvane New";

    // Reads the flags of a run that the element has.
    template <std::size_t N>
    void ReadFlags (TSettings& s, const juce::XmlElement& e, const TFlagAttr (&flags)[N])
    {
        // The presence test comes first because GetBool alone would give false for a missing
        // attribute and so clear a field that should keep its value.
        for (const TFlagAttr& f : flags)
            if (CXmlAttr::Has (e, f.name))
                s.*f.field = CXmlAttr::GetBool (e, f.name, false);
    }

    // Passes a run of flags to a field list's visitor.
    template <typename TSettingsRef, typename TVisitor, std::size_t N>
    void ForEachFlag (TSettingsRef& s, TVisitor& f, const TFlagAttr (&flags)[N])
    {
        // The member access in flag.field binds before the pointer-to-member operator, so this
        // picks the table's field out of s. The visitor receives the field itself, which lets a
        // reader assign to it.
        for (const TFlagAttr& flag : flags)
            f.Bool (flag.name, s.*flag.field);
    }

    // A bool read as a flag when present.
    void ReadFlag (const juce::XmlElement& e, const char* name, bool& field)
    {
        // Serves a switch that sits in no flag table, such as "landScape" of "Paper".
        if (CXmlAttr::Has (e, name))
            field = CXmlAttr::GetBool (e, name, false);
    }

    // The printer name, cut to its 32-byte field at a character boundary.
    juce::String FitPrinterName (const juce::String& name)
    {
        // The round trip through a fixed buffer does the cutting. One of the 32 bytes is the NUL,
        // so 31 bytes of text remain: a name of 40 ASCII letters keeps its first 31. Where a
        // two-byte character would start at byte 31, it is dropped whole and 30 bytes stay.
        char field[PRINTER_NAME_SIZE];
        StoreUtf8Field (field, PRINTER_NAME_SIZE, name);
        return ReadUtf8Field (field, PRINTER_NAME_SIZE);
    }

    // "Settings" up to the optional flags, in writing order, for the writer
    // and the reader alike.
    template <typename TScore, typename TVisitor>
    void ForEachSettingsField (TScore& score, TVisitor&& f)
    {
        // The reference takes its constness from TScore: WriteSettingsAttributes passes a const
        // score and gets read access, ReadSettingsAttributes a mutable one whose fields the
        // visitor can fill.
        auto& s = score.m_settings;
        ForEachFlag (s, f, LEADING_FLAGS);
        f.Int ("playStyle", s.playStyle);
        ForEachFlag (s, f, MIDDLE_FLAGS);
        f.Int ("multiRestPct", s.multiRestPct);
        // The number is taken as it stands in the file. ReadTitlePage limits it to a valid index
        // before it selects a font set.
        f.Int ("fontType", score.m_fontType);
        f.UnsignedByte ("capoPos", s.capoPos);
        f.UnsignedByte ("capoTextPos", s.capoTextPos);
        ForEachFlag (s, f, GROUP_FLAGS);
        // Some values of this section live on the score itself rather than in m_settings, and
        // their attribute names differ from the member names. The names in quotes are the file
        // format; changing one would make existing files lose that value on reading.
        f.Int ("zoomPct", score.m_zoom);
        f.Int ("viewType", s.viewType);
        f.Int ("viewFitType", s.viewFitType);
        f.Int ("printPct", score.m_pageScale);
        ForEachFlag (s, f, VIEW_FLAGS);
    }

    // "Settings" after the optional flags, before the voice colours.
    template <typename TScore, typename TVisitor>
    void ForEachBackgroundField (TScore& score, TVisitor&& f)
    {
        // Kept apart from ForEachSettingsField because the optional flags are written between the
        // two lists.
        f.Int ("background", score.m_background);
        f.Int ("partBackground", score.m_partBackground);
        f.Int ("trackHeight", score.m_settings.trackHeight);
    }

    // "Chords" up to "grooveSymbols", for the writer and the reader alike.
    template <typename TSettingsRef, typename TVisitor>
    void ForEachChordField (TSettingsRef& s, TVisitor&& f)
    {
        ForEachFlag (s, f, CHORD_LEADING_FLAGS);
        f.Int ("belowStyle", s.belowStyle);
        f.Bool ("largeChords", s.largeChords);
        f.Bool ("showFrames", s.showFrames);
        // "grooveSymbols" is left to the callers: a reader that keeps missing fields would not
        // switch it off when the attribute is absent.
        ForEachFlag (s, f, CHORD_TRAILING_FLAGS);
    }

    // One chord-suffix kind, for the writer and the reader alike.
    template <typename TSettingsRef, typename TVisitor>
    void ForEachSuffixKindField (TSettingsRef& s, int k, TVisitor&& f)
    {
        // k runs from 0 to 5 and selects the same kind in three parallel arrays.
        f.Int ("spelling", s.chordSpelling[k]);
        f.Int ("baseline", s.chordBaseline[k]);
        f.Int ("scale", s.chordScale[k]);
    }

    // "Layout", for the writer and the reader alike.
    template <typename TLayout, typename TVisitor>
    void ForEachLayoutField (TLayout& l, TVisitor&& f)
    {
        f.Bool ("multiRests", l.multiRests);
        f.Bool ("showMRRange", l.showMRRange);
        f.Bool ("showMRBelow", l.showMRBelow);
        f.Int ("minMulti", l.minMulti);
        f.Int ("maxMulti", l.maxMulti);
        f.Bool ("barsPerSystem", l.barsPerSystem);
        f.Bool ("barsEvenly", l.barsEvenly);
        // The file's "maxBarsPerSystem" is barCount and its "minBarsPerSystem", at the end of the
        // list, is lowerBarCount. ReadLayout relies on this pairing when the second one is
        // missing.
        f.Int ("maxBarsPerSystem", l.barCount);
        f.Bool ("systemsPerPage", l.systemsPerPage);
        f.Int ("minSystemsPerPage", l.minSystemsPerPage);
        f.Int ("maxSystemsPerPage", l.maxSystemsPerPage);
        f.Int ("minBarsPerSystem", l.lowerBarCount);
    }

    // "TimeCode", for the writer and the reader alike.
    template <typename TSettingsRef, typename TVisitor>
    void ForEachTimeCodeField (TSettingsRef& s, TVisitor&& f)
    {
        f.UnsignedByte ("pos", s.timeCode.pos);
        f.Bool ("atEnd", s.timeCode.atEnd);
        f.UnsignedByte ("type", s.timeCode.type);
        f.Bool ("hideFirst", s.timeCode.hideFirst);
        f.Bool ("drawGrid", s.timeCode.drawGrid);
        f.Bool ("drawTempo", s.timeCode.drawTempo);
        f.Bool ("centerText", s.timeCode.centerText);
        f.Int ("frames", s.timeCode.frames);
        f.Int ("start", s.timeCode.start);
        f.Int ("videoAtTime", s.timeCode.videoAtTime);
        f.Int ("videoFromTime", s.timeCode.videoFromTime);
    }

    // "HollywoodLines", for the writer and the reader alike.
    template <typename THollywood, typename TVisitor>
    void ForEachHollywoodLinesField (THollywood& h, TVisitor&& f)
    {
        f.Int ("lineWidth", h.lineWidth);
        f.Int ("lineXOffset", h.lineXOffset);
        f.Int ("lineYOffset", h.lineYOffset);
        f.Int ("topGap", h.topGap);
        f.Int ("bottomGap", h.bottomGap);
    }

    // "Settings" attributes in the file order.
    void WriteSettingsAttributes (const CScore& score, juce::XmlElement& e)
    {
        // New attributes are appended to the element, so the order of the calls here is the order
        // in the file.
        ForEachSettingsField (score, CXmlAttr::CFieldWriter { e });
        // An unset flag leaves no attribute behind. ReadFlags then keeps the field, so absence
        // means off when the score being filled holds false beforehand.
        for (const TFlagAttr& f : OPTIONAL_FLAGS)
            if (score.m_settings.*f.field)
                CXmlAttr::SetInt (e, f.name, 1);
        ForEachBackgroundField (score, CXmlAttr::CFieldWriter { e });
        // Eight colours go into one attribute as a list; the count has to match the one in
        // ReadSettingsAttributes.
        SetIntListAttribute (e, "voiceColors", score.m_voiceColors, 8);
    }

    // "Settings" attributes: missing ones keep their fields, the voice
    // colours become 0.
    void ReadSettingsAttributes (CScore& score, const juce::XmlElement& e)
    {
        // One reader serves both lists, and with KEEP an attribute the file lacks leaves its field
        // untouched.
        CXmlAttr::CFieldReader reader { e, CXmlAttr::TMissing::KEEP };
        ForEachSettingsField (score, reader);
        ReadFlags (score.m_settings, e, OPTIONAL_FLAGS);
        ForEachBackgroundField (score, reader);
        GetIntListAttribute (e, "voiceColors", score.m_voiceColors, 8);
    }

    // Only while scores keep the palette layout: the tool panel's layout as
    // it is now (the score keeps a copy), or the score's own when no panel
    // exists.
    void WriteToolPanel (CScore& score, juce::XmlElement& settings)
    {
        if (! gPrefs.m_palettesWithScore)
            return;
        // Refreshes m_pToolPanel before it is copied below. This call changes the score, which is
        // why WriteSettings takes it non-const.
        score.SaveToolPanel();
        // The parent element owns and deletes what is added to it. A deep copy is therefore handed
        // over; giving it the score's own element would leave two owners for one object.
        if (score.m_pToolPanel != nullptr)
            settings.addChildElement (new juce::XmlElement (*score.m_pToolPanel));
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
        // Unlike the values around them, the scale and the source keep what the score had when
        // their attributes are missing.
        CXmlAttr::ReadInto (*e, "scale", score.m_printer.scale);
        // The cut happens on reading, so a name of any length in the file fits the field size from
        // here on. WritePrinter writes the name as it is held.
        score.m_printer.name = FitPrinterName (e->getStringAttribute ("name"));
        CXmlAttr::ReadInto (*e, "source", score.m_printer.source);
    }

    // "Chords" with its six suffix kinds and "Parentheses".
    void WriteChords (const CScore& score, juce::XmlElement& settings)
    {
        const TSettings& s = score.m_settings;
        auto* e = settings.createNewChildElement ("Chords");
        ForEachChordField (s, CXmlAttr::CFieldWriter { *e });
        CXmlAttr::SetInt (*e, "grooveSymbols", s.grooveSymbols ? 1 : 0);
        // Every kind gets its own child element, whatever its values are. The 6 is the length of
        // SUFFIX_KINDS.
        for (int k = 0; k < 6; ++k)
        {
            ForEachSuffixKindField (s, k, CXmlAttr::CFieldWriter { *e->createNewChildElement (SUFFIX_KINDS[k]) });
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
        // This has to stay ahead of the field list. With framesOff="1" alone, showFrames becomes
        // false; if "Chords" also has showFrames="1", the list sets it back to true. Without a
        // "Chords" element the function has already returned and "framesOff" has no effect.
        if (CXmlAttr::Has (settings, "framesOff"))
            s.showFrames = ! CXmlAttr::GetBool (settings, "framesOff", false);
        ForEachChordField (s, CXmlAttr::CFieldReader { *e, CXmlAttr::TMissing::KEEP });
        // Unlike the other switches, a missing "grooveSymbols" is off.
        s.grooveSymbols = CXmlAttr::GetBool (*e, "grooveSymbols", false);
        // A kind whose element is missing keeps its spelling, baseline and scale.
        for (int k = 0; k < 6; ++k)
            if (const auto* kind = CXmlAttr::FindChild (*e, SUFFIX_KINDS[k]))
                ForEachSuffixKindField (s, k, CXmlAttr::CFieldReader { *kind, CXmlAttr::TMissing::KEEP });
        if (const auto* paren = CXmlAttr::FindChild (*e, "Parentheses"))
        {
            // The present state is passed as the default, so a missing attribute changes nothing.
            // Any number other than 0 counts as on.
            s.parenAlterations = CXmlAttr::GetInt (*paren, "alterations", s.parenAlterations ? 1 : 0) != 0;
            s.parenModifiers = CXmlAttr::GetInt (*paren, "modifiers", s.parenModifiers ? 1 : 0) != 0;
            s.parenMajor7 = CXmlAttr::GetInt (*paren, "major7th", s.parenMajor7 ? 1 : 0) != 0;
        }
        // Runs after the kinds are read, so it sees their final values. In a file of version 1290
        // a kind with baseline 0 and scale 100 becomes baseline 1 and scale 80, while one with
        // baseline 2 keeps both numbers. From version 1296 on, a baseline of 0 stands as a real
        // value.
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
        ForEachLayoutField (score.m_layout, CXmlAttr::CFieldWriter { *settings.createNewChildElement ("Layout") });
    }

    // "Layout" (or "layout"); a file without "minBarsPerSystem" gives both
    // bars-per-system numbers the value of "maxBarsPerSystem".
    void ReadLayout (CScore& score, const juce::XmlElement& settings)
    {
        CScore::TLayout& l = score.m_layout;
        const auto* e = CXmlAttr::FindChild (settings, "Layout");
        if (e == nullptr)
            return;
        ForEachLayoutField (l, CXmlAttr::CFieldReader { *e, CXmlAttr::TMissing::KEEP });
        // Presence is tested, not the value, and barCount must already be read. A file with just
        // maxBarsPerSystem="6" gives 6 and 6; one that adds minBarsPerSystem="4" gives
        // lowerBarCount 4 and barCount 6; one with neither leaves both fields alone.
        if (CXmlAttr::Has (*e, "maxBarsPerSystem") && ! CXmlAttr::Has (*e, "minBarsPerSystem"))
            l.lowerBarCount = l.barCount;
    }

    // "TimeCode".
    void WriteTimeCode (const CScore& score, juce::XmlElement& settings)
    {
        ForEachTimeCodeField (score.m_settings, CXmlAttr::CFieldWriter { *settings.createNewChildElement ("TimeCode") });
    }

    // "TimeCode": missing attributes keep their fields.
    void ReadTimeCode (CScore& score, const juce::XmlElement& settings)
    {
        TSettings& s = score.m_settings;
        const auto* e = CXmlAttr::FindChild (settings, "TimeCode");
        if (e == nullptr)
            return;
        ForEachTimeCodeField (s, CXmlAttr::CFieldReader { *e, CXmlAttr::TMissing::KEEP });
    }

    // "Paper": size, the four margins as one text, orientation and units.
    void WritePaper (const CScore& score, juce::XmlElement& settings)
    {
        const TPaper& p = score.m_paper;
        auto* e = settings.createNewChildElement ("Paper");
        CXmlAttr::SetInt (*e, "width", p.width);
        CXmlAttr::SetInt (*e, "height", p.height);
        // The order is left, top, right, bottom, separated by single spaces. ReadPaper assigns the
        // numbers by position, so both places must change together.
        e->setAttribute ("margin", juce::String (p.leftMargin) + " " + juce::String (p.topMargin) + " "
                                       + juce::String (p.rightMargin) + " " + juce::String (p.bottomMargin));
        CXmlAttr::SetInt (*e, "marginType", p.marginType);
        CXmlAttr::SetInt (*e, "landScape", score.m_settings.landScape ? 1 : 0);
        // The cast keeps the low byte, so the number written lies between 0 and 255.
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
            // Tokens are split at spaces with no quote characters. Repeated spaces yield empty
            // tokens, which are removed next; left in, they would count as margins and shift the
            // later ones.
            parts.addTokens (e->getStringAttribute ("margin"), " ", "");
            parts.removeEmptyStrings();
            // Lists the targets in the order WritePaper writes them.
            std::int32_t* margins[4] = { &p.leftMargin, &p.topMargin, &p.rightMargin, &p.bottomMargin };
            // A short text fills up with zeros and surplus numbers are ignored: "36 72" sets left
            // 36, top 72, right 0 and bottom 0. That differs from a missing attribute, which keeps
            // all four margins.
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
        ForEachHollywoodLinesField (h, CXmlAttr::CFieldWriter { *settings.createNewChildElement ("HollywoodLines") });
    }

    // "HollywoodLines": a line width of 0 becomes 12.
    void ReadHollywood (CScore& score, const juce::XmlElement& settings)
    {
        CScore::THollywoodLines& h = score.m_hollywood;
        const auto* e = CXmlAttr::FindChild (settings, "HollywoodLines");
        if (e == nullptr)
            return;
        // The check that follows sees the width from the file or, when the attribute is missing,
        // the one kept in the score, so a 0 from either source is replaced.
        ForEachHollywoodLinesField (h, CXmlAttr::CFieldReader { *e, CXmlAttr::TMissing::KEEP });
        if (h.lineWidth == 0)
            h.lineWidth = 12;
    }

    // The three font sets, then the font map.
    void ReadFontSets (CScore& score, const juce::XmlElement& settings)
    {
        // Each set is looked up on its own; a missing one is skipped and the others are still
        // read.
        for (int k = 0; k < CScore::NUM_FONT_SETS; ++k)
        {
            const auto* e = CXmlAttr::FindChild (settings, FONT_SET_NAMES[k]);
            if (e == nullptr)
                continue;
            TFontSet& set = score.m_fontSets[k];
            set.ReadXml (*e);
            TFontInfo& meter = set.m_fonts[TFontSet::ALT_METER];
            // The part before the first comma is taken as the font name, or the whole text if
            // there is no comma. It is read from the attribute itself, so the test depends on what
            // the file says and not on the font that ReadXml settled on.
            const juce::String name = e->getStringAttribute (TFontSet::GetAttributeName (TFontSet::ALT_METER))
                                          .upToFirstOccurrenceOf (",", false, false);
            // The comparison is exact, including letter case. Just the font id is replaced, so
            // whatever else ReadXml set for this font stays.
            if (name == OLD_METER_FONT_NAME)
                meter.m_id = gMusicFont.m_id;
        }
        // The map is read into a local list and handed over as a whole. Without the element the
        // score keeps the map it has.
        if (const auto* e = CXmlAttr::FindChild (settings, "FontMap"))
        {
            std::vector<TFontMapEntry> map;
            ReadFontMap (map, *e);
            score.SetFontMap (map);
        }
    }
}

// Attributes, then the children in the file order.
void CScoreSettingsXml::WriteSettings (CScore& score, juce::XmlElement& root)
{
    // Children are appended, so the calls below fix their order in the file. The readers find them
    // by name and do not depend on it.
    auto* settings = root.createNewChildElement ("Settings");
    WriteSettingsAttributes (score, *settings);
    WritePrinter (score, *settings);
    WriteChords (score, *settings);
    WriteLayout (score, *settings);
    WriteTimeCode (score, *settings);
    WriteToolPanel (score, *settings);
    WritePaper (score, *settings);
    WriteHollywood (score, *settings);
    for (int k = 0; k < CScore::NUM_FONT_SETS; ++k)
        score.m_fontSets[k].WriteXml (*settings->createNewChildElement (FONT_SET_NAMES[k]));
    WriteFontMap (score.GetFontMap(), *settings->createNewChildElement ("FontMap"));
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
    // The old panel layout is dropped before the file is asked for one, so a score read from a
    // file without "ToolPanel" does not carry over an earlier layout.
    score.m_pToolPanel.reset();
    // While a preview is open the pointer stays null. Otherwise the score takes a deep copy, since
    // the element found belongs to the tree the caller passed in.
    if (! gPreviewOpen)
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
    // The headers share one element name, as do the footers, so their position is all that tells
    // the first from the second on reading.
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
        // Blocks are matched by name, so their order in the file does not matter, and a missing
        // block keeps its text.
        for (int b = 0; b < CScore::NUM_TITLE_BLOCKS; ++b)
            if (const auto* block = FindChildNamed (*page, TITLE_BLOCK_NAMES[b]))
                score.m_titles[b].ReadXml (*block);
        // The counters give the next free slot of each kind, so headers and footers may be mixed
        // in the file. A third "Header" fails both conditions and is passed over; if there is just
        // one, the second slot keeps its content.
        int headers = 0;
        int footers = 0;
        for (const auto* child : page->getChildIterator())
        {
            if (IsNamed (*child, "Header") && headers < 2)
                score.m_headers[headers++].ReadXml (*child);
            else if (IsNamed (*child, "Footer") && footers < 2)
                score.m_footers[footers++].ReadXml (*child);
        }
    }

    // From here on the code also runs when there is no "TitlePage", using the fonts the texts hold
    // at that point. The clamp keeps the index inside m_fontSets: with three sets a font type of 7
    // selects set 2 and -1 selects set 0.
    const int active = juce::jlimit (0, CScore::NUM_FONT_SETS - 1, static_cast<int> (score.m_fontType));
    TFontSet& set = score.m_fontSets[active];
    for (int b = 0; b < CScore::NUM_TITLE_BLOCKS; ++b)
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
            set.m_fonts[TFontSet::TITLE + b * TTextBlock::NUM_LINES + line] = score.m_titles[b].m_fonts[line];
    for (int i = 0; i < 2; ++i)
    {
        // Two neighbouring slots each are expected from HEADER and from FOOTER, in the order of
        // the score's arrays.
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
    // Without the element the score's instrument name stays as it was.
    if (const auto* e = CXmlAttr::FindChild (root, "InstrumentName"))
        score.m_instrumentName.ReadXml (*e);
}
