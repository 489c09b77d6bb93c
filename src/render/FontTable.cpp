#include "render/FontTable.h"

#include "platform/AsciiCase.h"
#include "platform/CInstalledFonts.h"
#include "render/TextHelpers.h"

#include <algorithm>
#include <cstring>

juce::StringArray gFontNames;

const juce::StringArray gMusicFontNames { "Corvane", "Corvane New", "CorvaneU", "Corvane DodoreD", "Anastasia",
                                          "Inkpen", "Inkpen2", "Jazz", "Opus", "Maestro", "Petrucci", "Reprise",
                                          "Helsinki" };

TFontInfo gTextFont;
TFontInfo gFallbackFont;
TFontInfo gMusicFont;
bool gLeaveUnknownFonts = false;

namespace
{
    // How many of gMusicFontNames count as music fonts by name.
    constexpr int MUSIC_NAMES_COMPARED = 9;

    // The names the Chinese families may be listed under on this system.
    struct TFontAlias
    {
        const char* m_pAsked;
        const char* m_pListed;
    };

    const TFontAlias CHINESE_ALIASES[] = {
        { "STKaiti", "KaiTi" },
        { "STFangsong", "FangSong" },
        { "STHeiti", "SimHei" },
        { "STSong", "SimSun" },
    };

    // The valid id that draws a font id: the id itself or the fallback's.
    int DrawableId (int id)
    {
        return (id >= 0 && id < gFontNames.size()) ? id : gFallbackFont.m_id;
    }

    // The text between two commas, starting after the first comma (empty when none).
    juce::String AfterFirstComma (const juce::String& text)
    {
        const int comma = text.indexOfChar (',');
        return comma < 0 ? juce::String() : text.substring (comma + 1);
    }

    // The text up to the first comma (the whole text when there is none).
    juce::String UpToFirstComma (const juce::String& text)
    {
        const int comma = text.indexOfChar (',');
        return comma < 0 ? text : text.substring (0, comma);
    }
}

// Takes the list of choosable typeface names from the font layer, once per run.
void LoadFontNames()
{
    gFontNames = CInstalledFonts::GetTypefaceNames();
}

// Looks a typeface name up, then its Chinese alias, then falls back.
int GetFontId (const juce::String& name, bool useFallback)
{
    int id = gFontNames.indexOf (name, false);

    if (id < 0)
    {
        for (const auto& alias : CHINESE_ALIASES)
        {
            if (name == alias.m_pAsked)
            {
                id = gFontNames.indexOf (alias.m_pListed, false);
                break;
            }
        }
    }

    if (id >= 0)
        return id;

    return useFallback ? gFallbackFont.m_id : -1;
}

// Gives the typeface name of an id.
juce::String GetFontName (int id)
{
    return (id >= 0 && id < gFontNames.size()) ? gFontNames[id] : juce::String();
}

// Copies a typeface name into a fixed field without running past it.
bool CopyFontName (int id, char* buffer, int capacity)
{
    if (buffer == nullptr || capacity < 1 || id < 0 || id >= gFontNames.size())
        return false;

    const auto utf8 = gFontNames[id].toStdString();
    auto length = std::min (utf8.size(), static_cast<std::size_t> (capacity - 1));

    // Never keep half of a multi-byte character.
    while (length > 0 && length < utf8.size() && (static_cast<unsigned char> (utf8[length]) & 0xC0) == 0x80)
        --length;

    std::memcpy (buffer, utf8.data(), length);
    buffer[length] = 0;
    return true;
}

// Tells music fonts from text fonts by id or by family name.
bool IsMusicFont (int id)
{
    if (id == gMusicFont.m_id)
        return true;

    if (id < 0 || id >= gFontNames.size())
        return false;

    for (int i = 0; i < MUSIC_NAMES_COMPARED; ++i)
        if (AsciiCase::Equal (gFontNames[id], gMusicFontNames[i]))
            return true;

    return false;
}

// Builds the framework font of a font record.
juce::Font MakeFont (const TFontInfo& info)
{
    return MakeArtistFont (info.m_id, static_cast<float> (info.m_size), info.m_style);
}

