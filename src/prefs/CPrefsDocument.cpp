/*
 * Fills a TPrefs with factory values, writes it out as a "Prefs" XML tree and reads such a tree
 * back. One table, kFields, drives all three for the plain attributes, and kChildElements says
 * which element nests in which. The dynamics, engraver words, fonts, voice colours and paths have
 * code of their own beside the tables. Read changes the given struct in place and mostly leaves a
 * field alone when its attribute is missing, so defaults have to be set before it, not after. Some
 * values are clamped or replaced on the way in.
 */
#include "prefs/CPrefsDocument.h"

#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "render/FontTable.h"
#include "render/MusicNameTables.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <variant>

namespace
{
    // The elements that hold attributes of the field table, in the order
    // they are written.
    enum class TElement
    {
        // The root element. Every other value needs a row in kChildElements: fields of an element
        // without one would be skipped by both Write and Read.
        Prefs,
        AutoFlags,
        Playback,
        Metronome,
        Record,
        Filter,
        StepInput,
        Libraries,
    };

    // What a read leaves in a field whose attribute is missing.
    enum class TMissing
    {
        // The field stays at what it held before the read, such as the value SetDefaults gave it.
        Keeps,
        Zero,        // "Version"
        On,          // "IsFullScreen", "ShowBorder"
        Empty,       // "SyncDevice"
        NeedsTransport, // "ShowTimeCode", "ShowTempo": read only beside a "Transport" child, missing off
    };

    using TFieldRef = std::variant<bool TPrefs::*, int TPrefs::*, float TPrefs::*, std::uint8_t TPrefs::*,
                                   juce::String TPrefs::*, juce::Rectangle<int> TPrefs::*>;

    struct TPrefField
    {
        // Picks the rows for one element. Write goes through the whole table for each element, so
        // only the order among rows of the same element shows in the document.
        TElement element;
        // The attribute's name in the stored document. Changing it makes Read treat the value in
        // existing documents as missing.
        const char* key;
        // The member pointer's type picks the conversion in SetFactory, WriteField and ReadField.
        // A type added to TFieldRef needs its own branch in all three, or it lands in the integer
        // branch at their end.
        TFieldRef field;
        // One double serves every numeric type: 1 gives true in a flag and 1 in an integer.
        // Rectangles ignore it and take kDefaultWindowBounds.
        double factory;    // the default InitResourcePaths sets (texts: empty)
        // Rows name a rule only where they differ from Keeps. Zero works for integers, On and
        // NeedsTransport for flags, Empty for texts; on a field of another type ReadField does not
        // act on the rule.
        TMissing missing = TMissing::Keeps;
    };

