#pragma once

#include <memory>

#include <QFileDialog>
#include <QMessageBox>

#include "ui/modal_services.h"

// The real boxes: QMessageBox, QFileDialog and the About box.
class QtModalServices : public ModalServices {
public:
    void warn(QWidget* parent, const QString& text) override;
    std::optional<QString> save_file_name(QWidget* parent) override;
    void about(QWidget* parent) override;
};

// The message box that warn shows, made but not shown: caption =
// QCoreApplication::applicationName() (the program file's name unless the
// program sets another), warning icon, one OK button.
std::unique_ptr<QMessageBox> make_warning_box(QWidget* parent, const QString& text);

// The Save As dialog that save_file_name shows, made but not shown:
// initial name "velnor", default suffix "txt", one filter
// "Text Files (*.txt)", no question before replacing a file.
std::unique_ptr<QFileDialog> make_save_dialog(QWidget* parent);
