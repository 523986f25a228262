#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace quelt {

// Dialogs for tests: prompts take their answers from a queue (an empty
// answer, like a cancel, once it runs dry) and every prompt and message is
// recorded.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string text;
        std::string title;
        MessageIcon icon = MessageIcon::None;
    };

    std::deque<std::string> answers;
    std::vector<Shown> prompts;
    std::vector<Shown> messages;

    std::string Prompt(const std::string& text, const std::string& title) override {
        prompts.push_back({text, title, MessageIcon::None});
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void Message(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
};

}  // namespace quelt