    // Every stored field of the table-driven elements, each element's
    // attributes in their written order.
    const TPrefField kFields[] = {
        { TElement::Prefs, "Version", &TPrefs::m_version, 1284, TMissing::Zero },
        { TElement::Prefs, "LargeTools", &TPrefs::m_largeTools, 0 },
        { TElement::Prefs, "Theme", &TPrefs::m_themeIndex, 0 },
        { TElement::Prefs, "DialogOpacity", &TPrefs::m_dialogOpacity, 0.6 },
        { TElement::Prefs, "IsFullScreen", &TPrefs::m_isFullScreen, 1, TMissing::On },
        { TElement::Prefs, "PlayInFullScreen", &TPrefs::m_playInFullScreen, 0 },
        { TElement::Prefs, "MainWindowBounds", &TPrefs::m_mainWindowBounds, 0 },
        { TElement::Prefs, "ShowBorder", &TPrefs::m_showBorder, 0, TMissing::On },
        { TElement::Prefs, "ChordPanelFrames", &TPrefs::m_chordPanelFrames, 1 },

        { TElement::AutoFlags, "Beam", &TPrefs::m_beam, 1 },
        { TElement::AutoFlags, "Space", &TPrefs::m_space, 1 },
        { TElement::AutoFlags, "Correct", &TPrefs::m_correct, 0 },
        { TElement::AutoFlags, "Collisions", &TPrefs::m_collisions, 1 },
        { TElement::AutoFlags, "Transcribe", &TPrefs::m_transcribe, 1 },
        { TElement::AutoFlags, "Wrap", &TPrefs::m_wrap, 1 },
        { TElement::AutoFlags, "SkipTiedNotes", &TPrefs::m_skipTiedNotes, 1 },
        { TElement::AutoFlags, "DoubleBar", &TPrefs::m_doubleBar, 1 },
        { TElement::AutoFlags, "LeftEdgeBarline", &TPrefs::m_leftEdgeBarline, 0 },
        { TElement::AutoFlags, "Rests", &TPrefs::m_rests, 1 },
        { TElement::AutoFlags, "Grid", &TPrefs::m_grid, 0 },
        { TElement::AutoFlags, "ShowTempoValue", &TPrefs::m_showTempoValue, 0 },
        { TElement::AutoFlags, "ShowTempoText", &TPrefs::m_showTempoText, 0 },
        { TElement::AutoFlags, "ShowTrackVoiceNames", &TPrefs::m_showTrackVoiceNames, 0 },
        { TElement::AutoFlags, "ShowSecondaryNames", &TPrefs::m_showSecondaryNames, 1 },
        { TElement::AutoFlags, "RawHeads", &TPrefs::m_rawHeads, 0 },
        { TElement::AutoFlags, "ShowUndoBtns", &TPrefs::m_showUndoBtns, 0 },
        { TElement::AutoFlags, "FitImportedScores", &TPrefs::m_fitImportedScores, 0 },
        { TElement::AutoFlags, "PluginsOnTop", &TPrefs::m_pluginsOnTop, 1 },
        { TElement::AutoFlags, "ShowGuitarFrames", &TPrefs::m_showGuitarFrames, 0 },
        { TElement::AutoFlags, "ShowTitleHolders", &TPrefs::m_showTitleHolders, 1 },
        { TElement::AutoFlags, "ShowDataExpressions", &TPrefs::m_showDataExpressions, 0 },
        { TElement::AutoFlags, "ShowBreaks", &TPrefs::m_showBreaks, 1 },
        { TElement::AutoFlags, "LinearHasData", &TPrefs::m_linearHasData, 1 },
        { TElement::AutoFlags, "NoRehearsalBox", &TPrefs::m_noRehearsalBox, 0 },
        { TElement::AutoFlags, "AdvanceCursor", &TPrefs::m_advanceCursor, 1 },
        { TElement::AutoFlags, "AdvanceAfterPaste", &TPrefs::m_advanceAfterPaste, 0 },
        { TElement::AutoFlags, "NewDialog", &TPrefs::m_newDialog, 1 },
        { TElement::AutoFlags, "Save", &TPrefs::m_autoSave, 1 },
        { TElement::AutoFlags, "SaveMinutes", &TPrefs::m_saveMinutes, 1 },
        { TElement::AutoFlags, "LyricsToEOS", &TPrefs::m_lyricsToEOS, 0 },
        { TElement::AutoFlags, "PalettesWithScore", &TPrefs::m_palettesWithScore, 0 },
        { TElement::AutoFlags, "LeaveHilighted", &TPrefs::m_leaveHilighted, 1 },
        { TElement::AutoFlags, "ShowAllPopupNames", &TPrefs::m_showAllPopupNames, 1 },
        { TElement::AutoFlags, "ManualSlurs", &TPrefs::m_manualSlurs, 0 },

        { TElement::Playback, "NoteNameType", &TPrefs::m_noteNameType, 0 },
        { TElement::Playback, "QuantizeIndex", &TPrefs::m_quantizeIndex, 5 },
        { TElement::Playback, "DragChromatic", &TPrefs::m_dragChromatic, 0 },
        { TElement::Playback, "DragChord", &TPrefs::m_dragChord, 0 },
        { TElement::Playback, "DragNote", &TPrefs::m_dragNote, 1 },
        { TElement::Playback, "VolumeCtrl", &TPrefs::m_volumeCtrl, 7 },
        { TElement::Playback, "MiddleC", &TPrefs::m_middleC, 1 },
        { TElement::Playback, "ResetModWheel", &TPrefs::m_resetModWheel, 1 },
        { TElement::Playback, "ResetModWheelValue", &TPrefs::m_resetModWheelValue, 96 },
        { TElement::Playback, "UseDefaultDevice", &TPrefs::m_useDefaultDevice, 0 },
        { TElement::Playback, "DefaultDevice", &TPrefs::m_defaultDevice, 0 },
        { TElement::Playback, "DefaultDeviceChannel", &TPrefs::m_defaultDeviceChannel, 0 },
        { TElement::Playback, "SendSync", &TPrefs::m_sendSync, 0 },
        { TElement::Playback, "SyncDevice", &TPrefs::m_syncDevice, 0, TMissing::Empty },
        { TElement::Playback, "RenderType", &TPrefs::m_renderType, 0 },
        { TElement::Playback, "LocalOff", &TPrefs::m_localOff, 0 },
        { TElement::Playback, "LocalOn", &TPrefs::m_localOn, 0 },
        { TElement::Playback, "ThruOn", &TPrefs::m_thruOn, 1 },
        { TElement::Playback, "ShowTimeCode", &TPrefs::m_showTimeCode, 0, TMissing::NeedsTransport },
        { TElement::Playback, "ShowTempo", &TPrefs::m_showTempo, 0, TMissing::NeedsTransport },

        { TElement::Metronome, "ClickEnabled", &TPrefs::m_clickEnabled, 0 },
        { TElement::Metronome, "ClickInRecord", &TPrefs::m_clickInRecord, 1 },
        { TElement::Metronome, "ClickInPlay", &TPrefs::m_clickInPlay, 0 },
        { TElement::Metronome, "ClickInCountoff", &TPrefs::m_clickInCountoff, 0 },
        { TElement::Metronome, "CountBars", &TPrefs::m_countBars, 1 },
        { TElement::Metronome, "AccentedPitch", &TPrefs::m_accentedPitch, 80 },
        { TElement::Metronome, "AccentedVelocity", &TPrefs::m_accentedVelocity, 120 },
        { TElement::Metronome, "AccentedDuration", &TPrefs::m_accentedDuration, 50 },
        { TElement::Metronome, "AccentedDevice", &TPrefs::m_accentedDevice, 0 },
        { TElement::Metronome, "AccentedChannel", &TPrefs::m_accentedChannel, 9 },
        { TElement::Metronome, "UnaccentedPitch", &TPrefs::m_unaccentedPitch, 74 },
        { TElement::Metronome, "UnaccentedVelocity", &TPrefs::m_unaccentedVelocity, 80 },
        { TElement::Metronome, "UnaccentedDuration", &TPrefs::m_unaccentedDuration, 40 },
        { TElement::Metronome, "UnaccentedDevice", &TPrefs::m_unaccentedDevice, 0 },
        { TElement::Metronome, "UnaccentedChannel", &TPrefs::m_unaccentedChannel, 9 },

        { TElement::Record, "SplitEnabled", &TPrefs::m_splitEnabled, 1 },
        { TElement::Record, "SplitPitch", &TPrefs::m_splitPitch, 60 },
        { TElement::Record, "OneVoice", &TPrefs::m_oneVoice, 1 },
        { TElement::Record, "Tuplets", &TPrefs::m_tuplets, 1 },
        { TElement::Record, "Staccato", &TPrefs::m_staccato, 0 },
        { TElement::Record, "Tenuto", &TPrefs::m_tenuto, 0 },
        { TElement::Record, "StaccatoValue", &TPrefs::m_staccatoValue, 50 },
        { TElement::Record, "TenutoValue", &TPrefs::m_tenutoValue, 90 },

        { TElement::Filter, "Type", &TPrefs::m_filterType, 0 },
        { TElement::Filter, "Notes", &TPrefs::m_filterNotes, 0 },
        { TElement::Filter, "ProgramChange", &TPrefs::m_filterProgramChange, 0 },
        { TElement::Filter, "PitchBend", &TPrefs::m_filterPitchBend, 0 },
        { TElement::Filter, "ChannelPressure", &TPrefs::m_filterChannelPressure, 0 },
        { TElement::Filter, "AfterTouch", &TPrefs::m_filterAfterTouch, 0 },
        { TElement::Filter, "DX7AfterTouch", &TPrefs::m_filterDX7AfterTouch, 0 },
        { TElement::Filter, "ModWheel", &TPrefs::m_filterModWheel, 0 },
        { TElement::Filter, "BreathController", &TPrefs::m_filterBreath, 0 },
        { TElement::Filter, "FootController", &TPrefs::m_filterFoot, 0 },
        { TElement::Filter, "PortamentoTime", &TPrefs::m_filterPortamentoTime, 0 },
        { TElement::Filter, "Volume", &TPrefs::m_filterVolume, 0 },
        { TElement::Filter, "Pan", &TPrefs::m_filterPan, 0 },
        { TElement::Filter, "Sustain", &TPrefs::m_filterSustain, 0 },
        { TElement::Filter, "PortamentoPedal", &TPrefs::m_filterPortamentoPedal, 0 },

        { TElement::StepInput, "StepDurationPct", &TPrefs::m_stepDurationPct, 90 },
        { TElement::StepInput, "StepVelocity", &TPrefs::m_stepVelocity, 80 },
        { TElement::StepInput, "StepVelocityAsPlayed", &TPrefs::m_stepVelocityAsPlayed, 0 },
        { TElement::StepInput, "StepTranspose", &TPrefs::m_stepTranspose, 1 },
        { TElement::StepInput, "StepStemDir", &TPrefs::m_stepStemDir, 0 },
        { TElement::StepInput, "SplitStaves", &TPrefs::m_splitStaves, 0 },
        { TElement::StepInput, "StepEnterTypedPitch", &TPrefs::m_stepEnterTypedPitch, 0 },

        { TElement::Libraries, "AutoSave", &TPrefs::m_libraryAutoSave, 0 },
        { TElement::Libraries, "Major", &TPrefs::m_chordMajor, 0 },
        { TElement::Libraries, "Minor", &TPrefs::m_chordMinor, 0 },
        { TElement::Libraries, "Diminished", &TPrefs::m_chordDiminished, 0 },
        { TElement::Libraries, "Augmented", &TPrefs::m_chordAugmented, 0 },
    };

