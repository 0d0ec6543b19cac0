#include "ui/velnor_dlg.h"

#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "dates/month_names.h"
#include "run/run_table.h"
#include "settings/export_choices.h"
#include "settings/settings_file.h"
#include "settings/settings_mapping.h"
#include "ui/dialog_layout.h"
#include "ui/entry_list.h"
#include "ui/export_start.h"
#include "ui/failure_words.h"
#include "ui/field_check.h"
#include "ui/group_frame.h"
#include "ui/modal_services.h"
#include "ui/number_text.h"
#include "ui/program_icon.h"
#include "ui/selector_steps.h"
#include "ui/up_down_selector.h"

namespace velnor {

namespace {

// The window and its controls in dialog units, in the order the controls
// are made; that order is also the order of Tab.
constexpr UnitRect kDialogSize{0, 0, 271, 132};
constexpr UnitRect kLatitudeHemisphereRect{18, 21, 24, 15};
constexpr UnitRect kLatitudeSelectorRect{32, 19, 11, 14};
constexpr UnitRect kLongitudeHemisphereRect{18, 47, 24, 14};
constexpr UnitRect kLongitudeSelectorRect{32, 42, 11, 14};
constexpr UnitRect kYearBoxRect{146, 52, 40, 12};
constexpr UnitRect kYearSelectorRect{176, 52, 11, 14};
constexpr UnitRect kMonthListRect{205, 52, 35, 12};
constexpr UnitRect kMonthSelectorRect{230, 46, 11, 14};
constexpr UnitRect kRunRect{136, 109, 50, 14};
constexpr UnitRect kExitRect{205, 109, 50, 14};
constexpr UnitRect kByYearRect{145, 22, 41, 10};
constexpr UnitRect kByMonthRect{196, 22, 46, 10};
constexpr UnitRect kYearLabelRect{151, 41, 20, 8};
constexpr UnitRect kMonthLabelRect{210, 41, 28, 8};
constexpr UnitRect kLatitudeBoxRect{49, 20, 40, 14};
constexpr UnitRect kLongitudeBoxRect{49, 46, 40, 14};
constexpr UnitRect kLatitudeLabelRect{92, 23, 26, 8};
constexpr UnitRect kLongitudeLabelRect{92, 49, 32, 8};
constexpr UnitRect kTimeZoneBoxRect{49, 72, 40, 14};
constexpr UnitRect kTimeZoneLabelRect{92, 75, 33, 8};
constexpr UnitRect kZoneSignRect{18, 73, 24, 15};
constexpr UnitRect kZoneSelectorRect{36, 70, 11, 14};
constexpr UnitRect kSaveOnExitRect{49, 111, 56, 10};
constexpr UnitRect kByDayRect{145, 82, 37, 10};
constexpr UnitRect kByNightRect{196, 82, 41, 10};
constexpr UnitRect kOutputFormatRect{133, 72, 109, 27};
constexpr UnitRect kOutputPeriodRect{133, 10, 109, 27};

constexpr int kLayoutByDay = 0;
constexpr int kLayoutByNight = 1;

template <typename Widget>
Widget* made(Widget* widget, const char* name, UnitRect units, BaseUnits base)
{
    widget->setObjectName(QString::fromLatin1(name));
    place(widget, units, base);
    return widget;
}

QLabel* made_label(const QString& text, const char* name, UnitRect units, BaseUnits base, QWidget* parent)
{
    QLabel* label = make_plain_label(text, name, parent);
    place(label, units, base);
    return label;
}

// Radio buttons take the focus when clicked but are no tab stops.
QRadioButton* made_radio(const QString& text, const char* name, UnitRect units, BaseUnits base, QWidget* parent)
{
    auto* radio = made(new QRadioButton(text, parent), name, units, base);
    radio->setFocusPolicy(Qt::ClickFocus);
    return radio;
}

// Binds a selector to a one-row list: the position is the entry's index.
void bind_to_list(UpDownSelector* selector, EntryList* list)
{
    selector->bind(list, [list](int position) { list->set_current_index(position); });
}

// Several radio buttons of one group checked or unchecked at once, even
// all unchecked, which an exclusive group refuses one button at a time.
void set_group_checks(QButtonGroup* group, std::initializer_list<std::pair<QAbstractButton*, bool>> checks)
{
    group->setExclusive(false);
    for (const auto& [button, checked] : checks) {
        button->setChecked(checked);
    }
    group->setExclusive(true);
}

}  // namespace

CVelnorDlg::CVelnorDlg(std::string settings_path, ModalServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      settings_path_(std::move(settings_path)), services_(services)
{
    setObjectName(QStringLiteral("velnorDialog"));
    setWindowTitle(QStringLiteral("velnor"));
    setFont(dialog_font());
    create_controls();
    start_sequence();
}

CVelnorDlg::~CVelnorDlg() = default;

void CVelnorDlg::create_controls()
{
    const BaseUnits base = font_base_units(font());

    latitude_hemisphere_ = made(new EntryList(this), "latitudeHemisphere", kLatitudeHemisphereRect, base);
    latitude_selector_ = made(new UpDownSelector(kChoiceRange, this), "latitudeSelector", kLatitudeSelectorRect, base);
    bind_to_list(latitude_selector_, latitude_hemisphere_);

    longitude_hemisphere_ = made(new EntryList(this), "longitudeHemisphere", kLongitudeHemisphereRect, base);
    longitude_selector_ =
        made(new UpDownSelector(kChoiceRange, this), "longitudeSelector", kLongitudeSelectorRect, base);
    bind_to_list(longitude_selector_, longitude_hemisphere_);

    year_box_ = made(new QLineEdit(this), "yearEdit", kYearBoxRect, base);
    year_box_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), year_box_));
    year_selector_ = made(new UpDownSelector(kYearRange, this), "yearSelector", kYearSelectorRect, base);
    year_selector_->bind(
        year_box_, [box = year_box_](int year) { box->setText(QString::number(year)); },
        [box = year_box_] { return year_from_text(box->text().toStdString()); });

    month_list_ = made(new EntryList(this), "monthList", kMonthListRect, base);
    month_selector_ = made(new UpDownSelector(kMonthRange, this), "monthSelector", kMonthSelectorRect, base);
    bind_to_list(month_selector_, month_list_);

    run_button_ = made(new QPushButton(QStringLiteral("Run"), this), "runButton", kRunRect, base);
    run_button_->setDefault(true);
    exit_button_ = made(new QPushButton(QStringLiteral("Exit"), this), "exitButton", kExitRect, base);

    by_year_ = made_radio(QStringLiteral("By Year"), "byYearButton", kByYearRect, base, this);
    by_month_ = made_radio(QStringLiteral("By Month"), "byMonthButton", kByMonthRect, base, this);
    auto* period_group = new QButtonGroup(this);
    period_group->setObjectName(QStringLiteral("periodGroup"));
    period_group->addButton(by_year_);
    period_group->addButton(by_month_);

    made_label(QStringLiteral("YEAR"), "yearLabel", kYearLabelRect, base, this);
    month_label_ = made_label(QStringLiteral("MONTH"), "monthLabel", kMonthLabelRect, base, this);

    latitude_box_ = made(new QLineEdit(this), "latitudeEdit", kLatitudeBoxRect, base);
    longitude_box_ = made(new QLineEdit(this), "longitudeEdit", kLongitudeBoxRect, base);
    made_label(QStringLiteral("Latitude"), "latitudeLabel", kLatitudeLabelRect, base, this);
    made_label(QStringLiteral("Longitude"), "longitudeLabel", kLongitudeLabelRect, base, this);
    time_zone_box_ = made(new QLineEdit(this), "timeZoneEdit", kTimeZoneBoxRect, base);
    made_label(QStringLiteral("TimeZone"), "timeZoneLabel", kTimeZoneLabelRect, base, this);

    zone_sign_ = made(new EntryList(this), "timeZoneSign", kZoneSignRect, base);
    zone_selector_ = made(new UpDownSelector(kChoiceRange, this), "timeZoneSelector", kZoneSelectorRect, base);
    bind_to_list(zone_selector_, zone_sign_);

    save_box_ = made(new QCheckBox(QStringLiteral("Save on Exit"), this), "saveOnExitCheck", kSaveOnExitRect, base);

    by_day_ = made_radio(QStringLiteral("By day"), "byDayButton", kByDayRect, base, this);
    by_night_ = made_radio(QStringLiteral("By night"), "byNightButton", kByNightRect, base, this);
    auto* layout_group = new QButtonGroup(this);
    layout_group->setObjectName(QStringLiteral("layoutGroup"));
    layout_group->addButton(by_day_);
    layout_group->addButton(by_night_);

    // The frames are made last but lie beneath the buttons they frame, so
    // that clicks reach the buttons.
    auto* output_format =
        made(new GroupFrame(QStringLiteral("Output format"), this), "outputFormatGroup", kOutputFormatRect, base);
    auto* output_period =
        made(new GroupFrame(QStringLiteral("Output period"), this), "outputPeriodGroup", kOutputPeriodRect, base);
    output_format->lower();
    output_period->lower();

    setFixedSize(pixel_rect(kDialogSize, base).size());

    connect(run_button_, &QPushButton::clicked, this, &CVelnorDlg::OnRun);
    connect(exit_button_, &QPushButton::clicked, this, &QDialog::reject);
    connect(by_year_, &QRadioButton::clicked, this, &CVelnorDlg::enter_by_year_state);
    connect(by_month_, &QRadioButton::clicked, this, &CVelnorDlg::enter_by_month_state);
    connect(by_day_, &QRadioButton::clicked, this, &CVelnorDlg::layout_clicked);
    connect(by_night_, &QRadioButton::clicked, this, &CVelnorDlg::layout_clicked);

    latitude_hemisphere_->setFocus();
}

