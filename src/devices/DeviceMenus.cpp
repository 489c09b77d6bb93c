/*
 * Answers questions about a device definition's instruments by their four-part menu path, and
 * turns the same records into a pop-up menu or an XML tree. The public functions first resolve
 * port and index to a definition through FindDevice, then filter its record lists by path, so
 * nothing is cached between calls. Both builders walk the levels from menu down to group and pass
 * -1 for a level that is absent. The program and bank menus work on numbers instead of paths, and
 * share the replaceable chooser that shows a menu and returns the picked id.
 */
#include "devices/DeviceMenus.h"

#include "devices/DevicePatchLookups.h"
#include "devices/DeviceProgramLookups.h"

#include <cmath>

TDeviceMenuChooser gDeviceMenuChooser;

namespace
{
    using TPath = std::array<int, 4>;

    // The four indexes in fixed order, outermost level first. RecordsUnder relies on this order,
    // since it compares only a leading part of the path.
    TPath PathOf (const TDevicePatch& record)
    {
        return { record.menuIndex, record.subMenuIndex, record.sectionIndex, record.groupIndex };
    }

    // The records of a level whose path agrees with the given leading
    // indexes (depth of them).
    std::vector<const TDevicePatch*> RecordsUnder (const std::vector<TDevicePatch>& records, const TPath& path, int depth)
    {
        // The result points into the definition's own list and keeps its order. Callers use a
        // record's position here as its index on that level, so reordering or filtering the result
        // would pair names with the wrong children.
        std::vector<const TDevicePatch*> found;
        for (const auto& record : records)
        {
            const auto own = PathOf (record);
            // Entries of path from depth on are not compared, so the zeros callers put there are
            // filler. With path { 2, 1, 0, 0 } and depth 2, records of menu 2, sub-menu 1 match
            // whatever their last two indexes are.
            if (std::equal (own.begin(), own.begin() + depth, path.begin()))
                found.push_back (&record);
        }
        return found;
    }

    // The patches whose path is exactly path.
    std::vector<const TDevicePatch*> PatchesAt (const TDeviceDef& device, const TPath& path)
    {
        // All four indexes must agree, -1 included: { 0, -1, -1, -1 } finds the patches lying
        // directly in menu 0, not those in its sub-menus.
        std::vector<const TDevicePatch*> found;
        for (const auto& patch : device.patches)
            if (PathOf (patch) == path)
                found.push_back (&patch);
        return found;
    }

    // Runs read only when the definition exists, so the lambdas can take a reference without a
    // null check. Result is deduced from none alone, and what read returns is converted to it.
    template <typename Result, typename Read>
    Result WithDevice (int port, int index, Result none, Read read)
    {
        const auto* device = FindDevice (port, index);
        return device != nullptr ? read (*device) : none;
    }

    // An index outside the records, negative or too large, gives an empty string, the same answer
    // WithDevice's callers give for a missing definition.
    juce::String NameAt (const std::vector<const TDevicePatch*>& records, int n)
    {
        return n >= 0 && static_cast<std::size_t> (n) < records.size() ? records[static_cast<std::size_t> (n)]->name.Text()
                                                                        : juce::String();
    }

    // Builds the pop-up menu level by level.
    class CInstrumentMenuBuilder
    {
    public:
        // Keeps a reference to the definition, so a builder must not outlive it.
        CInstrumentMenuBuilder (const TDeviceDef& device, int firstId) : m_device (device), m_firstId (firstId) {}

        int Count() const { return m_count; }

        // A menu's content: its sub-menus, else its sections' step.
        void AddMenu (juce::PopupMenu& menu, int m)
        {
            // Without sub-menus the same menu object is handed on with -1 for the level, so no
            // empty layer appears. A menu with no inner levels at all ends in AddInstruments with
            // { m, -1, -1, -1 }.
            const auto subMenus = RecordsUnder (m_device.subMenus, { m, 0, 0, 0 }, 1);
            if (subMenus.empty())
                return AddSubMenu (menu, m, -1);
            for (int s = 0; s < static_cast<int> (subMenus.size()); ++s)
            {
                juce::PopupMenu sub;
                AddSubMenu (sub, m, s);
                // Instruments are added as enabled items, so this test drops just the branches
                // without one. A dropped branch does not shift the others, because s is the
                // position among all the records.
                if (sub.containsAnyActiveItems())
                    menu.addSubMenu (subMenus[static_cast<std::size_t> (s)]->name.Text(), sub);
            }
        }