    // Palette numbers for voices 1 to 8, in that order. Both SetDefaults and ReadVoiceColors copy
    // all eight bytes into m_voiceColors.
    constexpr std::uint8_t kDefaultVoiceColors[8] = { 0, 5, 60, 66, 85, 95, 6, 72 };
    // The number of palette entries, so valid colour numbers run from 0 to 143.
    constexpr int kPaletteSize = 144;
    // Has to follow the length of gNoteDurations: Read clamps the stored index to it.
    constexpr int kLastQuantizeIndex = 8;   // gNoteDurations holds nine values

    // The window a first start shows.
    const juce::Rectangle<int> kDefaultWindowBounds { 0, 0, 1024, 768 };

    // Sets a field to its factory value.
    void SetFactory (TPrefs& prefs, const TPrefField& f)
    {
        // The lambda is compiled once for each member type in TFieldRef, and if constexpr drops
        // the branches that would not compile for that type.
        std::visit (
            [&] (auto member) {
                using T = std::remove_reference_t<decltype (prefs.*member)>;
                // The flag test comes before the general branch, so any factory value other than 0
                // means true.
                if constexpr (std::is_same_v<T, bool>)
                    prefs.*member = f.factory != 0;
                else if constexpr (std::is_same_v<T, float>)
                    prefs.*member = static_cast<float> (f.factory);
                else if constexpr (std::is_same_v<T, juce::String>)
                    prefs.*member = {};
                else if constexpr (std::is_same_v<T, juce::Rectangle<int>>)
                    prefs.*member = kDefaultWindowBounds;
                else
                    prefs.*member = static_cast<T> (f.factory);
            },
            f.field);
    }

