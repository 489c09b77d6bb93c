/*
 * Fills one TDeviceDef from the text of a device element in a single forward pass. Read takes the
 * tags in order and Dispatch routes each one: list tags fill working records that CloseList copies
 * into the entry, while Menu, SubMenu, Section, Group and Instrument tags build patch records that
 * start as copies of the level above. The names of the lists in use are kept per kind and level in
 * m_slots, with m_level as the current depth. FinishInstrument turns those names into indexes, so
 * a list must be closed before the instrument that refers to it ends. The global middle-C
 * preference is changed during the pass and given back afterwards.
 */
#include "devices/CDeviceElementReader.h"
#include "platform/AsciiCase.h"

#include "prefs/TPrefs.h"

#include <juce_core/juce_core.h>

namespace
{
    // A patch record with every field zero, as the levels start from.
    TDevicePatch ZeroedPatch()
    {
        // Fields not assigned here keep TDevicePatch's own defaults. The list indexes become 0,
        // which is a valid index, so callers that need "no list" set -1 themselves.
        TDevicePatch patch;
        patch.ksOctave = 0;
        patch.menuIndex = patch.subMenuIndex = patch.sectionIndex = patch.groupIndex = 0;
        patch.patchIndex = patch.program = patch.channel = 0;
        patch.bank = 0;
        patch.controller.number = 0;
        patch.controllerListIndex = patch.keySwitchListIndex = patch.articulationListIndex = patch.noteNameListIndex = 0;
        return patch;
    }

    // The position of a record in the menu tree; callers pass -1 for a level the record is not
    // inside.
    void SetPath (TDevicePatch& patch, int menu, int subMenu, int section, int group)
    {
        patch.menuIndex = static_cast<std::int16_t> (menu);
        patch.subMenuIndex = static_cast<std::int16_t> (subMenu);
        patch.sectionIndex = static_cast<std::int16_t> (section);
        patch.groupIndex = static_cast<std::int16_t> (group);
    }

    // Reads a number attribute into a 16-bit field.
    void NumberInto (const TDeviceTag& tag, std::string_view attr, std::int16_t& field, int offset = 0)
    {
        // When nothing is read the field is left alone, which is how values inherited from the
        // level above survive. The offset applies only to a value that was read: "prgChg" 5 with
        // offset -1 is stored as 4.
        int value = 0;
        if (ReadNumberAttribute (tag, attr, value))
            field = static_cast<std::int16_t> (value + offset);
    }

    // As NumberInto, but the text is read as a note, so the result depends on the middle-C
    // convention passed in.
    void NoteInto (const TDeviceTag& tag, std::string_view attr, int middleC, std::int16_t& field)
    {
        int value = 0;
        if (ReadNoteAttribute (tag, attr, middleC, value))
            field = static_cast<std::int16_t> (value);
    }

    // Without the attribute the field keeps its earlier or inherited text.
    void TextInto (const TDeviceTag& tag, std::string_view attr, TFixedText<63>& field)
    {
        std::string value;
        if (GetAttribute (tag, attr, value))
            field.Set (value);
    }

    // The field's type is deduced, so one body serves the signed and unsigned byte fields of the
    // articulation and patch records.
    template <typename Field>
    void NumberIntoByte (const TDeviceTag& tag, std::string_view attr, Field& field, int offset = 0)
    {
        int value = 0;
        if (ReadNumberAttribute (tag, attr, value))
            field = static_cast<Field> (value + offset);
    }

    bool ContainsIgnoringCase (std::string_view text, std::string_view part)
    {
        if (part.size() > text.size())
            return false;
        // The sum on the left keeps the unsigned sizes from wrapping below zero. A part of 13
        // characters in a text of 20 is tried at the starts 0 to 7.
        for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
            if (EqualsIgnoringCase (text.substr (i, part.size()), part))
                return true;
        return false;
    }
}

// The reader's working state, fresh for one element.
CDeviceElementReader::CDeviceElementReader (TDeviceDef& entry) : m_entry (entry)
{
    m_menu = ZeroedPatch();
    // Set before the copies below, so all five working records start outside any menu.
    m_menu.menuIndex = -1;
    m_subMenu = m_section = m_group = m_instrument = m_menu;
}

// Saves the user's convention, reads, and gives it back.
void CDeviceElementReader::ReadDeviceElement (const char* text, TDeviceDef& entry)
{
    // Read overwrites this global, first with 1 and then after the tags with the element's own
    // convention, so the user's value has to be kept here.
    const int savedMiddleC = gPrefs.m_middleC;
    CDeviceElementReader reader (entry);
    reader.Read (text);
    gPrefs.m_middleC = savedMiddleC;
}

