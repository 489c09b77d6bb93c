#pragma once

// The score-level chunks of the older binary score files: the output-device
// list ("ODEV", the current form and the old Mac form), the title page with
// its headers and footers ("TITL"), the instrument plug-ins and their states
// ("VSTD") and the note-spacing table ("ALOT"). Every length and count read
// is checked against the chunk: a negative or impossible count fails the
// read with 10, texts are cut to their fields, and nothing is read past the
// chunk's end.

class CBinStream;
class CScore;
struct THeaderFooter;
struct TNoteSpacing;

// Replaces the score's output-device list with the chunk's records; the
// name's form goes by the file's version and release (32 bytes before 4.0,
// 128 bytes up to 4.16 release 1, a count-prefixed string after).
void ReadOutputDevicesChunk (CScore& score, CBinStream& stream);

// The same for the old Mac form: per record three 16-bit values (the port
// the low byte of the first) and a 32-byte name.
void ReadMacOutputDevices (CScore& score, CBinStream& stream);

// The eight "TITL" records: title, instructions, composer and copyright
// blocks, then header 1, header 2, footer 1 and footer 2.
void ReadTitleChunk (CScore& score, CBinStream& stream);

// One header or footer record in its own "TITL" frame: justification,
// offsets, the all-pages flag, starting page, page offset, the 8-bit text
// (at most 127 bytes kept, made UTF-8) and its font.
void ReadHeaderFooterRecord (THeaderFooter& text, CBinStream& stream);

// The "VSTD" chunk: instrument plug-ins named by slot and the states that
// follow them, given to the plug-in that then feeds the track on the slot's
// port; tracks on a plug-in this machine lacks play through port 0, or
// share the node of another track on their port. Nothing changes while a
// file is only previewed.
void ReadPluginChunk (CScore& score, CBinStream& stream);

// The "ALOT" chunk: the 32 duration widths, each × 5.
void ReadNoteSpacingChunk (TNoteSpacing& spacing, CBinStream& stream);
