// The main dialog driven as a user drives it: its start with and without a
// settings file, validation, selectors, period states, layout buttons, Run
// end to end, the close sequence and the About command. Modal boxes are
// answered by RecordingServices; settings and tables go to a scratch folder.

#include <QtTest>

#include "ui/group_frame.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <memory>

#include <sys/resource.h>

#include "tests/support/file_size_limit.h"
#include "tests/ui/recording_services.h"
#include "ui/dialog_layout.h"
#include "ui/entry_list.h"
#include "ui/up_down_selector.h"
#include "ui/velnor_dlg.h"

namespace velnor {

namespace {

const QString kNoFile = QStringLiteral("Couldn't open configuration file");
const QString kShortFile = QStringLiteral("Couldn't read configuration file");
const QString kWriteFailed = QStringLiteral("Error writing configuration file");
const QString kNotANumber = QStringLiteral("Enter a number.");
const QString kLatitudeMessage = QStringLiteral("Enter a number between 0 and 90.");
const QString kLongitudeMessage = QStringLiteral("Enter a number between 0 and 180.");
const QString kZoneMessage = QStringLiteral("Enter a number between 0 and 12.");
const QString kDone = QStringLiteral("Done");

void append_le64(QByteArray& bytes, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void append_le32(QByteArray& bytes, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
}

// A settings record laid out byte by byte: three little-endian doubles,
// then year, month index, whole year, save on exit, output format and the
// reserved word as little-endian 32-bit integers.
QByteArray record_bytes(double latitude, double longitude, double zone, std::int32_t year, std::int32_t month_index,
                        std::int32_t whole_year, std::int32_t save_on_exit, std::int32_t output_format,
                        std::int32_t reserved = 0)
{
    QByteArray bytes;
    append_le64(bytes, std::bit_cast<std::uint64_t>(latitude));
    append_le64(bytes, std::bit_cast<std::uint64_t>(longitude));
    append_le64(bytes, std::bit_cast<std::uint64_t>(zone));
    for (const std::int32_t value : {year, month_index, whole_year, save_on_exit, output_format, reserved}) {
        append_le32(bytes, value);
    }
    return bytes;
}

// A control of the dialog by its object name; a missing one ends the run.
template <typename Widget>
Widget* control(QObject& parent, const char* name)
{
    auto* found = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no control named %s", name);
    }
    return found;
}

// What the dialog shows of its site and period, in reading order:
// latitude, N/S, longitude, W/E, time zone, +/-, year, month.
QStringList shown_texts(CVelnorDlg& dialog)
{
    return {control<QLineEdit>(dialog, "latitudeEdit")->text(),
            control<EntryList>(dialog, "latitudeHemisphere")->current_text(),
            control<QLineEdit>(dialog, "longitudeEdit")->text(),
            control<EntryList>(dialog, "longitudeHemisphere")->current_text(),
            control<QLineEdit>(dialog, "timeZoneEdit")->text(),
            control<EntryList>(dialog, "timeZoneSign")->current_text(),
            control<QLineEdit>(dialog, "yearEdit")->text(),
            control<EntryList>(dialog, "monthList")->current_text()};
}

// The layout the buttons show: -1 neither, 0 by day, 1 by night, 2 both.
int shown_layout(CVelnorDlg& dialog)
{
    const bool day = control<QRadioButton>(dialog, "byDayButton")->isChecked();
    const bool night = control<QRadioButton>(dialog, "byNightButton")->isChecked();
    return day && night ? 2 : day ? 0 : night ? 1 : -1;
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Clicks the upper (up) or lower (down) arrow of a selector.
void click_arrow(UpDownSelector* selector, bool up)
{
    const QPoint at(selector->width() / 2, up ? selector->height() / 4 : selector->height() * 3 / 4);
    QTest::mouseClick(selector, Qt::LeftButton, {}, at);
}

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray("<missing>");
    }
    return file.readAll();
}

// The first line where two files differ, for a failure message.
QString first_difference(const QByteArray& got, const QByteArray& expected)
{
    const QList<QByteArray> got_lines = got.split('\n');
    const QList<QByteArray> expected_lines = expected.split('\n');
    for (qsizetype i = 0; i < qMax(got_lines.size(), expected_lines.size()); ++i) {
        const QByteArray a = i < got_lines.size() ? got_lines[i] : QByteArray("<end>");
        const QByteArray b = i < expected_lines.size() ? expected_lines[i] : QByteArray("<end>");
        if (a != b) {
            return QStringLiteral("line %1: got \"%2\", expected \"%3\"")
                .arg(i + 1)
                .arg(QString::fromLatin1(a), QString::fromLatin1(b));
        }
    }
    return QString();
}

// Types the latitude, longitude, time zone and year into their boxes and
// sets the latitude, longitude, zone sign and month selectors.
void fill_site(CVelnorDlg& dialog, const QStringList& boxes, const QList<int>& positions)
{
    control<QLineEdit>(dialog, "latitudeEdit")->setText(boxes[0]);
    control<QLineEdit>(dialog, "longitudeEdit")->setText(boxes[1]);
    control<QLineEdit>(dialog, "timeZoneEdit")->setText(boxes[2]);
    control<QLineEdit>(dialog, "yearEdit")->setText(boxes[3]);
    control<UpDownSelector>(dialog, "latitudeSelector")->set_position(positions[0]);
    control<UpDownSelector>(dialog, "longitudeSelector")->set_position(positions[1]);
    control<UpDownSelector>(dialog, "timeZoneSelector")->set_position(positions[2]);
    control<UpDownSelector>(dialog, "monthSelector")->set_position(positions[3]);
}

// The table velnor-table writes for `arguments` into `path`; empty when it
// fails.
QByteArray velnor_table_file(const QStringList& arguments, const QString& path)
{
    QProcess velnor_table;
    velnor_table.start(QStringLiteral(VELNOR_TABLE_PATH), arguments + QStringList{"-o", path});
    if (!velnor_table.waitForFinished(60000) || velnor_table.exitCode() != 0) {
        return QByteArray();
    }
    return file_bytes(path);
}

// Lowers the largest file this process may write, for the duration of a
// scope, so that a write beyond it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*previous_handler)(int) = SIG_DFL;
};

}  // namespace

class VelnorDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startWithoutSettingsFile();
    void startWithSettingsFile_data();
    void startWithSettingsFile();
    void windowLook();
    void controlsShowTheirWholeText();
    void selectorsSitAtTheirPartnersRightEdge();
    void tabOrder();

    void exchangeFromControls_data();
    void exchangeFromControls();
    void yearBoxTextRead_data();
    void yearBoxTextRead();
    void selectors_data();
    void selectors();
    void periodStates();
    void layoutButtons_data();
    void layoutButtons();

    void runMatchesVelnorTable_data();
    void runMatchesVelnorTable();
    void runsInTurnShareTheDialogsObserver();
    void runReplacesAnExistingFile();
    void runCancelled();
    void runRefusedByValidation();
    void runFileErrors_data();
    void runFileErrors();
    void enterKey_data();
    void enterKey();

    void closeSequence_data();
    void closeSequence();
    void closeWays_data();
    void closeWays();
    void settingsFileFailures_data();
    void settingsFileFailures();
    void readErrorShowsThePathEscaped();
    void closeUnderAFileSizeLimit();

    void systemCommand_data();
    void systemCommand();
    void contextMenuOpensAbout();

private:
    QString scratch_path(const QString& name) const { return scratch->filePath(name); }
    QString settings_path() const { return scratch_path(QStringLiteral("Velnor.cfg")); }
    void write_settings(const QByteArray& bytes) const;
    // A dialog started with no settings file; its start warning forgotten.
    std::unique_ptr<CVelnorDlg> fresh_dialog();
    void show_active(CVelnorDlg& dialog);

    std::unique_ptr<QTemporaryDir> scratch;
    RecordingServices services;
};

void VelnorDlgTest::init()
{
    scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch->isValid());
    services = RecordingServices();
}

void VelnorDlgTest::cleanup()
{
    scratch.reset();
}

void VelnorDlgTest::write_settings(const QByteArray& bytes) const
{
    QFile file(settings_path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

std::unique_ptr<CVelnorDlg> VelnorDlgTest::fresh_dialog()
{
    auto dialog = std::make_unique<CVelnorDlg>(settings_path().toStdString(), services);
    services.warnings.clear();
    return dialog;
}

void VelnorDlgTest::show_active(CVelnorDlg& dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

void VelnorDlgTest::startWithoutSettingsFile()
{
    CVelnorDlg dialog(settings_path().toStdString(), services);

    // The warning comes while the window is not yet on screen.
    QCOMPARE(services.warning_texts(), QStringList{kNoFile});
    QCOMPARE(services.warnings.front().owner_visible, false);

    const QStringList defaults = {"38.34416", "N", "122.70638", "W", "8", "+", "2000", "Jan"};
    QCOMPARE(shown_texts(dialog), defaults);
    QVERIFY(control<QRadioButton>(dialog, "byMonthButton")->isChecked());
    QVERIFY(!control<QRadioButton>(dialog, "byYearButton")->isChecked());
    QVERIFY(control<EntryList>(dialog, "monthList")->isEnabled());
    QVERIFY(!control<QCheckBox>(dialog, "saveOnExitCheck")->isChecked());
    QCOMPARE(shown_layout(dialog), -1);
    QCOMPARE(dialog.fields().outputFormat, -1);
    QCOMPARE(dialog.fields().wholeYear, 0);
    QCOMPARE(dialog.fields().saveOnExit, 0);

    show_active(dialog);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(dialog, "latitudeHemisphere"));
}

void VelnorDlgTest::startWithSettingsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("byYear");
    QTest::addColumn<bool>("saveChecked");
    QTest::addColumn<int>("layout");

    const QStringList defaults = {"38.34416", "N", "122.70638", "W", "8", "+", "2000", "Jan"};
    QTest::newRow("south east minus, December, By Year")
        << record_bytes(-12.5, -0.25, -5, 1999, 11, 1, 1, 0) << QStringList()
        << QStringList{"12.5", "S", "0.25", "E", "5", "-", "1999", "Dec"} << true << true << 0;
    QTest::newRow("north west plus, by night")
        << record_bytes(51.4779, 0.0015, 1, 2024, 6, 0, 0, 1) << QStringList()
        << QStringList{"51.4779", "N", "0.0015", "W", "1", "+", "2024", "Jul"} << false << false << 1;
    QTest::newRow("all zero record") << QByteArray(48, '\0') << QStringList()
                                     << QStringList{"0", "N", "0", "W", "0", "+", "2000", "Jan"} << false << false << 0;
    QTest::newRow("values outside their ranges")
        << record_bytes(123, 200, 13, 3001, 12, 2, 5, 7) << QStringList()
        << QStringList{"123", "N", "200", "W", "13", "+", "2000", "Jan"} << false << false << -1;
    QTest::newRow("year 999 month -1") << record_bytes(10, 20, 3, 999, -1, 0, 0, 0) << QStringList()
                                       << QStringList{"10", "N", "20", "W", "3", "+", "2000", "Jan"} << false << false
                                       << 0;
    QTest::newRow("save on exit 2 shows checked")
        << record_bytes(10, 20, 3, 2000, 0, 0, 2, 0) << QStringList()
        << QStringList{"10", "N", "20", "W", "3", "+", "2000", "Jan"} << false << true << 0;
    QTest::newRow("sixty bytes: the first 48 apply")
        << record_bytes(-33.86, -151.21, 10, 2024, 1, 0, 1, 1) + QByteArray(12, '\x7f') << QStringList()
        << QStringList{"33.86", "S", "151.21", "E", "10", "+", "2024", "Feb"} << false << true << 1;
    QTest::newRow("47 bytes: warning and defaults") << record_bytes(-12.5, -0.25, -5, 1999, 11, 1, 1, 0).left(47)
                                                    << QStringList{kShortFile} << defaults << false << false << -1;
    QTest::newRow("empty file: warning and defaults")
        << QByteArray() << QStringList{kShortFile} << defaults << false << false << -1;
}

void VelnorDlgTest::startWithSettingsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, shown);
    QFETCH(bool, byYear);
    QFETCH(bool, saveChecked);
    QFETCH(int, layout);

    write_settings(file);
    CVelnorDlg dialog(settings_path().toStdString(), services);

    QCOMPARE(services.warning_texts(), warnings);
    QCOMPARE(shown_texts(dialog), shown);
    QCOMPARE(control<QRadioButton>(dialog, "byYearButton")->isChecked(), byYear);
    QCOMPARE(control<QRadioButton>(dialog, "byMonthButton")->isChecked(), !byYear);
    QCOMPARE(control<EntryList>(dialog, "monthList")->isEnabled(), !byYear);
    QCOMPARE(dialog.fields().wholeYear, byYear ? 1 : 0);
    QCOMPARE(control<QCheckBox>(dialog, "saveOnExitCheck")->isChecked(), saveChecked);
    QCOMPARE(shown_layout(dialog), layout);
}

