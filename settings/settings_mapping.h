#pragma once

#include "settings/settings_dialog.h"
#include "settings/settings_record.h"

// Puts a complete record into the dialog, in this order: the three site
// values (a negative value becomes its magnitude with the second choice,
// S / E / -, at its selector; -0.0 and NaN count as not negative and pass
// as they are), the period state (By Year exactly when wholeYear is 1, else
// By Month), outputFormat unchanged, the month selector (monthIndex 0 to 11,
// else 0 = January), the year selector (1000 to 3000, else 2000),
// saveOnExit unchanged; last, exchange_to_controls shows the fields, so the
// caller need not call it again.
void apply_settings(const SettingsRecord& record, SettingsDialog& dialog);

// The refresh at exit, after the dialog's exchange from its controls. When
// the dialog's save_on_exit is not 0, the record takes, in this order, the
// signed latitude, longitude and time zone (negated where the selector shows
// S, E or -), the year and month selector positions, whole_year and
// output_format. save_on_exit itself is always taken. The reserved bytes are
// never touched.
void refresh_settings(SettingsRecord& record, SettingsDialog& dialog);
