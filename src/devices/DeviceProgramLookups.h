#pragma once

#include <juce_core/juce_core.h>

// The banks and programs of definitions that use patch names, as MIDI
// devices and General MIDI sets offer them. Bank arguments and results are
// bank words with their low 8 bits cleared; -256 (kNoBank) means no bank.
// On channel 9 (drums) only drum patches count.

// The display name of a program ("None" for -1; the number when no patch
// names it) and its number text. False without a device using patch names.
bool GetProgramName (int port, int index, int channel, int bank, int program, juce::String& name, juce::String& numberText);

// The number of different programs the bank offers on the channel.
int CountBankPrograms (int port, int index, int channel, int bank);

// The name and program of the bank's n-th different program; "None" past
// them.
bool GetNthProgramName (int port, int index, int channel, int bank, int n, juce::String& name, int& program);

// The number and name of a bank of the menus; "Bank 0" for a definition
// without banks.
bool GetBankInfo (int port, int index, int bankIndex, int& bankNumber, juce::String& bankName);

// The bank number of the n-th bank GetBankInfo gives; -256 past them.
int GetNthBankNumber (int port, int index, int n);
int GetBankNumber (int port, int index, int n);

// The number of different banks of the patches (1 without bank attributes).
int CountBanks (int port, int index);

// The n-th different stored bank of the patches; -256 past them.
int GetNthPatchBank (int port, int index, int n);