void VelnorDlgTest::windowLook()
{
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("velnor"));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!dialog->windowIcon().isNull());
    QVERIFY(!dialog->windowIcon().pixmap(16, 16).isNull());
    QVERIFY(!dialog->windowIcon().pixmap(32, 32).isNull());
    QCOMPARE(dialog->font().pointSizeF(), 8.0);

    // 271 by 132 dialog units of the dialog's own font.
    const BaseUnits base = font_base_units(dialog->font());
    QCOMPARE(dialog->width(), units_to_x(271, base));
    QCOMPARE(dialog->height(), units_to_y(132, base));
    QCOMPARE(control<QPushButton>(*dialog, "runButton")->geometry(), pixel_rect(UnitRect{136, 109, 50, 14}, base));
    QVERIFY(control<QPushButton>(*dialog, "runButton")->isDefault());
    QVERIFY(!control<QPushButton>(*dialog, "exitButton")->isDefault());
}

// Every text of the dialog fits in its control at the dialog's font: none
// is cut off.
void VelnorDlgTest::controlsShowTheirWholeText()
{
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    const QFontMetrics metrics(dialog->font());
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(label->objectName()));
        QVERIFY2(metrics.height() <= label->contentsRect().height() + 2, qPrintable(label->objectName()));
    }
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(button) != nullptr) {
            QVERIFY2(metrics.horizontalAdvance(button->text()) < button->width(), qPrintable(button->objectName()));
        } else {
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->objectName()));
        }
    }
    for (GroupFrame* group : dialog->findChildren<GroupFrame*>()) {
        QVERIFY2(metrics.horizontalAdvance(group->title()) < group->width(), qPrintable(group->objectName()));
    }
    // The default longitude is the widest text a box shows at start.
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("122.70638")) <
            control<QLineEdit>(*dialog, "longitudeEdit")->width());
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("Dec")) < control<EntryList>(*dialog, "monthList")->width());
}

void VelnorDlgTest::selectorsSitAtTheirPartnersRightEdge()
{
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    const BaseUnits base = font_base_units(dialog->font());
    struct Pair {
        const char* selector;
        const char* partner;
        UnitRect partner_units;
    };
    const Pair pairs[] = {
        {"latitudeSelector", "latitudeHemisphere", {18, 21, 24, 15}},
        {"longitudeSelector", "longitudeHemisphere", {18, 47, 24, 14}},
        {"yearSelector", "yearEdit", {146, 52, 40, 12}},
        {"monthSelector", "monthList", {205, 52, 35, 12}},
        {"timeZoneSelector", "timeZoneSign", {18, 73, 24, 15}},
    };
    for (const Pair& pair : pairs) {
        const QRect former = pixel_rect(pair.partner_units, base);
        const QRect selector = control<QWidget>(*dialog, pair.selector)->geometry();
        const QRect partner = control<QWidget>(*dialog, pair.partner)->geometry();
        const QByteArray name(pair.selector);
        QVERIFY2(selector.right() == former.right(), name);
        QVERIFY2(selector.top() == former.top() && selector.height() == former.height(), name);
        QVERIFY2(partner.left() == former.left() && partner.right() + 1 == selector.left(), name);
        QVERIFY2(partner.width() + selector.width() == former.width(), name);
        QVERIFY2(selector.width() == units_to_x(11, base), name);
    }
}

void VelnorDlgTest::tabOrder()
{
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    const QStringList expected = {"latitudeHemisphere", "longitudeHemisphere", "yearEdit",        "monthList",
                                  "runButton",          "exitButton",          "latitudeEdit",    "longitudeEdit",
                                  "timeZoneEdit",       "timeZoneSign",        "saveOnExitCheck", "latitudeHemisphere"};
    QStringList visited = {QApplication::focusWidget()->objectName()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, expected);
}

