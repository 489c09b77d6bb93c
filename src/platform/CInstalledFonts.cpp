#include "platform/CInstalledFonts.h"
#include "platform/AsciiCase.h"

#include "platform/CFallbackTypeface.h"
#include "platform/CScaledTypeface.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
    const char* const kMusicFontFileNames[] = { "Bravura.otf", "bravura.otf" };

    // The text fonts the program names, and the families that replace them.
    struct TTextFontAlias
    {
        const char* name;
        const char* family;
    };

    const TTextFontAlias kTextFontAliases[] = {
        { "Arial", "Liberation Sans" },
        { "Times New Roman", "Liberation Serif" },
    };

    const char* const kDefaultSansFamily = "Liberation Sans";
    const char* const kDefaultSerifFamily = "Liberation Serif";

    // The highest character code a text font falls back to the music font for.
    constexpr int MAX_FALLBACK_CODE = 0xFFFF;

    // The em the engraving expects per unit of framework font height: a music
    // font selected at three staff spaces is taken 1.3 times by the framework,
    // and its em is the four-space height of a five-line staff.
    constexpr float MUSIC_EM_PER_HEIGHT = 4.0f / 3.9f;

    struct TFontState
    {
        juce::CriticalSection lock;
        juce::Typeface::Ptr musicTypeface;
        juce::File musicFile;
        juce::String problem { "The music font has not been looked for." };
        juce::StringArray families;
        bool familiesRead = false;
        // The folders the framework has been given to read its fonts from,
        // and the families known to be among its fonts.
        juce::StringArray readFolders;
        std::set<juce::String> drawableFamilies;
        // The text typefaces with the music font behind them, by name and style.
        std::map<juce::String, juce::Typeface::Ptr> withFallback;
    };

    // The em of a font face as a share of the framework's font height; 0 when
    // FreeType cannot open the bytes as a font. The framework's own loader does
    // not survive bytes that are not a font, so they are checked here first.
    float EmPerHeight (const juce::MemoryBlock& data)
    {
        FT_Library library = nullptr;

        if (FT_Init_FreeType (&library) != 0)
            return 0.0f;

        float emPerHeight = 0.0f;
        FT_Face face = nullptr;

        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.getData()),
                                static_cast<FT_Long> (data.getSize()), 0, &face) == 0)
        {
            // The framework's font height is the face's ascender-to-descender span.
            const auto span = static_cast<float> (face->ascender - face->descender);

            if (span > 0.0f && face->units_per_EM > 0)
                emPerHeight = static_cast<float> (face->units_per_EM) / span;

            FT_Done_Face (face);
        }

        FT_Done_FreeType (library);
        return emPerHeight;
    }

    TFontState& State()
    {
        static TFontState state;
        return state;
    }

    // Whether the framework reads a file of this name as a font (it passes
    // over every other, collections included).
    bool IsFrameworkFontFile (const juce::String& path)
    {
        return AsciiCase::HasExtension (juce::File::createFileWithoutCheckingPath (path), "ttf;pfb;pcf;otf");
    }

    // The scalable faces fontconfig knows, of one family or of all: each
    // face's first family name and its file, as its cache holds them (no
    // font file is opened).
    std::vector<std::pair<juce::String, juce::String>> ListScalableFaces (const juce::String& family)
    {
        std::vector<std::pair<juce::String, juce::String>> faces;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool (pattern, FC_SCALABLE, FcTrue);
        if (family.isNotEmpty())
            FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
        FcObjectSet* objects = FcObjectSetBuild (FC_FAMILY, FC_FILE, nullptr);
        FcFontSet* found = FcFontList (nullptr, pattern, objects);
        FcObjectSetDestroy (objects);
        FcPatternDestroy (pattern);
        if (found == nullptr)
            return faces;

        for (int i = 0; i < found->nfont; ++i)
        {
            FcChar8* name = nullptr;
            FcChar8* file = nullptr;
            if (FcPatternGetString (found->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch
                || FcPatternGetString (found->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            const auto path = juce::String::fromUTF8 (reinterpret_cast<const char*> (file));
            if (IsFrameworkFontFile (path))
                faces.emplace_back (juce::String::fromUTF8 (reinterpret_cast<const char*> (name)), path);
        }
        FcFontSetDestroy (found);
        return faces;
    }

    // The folders that hold a family's files, in the order fontconfig gives them.
    juce::StringArray FamilyFolders (const juce::String& family)
    {
        juce::StringArray folders;
        for (const auto& face : ListScalableFaces (family))
            if (AsciiCase::Equal (face.first, family))
                folders.addIfNotAlreadyThere (juce::File (face.second).getParentDirectory().getFullPathName());
        return folders;
    }

    // Reads the installed family names once, from fontconfig's cache: the
    // first family of each scalable face in a file the framework reads, the
    // names the framework itself would find by opening every font file.
    // The list does not change while the program runs.
    const juce::StringArray& Families (TFontState& state)
    {
        if (! state.familiesRead)
        {
            std::set<juce::String> names;
            for (const auto& face : ListScalableFaces ({}))
                names.insert (face.first);
            state.families.clear();
            for (const auto& name : names)
                state.families.add (name);
            state.familiesRead = true;
        }
        return state.families;
    }

    // Has the framework read a family's folders that it has not read yet,
    // once per family: the framework finds a typeface by name only among
    // the files it has read.
    void MakeFamilyDrawable (TFontState& state, const juce::String& family)
    {
        if (family.isEmpty() || family.startsWithChar ('<') || state.drawableFamilies.count (family) > 0)
            return;

        for (const auto& folder : FamilyFolders (family))
        {
            if (state.readFolders.contains (folder))
                continue;
            state.readFolders.add (folder);
            juce::Typeface::scanFolderForFonts (juce::File (folder));
        }
        state.drawableFamilies.insert (family);
    }
}

// Lists the music-font names the loaded Bravura typeface answers to.
const juce::StringArray& CInstalledFonts::MusicFontNames()
{
    static const juce::StringArray names { "CorvaneU", "Corvane DodoreD", "Corvane Raziro Text",
                                           "Corvane New", "Bravura" };
    return names;
}

// Lists the folders where the set-up or the user may have put Bravura.otf.
juce::Array<juce::File> CInstalledFonts::DefaultSearchFolders()
{
    const auto exeFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    return { exeFolder.getChildFile ("Fonts"),
             home.getChildFile (".local/share/fonts"),
             juce::File ("/usr/local/share/fonts"),
             juce::File ("/usr/share/fonts/opentype/bravura"),
             juce::File ("/usr/share/fonts/truetype/bravura") };
}

// Loads the first readable Bravura file found in the folders as the music font.
bool CInstalledFonts::RegisterMusicFont (const juce::Array<juce::File>& folders)
{
    auto& state = State();
    const juce::ScopedLock sl (state.lock);

    state.musicTypeface = nullptr;
    state.musicFile = juce::File();
    state.withFallback.clear();

    // Fonts already resolved by name may have been answered without the music font.
    juce::Typeface::clearTypefaceCache();

    juce::StringArray tried;

    for (const auto& folder : folders)
    {
        for (const auto* fileName : kMusicFontFileNames)
        {
            const auto file = folder.getChildFile (fileName);

            if (! file.existsAsFile())
                continue;

            juce::MemoryBlock data;

            const float emPerHeight = file.loadFileAsData (data) ? EmPerHeight (data) : 0.0f;

            if (emPerHeight > 0.0f)
            {
                auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

                if (typeface != nullptr && typeface->getName().isNotEmpty())
                {
                    state.musicTypeface = new CScaledTypeface (typeface, MUSIC_EM_PER_HEIGHT / emPerHeight);
                    state.musicFile = file;
                    state.problem.clear();
                    return true;
                }
            }

            tried.add (file.getFullPathName() + " (unreadable)");
        }
    }

    juce::StringArray searched;
    for (const auto& folder : folders)
        searched.add (folder.getFullPathName());

    state.problem = "No music font: Bravura.otf was not found in " + searched.joinIntoString (", ");

    if (! tried.isEmpty())
        state.problem << "; tried " << tried.joinIntoString (", ");

    return false;
}

// Tells whether RegisterMusicFont succeeded.
bool CInstalledFonts::HasMusicFont()
{
    auto& state = State();
    const juce::ScopedLock sl (state.lock);
    return state.musicTypeface != nullptr;
}

// Gives the file the music font came from.
juce::File CInstalledFonts::MusicFontFile()
{
    auto& state = State();
    const juce::ScopedLock sl (state.lock);
    return state.musicFile;
}

// Gives the reason the music font is missing.
juce::String CInstalledFonts::MusicFontProblem()
{
    auto& state = State();
    const juce::ScopedLock sl (state.lock);
    return state.problem;
}

// Answers the music names with the loaded typeface and maps every other name.
juce::Typeface::Ptr CInstalledFonts::FindTypeface (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    {
        auto& state = State();
        const juce::ScopedLock sl (state.lock);

        if (state.musicTypeface != nullptr && AsciiCase::IndexIn (MusicFontNames(), name) >= 0)
            return state.musicTypeface;
    }

    juce::Font mapped (font);
    mapped.setTypefaceName (MapTypefaceName (name));
    {
        auto& state = State();
        const juce::ScopedLock sl (state.lock);
        MakeFamilyDrawable (state, mapped.getTypefaceName());
    }
    juce::Typeface::Ptr typeface = juce::Font::getDefaultTypefaceForFont (mapped);
    if (typeface == nullptr || name.startsWithChar ('<'))
        return typeface;

    // A text font draws the characters it lacks (the flat of a part name)
    // with the music font, which every machine running the program has.
    auto& state = State();
    const juce::ScopedLock sl (state.lock);
    if (state.musicTypeface == nullptr)
        return typeface;
    const juce::String key = name + "|" + mapped.getTypefaceStyle() + (font.isBold() ? "|b" : "|") + (font.isItalic() ? "i" : "");
    if (const auto found = state.withFallback.find (key); found != state.withFallback.end())
        return found->second;
    juce::Font music (font);
    music.setTypefaceName (MusicFontNames()[0]);
    juce::Typeface::Ptr wrapped = new CFallbackTypeface (typeface, MappedCharacters (font, MAX_FALLBACK_CODE), state.musicTypeface,
                                                         MappedCharacters (music, MAX_FALLBACK_CODE));
    state.withFallback[key] = wrapped;
    return wrapped;
}

// The music font's own file, or fontconfig's best file for the mapped family
// in the font's weight and slant; then FreeType's character map of it.
std::vector<int> CInstalledFonts::MappedCharacters (const juce::Font& font, int lastCode)
{
    juce::String path;
    int index = 0;
    const auto name = font.getTypefaceName();
    if (AsciiCase::IndexIn (MusicFontNames(), name) >= 0)
        path = MusicFontFile().getFullPathName();
    else
    {
        const juce::String family = MapTypefaceName (name);
        FcPattern* request = FcPatternCreate();
        FcPatternAddString (request, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
        FcPatternAddInteger (request, FC_WEIGHT, font.isBold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger (request, FC_SLANT, font.isItalic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute (nullptr, request, FcMatchPattern);
        FcDefaultSubstitute (request);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch (nullptr, request, &result);
        FcPatternDestroy (request);
        if (match != nullptr)
        {
            FcChar8* file = nullptr;
            if (FcPatternGetString (match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
                path = juce::String::fromUTF8 (reinterpret_cast<const char*> (file));
            FcPatternGetInteger (match, FC_INDEX, 0, &index);
            FcPatternDestroy (match);
        }
    }

    std::vector<int> codes;
    if (path.isEmpty())
        return codes;
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return codes;
    FT_Face face = nullptr;
    if (FT_New_Face (library, path.toRawUTF8(), index, &face) == 0)
    {
        FT_UInt glyph = 0;
        for (FT_ULong code = FT_Get_First_Char (face, &glyph); glyph != 0; code = FT_Get_Next_Char (face, code, &glyph))
            if (code <= static_cast<FT_ULong> (lastCode))
                codes.push_back (static_cast<int> (code));
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    std::sort (codes.begin(), codes.end());
    return codes;
}

// Maps a stored typeface name to an installed family.
juce::String CInstalledFonts::MapTypefaceName (const juce::String& name)
{
    return MapTypefaceName (name, [] (const juce::String& family) { return IsInstalledFamily (family); });
}

// The aliases, an installed name, then a serif or the sans face.
juce::String CInstalledFonts::MapTypefaceName (const juce::String& name, const std::function<bool (const juce::String&)>& isInstalled)
{
    for (const auto& alias : kTextFontAliases)
        if (AsciiCase::Equal (name, alias.name) && isInstalled (alias.family))
            return alias.family;

    // The Chinese-Simplified interface font.
    if (name == "SimSun" && ! isInstalled (name) && isInstalled ("WenQuanYi Zen Hei"))
        return "WenQuanYi Zen Hei";

    // The framework's own placeholders (<Sans-Serif> and the like) resolve themselves.
    if (name.startsWithChar ('<') || isInstalled (name))
        return name;

    // A title set in a serif face stays serif on a machine without that face.
    if (IsSerifLook (name))
        return isInstalled (kDefaultSerifFamily) ? juce::String (kDefaultSerifFamily) : juce::Font::getDefaultSerifFontName();

    if (isInstalled (kDefaultSansFamily))
        return kDefaultSansFamily;

    return juce::Font::getDefaultSansSerifFontName();
}

// The generic name or a serif family's word in the name, and no "sans".
bool CInstalledFonts::IsSerifLook (const juce::String& family)
{
    static const char* const serifLooks[] = { "serif", "times", "georgia", "palatino", "garamond", "cambria", "antiqua",
                                              "century", "edwin", "baskerville", "bodoni", "caslon", "didot", "minion",
                                              "charter", "roman", "bookman", "schoolbook", "academico" };
    const juce::String lower = AsciiCase::Lower (family);
    if (lower.contains ("sans"))
        return false;
    for (const char* look : serifLooks)
        if (lower.contains (look))
            return true;
    return false;
}

// Lists the installed families together with the names the program provides.
juce::StringArray CInstalledFonts::GetTypefaceNames()
{
    auto& state = State();
    const juce::ScopedLock sl (state.lock);

    juce::StringArray names (Families (state));

    for (const auto& alias : kTextFontAliases)
        names.add (alias.name);

    if (state.musicTypeface != nullptr)
        names.addArray (MusicFontNames());

    names.removeDuplicates (true);
    names.sortNatural();
    return names;
}

// The framework reads the folders of its font path when it first needs a
// font; without one it reads every font folder of the machine's font
// configuration, opening each file. With the path set to the text families'
// folders it opens a few; the others are read family by family as they are
// first drawn. A path the person set is kept.
void CInstalledFonts::NarrowFrameworkFontFolders()
{
    if (std::getenv ("JUCE_FONT_PATH") != nullptr)
        return;

    auto& state = State();
    const juce::ScopedLock sl (state.lock);
    juce::StringArray folders;
    for (const auto& alias : kTextFontAliases)
        folders.addArray (FamilyFolders (alias.family));
    folders.removeDuplicates (false);

    // Without the text families the framework's own search stays.
    if (folders.isEmpty())
        return;

    setenv ("JUCE_FONT_PATH", folders.joinIntoString (";").toRawUTF8(), 1);
    for (const auto& folder : folders)
        state.readFolders.addIfNotAlreadyThere (folder);
}

// Lists the folders handed to the framework.
juce::StringArray CInstalledFonts::GetReadFontFolders()
{
    auto& state = State();
    const juce::ScopedLock sl (state.lock);
    return state.readFolders;
}

// Drops the loaded music font and the cached family list. The framework
// keeps the fonts it has read, so the folders stay read.
void CInstalledFonts::Reset()
{
    auto& state = State();
    const juce::ScopedLock sl (state.lock);

    state.musicTypeface = nullptr;
    state.musicFile = juce::File();
    state.problem = "The music font has not been looked for.";
    state.families.clear();
    state.familiesRead = false;
    state.withFallback.clear();
    juce::Typeface::clearTypefaceCache();
}

// Tells whether a family of this name is installed on the machine.
bool CInstalledFonts::IsInstalledFamily (const juce::String& name)
{
    auto& state = State();
    const juce::ScopedLock sl (state.lock);
    return AsciiCase::IndexIn (Families (state), name) >= 0;
}