        // A sub-menu's content: its sections, else its groups' step.
        void AddSubMenu (juce::PopupMenu& menu, int m, int s)
        {
            const auto sections = RecordsUnder (m_device.sections, { m, s, 0, 0 }, 2);
            if (sections.empty())
                return AddSection (menu, m, s, -1);
            for (int c = 0; c < static_cast<int> (sections.size()); ++c)
            {
                juce::PopupMenu sub;
                AddSection (sub, m, s, c);
                if (sub.containsAnyActiveItems())
                    menu.addSubMenu (sections[static_cast<std::size_t> (c)]->name.Text(), sub);
            }
        }

        // A section's content: its groups, else its own instruments.
        void AddSection (juce::PopupMenu& menu, int m, int s, int c)
        {
            const auto groups = RecordsUnder (m_device.groups, { m, s, c, 0 }, 3);
            if (groups.empty())
                return AddInstruments (menu, { m, s, c, -1 });
            for (int g = 0; g < static_cast<int> (groups.size()); ++g)
            {
                juce::PopupMenu sub;
                AddInstruments (sub, { m, s, c, g });
                if (sub.containsAnyActiveItems())
                    menu.addSubMenu (groups[static_cast<std::size_t> (g)]->name.Text(), sub);
            }
        }

        // The instruments of one path, a separator before a captioned one.
        void AddInstruments (juce::PopupMenu& menu, const TPath& path)
        {
            for (const auto* patch : PatchesAt (m_device, path))
            {
                if (! patch->menuBreak.IsEmpty())
                {
                    // Added as an item: the framework drops a separator
                    // that would open a menu, and this one is the caption's.
                    juce::PopupMenu::Item separator;
                    separator.isSeparator = true;
                    menu.addItem (std::move (separator));
                }
                // The id carries the patch index, not the place in the menu, so a choice maps back
                // as id - firstId - 1. With firstId 0, patch 0 gets id 1, which keeps it apart
                // from the 0 of a dismissed menu.
                menu.addItem (m_firstId + patch->patchIndex + 1, patch->name.Text(), true, false);
                ++m_count;
            }
        }

    private:
        const TDeviceDef& m_device;
        int m_firstId;
        // Runs on across all Add calls of one builder, and counts instruments but neither
        // separators nor sub-menus.
        int m_count = 0;
    };

    // The tree's instruments of one path.
    void AddTreeInstruments (const TDeviceDef& device, juce::XmlElement& parent, const TPath& path)
    {
        for (const auto* patch : PatchesAt (device, path))
        {
            // The caption goes in as a sibling just before its instrument. A separator therefore
            // never stands alone, and an element with children does hold an instrument somewhere
            // below it.
            if (! patch->menuBreak.IsEmpty())
                parent.createNewChildElement ("Separator")->setAttribute ("Name", patch->menuBreak.Text());
            auto* instrument = parent.createNewChildElement ("Instrument");
            instrument->setAttribute ("Name", patch->name.Text());
            instrument->setAttribute ("Number", juce::String (patch->patchIndex));
        }
    }

    // A child element kept only when it received children.
    void AddIfFilled (juce::XmlElement& parent, std::unique_ptr<juce::XmlElement> child)
    {
        // Ownership passes to parent only in this branch; otherwise the unique_ptr deletes the
        // empty element on return.
        if (child->getNumChildElements() > 0)
            parent.addChildElement (child.release());
    }