    // Writes a field's attribute: flags "0"/"1", numbers in decimal.
    void WriteField (const TPrefs& prefs, const TPrefField& f, juce::XmlElement& element)
    {
        // Uses the same choice by type as SetFactory; what each branch writes has to be readable
        // by the matching branch of ReadField.
        std::visit (
            [&] (auto member) {
                // The reference is const because prefs is, so the type below must lose its const
                // as well. Otherwise T would be "const bool" or "const juce::String", no
                // comparison would match, and texts would reach the integer cast.
                const auto& value = prefs.*member;
                using T = std::remove_cvref_t<decltype (value)>;
                // A rectangle goes out as its four numbers, "0 0 1024 768" for the first-start
                // window, the form that fromString takes back. The last branch widens small
                // integers to int, so that they are written as numbers.
                if constexpr (std::is_same_v<T, bool>)
                    element.setAttribute (f.key, value ? 1 : 0);
                else if constexpr (std::is_same_v<T, float>)
                    element.setAttribute (f.key, juce::String (value));
                else if constexpr (std::is_same_v<T, juce::String>)
                    element.setAttribute (f.key, value);
                else if constexpr (std::is_same_v<T, juce::Rectangle<int>>)
                    element.setAttribute (f.key, value.toString());
                else
                    element.setAttribute (f.key, static_cast<int> (value));
            },
            f.field);
    }

