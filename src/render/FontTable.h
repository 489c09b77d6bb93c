#pragma once

#include "render/TFontInfo.h"
#include "render/TFontStorage.h"

#include <span>

#include <juce_gui_basics/juce_gui_basics.h>

// The program's font table. Fonts are named everywhere by a font id, the index
// of a typeface name in gFontNames; files store the name and map it back to an
// id on reading, because ids depend on the fonts of the machine.

// The typeface names the program may choose from, in the order the font layer
// reports them; empty until LoadFontNames. A font id is valid when
// 0 <= id < gFontNames.size().
extern juce::StringArray gFontNames;

// The 13 music-font family names; IsMusicFont compares the first nine.
extern const juce::StringArray gMusicFontNames;

// The default text font (the artist's SetTextFont).
extern TFontInfo gTextFont;
// The fallback text font: its id stands in for names that are not installed
// and ids outside the list.
extern TFontInfo gFallbackFont;
// The music font in use; its size is the default music size that font-map
// sizes are relative to.
extern TFontInfo gMusicFont;

// Fills gFontNames from the font layer's list of typeface names.
void LoadFontNames();

// The id of a typeface name (exact, case-sensitive), trying the system names
// of the Chinese families too; not found: gFallbackFont's id when useFallback
// is set, else -1.
int GetFontId (const juce::String& name, bool useFallback);

// The program's font id of a font id stored in an older binary file: the
// name the file's font table gives it ("Times" stands for "Times New Roman",
// the old music font names "Corvane" and "Corvane New" for gMusicFont); the
// fallback font when the table names none or the name is not installed.
int MapFileFontId (std::span<const TFontStorage> fontTable, int fileId);

// While set, MapFontName gives -1 for a table name that is not installed
// instead of the fallback text font's id. Set and cleared around one
// remapping by its caller; normally clear.
extern bool gLeaveUnknownFonts;

// Maps a font record of an older binary file to this machine through the
// file's font table: size 0 becomes the fallback text font's size; an id the
// table lacks becomes the fallback's id; "Times" is "Times New Roman"; the
// old music names "Corvane" and "Corvane New" become gMusicFont's id (the
// only case that answers true); another name is looked up without fall-back
// and, when not installed, becomes the fallback's id (or -1 while
// gLeaveUnknownFonts is set). Size and style are kept otherwise.
bool MapFontName (std::span<const TFontStorage> fontTable, TFontInfo& info);

// The name of a font id; empty when the id is outside the list.
juce::String GetFontName (int id);

// Copies the name's UTF-8 bytes and a terminating zero into buffer, cut at a
// character boundary to fit capacity bytes; an id outside the list (or no
// room) leaves the buffer unchanged. Returns whether anything was copied.
bool CopyFontName (int id, char* buffer, int capacity);

// Whether the id is the music font in use or names one of the known music
// font families (without regard to case).
bool IsMusicFont (int id);

// The framework font of a record: the fallback typeface for an id outside
// the list (the system's sans-serif face when the fallback has no name
// either), the style bits as style flags, height 1.3 x size.
juce::Font MakeFont (const TFontInfo& info);

// MakeFont with a float height in points.
juce::Font MakeArtistFont (int id, float height, int style);

// Stores a font as the attribute text "name,size,style".
void SetFontAttribute (juce::XmlElement& element, const juce::String& name, const TFontInfo& info);

// Reads a font attribute written by SetFontAttribute; a missing or empty
// attribute leaves info unchanged, missing or non-numeric parts read as 0.
void GetFontAttribute (const juce::XmlElement& element, const juce::String& name, TFontInfo& info);

// Lists every font name in a combo box, item id = font id + 1.
void FillFontNameCombo (juce::ComboBox& box);

// Lists the four styles in a combo box, item id = style + 1.
void FillFontStyleCombo (juce::ComboBox& box);

// Brings the font list and the global font records back to their start values.
void ResetFontTable();
