#pragma once

// DoCommand: the one entry through which everything but the menu bar asks
// for a command (item double-clicks, palettes and tool boxes, the page
// view's tools and context menus, the transport, the track operations and
// "Repeat Last Command"). Ids of the six menu blocks go on to the menu
// dispatchers with the parameter as received; a few ids are passed on or
// carried out here; the item-edit, eraser and palette ids build their task
// on the common path (commands/CommandTaskRows). Every task works on gScore;
// with gScore null none is built. Any other id does nothing. While a part is
// shown, the ids that would edit the part's copy of the music (the items'
// editors, the palette cells, the accidental and note keys, the insertions)
// do nothing: that copy is built again at each showing, out of Undo's reach.

struct TOpenScoreList;

// The command of an id with its parameter (-1 "none", or a duration, a cell
// code, a voice); the list is handed on to the menu dispatchers.
void DoCommand (TOpenScoreList& list, int id, int parameter);

// Whether the command layer builds the task of an id: false for an id whose
// task row names a task class that is not built yet, and for an id that
// DoCommand refuses while a part is shown.
bool HasCommandTask (int id);
