#pragma once

// Where the net editor hands what does not touch the net: a click or double click beside the
// net objects, and the ends of a drag that connects two items of a pairs question. The question
// pages take them.

class CPNQuestion;

class PageClicks
{
public:
    virtual ~PageClicks() = default;
    virtual void QuestionClick(CPNQuestion& question, int x, int y) = 0;
    // May open a text dialog; the editor ignores the releases that arrive meanwhile.
    virtual void QuestionDoubleClick(CPNQuestion& question, int x, int y) = 0;
    virtual void PairPress(CPNQuestion& question, int x, int y) = 0;
    // True when the release ended a connection and was consumed.
    virtual bool PairRelease(CPNQuestion& question, int x, int y) = 0;
};