    // Reads a field's attribute when present; otherwise applies the
    // field's missing rule.
    void ReadField (TPrefs& prefs, const TPrefField& f, const juce::XmlElement& element)
    {
        // Made once for the presence test and the getters below.
        const juce::Identifier key (f.key);
        // Presence is asked for separately because the getters give 0 or false for a missing
        // attribute, which could not be told from a stored 0.
        const bool present = element.hasAttribute (key);

        // Every branch but the rectangle's takes a present attribute as it stands; keeping numbers
        // in range is left to the clamps in Read.
        std::visit (
            [&] (auto member) {
                // A reference into prefs, so assigning to it sets the field itself.
                auto& value = prefs.*member;
                using T = std::remove_reference_t<decltype (value)>;
                // The missing rule can differ from the factory value: "ShowBorder" starts as off
                // in SetDefaults, but a "Prefs" element without that attribute turns it on.
                if constexpr (std::is_same_v<T, bool>)
                {
                    // Under Keeps none of the three cases applies and the flag is left alone.
                    if (present)
                        value = element.getBoolAttribute (key);
                    else if (f.missing == TMissing::On)
                        value = true;
                    else if (f.missing == TMissing::NeedsTransport)
                        value = false;
                }
                else if constexpr (std::is_same_v<T, float>)
                {
                    // No missing rule is looked at here: a float without its attribute keeps its
                    // value.
                    if (present)
                        value = static_cast<float> (element.getDoubleAttribute (key));
                }
                else if constexpr (std::is_same_v<T, juce::String>)
                {
                    // One call covers both cases, since the getter gives an empty text when the
                    // attribute is missing.
                    if (present || f.missing == TMissing::Empty)
                        value = element.getStringAttribute (key);
                }
                else if constexpr (std::is_same_v<T, juce::Rectangle<int>>)
                {
                    // A missing or empty rectangle would restore a window of
                    // no size: the first-start window stands in for it.
                    const auto bounds = juce::Rectangle<int>::fromString (element.getStringAttribute (key));
                    // Both sides must be above 0, or the whole rectangle is replaced, position
                    // included: "40 20 0 600" becomes 0, 0, 1024, 768. The value held before the
                    // read is never kept.
                    value = bounds.getWidth() > 0 && bounds.getHeight() > 0 ? bounds : kDefaultWindowBounds;
                }
                else
                {
                    // A document without "Version" reads as 0 and not as the factory 1284, so it
                    // can be told from one that names its version.
                    if (present)
                        value = static_cast<T> (element.getIntAttribute (key));
                    else if (f.missing == TMissing::Zero)
                        value = 0;
                }
            },
            f.field);
    }

    // The writing order of the table-driven elements below "Prefs".
    struct TChildElement
    {
        // The element whose rows of kFields this child carries.
        TElement element;
        // The tag Write gives the element; Read finds it regardless of case.
        const char* name;
        TElement parent;
    };

    // A parent's row must come before the rows of its children. Write and Read look the parent up
    // among the elements already handled, so "Metronome" placed above "Playback" would find a null
    // parent, which Write would then call through.
    const TChildElement kChildElements[] = {
        { TElement::AutoFlags, "AutoFlags", TElement::Prefs },
        { TElement::Playback, "Playback", TElement::Prefs },
        { TElement::Metronome, "Metronome", TElement::Playback },
        { TElement::Record, "Record", TElement::Prefs },
        { TElement::Filter, "Filter", TElement::Record },
        { TElement::StepInput, "StepInput", TElement::Prefs },
        { TElement::Libraries, "Libraries", TElement::Prefs },
    };

    // The defaults of the 17 text kinds: the text font with these sizes
    // and styles, "Meter" the music font.
    TFontInfo DefaultFont (int kind)
    {
        // Starts from the text font, so each case below sets only what differs and the kinds
        // without a case keep it whole.
        TFontInfo font = gFallbackFont;
        switch (kind)
        {
            case PREF_FONT_BAR_NUMBER: font.m_size = 11; break;
            // Three quarters of the text size, rounded down; multiplying before dividing keeps the
            // precision. A size of 10 gives 30 / 4 = 7, where dividing first would give 6.
            case PREF_FONT_TABLATURE: font.m_size = static_cast<std::int16_t> (gFallbackFont.m_size * 3 / 4); break;
            case PREF_FONT_ENDING: font.m_size = 12; break;
            case PREF_FONT_TEMPO: font.m_size = 10; break;
            // Replaces the family and style too, not only the size.
            case PREF_FONT_METER: font = gMusicFont; break;
            // Only the style changes; the size stays that of the text font.
            case PREF_FONT_MULTI_REST: font.m_style = 1; break;
            case PREF_FONT_CHORD: font.m_size = 15; break;
            case PREF_FONT_GUITAR_FRET: font.m_size = 7; break;
            default: break;
        }
        return font;
    }

    // The "PathNames" attributes that keep their field when missing.
    struct TPathKey
    {
        const char* key;
        juce::String TPrefs::*field;
    };