// Builds the framework font for an id, height in points and style bits;
// with no name for the id or the fallback (the list not loaded yet, or the
// fallback itself unknown) the system's sans-serif face draws, since the
// framework has no typeface for an empty name.
juce::Font MakeArtistFont (int id, float height, int style)
{
    const int flags = style & (juce::Font::bold | juce::Font::italic);
    const juce::String name = GetFontName (DrawableId (id));
    return juce::Font (name.isNotEmpty() ? name : juce::Font::getDefaultSansSerifFontName(), height * 1.3f, flags);
}

// Writes "name,size,style"; an id outside the list leaves the name empty.
void SetFontAttribute (juce::XmlElement& element, const juce::String& name, const TFontInfo& info)
{
    element.setAttribute (name, GetFontName (info.m_id) + "," + juce::String (info.m_size) + ","
                                    + juce::String (static_cast<int> (info.m_style)));
}

// Reads "name,size,style"; fields beyond the third are ignored.
void GetFontAttribute (const juce::XmlElement& element, const juce::String& name, TFontInfo& info)
{
    const auto text = element.getStringAttribute (name);
    if (text.isEmpty())
        return;

    info.m_id = static_cast<std::int16_t> (GetFontId (UpToFirstComma (text), true));

    const auto rest = AfterFirstComma (text);
    info.m_size = static_cast<std::int16_t> (ReadLeadingInt (UpToFirstComma (rest)));

    const auto rest2 = AfterFirstComma (rest);
    info.m_style = static_cast<std::uint8_t> (ReadLeadingInt (UpToFirstComma (rest2)) & 0xFF);
}

// Offers every typeface name of the list.
void FillFontNameCombo (juce::ComboBox& box)
{
    box.clear (juce::dontSendNotification);
    for (int id = 0; id < gFontNames.size(); ++id)
        box.addItem (gFontNames[id], id + 1);
}

// Offers the four font styles in the interface language.
void FillFontStyleCombo (juce::ComboBox& box)
{
    box.clear (juce::dontSendNotification);
    box.addItem (TRANS ("Regular"), 1);
    box.addItem (TRANS ("Bold"), 2);
    box.addItem (TRANS ("Italic"), 3);
    box.addItem (TRANS ("Bold Italic"), 4);
}

// Empties the font list and clears the global font records.
void ResetFontTable()
{
    gFontNames.clear();
    gTextFont = {};
    gFallbackFont = {};
    gMusicFont = {};
    gLeaveUnknownFonts = false;
}

// The table's name for the id, with the older names the files used.
// Maps one font record through a file's font table, with the fixed substitutions.
bool MapFontName (std::span<const TFontStorage> fontTable, TFontInfo& info)
{
    if (info.m_size == 0)
        info.m_size = gFallbackFont.m_size;

    const auto entry = std::find_if (fontTable.begin(), fontTable.end(),
                                     [&info] (const TFontStorage& e) { return e.m_id == info.m_id; });
    if (entry == fontTable.end())
    {
        info.m_id = gFallbackFont.m_id;
        return false;
    }

    // The table comes only from the older binary files, which stored their
    // names in the 8-bit code page; a name of 32 characters fills the field
    // without a terminator.
    juce::String name = Latin1ToString (entry->m_name, static_cast<int> (strnlen (entry->m_name, TFontStorage::NAME_SIZE)));
    if (name == "Times")
        name = "Times New Roman";
    else if (name == "Corvane" || name == "Corvane New")
    {
        info.m_id = gMusicFont.m_id;
        return true;
    }

    int id = GetFontId (name, false);
    if (id == -1 && ! gLeaveUnknownFonts)
        id = gFallbackFont.m_id;
    info.m_id = static_cast<std::int16_t> (id);
    return false;
}

// The id of MapFontName's mapping, for callers that keep only a font id.
int MapFileFontId (std::span<const TFontStorage> fontTable, int fileId)
{
    TFontInfo info { static_cast<std::int16_t> (fileId), 1, 0, 0 };
    MapFontName (fontTable, info);
    return info.m_id;
}