void VelnorDlgTest::exchangeFromControls_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("timeZone");
    QTest::addColumn<int>("saveOnExit");
    QTest::addColumn<QString>("shownAfter");

    // The three boxes hold 10, 20 and 3 apart from the one under test, and
    // "Save on Exit" is checked: fields after a failing box keep the
    // built-in 38.34416, 122.70638, 8 and 0.
    QTest::newRow("latitude 95") << "latitudeEdit"
                                 << "95" << kLatitudeMessage << 95.0 << 122.70638 << 8.0 << 0 << "95";
    QTest::newRow("latitude abc") << "latitudeEdit"
                                  << "abc" << kNotANumber << 38.34416 << 122.70638 << 8.0 << 0 << "38.34416";
    QTest::newRow("latitude empty") << "latitudeEdit"
                                    << "" << kNotANumber << 38.34416 << 122.70638 << 8.0 << 0 << "38.34416";
    QTest::newRow("latitude nan") << "latitudeEdit"
                                  << "nan" << kNotANumber << 38.34416 << 122.70638 << 8.0 << 0 << "38.34416";
    QTest::newRow("latitude -inf") << "latitudeEdit"
                                   << "-inf" << kNotANumber << 38.34416 << 122.70638 << 8.0 << 0 << "38.34416";
    QTest::newRow("latitude 12abc") << "latitudeEdit"
                                    << "12abc"
                                    << "" << 12.0 << 20.0 << 3.0 << 1 << "12";
    QTest::newRow("latitude 38.344160") << "latitudeEdit"
                                        << "38.344160"
                                        << "" << 38.34416 << 20.0 << 3.0 << 1 << "38.34416";
    QTest::newRow("latitude with blanks") << "latitudeEdit"
                                          << "  45.5 "
                                          << "" << 45.5 << 20.0 << 3.0 << 1 << "45.5";
    QTest::newRow("latitude 90") << "latitudeEdit"
                                 << "90"
                                 << "" << 90.0 << 20.0 << 3.0 << 1 << "90";
    QTest::newRow("latitude -1") << "latitudeEdit"
                                 << "-1" << kLatitudeMessage << -1.0 << 122.70638 << 8.0 << 0 << "-1";
    QTest::newRow("longitude 181") << "longitudeEdit"
                                   << "181" << kLongitudeMessage << 10.0 << 181.0 << 8.0 << 0 << "181";
    QTest::newRow("longitude blanks") << "longitudeEdit"
                                      << "   " << kNotANumber << 10.0 << 122.70638 << 8.0 << 0 << "122.70638";
    QTest::newRow("longitude 180") << "longitudeEdit"
                                   << "180"
                                   << "" << 10.0 << 180.0 << 3.0 << 1 << "180";
    QTest::newRow("time zone 13") << "timeZoneEdit"
                                  << "13" << kZoneMessage << 10.0 << 20.0 << 13.0 << 0 << "13";
    QTest::newRow("time zone -8") << "timeZoneEdit"
                                  << "-8" << kZoneMessage << 10.0 << 20.0 << -8.0 << 0 << "-8";
    QTest::newRow("time zone 5.75") << "timeZoneEdit"
                                    << "5.75"
                                    << "" << 10.0 << 20.0 << 5.75 << 1 << "5.75";
}

void VelnorDlgTest::exchangeFromControls()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, timeZone);
    QFETCH(int, saveOnExit);
    QFETCH(QString, shownAfter);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    control<QLineEdit>(*dialog, "latitudeEdit")->setText(QStringLiteral("10"));
    control<QLineEdit>(*dialog, "longitudeEdit")->setText(QStringLiteral("20"));
    control<QLineEdit>(*dialog, "timeZoneEdit")->setText(QStringLiteral("3"));
    control<QCheckBox>(*dialog, "saveOnExitCheck")->setChecked(true);
    auto* tested = control<QLineEdit>(*dialog, box.toLatin1().constData());
    tested->setText(text);

    const bool accepted = dialog->exchange_from_controls();

    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(services.warning_texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(dialog->fields().latitude, latitude);
    QCOMPARE(dialog->fields().longitude, longitude);
    QCOMPARE(dialog->fields().timeZone, timeZone);
    QCOMPARE(dialog->fields().saveOnExit, saveOnExit);
    if (!accepted) {
        QCOMPARE(QApplication::focusWidget(), tested);
        QCOMPARE(tested->selectedText(), text);
        QCOMPARE(tested->text(), text);
    }

    dialog->exchange_to_controls();
    QCOMPARE(tested->text(), shownAfter);
}

void VelnorDlgTest::yearBoxTextRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("year");

    // The last valid year is 2005, reached with the arrows.
    QTest::newRow("emptied") << "" << 2005;
    QTest::newRow("999") << "999" << 2005;
    QTest::newRow("3001") << "3001" << 2005;
    QTest::newRow("00999") << "00999" << 2005;
    QTest::newRow("1000") << "1000" << 1000;
    QTest::newRow("2999") << "2999" << 2999;
    QTest::newRow("leading zero") << "02010" << 2010;
}

void VelnorDlgTest::yearBoxTextRead()
{
    QFETCH(QString, typed);
    QFETCH(int, year);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    auto* selector = control<UpDownSelector>(*dialog, "yearSelector");
    for (int i = 0; i < 5; ++i) {
        click_arrow(selector, true);
    }
    auto* box = control<QLineEdit>(*dialog, "yearEdit");
    QCOMPARE(box->text(), QStringLiteral("2005"));

    box->setText(typed);
    QCOMPARE(dialog->state().positions.year, year);
    QCOMPARE(box->text(), typed);
    QVERIFY(services.warnings.empty());
}

