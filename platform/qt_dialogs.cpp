/*
 * Builds a dialog on the stack for each call and blocks in exec() until the user closes it. Text
 * passes between std::string and QString as UTF-8.
 */
#include "qt_dialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace quelt {

std::string QtDialogs::Prompt(const std::string& text, const std::string& title) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(text));
    dialog.setTextValue(QString());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setObjectName("prompt");
    // The prompt texts are long sentences: wrap them instead of widening the
    // dialog past the screen.
    if (auto* label = dialog.findChild<QLabel*>()) label->setWordWrap(true);
    dialog.resize(420, dialog.sizeHint().height());
    // Cancelling gives the same empty string as accepting an empty field, so the caller cannot
    // tell them apart.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue().toStdString();
}

void QtDialogs::Message(const std::string& text, const std::string& title, MessageIcon icon) {
    // Any icon value other than Critical shows a box without an icon.
    QMessageBox box(icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, parent_);
    box.setObjectName("message");
    box.exec();
}

}  // namespace quelt