// Tag by tag to the first "</Instruments".
void CDeviceElementReader::Read (const char* text)
{
    // Goes to 1 again as soon as ReadPatchAttributes meets a bank attribute on any level.
    m_entry.hasBanks = 0;
    // Every element starts from the convention 1, whatever the user prefers, so the same text
    // gives the same notes. A "middleC" attribute changes m_middleC for the notes read after it.
    m_middleC = gPrefs.m_middleC = 1;
    TScanCursor cursor { text };
    TDeviceTag tag;
    while (NextTag (cursor, tag))
    {
        // Tags after the end of the instruments are not read, so a list defined there does not
        // reach the entry.
        if (! Dispatch (tag, cursor))
            break;
        // Brings the global in line with a convention the tag may just have set, before the next
        // tag is read.
        gPrefs.m_middleC = m_middleC;
    }
}

// One tag through the dispatch table; false at the end of the instruments.
bool CDeviceElementReader::Dispatch (const TDeviceTag& tag, TScanCursor& cursor)
{
    // Longer tag names are tested ahead of the shorter ones they begin with, such as
    // "<Instruments" before "<Instrument" and "<ControllerNames" before "<Controller". Keep that
    // order when adding a tag. This comment branch is the only one that moves the cursor itself.
    if (TagIs (tag, "<!"))
    {
        if (! tag.closed)
            SkipComment (cursor);
    }
    else if (TagIs (tag, "<Device"))
        ReadDeviceAttributes (tag);
    else if (TagIs (tag, "<ArticulationNames"))
    {
        // ReadArticulation chooses its target by whether the switch list has a name, and CloseList
        // leaves the working record as it was. Without this clear, a switch list read earlier
        // would still catch the entries meant for the names list. The other three kinds of names
        // list do the same.
        m_articulationList.Clear();
        m_articulationNames.Clear();
        m_open.articulationNames = true;
    }
    else if (TagIs (tag, "</ArticulationNames"))
        CloseList (m_open.articulationNames, m_articulationNames, m_entry.articulationNames);
    else if (TagIs (tag, "<ArticulationSwitchList"))
    {
        // Cleared before the header is read, so no entries, name or header notes of the previous
        // list carry over.
        m_articulationList.Clear();
        ReadSwitchListHeader (tag, m_articulationList.name, m_articulationList.keySwitchOff, m_articulationList.keySwitchRoot);
        m_open.articulationList = true;
    }
    else if (TagIs (tag, "</ArticulationSwitchList"))
        CloseList (m_open.articulationList, m_articulationList, m_entry.articulationLists);
    else if (TagIs (tag, "<Articulation"))
        ReadArticulation (tag);
    else if (TagIs (tag, "<ControllerNames"))
    {
        m_controllerList.Clear();
        m_controllerNames.Clear();
        m_open.controllerNames = true;
    }
    else if (TagIs (tag, "</ControllerNames"))
        CloseList (m_open.controllerNames, m_controllerNames, m_entry.controllerNames);
    else if (TagIs (tag, "<KeySwitchNames"))
    {
        m_keySwitchList.Clear();
        m_keySwitchNames.Clear();
        m_open.keySwitchNames = true;
    }
    else if (TagIs (tag, "</KeySwitchNames"))
        CloseList (m_open.keySwitchNames, m_keySwitchNames, m_entry.keySwitchNames);
    else if (TagIs (tag, "<NoteNames"))
    {
        m_noteNameList.Clear();
        m_noteNameNames.Clear();
        m_open.noteNames = true;
    }
    else if (TagIs (tag, "</NoteNames"))
        CloseList (m_open.noteNames, m_noteNameNames, m_entry.noteNames);
    else if (TagIs (tag, "<ControllerSwitchList"))
    {
        m_controllerList.Clear();
        TextInto (tag, "name", m_controllerList.name);
        m_open.controllerList = true;
    }
    else if (TagIs (tag, "</ControllerSwitchList"))
        CloseList (m_open.controllerList, m_controllerList, m_entry.controllerLists);
    else if (TagIs (tag, "<Controller"))
        ReadController (tag);
    else if (TagIs (tag, "<KeySwitchList"))
    {
        m_keySwitchList.Clear();
        ReadSwitchListHeader (tag, m_keySwitchList.name, m_keySwitchList.keySwitchOff, m_keySwitchList.keySwitchRoot);
        m_open.keySwitchList = true;
    }
    else if (TagIs (tag, "<KeySwitch "))
        ReadKeySwitch (tag);
    else if (TagIs (tag, "</KeySwitchList"))
        CloseList (m_open.keySwitchList, m_keySwitchList, m_entry.keySwitchLists);
    else if (TagIs (tag, "<NoteNameList"))
    {
        m_noteNameList.Clear();
        TextInto (tag, "name", m_noteNameList.name);
        m_open.noteNameList = true;
    }
    else if (TagIs (tag, "<NoteName "))
        ReadNoteName (tag);
    else if (TagIs (tag, "</NoteNameList"))
    {
        // The default flags must be set before CloseList copies the record into the entry; marking
        // it afterwards would change only the working copy.
        if (m_open.noteNameList)
            MarkDefaultNoteNames();
        CloseList (m_open.noteNameList, m_noteNameList, m_entry.noteNameLists);
    }
    else if (TagIs (tag, "<UsesArticulationSwitchList"))
        SetSlotFromTag (tag, kArticulationSlot, m_level);
    else if (TagIs (tag, "<UsesKeySwitchList"))
        SetSlotFromTag (tag, kKeySwitchSlot, m_level);
    else if (TagIs (tag, "<UsesControllerSwitchList"))
        SetSlotFromTag (tag, kControllerSlot, m_level);
    else if (TagIs (tag, "<UsesNoteNameList"))
        SetSlotFromTag (tag, kNoteNameSlot, m_level);
    else if (TagIs (tag, "<Instruments"))
        StartInstruments (tag);
    else if (TagIs (tag, "</Instruments"))
        return false;
    else if (TagIs (tag, "<Menu"))
        StartMenu (tag);
    else if (TagIs (tag, "</Menu"))
        EndMenu();
    else if (TagIs (tag, "<SubMenu"))
        StartSubMenu (tag);
    else if (TagIs (tag, "</SubMenu"))
        EndSubMenu();
    else if (TagIs (tag, "<Section"))
        StartSection (tag);
    else if (TagIs (tag, "</Section"))
        EndSection();
    else if (TagIs (tag, "<Group"))
        StartGroup (tag);
    else if (TagIs (tag, "<Separator"))
    {
        // A fresh string is stored even when the tag has no name, so an older caption cannot stay
        // behind. The caption waits for the next StartInstrument; a second separator before that
        // replaces it.
        std::string caption;
        GetAttribute (tag, "name", caption);
        m_separatorCaption.Set (caption);
        m_separatorPending = true;
    }
    else if (TagIs (tag, "</Group"))
        EndGroup();
    else if (TagIs (tag, "<Range"))
        ReadPatchAttributes (tag, m_instrument, m_entry, m_middleC);
    else if (TagIs (tag, "<Instrument"))
        StartInstrument (tag);
    else if (TagIs (tag, "</Instrument"))
        FinishInstrument();
    // Unknown tags end up here as well, so they are passed over and reading goes on.
    return true;
}