void VelnorDlgTest::selectors_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown");

    QTest::newRow("month Dec, up arrow") << "monthSelector"
                                         << "monthList" << 11 << ""
                                         << "up arrow"
                                         << "Jan";
    QTest::newRow("month Jan, down arrow") << "monthSelector"
                                           << "monthList" << 0 << ""
                                           << "down arrow"
                                           << "Dec";
    QTest::newRow("month Dec, Up key") << "monthSelector"
                                       << "monthList" << 11 << ""
                                       << "Up key"
                                       << "Jan";
    QTest::newRow("month May, Down key") << "monthSelector"
                                         << "monthList" << 4 << ""
                                         << "Down key"
                                         << "Apr";
    QTest::newRow("latitude S, up arrow") << "latitudeSelector"
                                          << "latitudeHemisphere" << 1 << ""
                                          << "up arrow"
                                          << "N";
    QTest::newRow("latitude N, down arrow") << "latitudeSelector"
                                            << "latitudeHemisphere" << 0 << ""
                                            << "down arrow"
                                            << "S";
    QTest::newRow("latitude N, Up key") << "latitudeSelector"
                                        << "latitudeHemisphere" << 0 << ""
                                        << "Up key"
                                        << "S";
    QTest::newRow("longitude W, up arrow") << "longitudeSelector"
                                           << "longitudeHemisphere" << 0 << ""
                                           << "up arrow"
                                           << "E";
    QTest::newRow("longitude E, Down key") << "longitudeSelector"
                                           << "longitudeHemisphere" << 1 << ""
                                           << "Down key"
                                           << "W";
    QTest::newRow("zone +, Up key") << "timeZoneSelector"
                                    << "timeZoneSign" << 0 << ""
                                    << "Up key"
                                    << "-";
    QTest::newRow("zone -, up arrow") << "timeZoneSelector"
                                      << "timeZoneSign" << 1 << ""
                                      << "up arrow"
                                      << "+";
    QTest::newRow("year 3000, up arrow") << "yearSelector"
                                         << "yearEdit" << 3000 << ""
                                         << "up arrow"
                                         << "3000";
    QTest::newRow("year 3000, Up key") << "yearSelector"
                                       << "yearEdit" << 3000 << ""
                                       << "Up key"
                                       << "3000";
    QTest::newRow("year 1000, down arrow") << "yearSelector"
                                           << "yearEdit" << 1000 << ""
                                           << "down arrow"
                                           << "1000";
    QTest::newRow("year 2000, up arrow") << "yearSelector"
                                         << "yearEdit" << 2000 << ""
                                         << "up arrow"
                                         << "2001";
    QTest::newRow("year 2000, Down key") << "yearSelector"
                                         << "yearEdit" << 2000 << ""
                                         << "Down key"
                                         << "1999";
    QTest::newRow("year typed 2010, up arrow") << "yearSelector"
                                               << "yearEdit" << 2000 << "2010"
                                               << "up arrow"
                                               << "2011";
    QTest::newRow("year typed 999, up arrow") << "yearSelector"
                                              << "yearEdit" << 2005 << "999"
                                              << "up arrow"
                                              << "2006";
    QTest::newRow("year typed 3000, Up key") << "yearSelector"
                                             << "yearEdit" << 2000 << "3000"
                                             << "Up key"
                                             << "3000";
}

void VelnorDlgTest::selectors()
{
    QFETCH(QString, selector);
    QFETCH(QString, partner);
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(QString, shown);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    auto* arrows = control<UpDownSelector>(*dialog, selector.toLatin1().constData());
    QWidget* partner_widget = control<QWidget>(*dialog, partner.toLatin1().constData());
    arrows->set_position(start);
    if (!typed.isEmpty()) {
        control<QLineEdit>(*dialog, "yearEdit")->setText(typed);
    }

    if (action == QLatin1String("up arrow") || action == QLatin1String("down arrow")) {
        click_arrow(arrows, action == QLatin1String("up arrow"));
    } else {
        partner_widget->setFocus();
        QTest::keyClick(partner_widget, action == QLatin1String("Up key") ? Qt::Key_Up : Qt::Key_Down);
    }

    const QString text = qobject_cast<QLineEdit*>(partner_widget) != nullptr
                             ? qobject_cast<QLineEdit*>(partner_widget)->text()
                             : qobject_cast<EntryList*>(partner_widget)->current_text();
    QCOMPARE(text, shown);
    QVERIFY(!arrows->hasFocus());
}

void VelnorDlgTest::periodStates()
{
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    control<UpDownSelector>(*dialog, "monthSelector")->set_position(2);
    auto* month_list = control<EntryList>(*dialog, "monthList");
    QWidget* month_controls[] = {month_list, control<QWidget>(*dialog, "monthSelector"),
                                 control<QWidget>(*dialog, "monthLabel")};
    QWidget* year_controls[] = {control<QWidget>(*dialog, "yearEdit"), control<QWidget>(*dialog, "yearSelector")};

    click(control<QRadioButton>(*dialog, "byYearButton"));
    for (QWidget* widget : month_controls) {
        QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
    }
    for (QWidget* widget : year_controls) {
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }
    QCOMPARE(month_list->current_text(), QStringLiteral("Mar"));
    QCOMPARE(dialog->fields().wholeYear, 1);
    QVERIFY(control<QRadioButton>(*dialog, "byYearButton")->isChecked());
    QVERIFY(!control<QRadioButton>(*dialog, "byMonthButton")->isChecked());
    QCOMPARE(dialog->state().positions.month, 2);

    click(control<QRadioButton>(*dialog, "byMonthButton"));
    for (QWidget* widget : month_controls) {
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }
    QCOMPARE(month_list->current_text(), QStringLiteral("Mar"));
    QCOMPARE(dialog->fields().wholeYear, 0);
    QVERIFY(!control<QRadioButton>(*dialog, "byYearButton")->isChecked());
    QVERIFY(control<QRadioButton>(*dialog, "byMonthButton")->isChecked());
    QVERIFY(services.warnings.empty());
}

void VelnorDlgTest::layoutButtons_data()
{
    QTest::addColumn<QString>("zoneText");
    QTest::addColumn<bool>("saveChecked");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("outputFormat");
    QTest::addColumn<int>("saveOnExit");
    QTest::addColumn<int>("shown");

    QTest::newRow("by night with zone 13")
        << "13" << true << QStringList{"byNightButton"} << QStringList{kZoneMessage} << -1 << 0 << 1;
    QTest::newRow("by day") << "8" << true << QStringList{"byDayButton"} << QStringList() << 0 << 1 << 0;
    QTest::newRow("by night") << "8" << false << QStringList{"byNightButton"} << QStringList() << 1 << 0 << 1;
    QTest::newRow("by night then by day")
        << "8" << false << QStringList{"byNightButton", "byDayButton"} << QStringList() << 0 << 0 << 0;
    QTest::newRow("by day twice with zone abc") << "abc" << false << QStringList{"byDayButton", "byDayButton"}
                                                << QStringList{kNotANumber, kNotANumber} << -1 << 0 << 0;
}