    const TPathKey kKeptPaths[] = {
        { "MusicFolder", &TPrefs::m_musicFolder },
        { "AudioExport", &TPrefs::m_audioExport },
        { "ImageInputFolder", &TPrefs::m_imageInputFolder },
        { "ImportInputFolder", &TPrefs::m_importInputFolder },
        { "AutoSaveFolder", &TPrefs::m_autoSaveFolder },
    };
}

// Table defaults, the dynamics, the fonts and the voice colours.
void CPrefsDocument::SetDefaults (TPrefs& prefs)
{
    // Covers the fields in the table. The rest is set below, except the engraver words and the
    // path fields, which this method leaves as they are.
    for (const auto& f : kFields)
        SetFactory (prefs, f);

    // Sixteen values matched by position with gPrefDynamicNames, which is how Write and Read pair
    // them with their attributes. Reordering one list without the other would give values to the
    // wrong names.
    prefs.m_dynamics = { 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 110, 110, 110, 110, 110, 110 };
    // Every kind gets a whole font, so nothing from an earlier state is left in m_fonts.
    for (int kind = 0; kind < NUM_PREF_FONTS; ++kind)
        prefs.m_fonts[static_cast<size_t> (kind)] = DefaultFont (kind);
    std::memcpy (prefs.m_voiceColors, kDefaultVoiceColors, sizeof (kDefaultVoiceColors));
    prefs.m_extractPercentage = 0;
}

// The elements in their order, each with its attributes in table order.
std::unique_ptr<juce::XmlElement> CPrefsDocument::Write (TPrefs& prefs)
{
    // The document is built from prefs, which is not const because WriteFontNames may correct a
    // font id in it.
    auto document = std::make_unique<juce::XmlElement> ("Prefs");
    // Finds the node already made for each element. The pointers own nothing: the document owns
    // the whole tree and keeps them valid while it is being built.
    std::map<TElement, juce::XmlElement*> elements { { TElement::Prefs, document.get() } };

    // Gives one attribute for all voices, by default "0,5,60,66,85,95,6,72", the form
    // ReadVoiceColors splits again.
    juce::StringArray voices;
    for (auto colour : prefs.m_voiceColors)
        voices.add (juce::String (colour));

    // Only the root's own rows; those of the other elements are written in the loop below, once
    // their nodes exist.
    for (const auto& f : kFields)
        if (f.element == TElement::Prefs)
            WriteField (prefs, f, *document);
    document->setAttribute ("VoiceColors", voices.joinIntoString (","));

    // Makes each node under its parent, in the order of kChildElements.
    for (const auto& child : kChildElements)
    {
        // The parent was entered by an earlier row or is the root. The map's [] would otherwise
        // add a null entry and give that back.
        auto* element = elements[child.parent]->createNewChildElement (child.name);
        elements[child.element] = element;

        // Rows keep their table order within the element, so the attributes come out in the same
        // order on every write.
        for (const auto& f : kFields)
            if (f.element == child.element)
                WriteField (prefs, f, *element);

        // An empty element that matters by being there: Read takes "ShowTimeCode" and "ShowTempo"
        // only when it finds it. Without it, both settings would be written but not read back.
        if (child.element == TElement::Playback)
            element->createNewChildElement ("Transport");

        // Waits for "Metronome" so that the children of "Playback" come out as "Transport",
        // "Metronome", "Dynamics". Read finds them by name and does not depend on this order.
        if (child.element == TElement::Metronome)
        {
            auto* dynamics = elements[TElement::Playback]->createNewChildElement ("Dynamics");
            // The names set the count, so m_dynamics must have an entry for each of them.
            for (size_t i = 0; i < gPrefDynamicNames.size(); ++i)
                dynamics->setAttribute (gPrefDynamicNames[i], prefs.m_dynamics[i]);
        }
    }

    // The engraver settings are stored as numbered 16-bit words and not by name.
    auto* engraver = document->createNewChildElement ("Engraver");
    std::int16_t words[TEngraverSettings::NUM_WORDS];
    // Takes the first NUM_WORDS words of the struct as raw memory, so m_engraver has to stay plain
    // data of at least that size.
    std::memcpy (words, &prefs.m_engraver, sizeof (words));
    // Numbers start at 1: words[0] is "Setting-1". The layout of the struct is therefore the
    // stored format, and a member put in the middle would shift the meaning of every later number
    // in existing documents.
    for (int i = 0; i < TEngraverSettings::NUM_WORDS; ++i)
        engraver->setAttribute ("Setting-" + juce::String (i + 1), words[i]);

    WriteFontNames (prefs, *document->createNewChildElement ("FontNames"));

    // The last device and library stay out of the kKeptPaths table because ReadPathNames treats
    // them differently when they are missing.
    auto* paths = document->createNewChildElement ("PathNames");
    for (const auto& p : kKeptPaths)
        paths->setAttribute (p.key, prefs.*p.field);
    paths->setAttribute ("LastDevice", prefs.m_lastDevice);
    paths->setAttribute ("LastLibrary", prefs.m_lastLibrary);

    document->createNewChildElement ("Extract")->setAttribute ("Percentage", prefs.m_extractPercentage);
    return document;
}