// Stores the working record once for its opening tag: a closing tag that
// closes nothing (a repeated one) adds no copy.
template <typename List>
void CDeviceElementReader::CloseList (bool& open, const List& record, std::vector<List>& lists)
{
    if (! open)
        return;
    // Stores a copy; the working record keeps its contents until the next opening tag clears it.
    lists.push_back (record);
    open = false;
}

// "usesPatchNames", "firstPatchNumber", "middleC" and a "MIDI" type.
void CDeviceElementReader::ReadDeviceAttributes (const TDeviceTag& tag)
{
    // Starts from the stored value because the switch is read into an int while the field is a
    // byte.
    int usesPatchNames = m_entry.usesPatchNames;
    if (ReadSwitchAttribute (tag, "usesPatchNames", usesPatchNames))
        m_entry.usesPatchNames = static_cast<std::uint8_t> (usesPatchNames);
    NumberInto (tag, "firstPatchNumber", m_entry.firstPatchNumber);
    ReadMiddleCAttribute (tag, m_middleC);
    std::string type;
    // The flag is only ever raised here; another type leaves it as the entry had it.
    if (GetAttribute (tag, "type", type) && EqualsIgnoringCase (type, "MIDI"))
        m_entry.isMidiDevice = 1;
}

// A switch list's name and its two header notes.
void CDeviceElementReader::ReadSwitchListHeader (const TDeviceTag& tag, TFixedText<63>& name, std::int16_t& off,
                                                 std::int16_t& root)
{
    TextInto (tag, "name", name);
    NoteInto (tag, "keySwitchOff", m_middleC, off);
    NoteInto (tag, "keySwitchRoot", m_middleC, root);
}