void VelnorDlgTest::layoutButtons()
{
    QFETCH(QString, zoneText);
    QFETCH(bool, saveChecked);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, warnings);
    QFETCH(int, outputFormat);
    QFETCH(int, saveOnExit);
    QFETCH(int, shown);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    control<QLineEdit>(*dialog, "timeZoneEdit")->setText(zoneText);
    control<QCheckBox>(*dialog, "saveOnExitCheck")->setChecked(saveChecked);
    for (const QString& name : clicks) {
        click(control<QRadioButton>(*dialog, name.toLatin1().constData()));
    }
    QCOMPARE(services.warning_texts(), warnings);
    QCOMPARE(dialog->fields().outputFormat, outputFormat);
    QCOMPARE(dialog->fields().saveOnExit, saveOnExit);
    QCOMPARE(shown_layout(*dialog), shown);
}

void VelnorDlgTest::runMatchesVelnorTable_data()
{
    QTest::addColumn<QStringList>("boxes");     // latitude, longitude, time zone, year
    QTest::addColumn<QList<int>>("positions");  // latitude, longitude, zone sign, month
    QTest::addColumn<bool>("byYear");
    QTest::addColumn<QString>("layoutClick");  // a layout button, or none
    QTest::addColumn<QStringList>("tableArguments");
    QTest::addColumn<QString>("latitudeAfter");
    QTest::addColumn<QString>("yearAfter");

    QTest::newRow("May 2001 by day, zone -8")
        << QStringList{"38.34416", "122.70638", "8", "2001"} << QList<int>{0, 0, 1, 4} << false << "byDayButton"
        << QStringList{"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone",   "-8",
                       "--year",     "2001",      "--month",     "5",          "--layout", "day"}
        << "38.34416"
        << "2001";
    QTest::newRow("untouched layout is by night")
        << QStringList{"38.34416", "122.70638", "8", "2000"} << QList<int>{0, 0, 0, 0} << false << ""
        << QStringList{"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone",   "8",
                       "--year",     "2000",      "--month",     "1",          "--layout", "night"}
        << "38.34416"
        << "2000";
    QTest::newRow("south east whole year by night")
        << QStringList{"33.86", "151.21", "10", "2024"} << QList<int>{1, 1, 0, 7} << true << "byNightButton"
        << QStringList{"--latitude", "33.86S", "--longitude",  "151.21E",  "--zone", "10",
                       "--year",     "2024",   "--whole-year", "--layout", "night"}
        << "33.86"
        << "2024";
    QTest::newRow("year box 999 runs the last valid year")
        << QStringList{"51.5", "0.1", "0", "999"} << QList<int>{0, 1, 0, 1} << false << "byDayButton"
        << QStringList{"--latitude", "51.5N", "--longitude", "0.1E", "--zone",   "0",
                       "--year",     "2000",  "--month",     "2",    "--layout", "day"}
        << "51.5"
        << "999";
    QTest::newRow("latitude 12abc runs 12 and shows it")
        << QStringList{"12abc", "77.2", "5.5", "1900"} << QList<int>{0, 1, 0, 1} << false << "byDayButton"
        << QStringList{"--latitude", "12N",  "--longitude", "77.2E", "--zone",   "5.5",
                       "--year",     "1900", "--month",     "2",     "--layout", "day"}
        << "12"
        << "1900";
    QTest::newRow("December by night at 69 north")
        << QStringList{"69.65", "18.96", "1", "2023"} << QList<int>{0, 1, 0, 11} << false << "byNightButton"
        << QStringList{"--latitude", "69.65N", "--longitude", "18.96E", "--zone",   "1",
                       "--year",     "2023",   "--month",     "12",     "--layout", "night"}
        << "69.65"
        << "2023";
}

void VelnorDlgTest::runMatchesVelnorTable()
{
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, positions);
    QFETCH(bool, byYear);
    QFETCH(QString, layoutClick);
    QFETCH(QStringList, tableArguments);
    QFETCH(QString, latitudeAfter);
    QFETCH(QString, yearAfter);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    fill_site(*dialog, boxes, positions);
    if (byYear) {
        click(control<QRadioButton>(*dialog, "byYearButton"));
    }
    if (!layoutClick.isEmpty()) {
        click(control<QRadioButton>(*dialog, layoutClick.toLatin1().constData()));
    }
    const QString table = scratch_path(QStringLiteral("velnor.txt"));
    services.save_answer = table;

    click(control<QPushButton>(*dialog, "runButton"));

    QCOMPARE(services.save_requests, 1);
    QCOMPARE(services.warning_texts(), QStringList{kDone});
    QVERIFY(dialog->isVisible());
    QCOMPARE(control<QLineEdit>(*dialog, "latitudeEdit")->text(), latitudeAfter);
    QCOMPARE(control<QLineEdit>(*dialog, "yearEdit")->text(), yearAfter);

    const QByteArray got = file_bytes(table);
    const QByteArray expected = velnor_table_file(tableArguments, scratch_path(QStringLiteral("reference.txt")));
    QVERIFY(expected.size() > 200);
    QVERIFY2(got == expected, qPrintable(first_difference(got, expected)));
}

// Runs follow one another on the dialog's one observer: after each it
// holds that run's site and last date, and a run after another writes
// what a fresh velnor-table writes.
void VelnorDlgTest::runsInTurnShareTheDialogsObserver()
{
    // May 2001 by day at zone -8 ends on 31 May, whose local midnight is
    // MJD 52060 + 8 hours.
    constexpr double kLastMidnightMjd = 52060 + 8.0 / 24;
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    const auto run = [&](const QStringList& boxes, const QList<int>& positions, const char* layout,
                         const QString& file) {
        fill_site(*dialog, boxes, positions);
        click(control<QRadioButton>(*dialog, layout));
        services.save_answer = file;
        click(control<QPushButton>(*dialog, "runButton"));
    };
    run({"69.65", "18.96", "1", "2023"}, {0, 1, 0, 11}, "byNightButton", scratch_path(QStringLiteral("polar.txt")));
    QCOMPARE(dialog->observer().get_latitude(), 69.65);
    QCOMPARE(dialog->observer().get_longitude(), -18.96);

    const QString table = scratch_path(QStringLiteral("may.txt"));
    run({"38.34416", "122.70638", "8", "2001"}, {0, 0, 1, 4}, "byDayButton", table);
    QCOMPARE(services.warning_texts(), (QStringList{kDone, kDone}));
    QCOMPARE(dialog->observer().get_latitude(), 38.34416);
    QCOMPARE(dialog->observer().get_longitude(), 122.70638);
    QCOMPARE(dialog->observer().get_zone_days(), -8.0 / 24);
    QVERIFY(std::abs(dialog->observer().get_midnight_mjd() - kLastMidnightMjd) < 1e-9);

    const QByteArray got = file_bytes(table);
    const QByteArray expected = velnor_table_file(
        {"--latitude", "38.34416N", "--longitude", "122.70638W", "--zone", "-8", "--year", "2001", "--month", "5"},
        scratch_path(QStringLiteral("reference.txt")));
    QVERIFY(expected.size() > 200);
    QVERIFY2(got == expected, qPrintable(first_difference(got, expected)));
}

