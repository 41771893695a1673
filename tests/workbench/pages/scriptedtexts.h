#pragma once

// Texts "typed" into the text dialog: each call takes the next one, and with none left the dialog
// counts as cancelled (the text given comes back).

#include "workbench/pages/questionpage.h"

#include <deque>
#include <string>

struct ScriptedTexts
{
    std::deque<std::u16string> typed;

    TextEditor Editor()
    {
        return [this](const std::u16string& text) {
            if (typed.empty())
                return text;
            std::u16string next = typed.front();
            typed.pop_front();
            return next;
        };
    }
};