    void AddTreeSection (const TDeviceDef& device, juce::XmlElement& parent, int m, int s, int c)
    {
        const auto groups = RecordsUnder (device.groups, { m, s, c, 0 }, 3);
        for (int g = 0; g < static_cast<int> (groups.size()); ++g)
        {
            auto group = std::make_unique<juce::XmlElement> ("Group");
            group->setAttribute ("Name", groups[static_cast<std::size_t> (g)]->name.Text());
            AddTreeInstruments (device, *group, { m, s, c, g });
            AddIfFilled (parent, std::move (group));
        }
        // Runs with or without groups: the section's own instruments follow its groups, and are
        // its whole content when there are none. AddSection in the pop-up lists them only in the
        // latter case.
        AddTreeInstruments (device, parent, { m, s, c, -1 });
    }

    void AddTreeSubMenu (const TDeviceDef& device, juce::XmlElement& parent, int m, int s)
    {
        const auto sections = RecordsUnder (device.sections, { m, s, 0, 0 }, 2);
        // The return matters: AddTreeSection with c = -1 already adds the patches at { m, s, -1,
        // -1 }, and going on to the last line would add them twice.
        if (sections.empty())
            return AddTreeSection (device, parent, m, s, -1);
        for (int c = 0; c < static_cast<int> (sections.size()); ++c)
        {
            auto section = std::make_unique<juce::XmlElement> ("Section");
            section->setAttribute ("Name", sections[static_cast<std::size_t> (c)]->name.Text());
            AddTreeSection (device, *section, m, s, c);
            AddIfFilled (parent, std::move (section));
        }
        AddTreeInstruments (device, parent, { m, s, -1, -1 });
    }

    void AddTreeMenu (const TDeviceDef& device, juce::XmlElement& parent, int m)
    {
        const auto subMenus = RecordsUnder (device.subMenus, { m, 0, 0, 0 }, 1);
        // Returns for the same reason as in AddTreeSubMenu, as the chain below reaches { m, -1,
        // -1, -1 } by itself.
        if (subMenus.empty())
            return AddTreeSubMenu (device, parent, m, -1);
        for (int s = 0; s < static_cast<int> (subMenus.size()); ++s)
        {
            auto ensemble = std::make_unique<juce::XmlElement> ("Ensemble");
            ensemble->setAttribute ("Name", subMenus[static_cast<std::size_t> (s)]->name.Text());
            AddTreeSubMenu (device, *ensemble, m, s);
            AddIfFilled (parent, std::move (ensemble));
        }
        AddTreeInstruments (device, parent, { m, -1, -1, -1 });
    }

    // The installed chooser, else the menu at the mouse.
    int ChooseFrom (const juce::PopupMenu& menu, int columns)
    {
        // The installed chooser receives columns as given, even 0; the raising to at least 1
        // applies only to the menu at the mouse.
        if (gDeviceMenuChooser != nullptr)
            return gDeviceMenuChooser (menu, columns);
        // showMenu is not a const method, hence the copy.
        auto shown = menu;
        return shown.showMenu (juce::PopupMenu::Options().withMousePosition().withMinimumNumColumns (std::max (columns, 1)));
    }
}

int CountMenus (int port, int index)
{
    // A result of 0 means either no definition or a definition without menus.
    return WithDevice (port, index, 0, [] (const TDeviceDef& d) { return static_cast<int> (d.menus.size()); });
}

juce::String GetMenuName (int port, int index, int n)
{
    return WithDevice (port, index, juce::String(), [n] (const TDeviceDef& d) {
        return n >= 0 && static_cast<std::size_t> (n) < d.menus.size() ? d.menus[static_cast<std::size_t> (n)].name.Text() : juce::String();
    });
}

int CountSubMenus (int port, int index, int m)
{
    return WithDevice (port, index, 0, [m] (const TDeviceDef& d) { return static_cast<int> (RecordsUnder (d.subMenus, { m, 0, 0, 0 }, 1).size()); });
}

juce::String GetSubMenuName (int port, int index, int m, int n)
{
    return WithDevice (port, index, juce::String(), [m, n] (const TDeviceDef& d) { return NameAt (RecordsUnder (d.subMenus, { m, 0, 0, 0 }, 1), n); });
}

int CountSections (int port, int index, int m, int s)
{
    // Pass s = -1 to count the sections that lie directly in a menu; the same convention holds for
    // the other lookups by path.
    return WithDevice (port, index, 0, [m, s] (const TDeviceDef& d) { return static_cast<int> (RecordsUnder (d.sections, { m, s, 0, 0 }, 2).size()); });
}

