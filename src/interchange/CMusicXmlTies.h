#pragma once

#include "interchange/CMusicXmlImport.h"

struct CBarItem;
struct CNote;
struct CTrkBar;
struct TItemSV;

// The ties of a part as the MusicXML import reads them: a "tied" start
// opens a pending tie in the part record, a stop flags its note's head, and
// the tie item is made once its end note is read (checked against the next
// note of its voice), once the measure is read for a let-ring tie, or at
// the part's end for a tie whose stop never came. Ties whose side is
// automatic are laid out by the note that owns them. It works on the
// import's state and keeps nothing of its own.
class CMusicXmlTies
{
public:
    explicit CMusicXmlTies (CMusicXmlImport& import) : m_import (import) {}

    // The bits of TXmlNote's soundTies and notatedTies.
    static constexpr std::uint8_t TIE_START_BIT = 1;
    static constexpr std::uint8_t TIE_STOP_BIT = 2;
    // The bit of a "tie" or "tied" type ("start", "stop"); 0 for another type.
    static std::uint8_t TieBit (const juce::String& type);

    // A "tied" element of a note.
    void ReadTied (TXmlNote& note, const juce::XmlElement& element);
    // The note's "tie" elements that no "tied" of their type stands for,
    // read as that "tied" with an automatic side: the sound's tie is all
    // some files write, and a player holds the note.
    void ReadSoundTies (TXmlNote& note);
    // The tie that ends on the note just made, when the note's head ends
    // one; false when it could not be made.
    bool CompleteTie (const TXmlNote& note);
    // A tie item from its request; false only when the item could not be made.
    bool AddTie (const TXmlTie& request);
    // The note a tie from a grace note ends on; null when none.
    CBarItem* FindNoteAfter (const TXmlTie& tie, CBarItem& start);
    // Sets the tie-in bit of the head a built tie ends on.
    void MarkTieEnd (const TXmlTie& tie, int endSlot, int pitch);
    // The let-ring ties of the measure; false when one cannot be made.
    bool AddLetRingTies();
    // Builds the part's ties left without a stop, to the next note of their pitch.
    bool FinishOpenTies();
    // The note at the slot of the staff and voice whose head at the staff
    // position starts a tie; null when none.
    static CBarItem* FindTieOwner (CTrkBar& trkBar, TItemSV sv, int slot, int sPos);
    void PlaceOwnedTies (CTrkBar& trkBar, CNote& note);

private:
    // The note of a tie's voice at its end clock with a head of its pitch,
    // after its start; null when there is none.
    CBarItem* FindTieEndNote (const TXmlTie& tie, const CBarItem& start);
    // Flags the note's heads of a MIDI pitch as starting a tie.
    static void TieOutHeads (CBarItem& note, int pitch);
    // Whether a note has a head of a MIDI pitch.
    static bool HasHeadOfPitch (const CBarItem& note, int pitch);

    CMusicXmlImport& m_import;
};