// One articulation into the named switch list, else into the names list.
void CDeviceElementReader::ReadArticulation (const TDeviceTag& tag)
{
    TArticulation articulation;
    // The switch list's header note is the default "off" key of its articulations, with 0 counting
    // as none. With a header note of 24 an articulation gets 24, unless its own "keySwitchOff"
    // below replaces it.
    articulation.keySwitchOff = static_cast<std::int8_t> (m_articulationList.keySwitchOff != 0 ? m_articulationList.keySwitchOff : -1);

    TextInto (tag, "name", articulation.name);
    NumberInto (tag, "ksIndex", articulation.ksIndex);
    int note = 0;
    if (ReadNoteAttribute (tag, "keySwitch", m_middleC, note))
        articulation.keySwitch = static_cast<std::int8_t> (note);
    if (ReadNoteAttribute (tag, "keySwitchOff", m_middleC, note))
        articulation.keySwitchOff = static_cast<std::int8_t> (note);
    int number = 0;
    // One attribute gives both controller numbers; only the values sent for on and off are read
    // separately.
    if (ReadNumberAttribute (tag, "ctrlNum", number))
        articulation.ctrlNum = articulation.ctrlOffNum = static_cast<std::int8_t> (number);
    NumberIntoByte (tag, "ctrlValue", articulation.ctrlValue);
    NumberIntoByte (tag, "ctrlOffValue", articulation.ctrlOffValue);
    NumberInto (tag, "attackFrom", articulation.attackFrom);
    NumberInto (tag, "attackTo", articulation.attackTo);
    NumberInto (tag, "durationPct", articulation.durationPct);
    NumberIntoByte (tag, "pause", articulation.pause);
    // Program changes are stored one lower than written, so 1 becomes 0.
    NumberIntoByte (tag, "prgChg", articulation.prgChg, -1);
    NumberIntoByte (tag, "prgChgOff", articulation.prgChgOff, -1);
    NumberIntoByte (tag, "onOffset", articulation.onOffset);
    NumberIntoByte (tag, "offOffset", articulation.offOffset);
    NumberIntoByte (tag, "tremoloNotes", articulation.tremoloNotes);

    // The position in this table is the stored velocityMode, so the order must not change. The
    // first attribute found wins: a tag with both "velocityAdd" and "velocityScale" gets mode 0
    // and the amount of the former.
    static constexpr std::string_view velocityModes[] { "velocityAdd", "velocitySet", "velocityScale" };
    bool hasVelocity = false;
    for (int mode = 0; mode < 3 && ! hasVelocity; ++mode)
        if (ReadNumberAttribute (tag, velocityModes[mode], number))
        {
            articulation.velocityAmount = static_cast<std::int16_t> (number);
            articulation.velocityMode = static_cast<std::uint8_t> (mode);
            hasVelocity = true;
        }

    // Tells which effects are in use: 1 attack, 2 duration, 4 velocity, 0x20 pause. Velocity
    // counts by the presence of its attribute, the others by a value that is not zero. A
    // "durationPct" of 50 with a "velocityAdd" of 0 gives 2 | 4 = 6.
    articulation.flags = static_cast<std::uint8_t> (((articulation.attackFrom != 0 || articulation.attackTo != 0) ? 1 : 0)
                                                    | (articulation.durationPct != 0 ? 2 : 0) | (hasVelocity ? 4 : 0)
                                                    | (articulation.pause != 0 ? 0x20 : 0));

    // The cast gives both arms one type, so target refers to the working record itself and Append
    // changes that record.
    auto& target = m_articulationList.name.IsEmpty() ? static_cast<TArticulationList&> (m_articulationNames)
                                                     : m_articulationList;
    target.Append (articulation);
}

// The instrument's own controller inside an instrument or group, else an
// entry of the named controller list or of the device's controller names.
void CDeviceElementReader::ReadController (const TDeviceTag& tag)
{
    TextInto (tag, "name", m_workingController.name);
    NumberInto (tag, "cc", m_workingController.number);
    NumberInto (tag, "value", m_workingController.value);
    NumberInto (tag, "on", m_workingController.onValue);
    NumberInto (tag, "off", m_workingController.offValue);

    // Level 3 is a group, or an instrument opened at level 2; level 4 is an instrument inside a
    // group. The controller waits here until FinishInstrument copies it into the patch and resets
    // its number to -1.
    if (m_level == 3 || m_level == 4)
    {
        m_instrumentController = m_workingController;
        return;
    }

    TController added;
    added.number = 0;
    TextInto (tag, "name", added.name);
    NumberInto (tag, "cc", added.number);
    NumberInto (tag, "value", added.value);

    if (! m_controllerList.name.IsEmpty())
    {
        m_controllerList.Append (added);
        return;
    }
    // An entry that was not appended does not touch the device's legato settings either.
    if (! m_controllerNames.Append (added))
        return;
    // The entry named "Legato" among the device's own names also supplies the device-wide legato
    // controller with its on and off values; in a named list it has no such effect.
    if (EqualsIgnoringCase (added.name.View(), "Legato"))
    {
        m_entry.legatoController = added.number;
        NumberInto (tag, "on", m_entry.legatoOnValue);
        NumberInto (tag, "off", m_entry.legatoOffValue);
    }
}

// A key switch of the named list (repeating the previous key when it gives
// none), else of the device's key-switch names.
void CDeviceElementReader::ReadKeySwitch (const TDeviceTag& tag)
{
    TKeySwitch keySwitch;
    TextInto (tag, "name", keySwitch.name);

    if (! m_keySwitchList.name.IsEmpty())
    {
        // m_previousKey changes only when the tag gives a key, so several switches can share one:
        // tags with key 24, no key and key 26 are stored as 24, 24 and 26.
        NoteInto (tag, "key", m_middleC, m_previousKey);
        keySwitch.key = m_previousKey;
        NumberInto (tag, "ksIndex", keySwitch.ksIndex);
        m_keySwitchList.Append (keySwitch);
        return;
    }

    NoteInto (tag, "key", m_middleC, keySwitch.key);
    if (! m_keySwitchNames.Append (keySwitch))
        return;
    // The counterpart of the "Legato" controller, except that on and off are read as notes.
    if (EqualsIgnoringCase (keySwitch.name.View(), "Legato"))
    {
        NoteInto (tag, "on", m_middleC, m_entry.legatoKeySwitchOn);
        NoteInto (tag, "off", m_middleC, m_entry.legatoKeySwitchOff);
    }
}