// The table-driven elements, the dynamics, the engraver, fonts and paths.
void CPrefsDocument::Read (TPrefs& prefs, const juce::XmlElement& document)
{
    // As in Write, but an element the document lacks is entered as null.
    std::map<TElement, const juce::XmlElement*> elements { { TElement::Prefs, &document } };
    for (const auto& child : kChildElements)
    {
        const auto* parent = elements[child.parent];
        // A null parent passes on to its children: without "Playback", "Metronome" is null too,
        // and the fields of both are skipped below.
        elements[child.element] = parent != nullptr ? FindChild (*parent, child.name) : nullptr;
    }

    const auto* playback = elements[TElement::Playback];
    // Looked up once, before the fields, as two of them depend on it.
    const bool hasTransport = playback != nullptr && FindChild (*playback, "Transport") != nullptr;

    for (const auto& f : kFields)
    {
        const auto* element = elements[f.element];
        // A missing element leaves all its fields alone, whatever their missing rule: "SyncDevice"
        // is emptied when "Playback" lacks the attribute, but kept when there is no "Playback" at
        // all. Without "Transport" the two dependent flags also keep their values, even if their
        // attributes are there.
        if (element == nullptr || (f.missing == TMissing::NeedsTransport && ! hasTransport))
            continue;
        ReadField (prefs, f, *element);
    }

    // Without the attribute the colours stay as they are; ReadVoiceColors would turn a missing
    // list into the defaults.
    if (document.hasAttribute ("VoiceColors"))
        ReadVoiceColors (prefs, document.getStringAttribute ("VoiceColors"));

    // Values that index tables stay within them.
    prefs.m_quantizeIndex = std::clamp (prefs.m_quantizeIndex, 0, kLastQuantizeIndex);
    // These clamps come after the field loop and run whether or not the attribute was there, so
    // they hold for kept values too.
    prefs.m_middleC = std::clamp (prefs.m_middleC, 0, 2);
    // A stored 150 becomes 100 and a stored -3 becomes 0.
    prefs.m_staccatoValue = std::clamp (prefs.m_staccatoValue, 0, 100);
    prefs.m_tenutoValue = std::clamp (prefs.m_tenutoValue, 0, 100);
    prefs.m_filterType = std::clamp (prefs.m_filterType, 0, 2);

    // Each dynamic falls back to its current value, so a partly filled "Dynamics" changes only the
    // ones it names.
    if (playback != nullptr)
        if (const auto* dynamics = FindChild (*playback, "Dynamics"))
            for (size_t i = 0; i < gPrefDynamicNames.size(); ++i)
                prefs.m_dynamics[i] = dynamics->getIntAttribute (gPrefDynamicNames[i], prefs.m_dynamics[i]);

    if (const auto* engraver = FindChild (document, "Engraver"))
    {
        std::int16_t words[TEngraverSettings::NUM_WORDS];
        // Starts from the current words, so a "Setting-" number missing from the document keeps
        // its value when the block is copied back.
        std::memcpy (words, &prefs.m_engraver, sizeof (words));
        // The same numbering from 1 as in Write; the two loops have to change together.
        for (int i = 0; i < TEngraverSettings::NUM_WORDS; ++i)
            words[i] = static_cast<std::int16_t> (engraver->getIntAttribute ("Setting-" + juce::String (i + 1), words[i]));
        // Puts the words back over the same bytes they were taken from.
        std::memcpy (&prefs.m_engraver, words, sizeof (words));
    }

    // Null is passed on when there is no "FontNames", because the method has to set the "Meter"
    // font even then.
    ReadFontNames (prefs, FindChild (document, "FontNames"));

    // Without "PathNames" the last device and library are kept as well; they are emptied only when
    // the element is there and lacks them.
    if (const auto* pathNames = FindChild (document, "PathNames"))
        ReadPathNames (prefs, *pathNames);
}

