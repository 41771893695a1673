#pragma once

// What the view and the page logic ask of the main window. The view and the panes never hold
// references to each other; the frame forwards these to the question list and properties panes.

#include <string>

class CPNObject;

class FrameOperations
{
public:
    virtual ~FrameOperations() = default;
    virtual void AddQuestionItem(int index, const std::u16string& caption) = 0;
    virtual void SetQuestionItemText(int index, const std::u16string& caption) = 0;
    virtual void DeleteQuestionItem(int index) = 0;
    virtual void ClearQuestionList() = 0;
    virtual void ShowProperties(CPNObject& object) = 0;
    virtual void ClearProperties() = 0;
    // The object shown changed outside the pane (a firing moved its tokens): show it anew.
    virtual void RefreshProperties() {}
    // The enabled and checked states of the commands may have changed.
    virtual void UpdateCommandStates() = 0;
};
