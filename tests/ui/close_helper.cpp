// The window started and closed as a user would, without a screen: main's
// own first step, the application object, then the dialog on the settings
// file argv[1] with its message boxes recorded, closed at once as Exit
// closes it. Prints each message it showed on a line of its own and exits
// 0. velnor_dlg_tests runs it under a file-size limit.

#include <QDialog>

#include <cstdio>
#include <string>

#include "files/file_size_signal.h"
#include "tests/ui/recording_services.h"
#include "ui/velnor_app.h"
#include "ui/velnor_dlg.h"

int main(int argc, char** argv)
{
    using namespace velnor;
    if (argc != 2) {
        std::fputs("usage: velnor_close_helper SETTINGS_FILE\n", stderr);
        return 2;
    }
    const std::string settings_path = argv[1];
    // As velnor's main starts.
    ignore_file_size_signal();
    CVelnorApp app(argc, argv);

    RecordingServices services;
    CVelnorDlg dialog(settings_path, services);
    dialog.done(QDialog::Rejected);
    for (const QString& text : services.warning_texts()) {
        std::puts(text.toUtf8().constData());
    }
    return 0;
}