void CVelnorDlg::start_sequence()
{
    exchange_to_controls();

    // The title bar's menu belongs to the window manager here; the same
    // entry lives in the dialog's own context menu instead.
    system_menu_ = new QMenu(this);
    system_menu_->setObjectName(QStringLiteral("systemMenu"));
    QAction* export_action = system_menu_->addAction(QStringLiteral("&Export..."));
    export_action->setObjectName(QStringLiteral("exportAction"));
    connect(export_action, &QAction::triggered, this, [this] { system_command(kExportCommand); });
    QAction* about = system_menu_->addAction(QStringLiteral("&About velnor..."));
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, [this] { system_command(kAboutCommand); });

    setWindowIcon(program_icon());

    fields_.wholeYear = 0;
    fields_.saveOnExit = 0;
    by_month_->setChecked(true);

    year_selector_->set_position(kYearStart);
    month_selector_->set_position(0);
    latitude_hemisphere_->add_entry(QStringLiteral("N"));
    latitude_hemisphere_->add_entry(QStringLiteral("S"));
    latitude_selector_->set_position(0);
    longitude_hemisphere_->add_entry(QStringLiteral("W"));
    longitude_hemisphere_->add_entry(QStringLiteral("E"));
    longitude_selector_->set_position(0);
    zone_sign_->add_entry(QStringLiteral("+"));
    zone_sign_->add_entry(QStringLiteral("-"));
    zone_selector_->set_position(0);

    fields_.latitude = kDefaultLatitude;
    fields_.longitude = kDefaultLongitude;
    fields_.timeZone = kDefaultTimeZone;

    for (int month = 1; month <= static_cast<int>(kMonthNames.size()); ++month) {
        const std::string_view name = month_abbreviation(month);
        month_list_->add_entry(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }

    exchange_to_controls();

    std::string read_error;
    const LoadOutcome outcome = load_settings(settings_path_, settings_, read_error);
    if (outcome == LoadOutcome::complete) {
        apply_settings(settings_);
        exchange_to_controls();
    } else if (outcome == LoadOutcome::read_failed) {
        services_.warn(this, QString::fromStdString(read_error));
    } else if (const char* text = settings_warning(outcome)) {
        warn(text);
    }
}

