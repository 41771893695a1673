#pragma once

// The open test and everything that belongs to it: the file it came from, whether it changed, the
// connection check, the edit and show-solution modes, the token game, the submission, the
// question list's rows, the current question, the selection and the object the properties pane
// shows, and the steps that can be undone. The net editor, the question pages and the windows work
// on it side by side and follow what it says changed. Every change of the test is made inside an
// edit the document gives out (Edit, BeginEdit), which makes it one undoable step; what outlives
// an undo refers to the test's parts by id.

#include "commandregistry.h"
#include "documentedit.h"
#include "questioncommands.h"
#include "simulation.h"
#include "submission.h"
#include "undostack.h"
#include "witnessreplay.h"

#include "model/objectstates.h"
#include "model/prompt.h"
#include "questions/test.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What changed, as bits; a listener repaints, refills or rebinds what follows the bits it gets.
namespace DocumentChange {
enum : unsigned
{
    // Another test object is open (opened, new, or an undo step): what refers to its parts does so
    // by id.
    Test = 1u << 0,
    // Something on the page looks different.
    Page = 1u << 1,
    // The question list's rows.
    Rows = 1u << 2,
    // The state of some command, the modified flag or the title.
    Commands = 1u << 3,
    // The object the properties pane shows is another one, or none.
    Properties = 1u << 4,
    // The values of the shown object changed outside the pane (a firing moved its tokens).
    PropertyValues = 1u << 5,
    // A question of the test is about to go: the token game puts its marking back first.
    NetObjects = 1u << 6,
};
} // namespace DocumentChange

// One net of the open test, by the id of its question: the question's own net or its solution.
struct NetRef
{
    int questionId = -1;
    bool solution = false;
    bool operator==(const NetRef&) const = default;
};

class DocumentListener
{
public:
    virtual ~DocumentListener() = default;
    virtual void DocumentChanged(unsigned changes) = 0;
};

class WorkbenchDocument
{
public:
    enum class LoadResult
    {
        Loaded,
        CannotOpen,
        Damaged,
    };

    // Messages (the connection check's refusal, a failed deletion) go to the prompt.
    explicit WorkbenchDocument(Prompt& prompt);

    void AddListener(DocumentListener& listener);
    void RemoveListener(DocumentListener& listener);
    // Tells every listener; the document calls it itself for its own changes, the page logic for
    // changes it made to the test or the page inside an edit.
    void Notify(unsigned changes);

    // The test -----------------------------------------------------------------------------
    // The test as it is now; change it only inside an edit (see Edit and BeginEdit).
    CPNTest* GetTest() const { return m_test.get(); }
    // The question on the page, by its id; null without a test or question.
    CPNQuestion* CurrentQuestion() const;
    int CurrentQuestionId() const { return m_currentId; }
    // New: a test with one free-drawing question "Voľné kreslenie", drawn on the net given.
    void NewFreeDrawing(std::unique_ptr<CPNPetriNet> net = {});
    // New Test: an empty test to which questions are added.
    void NewTest();
    // Takes a test read from somewhere (null for none) and numbers its questions afresh.
    void SetTest(std::unique_ptr<CPNTest> test);
    // Makes the question of a list row current; the solution is hidden again.
    void SelectQuestion(int row);
    // The same for the question with this id; false when the test has none.
    bool SelectQuestionById(int id);
    // Makes the question with this id current and leaves the modes as they are (a question
    // deleted hands the page to another one).
    void SetCurrentQuestion(int id);
    // The list row of the question on the page; -1 while no question page is shown.
    int CurrentRow() const;
    const QuestionRows& Rows() const { return m_rows; }
    QuestionRows& Rows() { return m_rows; }

    // The file --------------------------------------------------------------------------------
    // A solution copy's path ends in "Ovns", in exactly that case.
    static bool IsSolutionCopy(const std::string& path);
    // Reads the file and takes its path; on failure nothing changes and, for a damaged file,
    // errorText says why.
    LoadResult Open(const std::string& path, std::string* errorText = nullptr);
    // Writes the test to the file and takes its path; false when it cannot be written. A solution
    // copy is written empty and says so: the document keeps its path and its modified state.
    bool Save(const std::string& path);
    // The bytes of the document as a file holds them; a solution copy is empty and locks the
    // check of the test.
    std::vector<std::uint8_t> Store(bool solutionCopy);
    // Loads bytes read from a file; throws ArchiveError when they are no test document, and then
    // nothing has changed.
    void Load(const std::vector<std::uint8_t>& bytes, bool solutionCopy);
    const std::string& GetPathName() const { return m_path; }
    // The file name of the path, or "Untitled".
    std::string GetTitle() const;
    // Set by New and New Test, by a change that is no undoable step, or while the test differs
    // from the state last saved or loaded.
    bool IsModified() const;