juce::String GetSectionName (int port, int index, int m, int s, int n)
{
    return WithDevice (port, index, juce::String(), [m, s, n] (const TDeviceDef& d) { return NameAt (RecordsUnder (d.sections, { m, s, 0, 0 }, 2), n); });
}

int CountGroups (int port, int index, int m, int s, int c)
{
    return WithDevice (port, index, 0, [m, s, c] (const TDeviceDef& d) { return static_cast<int> (RecordsUnder (d.groups, { m, s, c, 0 }, 3).size()); });
}

juce::String GetGroupName (int port, int index, int m, int s, int c, int n)
{
    return WithDevice (port, index, juce::String(), [m, s, c, n] (const TDeviceDef& d) { return NameAt (RecordsUnder (d.groups, { m, s, c, 0 }, 3), n); });
}

int CountPatchesAt (int port, int index, int m, int s, int c, int g)
{
    return WithDevice (port, index, 0, [&] (const TDeviceDef& d) { return static_cast<int> (PatchesAt (d, { m, s, c, g }).size()); });
}

int GetPatchIndexAt (int port, int index, int m, int s, int c, int g, int n)
{
    return WithDevice (port, index, -1, [&] (const TDeviceDef& d) {
        const auto patches = PatchesAt (d, { m, s, c, g });
        // n is a position among the patches of this path, while the result is the patch's own
        // index in the definition. Both a missing definition and an n out of range give -1.
        return n >= 0 && static_cast<std::size_t> (n) < patches.size() ? static_cast<int> (patches[static_cast<std::size_t> (n)]->patchIndex) : -1;
    });
}

juce::String GetPatchNameAt (int port, int index, int m, int s, int c, int g, int n)
{
    return WithDevice (port, index, juce::String(), [&] (const TDeviceDef& d) { return NameAt (PatchesAt (d, { m, s, c, g }), n); });
}

juce::String GetPatchMenuBreakAt (int port, int index, int m, int s, int c, int g, int n)
{
    return WithDevice (port, index, juce::String(), [&] (const TDeviceDef& d) {
        const auto patches = PatchesAt (d, { m, s, c, g });
        // NameAt reads only names, so the range check is repeated here. An empty result can also
        // mean that the patch exists but has no caption.
        return n >= 0 && static_cast<std::size_t> (n) < patches.size() ? patches[static_cast<std::size_t> (n)]->menuBreak.Text() : juce::String();
    });
}

// Menus as sub-menus (each shown only when it has items), then the
// instruments directly inside; without menus the flat list once.
int BuildInstrumentMenu (int port, int index, juce::PopupMenu& menu, int firstId)
{
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return 0;
    CInstrumentMenuBuilder builder (*device, firstId);
    // Starts at the section step with -1 for menu and sub-menu. Returning here keeps the patches
    // at { -1, -1, -1, -1 } from being added a second time by the last AddInstruments.
    if (device->menus.empty())
    {
        builder.AddSubMenu (menu, -1, -1);
        return builder.Count();
    }
    for (int m = 0; m < static_cast<int> (device->menus.size()); ++m)
    {
        juce::PopupMenu sub;
        builder.AddMenu (sub, m);
        // A top-level menu without instruments keeps its entry but is disabled, whereas empty
        // branches further down are left out.
        menu.addSubMenu (device->menus[static_cast<std::size_t> (m)].name.Text(), sub, sub.containsAnyActiveItems());
    }
    builder.AddInstruments (menu, { -1, -1, -1, -1 });
    return builder.Count();
}

// "Root" per menu and the loose instruments; without menus, the content of
// menu -1 straight into parent.
void BuildInstrumentTree (int port, int index, juce::XmlElement& parent)
{
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return;
    // AddTreeMenu with -1 also reaches the loose patches, so the call at the end must not run
    // after it.
    if (device->menus.empty())
        return AddTreeMenu (*device, parent, -1);
    for (int m = 0; m < static_cast<int> (device->menus.size()); ++m)
    {
        // Created in parent at once and not passed through AddIfFilled, so a menu without
        // instruments still gets its element.
        auto* root = parent.createNewChildElement ("Root");
        root->setAttribute ("Name", device->menus[static_cast<std::size_t> (m)].name.Text());
        AddTreeMenu (*device, *root, m);
    }
    AddTreeInstruments (*device, parent, { -1, -1, -1, -1 });
}