// A drum-note name into the named list, else the device's note names.
void CDeviceElementReader::ReadNoteName (const TDeviceTag& tag)
{
    TNoteName noteName;
    TextInto (tag, "name", noteName.name);
    NoteInto (tag, "pitch", m_middleC, noteName.pitch);
    NumberInto (tag, "menuBreak", noteName.menuBreak);
    NumberInto (tag, "head", noteName.head);
    NumberInto (tag, "pos", noteName.pos);
    NumberInto (tag, "voice", noteName.voice);
    NumberInto (tag, "default", noteName.isDefault);
    (m_noteNameList.name.IsEmpty() ? m_noteNameNames : m_noteNameList).Append (noteName);
}

// A short kit (16 pitched names at most) shows every name by default.
void CDeviceElementReader::MarkDefaultNoteNames()
{
    // Entries with pitch -1 have no pitch and are neither counted nor marked. With 16 pitched
    // names all of them become default; with 17 the flags stay as the tags gave them.
    int pitched = 0;
    for (const auto& noteName : m_noteNameList.entries)
        if (noteName.pitch != -1)
            ++pitched;
    if (pitched > 16)
        return;
    for (auto& noteName : m_noteNameList.entries)
        if (noteName.pitch != -1)
            noteName.isDefault = 1;
}

// The tag's "name" into one slot.
void CDeviceElementReader::SetSlotFromTag (const TDeviceTag& tag, TListKind kind, int level)
{
    // A tag without a name leaves the slot as it was, so an inherited list stays in force.
    std::string name;
    if (GetAttribute (tag, "name", name))
        m_slots[kind][level].Set (name);
}

// The element's own "noteNameList", "keySwitchList" and "ctrlSwitchList".
void CDeviceElementReader::SetListSlotsFromTag (const TDeviceTag& tag, int level)
{
    std::string name;
    if (GetAttribute (tag, "noteNameList", name))
        m_slots[kNoteNameSlot][level].Set (name);
    if (GetAttribute (tag, "keySwitchList", name))
        m_slots[kKeySwitchSlot][level].Set (name);
    if (GetAttribute (tag, "ctrlSwitchList", name))
        m_slots[kControllerSlot][level].Set (name);
}

// Clears from level up, then copies the lower levels' names in.
void CDeviceElementReader::InheritListNames (int level)
{
    // Names left at this level by an earlier sibling must go first. This also wipes the level's
    // own names, so SetListSlotsFromTag has to run after this call, not before it.
    ClearListNamesFromLevel (level);
    // Going upwards lets the nearest level win: with "A" at level 0 and "B" at level 2, level 3
    // gets "B". Empty slots are skipped, so they do not hide a name from further down.
    for (int lower = 0; lower < level && lower < kLevelCount; ++lower)
        for (int kind = 0; kind < kListKindCount; ++kind)
            if (! m_slots[kind][lower].IsEmpty())
                m_slots[kind][level] = m_slots[kind][lower];
}

// Every kind's slots from level to 4.
void CDeviceElementReader::ClearListNamesFromLevel (int level)
{
    // A negative level is raised to 0, so the slots are never indexed below their start.
    for (int l = std::max (level, 0); l < kLevelCount; ++l)
        for (auto& kind : m_slots)
            kind[l].Clear();
}

// The menu's defaults, with the whole range and no program, bank or
// channel: an instrument outside any Menu gives no channel, as one inside a
// Menu does, rather than moving every voice it is loaded onto to channel 1.
void CDeviceElementReader::StartInstruments (const TDeviceTag& tag)
{
    m_menu = ZeroedPatch();
    m_menu.channel = -1;
    ReadMiddleCAttribute (tag, m_middleC);
    m_menu.lowNote = 0;
    m_menu.highNote = 127;
    SetPath (m_menu, m_currentMenu, m_currentSubMenu, m_currentSection, m_currentGroup);
    // In these fields -1 means that nothing is set, where the zeroed record would name the first
    // list, program or bank.
    m_menu.keySwitchListIndex = m_menu.controllerListIndex = -1;
    m_menu.legato = 1;
    m_menu.program = -1;
    m_menu.bank = -1;
    m_menu.ksOctave = -1;
    m_instrumentController.number = -1;
    // Made after every default is in place. StartInstrument copies m_group, so an instrument
    // directly under the instruments tag gets these defaults through it.
    m_subMenu = m_section = m_group = m_menu;
    for (auto& kind : m_slots)
        kind[0].Clear();
    // Instruments directly below are therefore read at level 3, and list names given here at level
    // 2 are inherited by them.
    m_level = 2;
}

