#pragma once

// The question pages of the open test: clicks and drags beside the net, the page layers of a
// repaint, and the commands that add, delete and submit questions and switch the token game.

#include "questionpage.h"
#include "resultspage.h"

#include "workbench/document/commandregistry.h"
#include "workbench/document/netcheckjob.h"
#include "workbench/document/workbenchdocument.h"
#include "workbench/drawing/pagerenderer.h"
#include "workbench/editor/pageclicks.h"

class PageSession : public PageClicks
{
public:
    // Texts typed on the page come from editText (the text dialog in the window).
    PageSession(WorkbenchDocument& document, TextEditor editText)
        : m_document(document), m_editText(std::move(editText)), m_runCheck(WaitForJob(document))
    {
    }

    // PageClicks, from the net editor.
    void QuestionClick(CPNQuestion& question, int x, int y) override;
    void QuestionDoubleClick(CPNQuestion& question, int x, int y) override;
    void PairPress(CPNQuestion& question, int x, int y) override;
    bool PairRelease(CPNQuestion& question, int x, int y) override;

    // The seven add commands, delete, submit and the simulation switch.
    void RegisterCommands(CommandRegistry& registry);
    void AddQuestion(int kind);
    // Deletes the current question once the user agreed.
    void DeleteQuestion();
    // Closes and grades the test once the user agreed (an exam test asks for its hand-in
    // instead); false when he did not or there is no test, so nothing that follows a submission
    // may go on.
    bool Submit();
    void ToggleSimulation();

    // "Prečo?" of a requirement row: the question's page comes up (from the results page too),
    // its net is checked from its starting marking (beside the window, see SetCheckRunner), and the
    // witness of the failing property is replayed in the token game. Without a witness the user is
    // told why.
    void Explain(int questionId, std::uint32_t property);
    // A click on the results page; true when it hit a "Prečo?".
    bool ResultsClick(int x, int y);
    // How the check of "Prečo?" runs: beside the window in the workbench; by default it is waited
    // for.
    void SetCheckRunner(CheckRunner runner) { m_runCheck = std::move(runner); }

    // Adds the page layers to a repaint.
    void Decorate(PageScene& scene) const;

    PageMode Mode() const;
    const QuestionPage& Page() const { return m_page; }

private:
    void Apply(CPNQuestion& question, PageAction action);

    WorkbenchDocument& m_document;
    TextEditor m_editText;
    QuestionPage m_page;
    CheckRunner m_runCheck;
};