// Case-insensitive, first match.
const juce::XmlElement* CPrefsDocument::FindChild (const juce::XmlElement& parent, const juce::String& name)
{
    // Looks at direct children only. The result belongs to the parent and is null when none
    // matches. A tag "playback" is found as "Playback", unlike with FindChildNamed of
    // platform/XmlNames.h, which compares exactly.
    for (const auto* child : parent.getChildIterator())
        if (AsciiCase::Equal (child->getTagName(), name))
            return child;

    return nullptr;
}

// Each kind's family, size and face; unknown families become the text
// font, a size of 0 becomes 12, and "Meter" is always the music font.
void CPrefsDocument::ReadFontNames (TPrefs& prefs, const juce::XmlElement* fontNames)
{
    if (fontNames != nullptr)
    {
        // Goes through the kinds by number, taking each one's attribute name from the same place
        // in gFontRoleNames.
        for (int kind = 0; kind < NUM_PREF_FONTS; ++kind)
        {
            auto& font = prefs.m_fonts[static_cast<size_t> (kind)];
            const juce::String name (gFontRoleNames[static_cast<size_t> (kind)]);
            // The current family's name stands in for a missing attribute, so the look-up then
            // asks for the font already set.
            int id = GetFontId (fontNames->getStringAttribute (name, GetFontName (font.m_id)), true);
            if (id <= 0)
                id = gFallbackFont.m_id;
            font.m_id = static_cast<std::int16_t> (id);
            // A missing size keeps the current one; the test below catches a 0 from either source.
            font.m_size = static_cast<std::int16_t> (fontNames->getIntAttribute (name + "-size", font.m_size));
            if (font.m_size == 0)
                font.m_size = 12;
            font.m_style = static_cast<std::uint8_t> (fontNames->getIntAttribute (name + "-face", font.m_style));
        }
    }

    // Stands outside the null test and after the loop, so it also replaces whatever the loop read
    // for "Meter".
    prefs.m_fonts[PREF_FONT_METER] = gMusicFont;
}

// Family name, "-size" and "-face" of every kind.
void CPrefsDocument::WriteFontNames (TPrefs& prefs, juce::XmlElement& fontNames)
{
    // Writes the three attributes for every kind, "Meter" included, though ReadFontNames does not
    // use what is stored for that one.
    for (int kind = 0; kind < NUM_PREF_FONTS; ++kind)
    {
        auto& font = prefs.m_fonts[static_cast<size_t> (kind)];
        // Changes the caller's preferences, not a copy, so that the name below is never asked for
        // with a negative id.
        if (font.m_id < 0)
            font.m_id = 0;
        const juce::String name (gFontRoleNames[static_cast<size_t> (kind)]);
        fontNames.setAttribute (name, GetFontName (font.m_id));
        fontNames.setAttribute (name + "-size", font.m_size);
        fontNames.setAttribute (name + "-face", font.m_style);
    }
}

// The folders keep their fields when missing; the last device and library
// read as empty.
void CPrefsDocument::ReadPathNames (TPrefs& prefs, const juce::XmlElement& pathNames)
{
    // The field's own value is the fallback, so a missing attribute assigns it to itself.
    for (const auto& p : kKeptPaths)
        prefs.*p.field = pathNames.getStringAttribute (p.key, prefs.*p.field);

    // No fallback is given here, so a missing attribute clears what the field held before.
    prefs.m_lastDevice = pathNames.getStringAttribute ("LastDevice");
    prefs.m_lastLibrary = pathNames.getStringAttribute ("LastLibrary");
}

// Comma-separated palette numbers for voices 1 on; the rest become 0, all
// zeros mean the defaults, and a number past the palette is its last entry.
void CPrefsDocument::ReadVoiceColors (TPrefs& prefs, const juce::String& text)
{
    // Split at commas only. A part that is no number counts as 0 below.
    const auto values = juce::StringArray::fromTokens (text, ",", "");
    // Becomes true at the first colour other than 0.
    bool any = false;

    // Runs over all eight voices whatever the list's length; entries past the eighth are ignored.
    for (int i = 0; i < 8; ++i)
    {
        // The length is tested before the list is used. "5,200,7" gives 5, 143, 7 and then five
        // zeros; a negative number becomes 0.
        const int value = i < values.size() ? std::clamp (values[i].getIntValue(), 0, kPaletteSize - 1) : 0;
        prefs.m_voiceColors[i] = static_cast<std::uint8_t> (value);
        any = any || value != 0;
    }

    // A single 0 is a valid colour as long as another voice has a different one: "0,5" stays 0, 5
    // and six zeros, while "0,0" brings back all eight defaults.
    if (! any)
        std::memcpy (prefs.m_voiceColors, kDefaultVoiceColors, sizeof (kDefaultVoiceColors));
}
