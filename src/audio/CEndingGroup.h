#pragma once

#include <vector>

struct CBarItem;
class CScore;

// The endings of one repeated section, as playback takes them: ending
// brackets that follow one another (each begins the bar after the one before
// it ends) and list no pass twice. The section's pass is counted on the
// first ending's pass counter; each pass plays the ending whose mask of
// passes (bit 0 the first pass) holds it, or the last ending when none does.
class CEndingGroup
{
public:
    struct TEnding
    {
        int bar = 0;                // first bar of the bracket
        int span = 1;               // bars it covers, at least 1
        int mask = 0;               // the passes it is played on
        CBarItem* item = nullptr;   // the ending item in the bar's list
    };

    // The group whose endings cover a bar; empty when no ending covers it.
    static CEndingGroup Covering (CScore& score, int bar);

    bool IsEmpty() const { return m_endings.empty(); }
    const std::vector<TEnding>& GetEndings() const { return m_endings; }

    // Playback is about to play a bar that begins an ending of the group:
    // the bar to play instead (the bar itself when its ending is this
    // pass's). Arriving at the first ending counts a pass and arms the end
    // repeat of the chosen ending for as long as a later pass needs it.
    int Enter (CScore& score, int bar);

    // The pass state of a run that starts in a bar covered by the group, as
    // if the passes up to that bar's ending had been played.
    void StartIn (CScore& score, int bar);

private:
    // The ending played on a pass: the first that lists it, else the last.
    int ChooseFor (int pass) const;
    // Whether an ending lists a pass after this one.
    bool HasPassAfter (int pass) const;
    // The end repeat of an ending's last bar set to go back once, or to let
    // playback pass, without touching the passes it is stored with.
    void ArmRepeat (CScore& score, const TEnding& ending, bool goBack) const;

    std::vector<TEnding> m_endings;
};