// A new menu at level 0, appended at once.
void CDeviceElementReader::StartMenu (const TDeviceTag& tag)
{
    m_menu = ZeroedPatch();
    m_menu.keySwitchListIndex = m_menu.controllerListIndex = -1;
    m_menu.program = m_menu.channel = m_menu.ksOctave = -1;
    m_menu.bank = -1;
    m_menu.legato = 1;
    m_instrumentController.number = -1;
    // Read after the defaults above, so that the tag's attributes override them.
    ReadPatchAttributes (tag, m_menu, m_entry, m_middleC);
    // Menus are numbered from 0 over the whole element, while the counts reset below make
    // sub-menus, sections and groups start from 0 again within their parent.
    m_currentMenu = m_menusRead++;
    m_subMenusInMenu = m_sectionsInSubMenu = m_groupsInSection = 0;
    m_currentSubMenu = m_currentSection = m_currentGroup = -1;
    SetPath (m_menu, m_currentMenu, -1, -1, -1);
    // Carries the menu down to m_group, the record an instrument inherits from, so an instrument
    // directly in the menu takes the menu's values.
    m_subMenu = m_section = m_group = m_instrument = m_menu;
    m_entry.menus.push_back (m_menu);
    SetListSlotsFromTag (tag, 0);
    m_level = 0;
}

void CDeviceElementReader::EndMenu()
{
    ClearListNamesFromLevel (m_level);
    m_currentSubMenu = m_currentSection = m_currentGroup = -1;
}

// A sub-menu at level 1 inheriting the menu.
void CDeviceElementReader::StartSubMenu (const TDeviceTag& tag)
{
    m_subMenu = m_menu;
    m_instrumentController.number = -1;
    ReadPatchAttributes (tag, m_subMenu, m_entry, m_middleC);
    m_currentSubMenu = m_subMenusInMenu++;
    m_sectionsInSubMenu = m_groupsInSection = 0;
    m_currentSection = m_currentGroup = -1;
    SetPath (m_subMenu, m_currentMenu, m_currentSubMenu, -1, -1);
    // Replaces what an earlier section or group left, so instruments directly in this sub-menu
    // inherit from it.
    m_section = m_group = m_subMenu;
    EnterLevel (tag, m_subMenu, 1);
    m_entry.subMenus.push_back (m_subMenu);
}

void CDeviceElementReader::EndSubMenu()
{
    ClearListNamesFromLevel (m_level);
    for (auto* record : { &m_subMenu, &m_section, &m_group })
        record->sectionIndex = record->groupIndex = -1;
    m_level = 2;
}

// A section at level 2 inheriting the sub-menu.
void CDeviceElementReader::StartSection (const TDeviceTag& tag)
{
    m_section = m_subMenu;
    m_instrumentController.number = -1;
    ReadPatchAttributes (tag, m_section, m_entry, m_middleC);
    m_currentSection = m_sectionsInSubMenu++;
    m_groupsInSection = 0;
    m_currentGroup = -1;
    SetPath (m_section, m_currentMenu, m_currentSubMenu, m_currentSection, -1);
    m_group = m_section;
    EnterLevel (tag, m_section, 2);
    m_entry.sections.push_back (m_section);
}

void CDeviceElementReader::EndSection()
{
    // Must run before m_level is lowered. At the section's level 2 it clears levels 2 to 4 and
    // keeps the names of the menu and sub-menu.
    ClearListNamesFromLevel (m_level);
    m_currentSection = m_currentGroup = -1;
    for (auto* record : { &m_subMenu, &m_section, &m_group })
        record->sectionIndex = record->groupIndex = -1;
    m_level = 1;
}

// A group at level 3 inheriting the section.
void CDeviceElementReader::StartGroup (const TDeviceTag& tag)
{
    m_group = m_section;
    ReadPatchAttributes (tag, m_group, m_entry, m_middleC);
    m_currentGroup = m_groupsInSection++;
    // Only the group's own number is new; the menu, sub-menu and section numbers came with the
    // copy of m_section.
    m_group.groupIndex = m_currentGroup;
    EnterLevel (tag, m_group, 3);
    m_entry.groups.push_back (m_group);
}

void CDeviceElementReader::EndGroup()
{
    ClearListNamesFromLevel (m_level);
    m_section.groupIndex = -1;
    m_group.sectionIndex = m_group.groupIndex = -1;
    // Back to the section's level, so that an instrument after the group is read at level 3 again.
    m_level = 2;
}

// The step SubMenu, Section and Group share on entering their level.
void CDeviceElementReader::EnterLevel (const TDeviceTag& tag, const TDevicePatch& record, int level)
{
    m_instrument = record;
    m_level = level;
    // Inherited names first, then the tag's own on top; the other way round the inheriting step
    // would erase them.
    InheritListNames (level);
    SetListSlotsFromTag (tag, level);
}

