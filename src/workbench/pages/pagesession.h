#pragma once

// The view's state for the question pages, the token game and submission, and what the view's
// controller hands to them: clicks that miss the net, drags between pair dots, firing, the page
// layers of a repaint, and the commands that add, delete and submit questions and switch the game.

#include "model/prompt.h"
#include "questioncommands.h"
#include "questionpage.h"
#include "resultspage.h"
#include "simulation.h"
#include "workbench/pagerenderer.h"

#include <string>

// What the session needs from the view that owns it.
class PageSessionHost
{
public:
    virtual ~PageSessionHost() = default;
    virtual CPNTest* GetTest() const = 0;
    virtual bool IsEditMode() const = 0;
    virtual bool IsShowSolution() const = 0;
    virtual void SetShowSolution(bool on) = 0;
    // The net on the page (the simulation net); null without one.
    virtual CPNPetriNet* CurrentNet() const = 0;
    virtual void Redraw() = 0;
    // Asks for a text in the text dialog; the text given back unchanged when it was cancelled.
    virtual std::u16string EditText(const std::u16string& text) = 0;
    // The current question is about to be deleted: drop every reference into its nets.
    virtual void ForgetNetObjects() {}
};

// Command ids the session carries out.
namespace PageCommand {
inline constexpr int SubmitTest = 32793;
inline constexpr int DeleteQuestion = 32795;
inline constexpr int Simulation = 32814;
} // namespace PageCommand

class PageSession
{
public:
    PageSession(PageSessionHost& host, QuestionListRows& rows) : m_host(host), m_rows(rows) {}

    // From the net editor.
    void QuestionClick(CPNQuestion& question, PagePoint p);
    void QuestionDoubleClick(CPNQuestion& question, PagePoint p);
    void PairPress(CPNQuestion& question, PagePoint p);
    bool PairRelease(CPNQuestion& question, PagePoint p);
    bool IsResultPageShown() const
    {
        return m_submission.IsGradingPageOn() || m_submission.IsResultsPageOn();
    }
    bool IsSimulationOn() const { return m_simulation.IsOn(); }
    void FireClicked(const CPNObject& transition);
    void RebuildSimulation();
    void StopSimulation() { m_simulation.SetOn(false, nullptr); }
    // After a property edit: the marking or a capacity may have changed.
    void RefreshSimulation();

    // A question was picked in the question list (after the view made it current).
    void QuestionSelected();

    // The seven add commands, delete, submit and the simulation switch; false for other ids.
    bool RunCommand(int command, Prompt& prompt);
    // Enabled state of the commands the session knows; questionCommands is the view's flag.
    bool IsCommandEnabled(int command, bool questionCommands, bool connectionCheckRequested) const;

    // Adds the page layers to a repaint of the view.
    void Decorate(PageScene& scene);

    PageMode Mode() const;
    const Simulation& GetSimulation() const { return m_simulation; }
    const Submission& GetSubmission() const { return m_submission; }

private:
    void Apply(CPNQuestion& question, PageAction action);
    // The game's matrix belongs to one net; another net on the page (a question picked, a test
    // opened, the solution shown) gets its own before anything fires.
    void FollowNetOnPage();

    PageSessionHost& m_host;
    QuestionListRows& m_rows;
    QuestionPage m_page;
    Simulation m_simulation;
    Submission m_submission;
    const CPNPetriNet* m_simulationNet = nullptr;
};
