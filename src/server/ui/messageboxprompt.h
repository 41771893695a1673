#pragma once

// The core's questions and messages as message boxes of the server window.

#include "model/prompt.h"

class QWidget;

class MessageBoxPrompt : public Prompt
{
public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr) : m_parent(parent) {}

    bool AskYesNo(const std::u16string& question) override;
    void Tell(const std::u16string& message) override;

private:
    QWidget* m_parent;
};
