#pragma once

#include <string>

#include <QDialog>

#include "engine/astro.h"
#include "settings/dialog_state.h"
#include "settings/settings_record.h"
#include "ui/dialog_fields.h"
#include "ui/field_check.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace velnor {

class EntryList;
class ModalServices;
class UpDownSelector;

// The program's one window: the site, the period and the layout, and Run.
// Made, it fills its controls with the built-in defaults and then loads
// the settings file, showing any warning before it is first shown. Closed
// (Exit, Escape or the close box), it takes its controls once more and
// saves the settings file. Run, like Export, makes its table through the
// run (run_table) into the file chosen in Save As and says in a box how it
// went (run_words). Every modal box goes through `services`.
class CVelnorDlg final : public QDialog {
    Q_OBJECT
public:
    // The system command that opens the About box, and the mask that
    // clears the low bits a command identifier may carry.
    static constexpr unsigned int kAboutCommand = 16;
    // The command that opens the Export dialog.
    static constexpr unsigned int kExportCommand = 32;
    static constexpr unsigned int kCommandMask = ~0xFu;

    // `settings_path`: the settings file, read now and written at close.
    CVelnorDlg(std::string settings_path, ModalServices& services, QWidget* parent = nullptr);
    ~CVelnorDlg() override;

    // Takes the three magnitude boxes, "Save on Exit" and the layout
    // buttons into the fields, in that order. At the first box that holds
    // no number or a number out of its range: the message is shown, that
    // box gets the focus with its text selected, the fields after it are
    // not taken, and the answer is false. A number out of range is stored
    // before it is refused.
    bool exchange_from_controls();

    // A system command: the About box when `id` with its low 4 bits
    // cleared is kAboutCommand (16 to 31); the Export dialog when it is
    // kExportCommand (32 to 47), once the boxes pass Run's checks (a
    // failing one shows its message as Run does, and nothing opens);
    // nothing for any other.
    void system_command(unsigned int id);

    // The fields as they stand (for the run and for tests).
    const DialogFields& fields() const { return fields_; }

    // The dialog's observer: every Run gives it the site and the dates, and
    // it keeps the last of them until the next.
    const astro& observer() const { return observer_; }

    // The fields and the selectors' positions as they stand; the year
    // selector first takes the year box's text when it holds a valid year.
    DialogState state();

    // Closes the dialog: the close sequence, then QDialog's own closing.
    void done(int result) override;

    // Shows the fields in their controls: the three magnitudes, "Save on
    // Exit" (a value outside 0..2 first becomes 0) and the layout buttons
    // (neither checked for a value other than 0 or 1).
    void exchange_to_controls();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void create_controls();
    void start_sequence();
    void close_sequence();
    void OnRun();
    void layout_clicked();
    void enter_by_year_state();
    void enter_by_month_state();
    bool take_magnitude(QLineEdit* box, FieldRange range, double& field);
    void set_selector_positions(const SelectorPositions& positions);
    // The record's state (from_record) into the fields, the selectors and
    // the period state, then shown in the controls.
    void apply_settings(const SettingsRecord& record);
    // The settings record refreshed from the state (to_record), at exit.
    void refresh_settings();
    void warn(const char* text);

    std::string settings_path_;
    ModalServices& services_;
    DialogFields fields_;
    SettingsRecord settings_;
    astro observer_;

    EntryList* latitude_hemisphere_ = nullptr;
    UpDownSelector* latitude_selector_ = nullptr;
    EntryList* longitude_hemisphere_ = nullptr;
    UpDownSelector* longitude_selector_ = nullptr;
    QLineEdit* year_box_ = nullptr;
    UpDownSelector* year_selector_ = nullptr;
    EntryList* month_list_ = nullptr;
    UpDownSelector* month_selector_ = nullptr;
    QPushButton* run_button_ = nullptr;
    QPushButton* exit_button_ = nullptr;
    QRadioButton* by_year_ = nullptr;
    QRadioButton* by_month_ = nullptr;
    QLabel* month_label_ = nullptr;
    QLineEdit* latitude_box_ = nullptr;
    QLineEdit* longitude_box_ = nullptr;
    QLineEdit* time_zone_box_ = nullptr;
    EntryList* zone_sign_ = nullptr;
    UpDownSelector* zone_selector_ = nullptr;
    QCheckBox* save_box_ = nullptr;
    QRadioButton* by_day_ = nullptr;
    QRadioButton* by_night_ = nullptr;
    QMenu* system_menu_ = nullptr;
};

}  // namespace velnor
