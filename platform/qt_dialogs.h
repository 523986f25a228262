#pragma once

#include "platform/dialogs.h"

class QWidget;

namespace quelt {

// The real prompt and message box: QInputDialog and QMessageBox, modal to
// `parent`.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    std::string Prompt(const std::string& text, const std::string& title) override;
    void Message(const std::string& text, const std::string& title, MessageIcon icon) override;

private:
    QWidget* parent_;
};

}  // namespace quelt