// An instrument one level down, inheriting the group; a self-closing tag
// finishes it at once.
void CDeviceElementReader::StartInstrument (const TDeviceTag& tag)
{
    // Capped at the last level, so m_slots is not indexed past its end. In a group at level 3 the
    // instrument is at level 4.
    m_level = std::min (m_level + 1, kLevelCount - 1);
    m_instrument = m_group;
    ReadPatchAttributes (tag, m_instrument, m_entry, m_middleC);

    if (m_separatorPending)
    {
        // Runs after the attributes are read, so a pending separator replaces the instrument's own
        // "menuBreak". The caption is cut to the 63 bytes the field holds.
        m_instrument.menuBreak.Set (m_separatorCaption.View().substr (0, 63));
        m_separatorPending = false;
    }
    if (m_instrument.name.View().starts_with ('*'))
    {
        m_instrument.isDefault = 1;
        // Copied to a string of its own because the view points into the name that Set is about to
        // overwrite. "*Flute" becomes "Flute" with isDefault set, and the name lookups below see
        // it without the star.
        const std::string rest (m_instrument.name.View().substr (1));
        m_instrument.name.Set (rest);
    }

    InheritListNames (m_level);
    SetListSlotsFromTag (tag, m_level);

    auto& keySwitchSlot = m_slots[kKeySwitchSlot][m_level];
    // For these maps an instrument whose name ends in '+' uses the '+' variant of its key-switch
    // list: the slot "Strings" becomes "Strings+". It needs the inherited and own names, so it
    // follows both steps above.
    if (m_entry.mapName.View().starts_with ("Vienna") && m_instrument.name.View().ends_with ('+') && ! keySwitchSlot.IsEmpty())
    {
        std::string withPlus (keySwitchSlot.View());
        withPlus += '+';
        keySwitchSlot.Set (withPlus);
    }
    auto& noteNameSlot = m_slots[kNoteNameSlot][m_level];
    // With no list named on any level the instrument's own name is tried, so a note-name list
    // called like the instrument is found without a reference.
    if (noteNameSlot.IsEmpty())
        noteNameSlot.Set (m_instrument.name.View());

    // Without self-closing the instrument stays open, and Range or list tags can still change it
    // until its closing tag.
    if (tag.closed)
        FinishInstrument();
}

// The index of the first list named as the slot at this level; -1 none.
template <typename List>
std::int16_t CDeviceElementReader::FindListIndex (const std::vector<List>& lists, TListKind kind) const
{
    // Uses the slots of the current level, so it must be called before m_level drops. Only lists
    // closed by then are in the vector.
    const auto slot = m_slots[kind][m_level].View();
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (EqualsIgnoringCase (lists[i].name.View(), slot))
            return static_cast<std::int16_t> (i);
    return -1;
}

// The instrument with its lists and controller into the patches.
void CDeviceElementReader::FinishInstrument()
{
    // The size before the push is the position this record is about to take: 0 for the first
    // patch.
    m_instrument.patchIndex = static_cast<std::int16_t> (m_entry.patches.size());
    if (m_instrument.title.IsEmpty())
        m_instrument.title = m_instrument.name;
    m_instrument.articulationListIndex = FindListIndex (m_entry.articulationLists, kArticulationSlot);
    m_instrument.keySwitchListIndex = FindListIndex (m_entry.keySwitchLists, kKeySwitchSlot);
    m_instrument.noteNameListIndex = FindListIndex (m_entry.noteNameLists, kNoteNameSlot);
    m_instrument.controllerListIndex = FindListIndex (m_entry.controllerLists, kControllerSlot);
    m_instrument.controller = m_instrumentController;
    m_entry.patches.push_back (m_instrument);
    // Keeps this instrument's controller from passing to the next one.
    m_instrumentController.number = -1;
    m_level = std::max (m_level - 1, 0);
}

