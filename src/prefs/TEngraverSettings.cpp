/*
 * Moves an engraver settings record to and from the attributes of an XML element and puts factory
 * values back. Two tables pair attribute names with 16-bit fields, and writing, reading and
 * SetEngraverDefaults all walk them, so a numeric field missing from both tables is skipped by all
 * three. The one flag is a byte and is handled by hand between the two runs. Reading lays the
 * attributes over whatever the record already holds, so a caller who wants factory values for the
 * missing ones sets them first.
 */
#include "prefs/TEngraverSettings.h"

#include "model/items/CXmlAttr.h"

// Its initialisers are all constants, so it holds the factory values before any start-up code
// runs.
TEngraverSettings gEngraver;

namespace
{
    // One numeric attribute and its field.
    using TEngraverAttr = CXmlAttr::TFieldAttr<TEngraverSettings, std::int16_t>;

    // The numeric attributes in writing order; "tupletAvoidStaff" (a flag)
    // stands between "tupletSide" and "dynamicAlign".
    const TEngraverAttr ATTRS_BEFORE_FLAG[] = {
        { "barsPerLine", &TEngraverSettings::barsPerLine },
        { "linesPerPage", &TEngraverSettings::linesPerPage },
        { "staffSpace", &TEngraverSettings::staffSpace },
        { "systemSpace", &TEngraverSettings::systemSpace },
        { "groupSpace", &TEngraverSettings::groupSpace },
        { "emptyBarMinSpace", &TEngraverSettings::emptyBarMinSpace },
        { "barLineUnits", &TEngraverSettings::barLineUnits },
        { "beamGapUnits", &TEngraverSettings::beamGapUnits },
        { "beamLineUnits", &TEngraverSettings::beamLineUnits },
        { "stemLineUnits", &TEngraverSettings::stemLineUnits },
        { "staffLineUnits", &TEngraverSettings::staffLineUnits },
        { "legerLineUnits", &TEngraverSettings::legerLineUnits },
        { "staffIndent", &TEngraverSettings::staffIndent },
        { "barToClef", &TEngraverSettings::barToClef },
        { "barToOther", &TEngraverSettings::barToOther },
        { "clefToNote", &TEngraverSettings::clefToNote },
        { "clefToOther", &TEngraverSettings::clefToOther },
        { "keyToNote", &TEngraverSettings::keyToNote },
        { "keyToOther", &TEngraverSettings::keyToOther },
        { "meterToOther", &TEngraverSettings::meterToOther },
        { "endOfBarSpace", &TEngraverSettings::endOfBarSpace },
        { "bracketToName", &TEngraverSettings::bracketToName },
        { "accToNote", &TEngraverSettings::accToNote },
        { "accGap", &TEngraverSettings::accGap },
        { "gracePct", &TEngraverSettings::gracePct },
        { "smallClefPct", &TEngraverSettings::smallClefPct },
        { "minMultiBar", &TEngraverSettings::minMultiBar },
        { "maxMultiBar", &TEngraverSettings::maxMultiBar },
        { "cueNotePct", &TEngraverSettings::cueNotePct },
        { "cueTextPct", &TEngraverSettings::cueTextPct },
        { "hairpinThickness", &TEngraverSettings::hairpinThickness },
        { "tieThickness", &TEngraverSettings::tieThickness },
        { "tieXOffset", &TEngraverSettings::tieXOffset },
        { "tieYOffset", &TEngraverSettings::tieYOffset },
        { "tieHeight", &TEngraverSettings::tieHeight },
        { "slurThickness", &TEngraverSettings::slurThickness },
        { "slurXOffset", &TEngraverSettings::slurXOffset },
        { "slurYOffset", &TEngraverSettings::slurYOffset },
        { "slurStemXOffset", &TEngraverSettings::slurStemXOffset },
        { "slurStemYOffset", &TEngraverSettings::slurStemYOffset },
        { "tupletThickness", &TEngraverSettings::tupletThickness },
        { "tupletSide", &TEngraverSettings::tupletSide },
    };