void VelnorDlgTest::runReplacesAnExistingFile()
{
    const QString table = scratch_path(QStringLiteral("old.txt"));
    {
        QFile old(table);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'x'));
    }
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    click(control<QRadioButton>(*dialog, "byDayButton"));
    services.save_answer = table;
    click(control<QPushButton>(*dialog, "runButton"));
    QCOMPARE(services.warning_texts(), QStringList{kDone});

    const QByteArray got = file_bytes(table);
    QVERIFY(!got.contains('x'));
    QVERIFY(got.size() < 200000);
    // January by day: the 31st is the last row and ends the file.
    QVERIFY(got.endsWith("\r\n"));
    QVERIFY(got.contains("2000/01/31"));
}

void VelnorDlgTest::runCancelled()
{
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    services.save_answer.reset();
    click(control<QPushButton>(*dialog, "runButton"));
    QCOMPARE(services.save_requests, 1);
    QVERIFY(services.warnings.empty());
    QCOMPARE(QDir(scratch->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(dialog->isVisible());
}

void VelnorDlgTest::runRefusedByValidation()
{
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    auto* latitude = control<QLineEdit>(*dialog, "latitudeEdit");
    latitude->setText(QStringLiteral("95"));
    services.save_answer = scratch_path(QStringLiteral("never.txt"));
    click(control<QPushButton>(*dialog, "runButton"));
    QCOMPARE(services.warning_texts(), QStringList{kLatitudeMessage});
    QCOMPARE(services.save_requests, 0);
    QCOMPARE(QApplication::focusWidget(), latitude);
    QCOMPARE(latitude->selectedText(), QStringLiteral("95"));
    QVERIFY(!QFile::exists(scratch_path(QStringLiteral("never.txt"))));
}

void VelnorDlgTest::runFileErrors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("latitudeAfter");

    // The latitude box holds 12abc: the boxes show the fields again (12)
    // only once the file is open.
    QTest::newRow("folder missing") << "missing/velnor.txt"
                                    << "Couldn't open outfile"
                                    << "12abc";
    QTest::newRow("a folder stands at the path") << "."
                                                 << "Couldn't open outfile"
                                                 << "12abc";
    // The title line cannot be written: the run ends before the boxes are
    // shown again.
    QTest::newRow("device full") << "/dev/full"
                                 << "File write error"
                                 << "12abc";
}

void VelnorDlgTest::runFileErrors()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, latitudeAfter);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    control<QLineEdit>(*dialog, "latitudeEdit")->setText(QStringLiteral("12abc"));
    services.save_answer = path.startsWith(QLatin1Char('/')) ? path : scratch_path(path);
    click(control<QPushButton>(*dialog, "runButton"));
    QCOMPARE(services.warning_texts(), QStringList{message});
    QCOMPARE(control<QLineEdit>(*dialog, "latitudeEdit")->text(), latitudeAfter);
    QVERIFY(dialog->isVisible());
}

void VelnorDlgTest::enterKey_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("saveRequests");
    QTest::addColumn<bool>("closed");

    QTest::newRow("in the latitude box: Run") << "latitudeEdit" << 1 << false;
    QTest::newRow("in the month list: Run") << "monthList" << 1 << false;
    QTest::newRow("on Run") << "runButton" << 1 << false;
    QTest::newRow("on Exit: Exit") << "exitButton" << 0 << true;
}

void VelnorDlgTest::enterKey()
{
    QFETCH(QString, focus);
    QFETCH(int, saveRequests);
    QFETCH(bool, closed);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    QWidget* target = control<QWidget>(*dialog, focus.toLatin1().constData());
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(services.save_requests, saveRequests);
    QCOMPARE(dialog->isVisible(), !closed);
}

void VelnorDlgTest::closeSequence_data()
{
    QTest::addColumn<bool>("checkedBefore");  // checked, then taken by a click on "By day"
    QTest::addColumn<bool>("checkedNow");     // the box at close, not taken before
    QTest::addColumn<QString>("latitudeText");
    QTest::addColumn<int>("hemisphere");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QByteArray>("record");

    const QByteArray zeros(48, '\0');
    QTest::newRow("unchecked") << false << false << "38.34416" << 0 << QStringList() << zeros;
    QTest::newRow("checked at close") << false << true << "38.34416" << 1 << QStringList()
                                      << record_bytes(-38.34416, 122.70638, 8, 2000, 0, 0, 1, -1);
    QTest::newRow("checked before, latitude 95 saved") << true << true << "95" << 1 << QStringList{kLatitudeMessage}
                                                       << record_bytes(-95, 122.70638, 8, 2000, 0, 0, 1, 0);
    QTest::newRow("newly checked, latitude abc: not refreshed")
        << false << true << "abc" << 0 << QStringList{kNotANumber} << zeros;
    QTest::newRow("checked before, unchecked now, latitude abc: refreshed")
        << true << false << "abc" << 0 << QStringList{kNotANumber}
        << record_bytes(38.34416, 122.70638, 8, 2000, 0, 0, 1, 0);
    QTest::newRow("checked before, unchecked now, valid: not refreshed")
        << true << false << "38.34416" << 0 << QStringList() << zeros;
}

