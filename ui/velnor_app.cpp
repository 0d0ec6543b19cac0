#include "ui/velnor_app.h"

#include "settings/settings_location.h"
#include "ui/program_icon.h"
#include "ui/qt_modal_services.h"
#include "ui/velnor_dlg.h"

CVelnorApp::CVelnorApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setWindowIcon(program_icon());
}

bool CVelnorApp::start()
{
    settingsPath = locate_settings_file();
    settingsFolder = folder_of(settingsPath);

    QtModalServices services;
    CVelnorDlg dialog(settingsPath, services);
    dialog.exec();
    return false;
}