    // Modes ------------------------------------------------------------------------------------
    // The add-question commands; New leaves them off for its free drawing.
    bool QuestionCommandsEnabled() const { return m_questionCommands; }
    // An exam test handed out without its key (see IsExamTest): it is neither edited nor graded
    // here, and it shows no solution.
    bool IsExamTest() const;
    bool IsEditMode() const { return m_editMode; }
    // Switching edit mode hides the solution again; an exam test never enters it.
    void SetEditMode(bool on);
    // Whether the document's test may show a solution at all: while the teacher writes an open
    // test in edit mode, and on a graded test that carries its key. The graded copy of an exam
    // without the key has none to show.
    bool IsSolutionAvailable() const;
    // The show-solution command: available where the question on the page has a solution net.
    bool CanShowSolution() const;
    // Whether the page shows the question's solution net: the toggle is on and the question has
    // one. A question without one (a free drawing, a picture, "Nakresli PN (bez opravy)") shows
    // and edits its own net whatever the toggle says.
    bool IsShowSolution() const;
    // Turning it on is refused while no solution is available. The teacher who opens the
    // solution of an open test gets a net to draw it on (see PrepareSolutionNet), as one step.
    void SetShowSolution(bool on);
    bool IsResultPageShown() const
    {
        return m_submission.IsGradingPageOn() || m_submission.IsResultsPageOn();
    }

    // The connection check ("Kontrola Spájania"): refuses arcs between objects of one kind and
    // turns a repeated arc into a heavier one. It applies only when it was switched on over a net
    // whose arcs all join a place and a transition, and never on a test whose check is locked.
    bool ConnectionCheckEnabled() const;
    bool IsConnectionCheckRequested() const { return m_checkRequested; }
    bool IsConnectionCheckActive() const { return m_checkRequested && m_checkActive; }
    // The command: refuses, with a message, to start over a net with an arc that breaks the rule.
    void ToggleConnectionCheck();
    // A solution copy: the test's check is locked and switched off.
    void MarkSolutionCopy();
    // From a loaded document's byte: both flags follow it, except on a check-locked test.
    void LoadConnectionCheck(bool on);

    // Nets -------------------------------------------------------------------------------------
    // The net on the page: the solution while it is shown to someone who may see it, the
    // question's net otherwise; null without one.
    CPNPetriNet* NetOnPage() const;
    // Which net that is; none without one.
    std::optional<NetRef> NetOnPageRef() const;
    // The net a reference names while the test still has it; null otherwise.
    CPNPetriNet* ResolveNet(const NetRef& net) const;

    // The token game -----------------------------------------------------------------------------
    // The game never changes the answer: it remembers the marking of the net it begins on, puts
    // it back when it ends or moves to another net, and files and undo steps taken meanwhile
    // hold that marking, not the one played.
    bool IsSimulationOn() const { return m_simulation.IsOn(); }
    void SetSimulationOn(bool on);
    // Puts the marking the game began with back on the net while the game goes on.
    void ResetMarking();
    const Simulation& GetSimulation() const;
    // The net on the page changed its objects or arcs.
    void RebuildSimulation();
    // An edit in the properties pane changed the marking or a capacity; a token count typed in
    // during the game is also the marking the game goes back to.
    void RefreshSimulation();
    // Fires the transition when it can fire; the properties pane shows the new tokens. The tokens
    // moved are no step: an edit open meanwhile becomes none either.
    void FireTransition(int transitionId);
    // "Krok späť": takes back the last firing, as many times as there were firings since the game
    // began, moved to this net, or its net or marking was changed by other means.
    bool CanStepBack() const { return m_simulation.CanStepBack(); }
    void StepBack();

    // Replaying a witness -------------------------------------------------------------------------
    // Shows why a property fails on the net on the page: the token game starts over at the
    // initial marking and the witness's transitions fire one step at a time. Firing by hand, an
    // edit of the net or leaving the game ends the replay; leaving it ends the game it started.
    void StartReplay(WitnessKind kind, Witness witness, std::vector<int> placeIds = {});
    void StopReplay();
    const WitnessReplay& GetReplay() const { return m_replay; }
    bool IsReplayOn() const { return m_replay.IsOn(); }
    // "Ďalší krok", "Predchádzajúci krok", "Na koniec".
    void ReplayForward();
    void ReplayBack();
    void ReplayToEnd();
    // The replay's line for the status bar; empty while none runs.
    std::u16string ReplayStatus() const;
    // Checks the net on the page from the marking it had before the token game moved its tokens,
    // which is the marking a witness starts from; none without a net on the page.
    std::optional<NetCheck> CheckStartingNet(int degree, const ExplorationOptions& options) const;
    // The net on the page with that marking, as an archive holds it: what a check beside the
    // window works on, and what tells it whether the net changed meanwhile. Empty without a net.
    std::vector<std::uint8_t> StartingNetBytes() const;