void CVelnorDlg::close_sequence()
{
    // A failing box has shown its message; the closing goes on with the
    // fields as they now stand.
    exchange_from_controls();
    refresh_settings();
    if (const char* text = settings_warning(save_settings(settings_path_, settings_))) {
        warn(text);
    }
}

void CVelnorDlg::done(int result)
{
    close_sequence();
    QDialog::done(result);
}

bool CVelnorDlg::take_magnitude(QLineEdit* box, FieldRange range, double& field)
{
    const FieldReading reading = read_field(box->text().toStdString(), range);
    if (reading.value) {
        field = *reading.value;
    }
    if (reading.message.empty()) {
        return true;
    }
    warn(reading.message.c_str());
    box->setFocus();
    box->selectAll();
    return false;
}

bool CVelnorDlg::exchange_from_controls()
{
    if (!take_magnitude(latitude_box_, kLatitudeRange, fields_.latitude) ||
        !take_magnitude(longitude_box_, kLongitudeRange, fields_.longitude) ||
        !take_magnitude(time_zone_box_, kTimeZoneRange, fields_.timeZone)) {
        return false;
    }
    fields_.saveOnExit = save_box_->isChecked() ? 1 : 0;
    fields_.outputFormat = -1;
    if (by_day_->isChecked()) {
        fields_.outputFormat = kLayoutByDay;
    }
    if (by_night_->isChecked()) {
        fields_.outputFormat = kLayoutByNight;
    }
    return true;
}

