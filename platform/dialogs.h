#pragma once

#include <string>

namespace quelt {

enum class MessageIcon { None, Critical };

// The modal prompt and message box, behind an interface so that tests can
// script the answers and read what was shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Returns the typed text; an empty text when the user cancelled.
    virtual std::string Prompt(const std::string& text, const std::string& title) = 0;

    // Shows a message with an OK button and returns when it is dismissed.
    virtual void Message(const std::string& text, const std::string& title, MessageIcon icon) = 0;
};

}  // namespace quelt
