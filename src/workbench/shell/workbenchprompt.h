#pragma once

// The core's questions and messages as the workbench shows them: modal message boxes without a
// caption; questions have Yes and No buttons and the warning icon. Tests redirect them to a
// script.

#include "model/prompt.h"

class QWidget;

class WorkbenchPrompt : public Prompt
{
public:
    explicit WorkbenchPrompt(QWidget* parent) : m_parent(parent) {}
    bool AskYesNo(const std::u16string& question) override;
    void Tell(const std::u16string& message) override;

    // Answers come from the script instead of message boxes; null brings the boxes back.
    void Redirect(Prompt* script) { m_script = script; }

private:
    QWidget* m_parent;
    Prompt* m_script = nullptr;
};
