#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/action.h"

namespace quillon {

// The undo of a text edit, kept in the uninstaller as exactly the lines the edit changed: their
// place, the bytes the install wrote there and the bytes that were there before (any length,
// any byte, any encoding). See text_restore_record.h for the layout; TextEditPass writes it.

// Reads the rest of a record whose count was the text restore marker, from the manager's
// package. In the uninstaller role the file is put back when the run ends (undos of text edits
// run newest first there, each meeting the file as its own edit left it); in an installer the
// record is skipped. False when the package could not be read.
bool ReadTextRestoreRecord(TWMAction& action);

}  // namespace quillon
