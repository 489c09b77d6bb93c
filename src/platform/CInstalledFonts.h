#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// The fonts the program asks for by name, as this machine can give them.
//
// The engraving names its music fonts ("CorvaneU", "Corvane DodoreD", ...)
// and its text fonts ("Arial", "Times New Roman") by the names it stores in
// score files. Here the music names are all answered by one Bravura typeface
// loaded into the process, the two text names by the metric-compatible
// Liberation families, "SimSun" (the Chinese-Simplified interface font) by
// WenQuanYi Zen Hei, a serif name the machine lacks (the generic "serif",
// "Palatino Linotype") by Liberation Serif, and any other unknown name by a
// default sans font.
//
// The installed families are listed from fontconfig's cache, without
// opening a font file; the framework reads a family's files only once the
// family is first drawn.
class CInstalledFonts
{
public:
    // The names under which the loaded music font answers.
    static const juce::StringArray& MusicFontNames();

    // The folders searched for "Bravura.otf", in order: Fonts/ beside the
    // executable, the user's font folder, then the system's.
    static juce::Array<juce::File> DefaultSearchFolders();

    // Finds the music font in the folders and loads it; false when no usable
    // file was found, in which case MusicFontProblem() says what was tried.
    static bool RegisterMusicFont (const juce::Array<juce::File>& folders);

    // Whether a music font has been loaded.
    static bool HasMusicFont();

    // The file the music font was loaded from (none when missing).
    static juce::File MusicFontFile();

    // One line describing why no music font is loaded; empty when one is.
    static juce::String MusicFontProblem();

    // The typeface to draw a font with, after all name mapping.
    static juce::Typeface::Ptr FindTypeface (const juce::Font& font);

    // The character codes up to lastCode that the file behind a font maps to
    // glyphs of its own (its character map, not the fallback fonts'), in
    // code order; empty when no file can be found or read.
    static std::vector<int> MappedCharacters (const juce::Font& font, int lastCode);

    // The installed family that stands in for a typeface name.
    static juce::String MapTypefaceName (const juce::String& name);
    // The same, given which families are installed: the two text-font names
    // by their Liberation families, an installed name by itself, a serif
    // name the machine lacks (the generic "serif", "Palatino Linotype") by
    // the serif face and any other by the sans face.
    static juce::String MapTypefaceName (const juce::String& name, const std::function<bool (const juce::String&)>& isInstalled);

    // Whether a family name asks for a serif face: the generic "serif" or a
    // name of the serif families ("Times", "Georgia", "Palatino", ...), not
    // a "sans" one.
    static bool IsSerifLook (const juce::String& family);

    // Every typeface name the program may choose from: the installed families,
    // the two text-font names and, when loaded, the music-font names; sorted.
    static juce::StringArray GetTypefaceNames();

    // Has the framework, at its first font, read only the folders of the
    // two text families (Liberation Sans and Serif) instead of every font
    // folder of the machine; any other family's folders are read when it is
    // first drawn. Called before anything draws text; a font path set in
    // the environment (JUCE_FONT_PATH) is kept.
    static void NarrowFrameworkFontFolders();

    // The font folders the framework has been given to read, the narrowed
    // start's and those read for a family since, in order.
    static juce::StringArray GetReadFontFolders();

    // Forgets the loaded music font (tests, and the end of the run).
    static void Reset();

private:
    static bool IsInstalledFamily (const juce::String& name);
};
