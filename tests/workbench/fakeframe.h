#pragma once

// A frame that records what the view forwards to the panes.

#include "workbench/frameoperations.h"

#include <string>
#include <vector>

class FakeFrame : public FrameOperations
{
public:
    void AddQuestionItem(int index, const std::u16string& caption) override
    {
        rows.insert(rows.begin() + index, caption);
    }
    void SetQuestionItemText(int index, const std::u16string& caption) override { rows.at(index) = caption; }
    void DeleteQuestionItem(int index) override { rows.erase(rows.begin() + index); }
    void ClearQuestionList() override { rows.clear(); }
    void ShowProperties(CPNObject& object) override { shown = &object; }
    void ClearProperties() override
    {
        shown = nullptr;
        ++propertiesCleared;
    }
    void UpdateCommandStates() override {}

    std::vector<std::u16string> rows;
    const CPNObject* shown = nullptr;
    int propertiesCleared = 0;
};
