#include "ui/qt_modal_services.h"

#include <QCoreApplication>

#include "run/system_lookups.h"
#include "ui/about_dlg.h"
#include "ui/export_dlg.h"

namespace velnor {

namespace {

// A window that is not on screen yet (the settings warnings come before
// the main dialog shows) is no owner to centre a box over.
QWidget* visible_owner(QWidget* parent)
{
    return parent != nullptr && parent->isVisible() ? parent : nullptr;
}

}  // namespace

std::unique_ptr<QMessageBox> make_warning_box(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                                             QMessageBox::Ok, visible_owner(parent));
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QFileDialog> make_export_dialog(QWidget* parent, const QString& filter, const QString& suffix)
{
    std::unique_ptr<QFileDialog> dialog = make_save_dialog(parent);
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(suffix);
    return dialog;
}

std::unique_ptr<QFileDialog> make_save_dialog(QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(visible_owner(parent));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("Text Files (*.txt)"));
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    // The table replaces a file of the same name without asking.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->selectFile(QStringLiteral("velnor"));
    return dialog;
}

void QtModalServices::warn(QWidget* parent, const QString& text)
{
    make_warning_box(parent, text)->exec();
}

namespace {

std::optional<QString> chosen_file(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtModalServices::save_file_name(QWidget* parent)
{
    return chosen_file(*make_save_dialog(parent));
}

std::optional<QString> QtModalServices::export_file_name(QWidget* parent, const QString& filter, const QString& suffix)
{
    return chosen_file(*make_export_dialog(parent, filter, suffix));
}

void QtModalServices::export_table(QWidget* parent, const ExportStart& start)
{
    SystemLookups lookups;
    ExportDlg dialog(start, *this, lookups, parent);
    dialog.exec();
}

void QtModalServices::about(QWidget* parent)
{
    CAboutDlg box(parent);
    box.exec();
}

}  // namespace velnor
