#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "engine/horizon_altitude.h"
#include "places/place.h"
#include "settings/export_choices.h"
#include "tables/observer_figures.h"
#include "ui/export_formats.h"
#include "ui/export_start.h"
#include "ui/field_check.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace velnor {

class ModalServices;
class SiteLookups;

// Export: the main dialog's site and period written as CSV, JSON,
// iCalendar or an SVG chart by velnor-table's own run. The site, the
// period (a month or a year) and the layout can be changed here, the site
// taken from a place found by name; a zone name of the tz database (empty
// for the fixed zone of the boxes) gives the clock with daylight saving.
// The period may also be a range of dates (velnor-table's --from and --to,
// YYYY-MM-DD, within its years; no chart). The events to keep
// (--events, by the same names, the golden and blue hours among them) can
// be ticked for CSV, JSON and iCalendar, none ticked for velnor-table's
// default; a calendar's reminder (--remind, 0 to 1440 minutes) chosen.
// The figures velnor-table's --figures adds (the Moon's transits, age and
// distance, the solunar periods, the seasons and apsides) can be ticked
// for CSV, JSON and the chart, which draws the transits and the solunar
// periods. The height of eye and the air (velnor-table's --elevation,
// --pressure and --temperature) move the rises and sets of every format;
// they start at the standard (0 m, 1010 hPa, 10 degrees C), which leaves
// the file as without them. The place, the zone name, the format, the
// kind of period and the layout are remembered in the start's choices
// file: read when the dialog is made, written when it closes. Enter in the
// place box or the place list finds or takes a place; elsewhere it
// exports. Every modal box goes through `services_`; names are looked up
// through `lookups_`, which must outlive the dialog.
class ExportDlg final : public QDialog {
    Q_OBJECT
public:
    ExportDlg(const ExportStart& start, ModalServices& services, SiteLookups& lookups, QWidget* parent = nullptr);

    // Checks the three boxes as Run does, then the height of eye and the
    // air in velnor-table's ranges (the first failing box shows its
    // message and takes the focus, and nothing is written), looks the zone
    // name up, asks for the file and writes it; then says "Done" or, in
    // words, why the run failed (failure_words). The dialog stays open.
    void export_file();

    // Lists the places matching the place box; a message when none does or
    // the gazetteer cannot be read.
    void find_place();

    // Takes the listed place at `row` as the site: its coordinates into the
    // boxes and its zone into the zone name. Editing a box afterwards
    // leaves the place behind.
    void choose_place(int row);

    // Closing by any way writes the remembered choices.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_controls(const ExportStart& start);
    void create_period_controls(const ExportStart& start);
    void create_figure_list();
    void create_event_controls();
    bool take_events(TableRequest& command, const ExportFormat& format);
    bool take_range(TableRequest& command, const ExportFormat& format);
    void create_horizon_boxes();
    bool take_horizon(HorizonConditions& horizon);
    FigureRequest chosen_figures() const;
    void apply_choices(const ExportChoices& choices);
    ExportChoices current_choices() const;
    void take_period();
    void fill_zone_names();
    bool take_magnitude(QLineEdit* box, FieldRange range, double& value);
    void warn(const QString& text);

    ModalServices& services_;
    SiteLookups& lookups_;
    std::string choices_path_;
    SelectorPositions positions_;
    DialogFields fields_;
    std::vector<Place> found_places_;
    std::optional<RememberedPlace> chosen_;

    QComboBox* latitude_sign_ = nullptr;
    QLineEdit* latitude_box_ = nullptr;
    QComboBox* longitude_sign_ = nullptr;
    QLineEdit* longitude_box_ = nullptr;
    QComboBox* zone_sign_ = nullptr;
    QLineEdit* zone_box_ = nullptr;
    QComboBox* zone_name_ = nullptr;
    QLineEdit* place_box_ = nullptr;
    QPushButton* find_button_ = nullptr;
    QListWidget* place_list_ = nullptr;
    QComboBox* period_kind_ = nullptr;
    QComboBox* month_list_ = nullptr;
    QSpinBox* year_box_ = nullptr;
    QLineEdit* from_box_ = nullptr;
    QLineEdit* to_box_ = nullptr;
    QListWidget* event_list_ = nullptr;
    QSpinBox* remind_box_ = nullptr;
    QComboBox* layout_list_ = nullptr;
    QComboBox* format_list_ = nullptr;
    QListWidget* figure_list_ = nullptr;
    QLineEdit* elevation_box_ = nullptr;
    QLineEdit* pressure_box_ = nullptr;
    QLineEdit* temperature_box_ = nullptr;
    QPushButton* export_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
};

}  // namespace velnor
