// velnor: the almanac generator's window.

#include "files/file_size_signal.h"
#include "ui/velnor_app.h"

int main(int argc, char** argv)
{
    using namespace velnor;
    ignore_file_size_signal();
    CVelnorApp app(argc, argv);
    app.start();
    // The dialog has closed and saved its settings; that is the whole run.
    return 0;
}