// The bank's programs in program order, each labelled once.
bool ShowProgramMenu (int port, int index, int channel, int& bankProgram)
{
    // Splits the word: 0x0105 gives bank 0x0100 and program 5. A low byte of 255 equals none of
    // the programs 0 to 127, so nothing is ticked then.
    const int bank = bankProgram & ~0xFF;
    const int current = bankProgram & 0xFF;
    int device = index;
    int count = CountBankPrograms (port, device, channel, bank);
    // A bank without programs of its own is listed from the port's definition 0 instead, asking
    // for 128 entries. The bank bits written back later stay those of the caller.
    if (count == 0)
    {
        device = 0;
        count = 128;
    }

    // Indexing by program both sorts and removes duplicates: if program 40 is reported before
    // program 3, the menu still shows "4-" ahead of "41-". The first name reported for a program
    // wins. A stored label is never empty, as it starts with the number, so empty means not yet
    // named.
    std::array<juce::String, 128> labels;
    for (int k = 0; k < count; ++k)
    {
        juce::String name;
        int program = -1;
        // The range test must come before the array access, since program is used as the index.
        if (GetNthProgramName (port, device, channel, bank, k, name, program) && program >= 0 && program <= 127
            && labels[static_cast<std::size_t> (program)].isEmpty())
            labels[static_cast<std::size_t> (program)] = juce::String (program + 1) + "-" + name;
    }

    juce::PopupMenu menu;
    // Program ids run from 1 to 128, so 1000 cannot collide with them.
    menu.addItem (1000, TRANS ("None"), true, false);
    int items = 1;
    for (int p = 0; p < 128; ++p)
        if (labels[static_cast<std::size_t> (p)].isNotEmpty())
        {
            menu.addItem (p + 1, labels[static_cast<std::size_t> (p)], true, p == current);
            ++items;
        }

    // The column count grows with half the square root of the items, truncated: 129 items give 5,
    // 17 give 2, and 3 give 0, which ChooseFrom raises to 1 at the mouse.
    const int chosen = ChooseFrom (menu, static_cast<int> (0.5 * std::sqrt (static_cast<double> (items))));
    if (chosen == 0)
        return false;
    // Id 6 with bank 0x0100 yields 0x0105. When the menu is dismissed, the return above leaves
    // bankProgram untouched.
    bankProgram = bank | (chosen == 1000 ? 255 : chosen - 1);
    return true;
}

// "None" and the banks of the menus.
bool ShowBankMenu (int port, int index, int& bank)
{
    juce::PopupMenu menu;
    // Runs parallel to the menu ids: the item with id n has its value at n - 1. Each pass of the
    // loop must therefore add exactly one item and one value, or later choices would give the
    // wrong bank.
    std::vector<int> values { -1 };
    menu.addItem (1, TRANS ("None"), true, bank == -1);
    const int count = CountBanks (port, index);
    for (int j = 0; j < count; ++j)
    {
        // Set anew on each pass, so a bank for which GetBankInfo writes nothing does not inherit
        // the previous number.
        int number = kNoBank;
        juce::String name;
        GetBankInfo (port, index, j, number, name);
        menu.addItem (j + 2, name, true, number == bank);
        values.push_back (number);
    }
    const int chosen = ChooseFrom (menu, 0);
    // Covers the 0 of a dismissed menu as well as an id beyond the list from an installed chooser;
    // bank keeps its value in both cases.
    if (chosen < 1 || static_cast<std::size_t> (chosen) > values.size())
        return false;
    bank = values[static_cast<std::size_t> (chosen - 1)];
    return true;
}

// The menus shown at the mouse again.
void ResetDeviceMenus()
{
    // Empties the std::function, which is the state ChooseFrom tests for.
    gDeviceMenuChooser = nullptr;
}
