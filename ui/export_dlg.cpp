#include "ui/export_dlg.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dates/month_names.h"
#include "formats/event_selection.h"
#include "run/run_table.h"
#include "run/site_lookups.h"
#include "run/site_resolution.h"
#include "tables/almanac_run.h"
#include "tables/date_range.h"
#include "tables/named_figures.h"
#include "ui/export_formats.h"
#include "ui/failure_words.h"
#include "ui/field_check.h"
#include "ui/modal_services.h"
#include "ui/number_text.h"
#include "ui/selector_steps.h"

namespace velnor {

namespace {

// Whether `format` takes the figures: a calendar holds instants and has
// no row for them; the printed almanac prints the transits, the Moon's age
// and distance and the seasons' and apsides' dates.
bool takes_figures(const ExportFormat& format)
{
    return format.chart || format.format == TableFormat::csv || format.format == TableFormat::json ||
           format.format == TableFormat::pdf;
}

// Whether `format` takes --events: the chart draws every event.
bool takes_events(const ExportFormat& format)
{
    return !format.chart;
}

// The period list's entries.
constexpr int kByMonth = 0;
constexpr int kRangeOfDates = 2;

// The --events names the dialog offers: all but the crossings of asked Sun
// altitudes, which it has no box for.
std::vector<std::string_view> offered_event_names()
{
    std::vector<std::string_view> names;
    for (const std::string_view name : selectable_event_names()) {
        if (name != "sun_altitude_morning" && name != "sun_altitude_evening") {
            names.push_back(name);
        }
    }
    return names;
}

// velnor-table's ranges of --elevation, --pressure and --temperature.
constexpr FieldRange kElevationRange{kLowestElevationM, kHighestElevationM};
constexpr FieldRange kPressureRange{kLowestPressureHpa, kHighestPressureHpa};
constexpr FieldRange kTemperatureRange{kColdestC, kHottestC};

// A list of fixed entries, showing the one at `position`.
QComboBox* choice_list(const char* name, std::initializer_list<const char*> entries, int position, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const char* entry : entries) {
        list->addItem(QString::fromLatin1(entry));
    }
    list->setCurrentIndex(position);
    return list;
}

// A choice of two signs, the second negating, as the main dialog's.
QComboBox* sign_choice(const char* name, const char* first, const char* second, int position, QWidget* parent)
{
    return choice_list(name, {first, second}, position, parent);
}

QLineEdit* magnitude_box(const char* name, double value, QWidget* parent)
{
    auto* box = new QLineEdit(QString::fromStdString(format_number(value)), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Controls side by side, `stretched` taking the room left over.
QWidget* row_of(std::initializer_list<QWidget*> widgets, const QWidget* stretched, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget, widget == stretched ? 1 : 0);
    }
    return row;
}

// A box with its unit after it.
QWidget* with_unit(QLineEdit* box, const QString& unit, const QString& tip, QWidget* parent)
{
    box->setToolTip(tip);
    return row_of({box, new QLabel(unit, parent)}, box, parent);
}

bool is_enter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString words_of(const RunFailure& failure)
{
    return QString::fromStdString(failure_words(failure));
}

}  // namespace

ExportDlg::ExportDlg(const ExportStart& start, ModalServices& services, SiteLookups& lookups, QWidget* parent)
    : QDialog(parent), services_(services), lookups_(lookups), choices_path_(start.choices_path),
      positions_(start.positions), fields_(start.fields)
{
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(QStringLiteral("Export"));
    create_controls(start);
    fill_zone_names();
    if (!choices_path_.empty()) {
        apply_choices(load_export_choices(choices_path_));
    }
}