void VelnorDlgTest::closeSequence()
{
    QFETCH(bool, checkedBefore);
    QFETCH(bool, checkedNow);
    QFETCH(QString, latitudeText);
    QFETCH(int, hemisphere);
    QFETCH(QStringList, warnings);
    QFETCH(QByteArray, record);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    auto* save = control<QCheckBox>(*dialog, "saveOnExitCheck");
    if (checkedBefore) {
        save->setChecked(true);
        click(control<QRadioButton>(*dialog, "byDayButton"));
        QCOMPARE(dialog->fields().saveOnExit, 1);
    }
    save->setChecked(checkedNow);
    control<QLineEdit>(*dialog, "latitudeEdit")->setText(latitudeText);
    control<UpDownSelector>(*dialog, "latitudeSelector")->set_position(hemisphere);

    click(control<QPushButton>(*dialog, "exitButton"));

    QVERIFY(!dialog->isVisible());
    QCOMPARE(services.warning_texts(), warnings);
    QCOMPARE(file_bytes(settings_path()), record);
}

void VelnorDlgTest::closeWays_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Exit button") << "exit";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void VelnorDlgTest::closeWays()
{
    QFETCH(QString, way);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    show_active(*dialog);
    control<QCheckBox>(*dialog, "saveOnExitCheck")->setChecked(true);
    control<QLineEdit>(*dialog, "yearEdit")->setText(QStringLiteral("1987"));
    if (way == QLatin1String("exit")) {
        click(control<QPushButton>(*dialog, "exitButton"));
    } else if (way == QLatin1String("escape")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        dialog->close();
    }
    QVERIFY(!dialog->isVisible());
    QVERIFY(services.warnings.empty());
    QCOMPARE(file_bytes(settings_path()), record_bytes(38.34416, 122.70638, 8, 1987, 0, 0, 1, -1));
}

void VelnorDlgTest::settingsFileFailures_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("folder missing") << "missing" << QStringList{kNoFile, kNoFile};
    QTest::newRow("disk full at close") << "full" << QStringList{kNoFile, kWriteFailed};
    // The open succeeds and the read fails: the file layer's own text, with
    // the path, in place of the fixed warnings.
    QTest::newRow("a folder at the path") << "folder" << QStringList{"<path>: Is a directory", kNoFile};
}

void VelnorDlgTest::settingsFileFailures()
{
    QFETCH(QString, where);
    QFETCH(QStringList, warnings);

    const QString path =
        where == QLatin1String("missing") ? scratch_path(QStringLiteral("missing/Velnor.cfg")) : settings_path();
    if (where == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    }
    warnings.replaceInStrings(QStringLiteral("<path>"), path);
    auto dialog = std::make_unique<CVelnorDlg>(path.toStdString(), services);
    show_active(*dialog);
    {
        // Ten bytes fit, the record's 48 do not.
        const FileSizeLimit limit(where == QLatin1String("full") ? 10 : RLIM_INFINITY);
        click(control<QPushButton>(*dialog, "exitButton"));
    }
    QVERIFY(!dialog->isVisible());
    QCOMPARE(services.warning_texts(), warnings);
    QVERIFY(!QFileInfo(path).isFile());
}

void VelnorDlgTest::readErrorShowsThePathEscaped()
{
    const QString path = scratch_path(QStringLiteral("Vel\nnor\x1b[2J.cfg"));
    QVERIFY(QDir().mkdir(path));
    const CVelnorDlg dialog(path.toStdString(), services);
    QCOMPARE(services.warning_texts(),
             QStringList{scratch_path(QStringLiteral("Vel\\nnor\\x1b[2J.cfg")) + QStringLiteral(": Is a directory")});
}

// The window started as velnor's main starts it, closed under a file-size
// limit (ulimit -f) too small for the record: the save fails with EFBIG and
// says so, instead of SIGXFSZ killing the program, and the old record stays.
void VelnorDlgTest::closeUnderAFileSizeLimit()
{
    const QByteArray old_record = record_bytes(38.34416, 122.70638, -8, 2001, 4, 0, 1, 0);
    write_settings(old_record);

    QProcess helper;
    helper.setProgram(QStringLiteral(VELNOR_CLOSE_HELPER_PATH));
    helper.setArguments({settings_path()});
    helper.setChildProcessModifier([] { limit_file_size(10); });
    helper.start();
    QVERIFY(helper.waitForFinished(120000));

    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(helper.readAllStandardOutput()), kWriteFailed + QLatin1Char('\n'));
    QCOMPARE(file_bytes(settings_path()), old_record);
}

void VelnorDlgTest::systemCommand_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("aboutBoxes");

    for (const uint id : {0u, 1u, 15u, 32u, 33u, 47u, 0xF060u, 0xF010u, 0xFFFFFFF0u}) {
        QTest::addRow("id %u", id) << id << 0;
    }
    for (uint id = 16; id <= 31; ++id) {
        QTest::addRow("id %u", id) << id << 1;
    }
}

void VelnorDlgTest::systemCommand()
{
    QFETCH(uint, id);
    QFETCH(int, aboutBoxes);

    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    dialog->system_command(id);
    QCOMPARE(services.about_requests, aboutBoxes);
}

void VelnorDlgTest::contextMenuOpensAbout()
{
    const std::unique_ptr<CVelnorDlg> dialog = fresh_dialog();
    auto* menu = control<QMenu>(*dialog, "systemMenu");
    QCOMPARE(menu->actions().size(), 2);
    auto* about = control<QAction>(*dialog, "aboutAction");
    QCOMPARE(about->text(), QStringLiteral("&About velnor..."));
    about->trigger();
    QCOMPARE(services.about_requests, 1);
}

}  // namespace velnor

QTEST_MAIN(velnor::VelnorDlgTest)
#include "velnor_dlg_test.moc"