// The patch attributes in their fixed order.
void CDeviceElementReader::ReadPatchAttributes (const TDeviceTag& tag, TDevicePatch& patch, TDeviceDef& entry, int middleC)
{
    // Menus, sub-menus, sections, groups, instruments and ranges all come through here. A missing
    // attribute leaves the patch's value, so the caller's copy of the parent shows through; where
    // two attributes write one field, the later read wins.
    TextInto (tag, "name", patch.name);
    NoteInto (tag, "lownote", middleC, patch.lowNote);
    NoteInto (tag, "highnote", middleC, patch.highNote);
    int value = 0;
    // Shifts the octave by the middle-C convention, held to 0 to 2: a value of 3 becomes 5, 4 or 3
    // for the conventions 0, 1 and 2.
    if (ReadNoteAttribute (tag, "ksoctave", middleC, value))
        patch.ksOctave = static_cast<std::int16_t> (value + 2 - juce::jlimit (0, 2, middleC));
    value = patch.legato;
    if (ReadSwitchAttribute (tag, "legato", value))
        patch.legato = static_cast<std::uint8_t> (value);
    value = patch.velocity;
    if (ReadSwitchAttribute (tag, "velocity", value))
        patch.velocity = static_cast<std::uint8_t> (value);
    value = patch.portamento;
    if (ReadPortamentoAttribute (tag, value))
        patch.portamento = static_cast<std::int16_t> (value);
    NumberInto (tag, "pitch", patch.pitchOffset);
    // Goes to the same field as "pitch" and wins when both are given.
    NumberInto (tag, "pitchOffset", patch.pitchOffset);
    NumberInto (tag, "transpose", patch.transpose);
    // Program and channel are stored one lower than written: channel 10 becomes 9, which leaves -1
    // free for none.
    NumberInto (tag, "prgChg", patch.program, -1);
    NumberInto (tag, "channel", patch.channel, -1);

    std::string text;
    if (GetAttribute (tag, "soundID", text))
    {
        // HashSoundId adds to the words it is given, so an inherited ID must be emptied first. The
        // grand staff chosen below can still be changed by the "grandStaff" and "clef" attributes
        // further down.
        patch.soundId = {};
        HashSoundId (text, patch.soundId);
        if (text.starts_with ("keyboard") || ContainsIgnoringCase (text, "stringed.harp"))
            patch.grandStaff = 1;
    }

    static constexpr std::pair<std::string_view, int> bankBytes[] { { "bankHigh", 24 }, { "bankLow", 16 }, { "bank100", 8 } };
    for (const auto& [attr, shift] : bankBytes)
        if (ReadNumberAttribute (tag, attr, value))
        {
            // Replaces one byte of the bank and keeps the others, working unsigned so the top byte
            // can be shifted without sign trouble. From -1, "bankHigh" 1 gives 0x01FFFFFF and
            // "bankLow" 2 then gives 0x0102FFFF.
            auto bits = static_cast<std::uint32_t> (patch.bank);
            bits = (bits & ~(0xFFu << shift)) | ((static_cast<std::uint32_t> (value) & 0xFFu) << shift);
            patch.bank = static_cast<std::int32_t> (bits);
            entry.hasBanks = 1;
        }

    TextInto (tag, "title", patch.title);
    TextInto (tag, "abbr", patch.abbr);
    TextInto (tag, "menuBreak", patch.menuBreak);
    NumberIntoByte (tag, "grandStaff", patch.grandStaff);

    // A clef sets the transposed clef too, and an unknown name changes neither. "transposeClef" is
    // read afterwards so that it can differ: "bass" with "treble" gives 1 and 0.
    if (GetAttribute (tag, "clef", text))
    {
        if (text == "grandStaff")
        {
            patch.grandStaff = 1;
            patch.clef = patch.transposedClef = 0;
        }
        else if (const int clef = ClefFromName (text); clef != -1)
            patch.clef = patch.transposedClef = static_cast<std::int16_t> (clef);
    }
    NoteInto (tag, "staffPitch", middleC, patch.staffPitch);
    NumberInto (tag, "numLines", patch.numLines);
    if (GetAttribute (tag, "transposeClef", text))
        if (const int clef = ClefFromName (text); clef != -1)
            patch.transposedClef = static_cast<std::int16_t> (clef);

    // Names are looked up in the device's first articulation names list, so that list must be
    // closed before this tag; otherwise the attribute is ignored.
    if (GetAttribute (tag, "Articulation", text) && ! entry.articulationNames.empty())
    {
        const auto& names = entry.articulationNames.front().entries;
        std::string_view rest (text);
        // Each comma moves on one slot, also when the name was not found, and that slot keeps its
        // inherited value. Names beyond the seventh are dropped.
        for (int slot = 0; slot < 7 && ! rest.empty(); ++slot)
        {
            const auto comma = rest.find (',');
            const auto name = rest.substr (0, comma);
            // Searched from the end, so the last of several equal names wins. The index is stored
            // plus one: the first name gives 1.
            for (int i = static_cast<int> (names.size()) - 1; i >= 0; --i)
                if (EqualsIgnoringCase (names[static_cast<std::size_t> (i)].name.View(), name))
                {
                    patch.articulations[static_cast<std::size_t> (slot)] = static_cast<std::int16_t> (i + 1);
                    break;
                }
            if (comma == std::string_view::npos)
                break;
            rest = rest.substr (comma + 1);
            // Only one space after the comma is removed; further ones would count as part of the
            // name.
            if (rest.starts_with (' '))
                rest.remove_prefix (1);
        }
    }
}

// The five clef names, without case.
int CDeviceElementReader::ClefFromName (std::string_view name)
{
    static constexpr std::pair<std::string_view, int> clefs[] {
        { "treble", 0 }, { "bass", 1 }, { "alto", 2 }, { "tenor", 3 }, { "percussion", 11 }
    };
    for (const auto& [clefName, code] : clefs)
        if (EqualsIgnoringCase (name, clefName))
            return code;
    return -1;
}

// Sums the lower-cased code points of each dotted word into its word.
void CDeviceElementReader::HashSoundId (std::string_view text, TSoundId& words)
{
    // Lower-cased first, so the case of the text does not change the sums.
    const auto lower = AsciiCase::Lower (DefinitionString (text));
    std::size_t word = 0;
    for (auto p = lower.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == ' ' || c == '-')
            continue;
        if (c == '.')
        {
            // Words past the last one that TSoundId holds are ignored.
            if (++word >= std::size (words.values))
                return;
            continue;
        }
        // Summed unsigned and cut to 16 bits. "keyboard" gives 849 in the first word; in "a-b.c"
        // the hyphen is skipped, so the words are 97 + 98 = 195 and 99.
        words.values[word] = static_cast<std::int16_t> (static_cast<std::uint16_t> (words.values[word]) + static_cast<std::uint32_t> (c));
    }
}
