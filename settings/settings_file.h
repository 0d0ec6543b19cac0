#pragma once

#include <string>

#include "settings/settings_record.h"

// How a load went. read_failed: the file opened but the read itself failed
// (an I/O error, a folder standing at the path); the record is untouched,
// nothing is to be applied, and the error's own text replaces the fixed
// warnings.
enum class LoadOutcome { complete, short_read, not_opened, read_failed };

// How a save went.
enum class SaveOutcome { written, not_opened, write_failed };

// Reads the settings file at `path` into `record` with one read of at most
// 48 bytes, holding an exclusive non-blocking lock on the file meanwhile.
//   complete:    48 bytes arrived; bytes after the 48th are never read.
//   short_read:  fewer arrived; they are stored at the front of `record`
//                and the rest of it keeps its bytes.
//   not_opened:  no such file, no permission, or another instance holds
//                the lock; `record` is untouched.
//   read_failed: see LoadOutcome; `read_error` (second form) then receives
//                "<path>: <system description>", in English whatever the
//                locale; otherwise it is left as it was.
LoadOutcome load_settings(const std::string& path, SettingsRecord& record);
LoadOutcome load_settings(const std::string& path, SettingsRecord& record, std::string& read_error);

// Replaces the settings file at `path` with the 48 bytes of `record`; the
// file is then exactly 48 bytes long. The bytes go to a temporary file in
// the same folder, are flushed to disk and renamed over the file, so a crash
// at any moment leaves either the old record or the new one. A symbolic
// link at `path` is followed: the file it names is replaced, the link stays.
//   written:      the new record is in place.
//   not_opened:   the file exists but cannot be opened for writing or is
//                 locked by another instance, or no temporary file can be
//                 made in its folder; nothing has changed.
//   write_failed: writing, flushing, closing or renaming failed; the old
//                 file is unchanged and the temporary file removed.
SaveOutcome save_settings(const std::string& path, const SettingsRecord& record);

// The warning shown for an outcome, or nullptr when there is none.
// A load happens at dialog start: not_opened "Couldn't open configuration
// file", short_read "Couldn't read configuration file"; complete and
// read_failed (whose text is load_settings' read_error) have none.
const char* settings_warning(LoadOutcome outcome);
// A save happens at exit: not_opened "Couldn't open configuration file",
// write_failed "Error writing configuration file"; written has none.
const char* settings_warning(SaveOutcome outcome);
