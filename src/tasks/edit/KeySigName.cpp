#include "tasks/edit/KeySigName.h"

#include "music/NoteNames.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"

// Both tonics spelled in the key, in the preferred note-name style.
juce::String GetKeySigName (int chooserIndex)
{
    if (chooserIndex < 0 || chooserIndex >= NUM_KEY_CHOICES)
        return {};
    if (chooserIndex == NO_KEY_CHOICE)
        return TRANS ("No Key");
    const int key = KeyOfChoice (chooserIndex);
    const int tonic = KeyInfo (key).tonicPitch;
    const int style = gPrefs.m_noteNameType;
    return GetNoteNameText (SpellPitch (tonic, key), style) + " " + TRANS ("Major") + "/"
           + GetNoteNameText (SpellPitch (tonic - 3, key), style) + " " + TRANS ("Minor");
}

// The indexes above "No Key" are one higher than their keys.
int KeyOfChoice (int chooserIndex)
{
    if (chooserIndex == NO_KEY_CHOICE)
        return 0;
    return chooserIndex > NO_KEY_CHOICE ? chooserIndex - 1 : chooserIndex;
}

// The keys from 8 on sit one place after "No Key".
int ChoiceOfKey (int key, bool noKey)
{
    if (noKey)
        return NO_KEY_CHOICE;
    return key >= NO_KEY_CHOICE ? key + 1 : key;
}