void ExportDlg::create_controls(const ExportStart& start)
{
    latitude_sign_ = sign_choice("exportLatitudeHemisphere", "N", "S", start.positions.latitude_hemisphere, this);
    latitude_box_ = magnitude_box("exportLatitudeEdit", start.fields.latitude, this);
    longitude_sign_ = sign_choice("exportLongitudeHemisphere", "W", "E", start.positions.longitude_hemisphere, this);
    longitude_box_ = magnitude_box("exportLongitudeEdit", start.fields.longitude, this);
    zone_sign_ = sign_choice("exportTimeZoneSign", "+", "-", start.positions.zone_sign, this);
    zone_box_ = magnitude_box("exportTimeZoneEdit", start.fields.timeZone, this);

    zone_name_ = new QComboBox(this);
    zone_name_->setObjectName(QStringLiteral("exportZoneName"));
    zone_name_->setEditable(true);
    zone_name_->setInsertPolicy(QComboBox::NoInsert);
    zone_name_->lineEdit()->setPlaceholderText(QStringLiteral("fixed: the hours above"));

    place_box_ = new QLineEdit(this);
    place_box_->setObjectName(QStringLiteral("exportPlaceEdit"));
    place_box_->setPlaceholderText(QStringLiteral("a town, or \"town, country\""));
    find_button_ = new QPushButton(QStringLiteral("&Find"), this);
    find_button_->setObjectName(QStringLiteral("exportFindButton"));
    find_button_->setAutoDefault(false);
    place_list_ = new QListWidget(this);
    place_list_->setObjectName(QStringLiteral("exportPlaceList"));
    place_list_->setMaximumHeight(place_list_->fontMetrics().height() * 5);

    create_period_controls(start);
    format_list_ = new QComboBox(this);
    format_list_->setObjectName(QStringLiteral("exportFormat"));
    for (const ExportFormat& format : export_formats()) {
        format_list_->addItem(QString::fromLatin1(format.label));
    }
    create_figure_list();
    create_event_controls();
    create_horizon_boxes();

    export_button_ = new QPushButton(QStringLiteral("&Export..."), this);
    export_button_->setObjectName(QStringLiteral("exportButton"));
    export_button_->setDefault(true);
    close_button_ = new QPushButton(QStringLiteral("Close"), this);
    close_button_->setObjectName(QStringLiteral("exportCloseButton"));
    close_button_->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Place:"), row_of({place_box_, find_button_}, place_box_, this));
    form->addRow(QString(), place_list_);
    form->addRow(QStringLiteral("Latitude:"), row_of({latitude_sign_, latitude_box_}, latitude_box_, this));
    form->addRow(QStringLiteral("Longitude:"), row_of({longitude_sign_, longitude_box_}, longitude_box_, this));
    form->addRow(QStringLiteral("Time zone:"), row_of({zone_sign_, zone_box_}, zone_box_, this));
    form->addRow(QStringLiteral("Zone name:"), zone_name_);
    form->addRow(QStringLiteral("Period:"), row_of({period_kind_, month_list_, year_box_}, month_list_, this));
    form->addRow(QStringLiteral("Dates:"),
                 row_of({from_box_, new QLabel(QStringLiteral("to"), this), to_box_}, nullptr, this));
    form->addRow(QStringLiteral("Layout:"), layout_list_);
    form->addRow(QStringLiteral("Format:"), format_list_);
    form->addRow(QStringLiteral("Figures:"), figure_list_);
    form->addRow(QStringLiteral("Events:"), event_list_);
    form->addRow(QStringLiteral("Reminder:"), remind_box_);
    form->addRow(QStringLiteral("Height of eye:"),
                 with_unit(elevation_box_, QStringLiteral("m"),
                           QStringLiteral("Above the sea or plain: the horizon's dip makes the Sun and the Moon "
                                          "rise earlier and set later; twilights keep the true horizon."),
                           this));
    form->addRow(
        QStringLiteral("Air pressure:"),
        with_unit(pressure_box_, QStringLiteral("hPa"), QStringLiteral("For the refraction at rise and set."), this));
    form->addRow(QStringLiteral("Air temperature:"),
                 with_unit(temperature_box_, QString::fromUtf8("\u00b0C"),
                           QStringLiteral("For the refraction at rise and set."), this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(export_button_);
    buttons->addWidget(close_button_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(find_button_, &QPushButton::clicked, this, &ExportDlg::find_place);
    // Enter there finds or takes a place, never exports (eventFilter).
    place_box_->installEventFilter(this);
    place_list_->installEventFilter(this);
    connect(place_list_, &QListWidget::currentRowChanged, this, &ExportDlg::choose_place);
    connect(export_button_, &QPushButton::clicked, this, &ExportDlg::export_file);
    connect(close_button_, &QPushButton::clicked, this, &QDialog::reject);
    // A site typed or turned by hand is no longer the place's.
    for (QLineEdit* box : {latitude_box_, longitude_box_}) {
        connect(box, &QLineEdit::textEdited, this, [this] { chosen_.reset(); });
    }
    for (QComboBox* sign : {latitude_sign_, longitude_sign_}) {
        connect(sign, &QComboBox::activated, this, [this] { chosen_.reset(); });
    }
}

void ExportDlg::create_figure_list()
{
    figure_list_ = new QListWidget(this);
    figure_list_->setObjectName(QStringLiteral("exportFigures"));
    for (const NamedFigure& figure : kNamedFigures) {
        auto* item = new QListWidgetItem(QString::fromLatin1(figure.label), figure_list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const int rows = static_cast<int>(std::size(kNamedFigures)) + 1;
    figure_list_->setMaximumHeight(figure_list_->fontMetrics().height() * rows);
    const auto follow_format = [this](int index) {
        figure_list_->setEnabled(index >= 0 && takes_figures(export_formats().at(static_cast<std::size_t>(index))));
    };
    follow_format(format_list_->currentIndex());
    connect(format_list_, &QComboBox::currentIndexChanged, this, follow_format);
}

void ExportDlg::create_event_controls()
{
    event_list_ = new QListWidget(this);
    event_list_->setObjectName(QStringLiteral("exportEvents"));
    event_list_->setToolTip(QStringLiteral("The events to keep; none ticked: velnor-table's default."));
    for (const std::string_view name : offered_event_names()) {
        auto* item =
            new QListWidgetItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), event_list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    constexpr int kShownRows = 6;
    event_list_->setMaximumHeight(event_list_->fontMetrics().height() * kShownRows);
    remind_box_ = new QSpinBox(this);
    remind_box_->setObjectName(QStringLiteral("exportRemind"));
    // One below the range reads "None": no reminder.
    remind_box_->setRange(-1, kMaxRemindMinutes);
    remind_box_->setValue(-1);
    remind_box_->setSpecialValueText(QStringLiteral("None"));
    remind_box_->setSuffix(QStringLiteral(" minutes before"));
    const auto follow_format = [this](int index) {
        if (index < 0) {
            event_list_->setEnabled(false);
            remind_box_->setEnabled(false);
            return;
        }
        const ExportFormat format = export_formats().at(static_cast<std::size_t>(index));
        event_list_->setEnabled(takes_events(format));
        remind_box_->setEnabled(!format.chart && format.format == TableFormat::ics);
    };
    follow_format(format_list_->currentIndex());
    connect(format_list_, &QComboBox::currentIndexChanged, this, follow_format);
}

bool ExportDlg::take_events(TableRequest& command, const ExportFormat& format)
{
    if (!takes_events(format)) {
        return true;
    }
    EventSelection events;
    bool any = false;
    const std::vector<std::string_view> offered = offered_event_names();
    const std::vector<std::string_view>& names = selectable_event_names();
    for (int row = 0; row < event_list_->count(); ++row) {
        if (event_list_->item(row)->checkState() == Qt::Checked) {
            const auto index = std::find(names.begin(), names.end(), offered[static_cast<std::size_t>(row)]);
            events.choose(static_cast<std::size_t>(index - names.begin()));
            any = true;
        }
    }
    if (any) {
        // velnor-table's refusals of the same choices.
        if (!command.params.by_night && (events.has_dark_window(true) || events.has_dark_window(false))) {
            warn(QStringLiteral("The dark windows are the night's: choose By Night."));
            event_list_->setFocus();
            return false;
        }
        if (format.format == TableFormat::csv && events.has_any_phase()) {
            warn(QStringLiteral("CSV writes the Moon's phases to a file of their own (velnor-table's --phases): "
                                "tick no phase for CSV."));
            event_list_->setFocus();
            return false;
        }
        command.events = events;
    }
    if (format.format == TableFormat::ics && remind_box_->value() >= 0) {
        command.remind_minutes = remind_box_->value();
    }
    return true;
}

bool ExportDlg::take_range(TableRequest& command, const ExportFormat& format)
{
    if (period_kind_->currentIndex() != kRangeOfDates) {
        return true;
    }
    const auto refuse = [this](QLineEdit* box, const QString& text) {
        warn(text);
        box->setFocus();
        box->selectAll();
        return false;
    };
    if (format.chart) {
        return refuse(from_box_, QStringLiteral("The chart draws a month or a year: choose By Month or By Year."));
    }
    const QString allowed = QStringLiteral("Enter a date YYYY-MM-DD from 1000-01-01 to 3000-12-31.");
    const std::optional<CivilDate> from = parse_iso_day(from_box_->text().trimmed().toStdString());
    if (!from) {
        return refuse(from_box_, allowed);
    }
    const std::optional<CivilDate> to = parse_iso_day(to_box_->text().trimmed().toStdString());
    if (!to) {
        return refuse(to_box_, allowed);
    }
    const RangeDays range = days_between(*from, *to);
    if (range.fault == RangeFault::outside_years) {
        const bool first = from->year < kFirstTableYear || from->year > kLastTableYear;
        return refuse(first ? from_box_ : to_box_, allowed);
    }
    if (range.fault) {
        return refuse(to_box_, QStringLiteral("Enter a last date on or after the first."));
    }
    set_date_range(command.params, *from, range.days);
    return true;
}

FigureRequest ExportDlg::chosen_figures() const
{
    FigureRequest request;
    for (int row = 0; row < figure_list_->count(); ++row) {
        if (figure_list_->item(row)->checkState() == Qt::Checked) {
            request.*(kNamedFigures[static_cast<std::size_t>(row)].asked) = true;
        }
    }
    return request;
}

void ExportDlg::create_horizon_boxes()
{
    const HorizonConditions standard;
    elevation_box_ = magnitude_box("exportElevationEdit", standard.elevation_m, this);
    pressure_box_ = magnitude_box("exportPressureEdit", standard.pressure_hpa, this);
    temperature_box_ = magnitude_box("exportTemperatureEdit", standard.temperature_c, this);
}

bool ExportDlg::take_horizon(HorizonConditions& horizon)
{
    return take_magnitude(elevation_box_, kElevationRange, horizon.elevation_m) &&
           take_magnitude(pressure_box_, kPressureRange, horizon.pressure_hpa) &&
           take_magnitude(temperature_box_, kTemperatureRange, horizon.temperature_c);
}

void ExportDlg::create_period_controls(const ExportStart& start)
{
    period_kind_ = choice_list("exportPeriodKind", {"By Month", "By Year", "Range of Dates"},
                               start.fields.wholeYear != 0 ? 1 : 0, this);
    from_box_ = new QLineEdit(this);
    from_box_->setObjectName(QStringLiteral("exportFromEdit"));
    from_box_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    to_box_ = new QLineEdit(this);
    to_box_->setObjectName(QStringLiteral("exportToEdit"));
    to_box_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    month_list_ = new QComboBox(this);
    month_list_->setObjectName(QStringLiteral("exportMonth"));
    for (const std::string_view month : kMonthNames) {
        month_list_->addItem(QString::fromLatin1(month.data(), static_cast<qsizetype>(month.size())));
    }
    month_list_->setCurrentIndex(std::clamp(start.positions.month, kMonthRange.minimum, kMonthRange.maximum));
    year_box_ = new QSpinBox(this);
    year_box_->setObjectName(QStringLiteral("exportYear"));
    year_box_->setRange(kYearRange.minimum, kYearRange.maximum);
    year_box_->setValue(start.positions.year);
    // Run takes any layout but "by day" as by night.
    layout_list_ = choice_list("exportLayout", {"By Day", "By Night"}, start.fields.outputFormat == 0 ? 0 : 1, this);
    const auto follow_kind = [this](int index) {
        month_list_->setEnabled(index == kByMonth);
        year_box_->setEnabled(index != kRangeOfDates);
        from_box_->setEnabled(index == kRangeOfDates);
        to_box_->setEnabled(index == kRangeOfDates);
    };
    follow_kind(period_kind_->currentIndex());
    connect(period_kind_, &QComboBox::currentIndexChanged, this, follow_kind);
}

void ExportDlg::apply_choices(const ExportChoices& choices)
{
    place_box_->setText(QString::fromStdString(choices.place_text));
    if (choices.place) {
        const RememberedPlace& place = *choices.place;
        latitude_sign_->setCurrentIndex(std::signbit(place.latitude) ? 1 : 0);
        latitude_box_->setText(QString::fromStdString(format_number(std::fabs(place.latitude))));
        // The gazetteer counts east positive, the boxes west.
        longitude_sign_->setCurrentIndex(std::signbit(place.longitude_east) ? 0 : 1);
        longitude_box_->setText(QString::fromStdString(format_number(std::fabs(place.longitude_east))));
        chosen_ = place;
    }
    zone_name_->setCurrentText(QString::fromStdString(choices.zone_name));
    const int format = format_list_->findText(QString::fromStdString(choices.format));
    if (format >= 0) {
        format_list_->setCurrentIndex(format);
    }
    if (choices.whole_year) {
        period_kind_->setCurrentIndex(*choices.whole_year ? 1 : 0);
    }
    if (choices.by_night) {
        layout_list_->setCurrentIndex(*choices.by_night ? 1 : 0);
    }
}

ExportChoices ExportDlg::current_choices() const
{
    ExportChoices choices;
    choices.place_text = place_box_->text().trimmed().toStdString();
    choices.place = chosen_;
    choices.zone_name = zone_name_->currentText().trimmed().toStdString();
    choices.format = format_list_->currentText().toStdString();
    if (period_kind_->currentIndex() != kRangeOfDates) {
        choices.whole_year = period_kind_->currentIndex() == 1;
    }
    choices.by_night = layout_list_->currentIndex() == 1;
    return choices;
}

void ExportDlg::done(int result)
{
    if (!choices_path_.empty()) {
        // What to export next time is a convenience: a file that cannot be
        // written costs the user nothing else, so no box interrupts the close.
        save_export_choices(choices_path_, current_choices());
    }
    QDialog::done(result);
}

bool ExportDlg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == place_box_ || watched == place_list_) && is_enter(event)) {
        if (watched == place_box_) {
            find_place();
        } else {
            choose_place(place_list_->currentRow());
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ExportDlg::take_period()
{
    // A range is neither: its dates replace the month and the year.
    fields_.wholeYear = period_kind_->currentIndex() == 1 ? 1 : 0;
    positions_.month = month_list_->currentIndex();
    positions_.year = year_box_->value();
    fields_.outputFormat = layout_list_->currentIndex();
}

void ExportDlg::fill_zone_names()
{
    zone_name_->addItem(QString());
    // Without the database the list stays empty; a name typed in is refused
    // at Export with the reason.
    Lookup<std::vector<std::string>> names = lookups_.zone_names();
    if (!names.failed()) {
        std::sort(names.answer().begin(), names.answer().end());
        for (const std::string& name : names.answer()) {
            zone_name_->addItem(QString::fromStdString(name));
        }
    }
    zone_name_->setCurrentIndex(0);
    zone_name_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    zone_name_->completer()->setFilterMode(Qt::MatchContains);
    zone_name_->completer()->setCompletionMode(QCompleter::PopupCompletion);
}

bool ExportDlg::take_magnitude(QLineEdit* box, FieldRange range, double& value)
{
    const FieldReading reading = read_field(box->text().toStdString(), range);
    if (reading.value) {
        value = *reading.value;
    }
    if (reading.message.empty()) {
        return true;
    }
    warn(QString::fromStdString(reading.message));
    box->setFocus();
    box->selectAll();
    return false;
}

void ExportDlg::find_place()
{
    const std::string query = place_box_->text().trimmed().toStdString();
    if (query.empty()) {
        return;
    }
    Lookup<std::vector<Place>> found = lookups_.find_places(query);
    if (found.failed()) {
        warn(QString::fromStdString(lookup_words(found.failure())));
        return;
    }
    found_places_ = std::move(found.answer());
    chosen_.reset();
    const QSignalBlocker quiet(place_list_);
    place_list_->clear();
    for (const Place& place : found_places_) {
        place_list_->addItem(QString::fromStdString(place_label(place) + "  (" + latitude_text(place.latitude) + " " +
                                                    longitude_text(place.longitude) + ", " + place.zone + ")"));
    }
    if (found_places_.empty()) {
        warn(QStringLiteral("No place of that name."));
    }
}

void ExportDlg::choose_place(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= found_places_.size()) {
        return;
    }
    const Place& place = found_places_[static_cast<std::size_t>(row)];
    latitude_sign_->setCurrentIndex(std::signbit(place.latitude) ? 1 : 0);
    latitude_box_->setText(QString::fromStdString(format_number(std::fabs(place.latitude))));
    // The gazetteer counts east positive, the boxes west.
    longitude_sign_->setCurrentIndex(std::signbit(place.longitude) ? 0 : 1);
    longitude_box_->setText(QString::fromStdString(format_number(std::fabs(place.longitude))));
    zone_name_->setCurrentText(QString::fromStdString(place.zone));
    chosen_ = RememberedPlace{place_label(place), place.latitude, place.longitude};
}

void ExportDlg::export_file()
{
    HorizonConditions horizon;
    if (!take_magnitude(latitude_box_, kLatitudeRange, fields_.latitude) ||
        !take_magnitude(longitude_box_, kLongitudeRange, fields_.longitude) ||
        !take_magnitude(zone_box_, kTimeZoneRange, fields_.timeZone) || !take_horizon(horizon)) {
        return;
    }
    positions_.latitude_hemisphere = latitude_sign_->currentIndex();
    positions_.longitude_hemisphere = longitude_sign_->currentIndex();
    positions_.zone_sign = zone_sign_->currentIndex();
    take_period();

    const ExportFormat format = export_formats().at(static_cast<std::size_t>(format_list_->currentIndex()));
    TableRequest command;
    command.params = gather_run_parameters(fields_, positions_);
    command.params.horizon = horizon;
    command.format = format.format;
    if (!take_range(command, format) || !take_events(command, format)) {
        return;
    }
    if (chosen_) {
        // The place's own coordinates, not the boxes' 15 digits of them.
        command.params.latitude = chosen_->latitude;
        command.params.longitude = -chosen_->longitude_east;
        command.place_name = chosen_->label;
    }
    const QString zone = zone_name_->currentText().trimmed();
    if (!zone.isEmpty()) {
        command.zone_name = zone.toStdString();
        const SiteResolution resolution = resolve_site(command, lookups_);
        if (resolution.failure) {
            warn(words_of(*resolution.failure));
            zone_name_->setFocus();
            return;
        }
    }

    const std::optional<QString> path =
        services_.export_file_name(this, QString::fromLatin1(format.filter), QString::fromLatin1(format.suffix));
    if (!path) {
        return;
    }
    const std::string file = QFile::encodeName(*path).toStdString();
    command.paper = format.paper;
    if (takes_figures(format)) {
        command.figures = chosen_figures();
    }
    if (command.events) {
        ask_event_figures(*command.events, command.figures);
    }
    if (format.chart) {
        command.table = false;
        command.chart = file;
    } else {
        command.output = file;
    }
    if (const std::optional<RunFailure> failure = run_table(command, kNoStandardOutput)) {
        warn(words_of(*failure));
    } else {
        warn(QString::fromLatin1(run_message(RunOutcome::done)));
    }
}

void ExportDlg::warn(const QString& text)
{
    services_.warn(this, text);
}

}  // namespace velnor
