#pragma once

// The core's questions and messages as the workbench shows them: modal message boxes without a
// caption; questions have Yes and No buttons and the warning icon.

#include "model/prompt.h"

class QWidget;

class MessageBoxPrompt : public Prompt
{
public:
    explicit MessageBoxPrompt(QWidget* parent) : m_parent(parent) {}
    bool AskYesNo(const std::u16string& question) override;
    void Tell(const std::u16string& message) override;

private:
    QWidget* m_parent;
};
