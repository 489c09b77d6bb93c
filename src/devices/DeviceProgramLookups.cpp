#include "devices/DeviceProgramLookups.h"

#include "devices/DevicePatchLookups.h"

#include <algorithm>
#include <set>

namespace
{
    constexpr int kDrumChannel = 9;

    // A bank of 0 means "no bank" on a definition without bank attributes.
    int BankArgument (const TDeviceDef& device, int bank)
    {
        return (bank == 0 || bank == kNoBank) && device.hasBanks == 0 ? kNoBank : bank;
    }

    bool IsDrumPatch (const TDevicePatch& patch)
    {
        return patch.channel == kDrumChannel && (patch.clef == 11 || patch.clef == 12);
    }

    // In the bank, and a drum patch when the channel is the drum channel.
    bool InBank (const TDevicePatch& patch, int bank, int channel)
    {
        return (patch.bank & ~0xFF) == bank && (channel != kDrumChannel || IsDrumPatch (patch));
    }

    const TDeviceDef* PatchNamingDevice (int port, int index)
    {
        const auto* device = FindDevice (port, index);
        return device != nullptr && device->usesPatchNames != 0 ? device : nullptr;
    }

    // The banks of the menu levels in order, each value once.
    std::vector<const TDevicePatch*> MenuBanks (const TDeviceDef& device)
    {
        std::vector<const TDevicePatch*> banks;
        std::set<std::int32_t> seen;
        for (const auto* records : { &device.menus, &device.subMenus, &device.sections, &device.groups })
            for (const auto& record : *records)
                if (record.bank != -1 && seen.insert (record.bank).second)
                    banks.push_back (&record);
        return banks;
    }
}

// The patch's name without its leading number, else the number itself.
bool GetProgramName (int port, int index, int channel, int bank, int program, juce::String& name, juce::String& numberText)
{
    name = "None";
    numberText = {};
    if (program == -1)
        return true;
    const auto* device = PatchNamingDevice (port, index);
    if (device == nullptr)
        return false;
    numberText = juce::String (program + device->firstPatchNumber);
    name = numberText;
    const int wanted = BankArgument (*device, bank);
    for (const auto& patch : device->patches)
        if (patch.program == program && InBank (patch, wanted, channel))
        {
            const auto patchName = patch.name.Text();
            // A name that is only the number keeps the number as its name.
            const auto rest = patchName.substring (numberText.length() + 1);
            name = ! patchName.startsWith (numberText) ? patchName : rest.isNotEmpty() ? rest : numberText;
            break;
        }
    return true;
}

// Different programs of the bank, counted once.
int CountBankPrograms (int port, int index, int channel, int bank)
{
    const auto* device = PatchNamingDevice (port, index);
    if (device == nullptr)
        return 0;
    const int wanted = BankArgument (*device, bank);
    std::set<int> programs;
    for (const auto& patch : device->patches)
        if (patch.program >= 0 && patch.program <= 127 && InBank (patch, wanted, channel))
            programs.insert (patch.program);
    return static_cast<int> (programs.size());
}

// The n-th first appearance of a program, a "12-" style prefix dropped.
bool GetNthProgramName (int port, int index, int channel, int bank, int n, juce::String& name, int& program)
{
    name = "None";
    const auto* device = PatchNamingDevice (port, index);
    if (device == nullptr)
        return false;
    const int wanted = BankArgument (*device, bank);
    std::set<int> seen;
    for (const auto& patch : device->patches)
    {
        if (patch.program > 127 || ! InBank (patch, wanted, channel) || ! seen.insert (patch.program).second)
            continue;
        if (static_cast<int> (seen.size()) - 1 != n)
            continue;
        name = patch.name.Text();
        for (int number = 0; number <= 128; ++number)
        {
            const auto prefix = juce::String (number) + "-";
            if (name.startsWith (prefix))
            {
                name = name.substring (prefix.length());
                break;
            }
        }
        program = patch.program;
        return true;
    }
    return true;
}

// The menus' banks by index; "Bank 0" when there are none.
bool GetBankInfo (int port, int index, int bankIndex, int& bankNumber, juce::String& bankName)
{
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return false;
    bankNumber = kNoBank;
    bankName = {};
    const auto banks = MenuBanks (*device);
    if (banks.empty() && bankIndex == 0)
    {
        bankNumber = 0;
        bankName = juce::String ("Bank") + " 0";
        return true;
    }
    if (bankIndex < 0 || static_cast<std::size_t> (bankIndex) >= banks.size())
        return false;
    bankNumber = banks[static_cast<std::size_t> (bankIndex)]->bank & ~0xFF;
    bankName = banks[static_cast<std::size_t> (bankIndex)]->name.Text();
    return true;
}

// The n-th bank index of 0-127 that GetBankInfo answers.
int GetNthBankNumber (int port, int index, int n)
{
    int found = 0;
    for (int bankIndex = 0; bankIndex < 128; ++bankIndex)
    {
        int number = 0;
        juce::String name;
        if (GetBankInfo (port, index, bankIndex, number, name) && found++ == n)
            return number;
    }
    return kNoBank;
}

// The same with the low byte cleared.
int GetBankNumber (int port, int index, int n)
{
    return GetNthBankNumber (port, index, n) & ~0xFF;
}

// Different stored banks of the patches.
int CountBanks (int port, int index)
{
    const auto* device = FindDevice (port, index);
    if (device == nullptr)
        return 0;
    if (device->hasBanks == 0)
        return 1;
    std::set<std::int32_t> banks;
    for (const auto& patch : device->patches)
        if (patch.bank != -1)
            banks.insert (patch.bank);
    return static_cast<int> (banks.size());
}

// The n-th different stored bank in patch order.
int GetNthPatchBank (int port, int index, int n)
{
    const auto* device = FindDevice (port, index);
    if (device == nullptr || n == -1)
        return kNoBank;
    if (n < 0)
        return 0;
    std::vector<std::int32_t> banks;
    for (const auto& patch : device->patches)
        if (patch.bank != -1 && std::find (banks.begin(), banks.end(), patch.bank) == banks.end())
            banks.push_back (patch.bank);
    return static_cast<std::size_t> (n) < banks.size() ? banks[static_cast<std::size_t> (n)] : kNoBank;
}
