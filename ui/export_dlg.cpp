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
#include "run/run_table.h"
#include "run/site_lookups.h"
#include "run/site_resolution.h"
#include "tables/almanac_run.h"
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
    form->addRow(QStringLiteral("Layout:"), layout_list_);
    form->addRow(QStringLiteral("Format:"), format_list_);
    form->addRow(QStringLiteral("Figures:"), figure_list_);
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
    period_kind_ = choice_list("exportPeriodKind", {"By Month", "By Year"}, start.fields.wholeYear != 0 ? 1 : 0, this);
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
    month_list_->setEnabled(period_kind_->currentIndex() == 0);
    connect(period_kind_, &QComboBox::currentIndexChanged, this,
            [this](int index) { month_list_->setEnabled(index == 0); });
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
    choices.whole_year = period_kind_->currentIndex() == 1;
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
    fields_.wholeYear = period_kind_->currentIndex();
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

    TableRequest command;
    command.params = gather_run_parameters(fields_, positions_);
    command.params.horizon = horizon;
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

    const ExportFormat format = export_formats().at(static_cast<std::size_t>(format_list_->currentIndex()));
    const std::optional<QString> path =
        services_.export_file_name(this, QString::fromLatin1(format.filter), QString::fromLatin1(format.suffix));
    if (!path) {
        return;
    }
    const std::string file = QFile::encodeName(*path).toStdString();
    command.format = format.format;
    command.paper = format.paper;
    if (takes_figures(format)) {
        command.figures = chosen_figures();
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