void CVelnorDlg::exchange_to_controls()
{
    latitude_box_->setText(QString::fromStdString(format_number(fields_.latitude)));
    longitude_box_->setText(QString::fromStdString(format_number(fields_.longitude)));
    time_zone_box_->setText(QString::fromStdString(format_number(fields_.timeZone)));
    fields_.saveOnExit = normalized_save_on_exit(fields_.saveOnExit);
    save_box_->setChecked(fields_.saveOnExit != 0);
    set_group_checks(by_day_->group(), {{by_day_, fields_.outputFormat == kLayoutByDay},
                                        {by_night_, fields_.outputFormat == kLayoutByNight}});
}

DialogState CVelnorDlg::state()
{
    DialogState state{fields_, {}};
    state.positions.year = year_selector_->position();
    state.positions.month = month_selector_->position();
    state.positions.latitude_hemisphere = latitude_selector_->position();
    state.positions.longitude_hemisphere = longitude_selector_->position();
    state.positions.zone_sign = zone_selector_->position();
    return state;
}

void CVelnorDlg::OnRun()
{
    if (!exchange_from_controls()) {
        return;
    }
    const DialogState now = state();
    const RunParameters params = gather_run_parameters(now.fields, now.positions);
    const std::optional<QString> path = services_.save_file_name(this);
    if (!path) {
        return;
    }
    TableRequest request;
    request.params = params;
    request.output = QFile::encodeName(*path).toStdString();
    request.after_heading = [this] { exchange_to_controls(); };
    request.observer = &observer_;
    const std::optional<RunFailure> failure = run_table(request, kNoStandardOutput);
    warn(run_words(failure).c_str());
}

void CVelnorDlg::layout_clicked()
{
    // Only the fields change; a failing box has shown its message.
    exchange_from_controls();
}

void CVelnorDlg::system_command(unsigned int id)
{
    if ((id & kCommandMask) == kAboutCommand) {
        services_.about(this);
    } else if ((id & kCommandMask) == kExportCommand && exchange_from_controls()) {
        const DialogState now = state();
        services_.export_table(this, ExportStart{now.fields, now.positions, export_choices_path(settings_path_)});
    }
}

void CVelnorDlg::contextMenuEvent(QContextMenuEvent* event)
{
    system_menu_->exec(event->globalPos());
}

void CVelnorDlg::warn(const char* text)
{
    services_.warn(this, QString::fromUtf8(text));
}

void CVelnorDlg::enter_by_year_state()
{
    set_group_checks(by_year_->group(), {{by_year_, true}, {by_month_, false}});
    month_list_->setEnabled(false);
    month_selector_->setEnabled(false);
    month_label_->setEnabled(false);
    fields_.wholeYear = 1;
}

void CVelnorDlg::enter_by_month_state()
{
    set_group_checks(by_year_->group(), {{by_year_, false}, {by_month_, true}});
    month_list_->setEnabled(true);
    month_selector_->setEnabled(true);
    month_label_->setEnabled(true);
    fields_.wholeYear = 0;
}

void CVelnorDlg::set_selector_positions(const SelectorPositions& positions)
{
    latitude_selector_->set_position(positions.latitude_hemisphere);
    longitude_selector_->set_position(positions.longitude_hemisphere);
    zone_selector_->set_position(positions.zone_sign);
    month_selector_->set_position(positions.month);
    year_selector_->set_position(positions.year);
}

void CVelnorDlg::apply_settings(const SettingsRecord& record)
{
    const DialogState loaded = from_record(record);
    if (loaded.fields.wholeYear != 0) {
        enter_by_year_state();
    } else {
        enter_by_month_state();
    }
    fields_ = loaded.fields;
    set_selector_positions(loaded.positions);
    exchange_to_controls();
}

void CVelnorDlg::refresh_settings()
{
    settings_ = to_record(state(), settings_);
}

}  // namespace velnor
