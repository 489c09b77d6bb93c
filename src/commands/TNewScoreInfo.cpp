#include "commands/TNewScoreInfo.h"

#include "items/CTempo.h"

#include <cstring>

TNewScoreInfo gNewScoreInfo;
int gTemplateRow = 0;
juce::String gOpenFolder;
juce::String gImportFolder;
juce::String gLastFolder;
juce::String gLastTreeFolder;

// The position's row of the key table.
int TNewScoreInfo::KeyCodeOfPosition (int position)
{
    return KeyOfChoice (position);
}

// The record in the opener's terms: the key as its dialog index (8 is C
// major, with the no-key option for "No Key"), the tempo in whole beats of
// the note value one longer than the row's index.
NewScoreChoices TNewScoreInfo::ToChoices() const
{
    NewScoreChoices choices;
    choices.title = juce::String::fromUTF8 (title);
    choices.composer = juce::String::fromUTF8 (composer);
    choices.copyright = juce::String::fromUTF8 (copyright);
    choices.tempoBpm = tempo / 100;
    choices.tempoBeatUnit = tempoNote + 1;
    choices.tempoDisplay = CTempo::SHOW_METRO | (dotted != 0 ? CTempo::HAS_DOT : 0);
    choices.hideTempo = showTempo == 0;
    choices.meterKind = meter;
    choices.pickup = pickup != 0;
    const int code = KeyCodeOfPosition (keyPos);
    choices.keyIndex = code == 0 ? NO_KEY_POSITION : (code < NO_KEY_POSITION ? code : code + 1);
    choices.keyOption = noKey;
    choices.fontSet = musicFont;
    return choices;
}

// Cut to fieldBytes - 1 bytes without splitting a character.
void CopyTextField (char* field, int fieldBytes, const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    int length = static_cast<int> (std::strlen (utf8));
    if (length > fieldBytes - 1)
    {
        length = fieldBytes - 1;
        while (length > 0 && (static_cast<unsigned char> (utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy (field, utf8, static_cast<size_t> (length));
    field[length] = 0;
}

// A fresh record (not yet initialised), row 0 and no remembered folders.
void ResetNewScoreInfo()
{
    gNewScoreInfo = TNewScoreInfo();
    gTemplateRow = 0;
    gOpenFolder.clear();
    gImportFolder.clear();
    gLastFolder.clear();
    gLastTreeFolder.clear();
}