    // The order follows the file, not memory: "hyphenSpaces" is written last although its field is
    // word 26 of the record.
    const TEngraverAttr ATTRS_AFTER_FLAG[] = {
        { "dynamicAlign", &TEngraverSettings::dynamicAlign },
        { "dynamicHOffset", &TEngraverSettings::dynamicHOffset },
        { "hyphenSpaces", &TEngraverSettings::hyphenSpaces },
    };

    // The flag's field is a std::uint8_t, so a pointer to it does not fit the tables' std::int16_t
    // member type.
    constexpr const char* AVOID_STAFF_ATTR = "tupletAvoidStaff";

    // Writes a run of numeric attributes in order.
    template <std::size_t N>
    void WriteAttrs (const TEngraverSettings& settings, juce::XmlElement& element, const TEngraverAttr (&attrs)[N])
    {
        // N is deduced from the table, so a new row is picked up with no count to change.
        for (const TEngraverAttr& attr : attrs)
            CXmlAttr::SetInt (element, attr.name, settings.*attr.field);
    }

    // Reads the attributes of a run that the element has.
    template <std::size_t N>
    void ReadAttrs (TEngraverSettings& settings, const juce::XmlElement& element, const TEngraverAttr (&attrs)[N])
    {
        // Without the Has test, an absent attribute would still overwrite its field. The cast
        // keeps the low 16 bits: 70000 would be stored as 4464.
        for (const TEngraverAttr& attr : attrs)
            if (CXmlAttr::Has (element, attr.name))
                settings.*attr.field = static_cast<std::int16_t> (CXmlAttr::GetInt (element, attr.name, 0));
    }
}

// Copies the factory values over every field that has one.
void SetEngraverDefaults (TEngraverSettings& settings)
{
    // The member initialisers in the struct are the only source of the factory numbers, so a value
    // changed there takes effect here too.
    const TEngraverSettings factory;
    // Copying field by field, not the whole record, is what leaves the reserved words as they
    // were.
    for (const TEngraverAttr& attr : ATTRS_BEFORE_FLAG)
        settings.*attr.field = factory.*attr.field;
    for (const TEngraverAttr& attr : ATTRS_AFTER_FLAG)
        settings.*attr.field = factory.*attr.field;
    // Only this byte of word 51 is set; tupletSpare keeps its value.
    settings.tupletAvoidStaff = factory.tupletAvoidStaff;
}

// The 46 attributes in the file order.
void WriteEngraverSettings (const TEngraverSettings& settings, juce::XmlElement& element)
{
    WriteAttrs (settings, element, ATTRS_BEFORE_FLAG);
    // Any non-zero byte is written as 1, so a field holding 2 comes back as 1 after a save and
    // load.
    CXmlAttr::SetInt (element, AVOID_STAFF_ATTR, settings.tupletAvoidStaff != 0 ? 1 : 0);
    WriteAttrs (settings, element, ATTRS_AFTER_FLAG);
}

// The attributes present; the others keep their fields.
void ReadEngraverSettings (TEngraverSettings& settings, const juce::XmlElement& element)
{
    ReadAttrs (settings, element, ATTRS_BEFORE_FLAG);
    // Attributes are looked up by name, so their order in the file being read does not matter.
    if (CXmlAttr::Has (element, AVOID_STAFF_ATTR))
        settings.tupletAvoidStaff = CXmlAttr::GetBool (element, AVOID_STAFF_ATTR, false) ? 1 : 0;
    ReadAttrs (settings, element, ATTRS_AFTER_FLAG);
}

// Factory values in the program-wide copy.
void ResetEngraverGlobals()
{
    // Unlike SetEngraverDefaults, this replaces the whole record, so the reserved words and
    // tupletSpare go back to 0 as well.
    gEngraver = TEngraverSettings {};
}
