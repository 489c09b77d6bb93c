#pragma once

#include "devices/DeviceTagScanner.h"
#include "devices/TDeviceDef.h"

// Reads the content of one Device element of a device-definition file into
// a definition: the device's attributes, its named lists of articulations,
// key switches, controllers and drum-note names, and its instrument menu of
// Menu, SubMenu, Section and Group elements whose values the Instruments
// inside inherit. Elements are known by the beginning of their tag, tested
// in a fixed order (longer names first). A list is stored by the closing tag
// of the list its opening tag began; a closing tag that closes nothing (a
// repeated one) stores nothing.
class CDeviceElementReader
{
public:
    // The four kinds of named list an instrument can use.
    enum TListKind
    {
        kArticulationSlot,
        kKeySwitchSlot,
        kControllerSlot,
        kNoteNameSlot,
        kListKindCount
    };

    static constexpr int kLevelCount = 5;

    // Reads text from its start to the first "</Instruments" (or its end)
    // into entry. The user's "MiddleC" preference holds the device's
    // convention meanwhile and is given back on return.
    static void ReadDeviceElement (const char* text, TDeviceDef& entry);

    // Applies one tag's patch attributes, in their fixed order, to patch;
    // middleC is the convention note names are read under.
    static void ReadPatchAttributes (const TDeviceTag& tag, TDevicePatch& patch, TDeviceDef& entry, int middleC);

    // "treble" 0, "bass" 1, "alto" 2, "tenor" 3, "percussion" 11, else -1.
    static int ClefFromName (std::string_view name);

    // Adds the hash of a sound identifier ("strings.violin") to the words:
    // each dot-separated word sums its lower-cased code points into one
    // 16-bit word; blanks and "-" are skipped, a ninth word ends the walk.
    static void HashSoundId (std::string_view text, TSoundId& words);

    // The list name of a kind that an instrument at a level uses.
    const TFixedText<127>& Slot (TListKind kind, int level) const { return m_slots[kind][level]; }

    // Empties the slots from level up, then fills them at level from the
    // lower levels, the innermost non-empty name winning.
    void InheritListNames (int level);

    // Empties the slots of every kind from level up (level 4 or less).
    void ClearListNamesFromLevel (int level);

    int Level() const { return m_level; }

private:
    explicit CDeviceElementReader (TDeviceDef& entry);

    void Read (const char* text);
    bool Dispatch (const TDeviceTag& tag, TScanCursor& cursor);
    void ReadDeviceAttributes (const TDeviceTag& tag);
    void ReadArticulation (const TDeviceTag& tag);
    void ReadController (const TDeviceTag& tag);
    void ReadKeySwitch (const TDeviceTag& tag);
    void ReadNoteName (const TDeviceTag& tag);
    void MarkDefaultNoteNames();
    void ReadSwitchListHeader (const TDeviceTag& tag, TFixedText<63>& name, std::int16_t& off, std::int16_t& root);
    void SetSlotFromTag (const TDeviceTag& tag, TListKind kind, int level);
    void SetListSlotsFromTag (const TDeviceTag& tag, int level);
    void StartInstruments (const TDeviceTag& tag);
    void StartMenu (const TDeviceTag& tag);
    void EndMenu();
    void StartSubMenu (const TDeviceTag& tag);
    void EndSubMenu();
    void StartSection (const TDeviceTag& tag);
    void EndSection();
    void StartGroup (const TDeviceTag& tag);
    void EndGroup();
    void EnterLevel (const TDeviceTag& tag, const TDevicePatch& record, int level);
    void StartInstrument (const TDeviceTag& tag);
    void FinishInstrument();
    template <typename List>
    static void CloseList (bool& open, const List& record, std::vector<List>& lists);
    template <typename List>
    std::int16_t FindListIndex (const std::vector<List>& lists, TListKind kind) const;

    TDeviceDef& m_entry;
    int m_middleC = 1;

    TArticulationList m_articulationList, m_articulationNames;
    TKeySwitchList m_keySwitchList, m_keySwitchNames;
    TControllerList m_controllerList, m_controllerNames;
    TNoteNameList m_noteNameList, m_noteNameNames;

    // Which working records an opening tag has begun and no closing tag
    // has stored yet.
    struct TOpenLists
    {
        bool articulationList = false, articulationNames = false;
        bool keySwitchList = false, keySwitchNames = false;
        bool controllerList = false, controllerNames = false;
        bool noteNameList = false, noteNames = false;
    } m_open;

    TDevicePatch m_menu, m_subMenu, m_section, m_group, m_instrument;

    std::int16_t m_menusRead = 0, m_subMenusInMenu = 0, m_sectionsInSubMenu = 0, m_groupsInSection = 0;
    std::int16_t m_currentMenu = -1, m_currentSubMenu = -1, m_currentSection = -1, m_currentGroup = -1;
    int m_level = 0;

    // Fresh for every element: names left by an unclosed Menu of an earlier
    // device or file must not reach this one's instruments.
    TFixedText<127> m_slots[kListKindCount][kLevelCount] {};

    TController m_workingController {};
    TController m_instrumentController {};

    bool m_separatorPending = false;
    TFixedText<255> m_separatorCaption;
    std::int16_t m_previousKey = 0;
};