    // Submission ---------------------------------------------------------------------------------
    const Submission& GetSubmission() const { return m_submission; }
    // Closes the test, grades it and shows the results page; no step of it can be undone after.
    // An exam test stays open and ungraded: its submission is a request for the hand-in. A graded
    // test is not graded again: the user is told so and sees its results (see Submission).
    void Submit(const GradingOptions& options = {});
    // "Odovzdaj Test" applies: the test is open and the server has not decided on it.
    bool CanSubmit() const { return m_submission.CanSubmit(m_test.get()); }
    // The server has taken the test, or refused it for good: it is neither submitted nor handed in
    // again, until another test is open.
    void MarkHandedIn();
    // The results page of a test graded by the server; nothing for a test still open.
    void ShowResults();
    // A question picked in the list brings the question pages back.
    void LeaveResults() { m_submission.LeaveResults(); }

    // Selection and the properties pane -----------------------------------------------------------
    // The states the user gave objects of the net on the page (selected, or grabbed), by object id;
    // empty while the page shows another net than the one they were given on. Objects that leave
    // the net (deleted, or gone with an undo) leave the selection with them.
    const ObjectStates& Selection() const;
    // The object the user picked last on the net on the page; -1 for none.
    int SelectedObjectId() const;
    // That object while the net on the page holds it; null otherwise.
    CPNObject* SelectedObject() const;
    // The selection of the net on the page becomes these states with this object picked.
    void SetSelection(ObjectStates states, int selectedId);
    void ClearSelection() { SetSelection({}, -1); }
    // The object the properties pane shows, while the net on the page holds it; null otherwise.
    CPNObject* PropertiesObject() const;
    int ShownObjectId() const { return m_shownId; }
    void ShowProperties(int objectId);
    void ClearProperties();

    // Edits and undo ------------------------------------------------------------------------------
    // Makes one change of the test at once: change() alters the test, and what it altered becomes
    // one undoable step with this name (none when nothing changed).
    template <class Change> void Edit(std::u16string name, Change&& change)
    {
        DocumentEdit edit = BeginEdit(std::move(name));
        std::forward<Change>(change)();
    }
    // An edit that spans several events (a drag, a stroke the gesture timer finishes): the test
    // may change while the handle is open, and what changed becomes one step when it is finished
    // or destroyed. Tokens moved by the token game meanwhile make the edit no step at all.
    DocumentEdit BeginEdit(std::u16string name = {});
    bool IsEditOpen() const { return m_openEdits > 0; }
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    void Undo();
    void Redo();
    // Registers undo, redo, the connection check, edit mode, the show-solution command, the
    // step back of the token game and the replay's steps.
    void RegisterCommands(CommandRegistry& registry);

    Prompt& GetPrompt() const { return m_prompt; }

private:
    friend class DocumentEdit;

    // Ends an edit: when the test differs from the last step, the difference becomes an undoable
    // step with this name; after a firing it is taken as no step.
    void CloseEdit(const std::u16string& name);
    void CommitStep(const std::u16string& name);
    // Takes what changed as no step (the token game moved tokens).
    void AbsorbChange();
    // Drops from the selection and the properties pane the objects the net on the page lost, and
    // the shown object once another net is on the page; true when the shown object went.
    bool PruneSelection();
    TestSnapshot Snapshot() const;
    void Restore(const TestSnapshot& snapshot);
    // A new test object replaces the old one with this question current; the old one lives until
    // every listener let go. The selection stays for an undo step, which it follows by id.
    void ReplaceTest(std::unique_ptr<CPNTest> test, int currentId, bool keepSelection);
    // Brings the pages of the current question up, with its own net shown.
    void ShowCurrentQuestion();
    void ResetHistory(bool modified);
    void FollowNetOnPage() const;
    // Gives the game's net its starting marking back and lets go of it.
    void EndGame() const;
    // The marking was set by other means than firing: no firing can be taken back, and a replay
    // no longer shows its witness.
    void ForgetFirings() const;
    // Fires one step of the replay; false when it could not.
    bool FireReplayStep();
    // Tokens moved by the game are no undo step.
    void TakeFiringAsNoStep();
    // The document's bytes, with the starting marking on the game's net.
    std::vector<std::uint8_t> WriteDocument(bool connectionCheck) const;

    Prompt& m_prompt;
    std::vector<DocumentListener*> m_listeners;
    std::unique_ptr<CPNTest> m_test;
    QuestionRows m_rows;
    std::string m_path;
    UndoStack m_undo;
    bool m_forcedModified = false;
    std::vector<std::uint8_t> m_savedBytes;

    bool m_questionCommands = false;
    bool m_checkCommand = false;
    bool m_editMode = false;
    bool m_showSolution = false;
    bool m_checkRequested = false;
    bool m_checkActive = false;

    int m_currentId = -1;
    int m_openEdits = 0;
    bool m_firedInEdit = false;

    // The game's matrix belongs to one net; it follows the net on the page when asked.
    mutable Simulation m_simulation;
    mutable std::optional<NetRef> m_simulationNet;
    mutable Marking m_startMarking;
    mutable WitnessReplay m_replay;
    // Whether the game was on before the replay began, so that leaving the replay leaves it on.
    bool m_gameBeforeReplay = false;
    Submission m_submission;

    std::optional<NetRef> m_selectionNet;
    std::optional<NetRef> m_shownNet;
    ObjectStates m_selection;
    int m_selectedId = -1;
    int m_shownId = -1;
};
