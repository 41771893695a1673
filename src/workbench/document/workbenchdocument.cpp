#include "workbenchdocument.h"

#include "arcrule.h"
#include "commandids.h"
#include "interactivecheck.h"

#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/grading.h"
#include "questions/shownnet.h"
#include "questions/testdocument.h"
#include "questions/testkey.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

constexpr std::string_view SolutionSuffix = "Ovns";
constexpr auto FreeDrawingTitle = u"Voľné kreslenie";
constexpr auto kTooManyTokensMessage =
    u"Prechod nevyhorí: niektoré miesto by malo viac ako 2 147 483 647 tokenov, čo súbor neuloží.";

// The file name of a path, for a message.
std::u16string FileNameText(const std::string& path)
{
    const std::u8string name = std::filesystem::u8path(path).filename().u8string();
    return FromUtf8(std::string(name.begin(), name.end()));
}

CPNObject* FindObject(const CPNPetriNet& net, int id)
{
    const auto found = std::find_if(net.Objects().begin(), net.Objects().end(),
                                    [id](const auto& owned) { return owned->GetID() == id; });
    return found == net.Objects().end() ? nullptr : found->get();
}

CPNQuestion* FindQuestion(const CPNTest& test, int id)
{
    const auto found = std::find_if(test.Questions().begin(), test.Questions().end(),
                                    [id](const auto& question) { return question->GetID() == id; });
    return found == test.Questions().end() ? nullptr : found->get();
}

// The question a test shows first: the one at its front.
int FrontQuestionId(const CPNTest* test)
{
    return test && !test->IsEmpty() ? test->Questions().front()->GetID() : -1;
}

int BackQuestionId(const CPNTest* test)
{
    return test && !test->IsEmpty() ? test->Questions().back()->GetID() : -1;
}

} // namespace

WorkbenchDocument::WorkbenchDocument(Prompt& prompt) : m_prompt(prompt)
{
    ResetHistory(false);
}

void WorkbenchDocument::AddListener(DocumentListener& listener)
{
    m_listeners.push_back(&listener);
}

void WorkbenchDocument::RemoveListener(DocumentListener& listener)
{
    std::erase(m_listeners, &listener);
}

void WorkbenchDocument::Notify(unsigned changes)
{
    // The properties pane shows only an object of the net on the page.
    if ((changes & (DocumentChange::Page | DocumentChange::Test)) && PruneSelection())
        changes |= DocumentChange::Properties;
    // The game's net may be about to go with its question.
    if (changes & DocumentChange::NetObjects)
        EndGame();
    // A listener may add or remove listeners while it is told.
    const std::vector<DocumentListener*> listeners = m_listeners;
    for (DocumentListener* listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->DocumentChanged(changes);
}

// The test -----------------------------------------------------------------------------------------

CPNQuestion* WorkbenchDocument::CurrentQuestion() const
{
    return m_test ? FindQuestion(*m_test, m_currentId) : nullptr;
}

void WorkbenchDocument::ReplaceTest(std::unique_ptr<CPNTest> test, int currentId, bool keepSelection)
{
    if (!keepSelection) {
        m_selectionNet.reset();
        m_selection.clear();
        m_selectedId = -1;
        m_shownId = -1;
    }
    // The game goes on on the same net of the new test, from the marking that test holds.
    m_simulationNet.reset();
    m_startMarking.clear();
    m_currentId = currentId;
    // The old test lives until every listener has let go of it.
    std::unique_ptr<CPNTest> previous = std::exchange(m_test, std::move(test));
    // Modes left on from the test before must not open the key of this one.
    if (IsExamTest())
        m_editMode = false;
    if (!IsSolutionAvailable())
        m_showSolution = false;
    if (m_simulation.IsOn())
        RebuildSimulation();
    // The file keeps a graded test's points, not what its requirement rows found.
    if (m_test)
        RecheckGradedTest(*m_test, ReopenCheckOptions(), kReopenTestBudget);
    Notify(DocumentChange::Test | DocumentChange::Page | DocumentChange::Rows | DocumentChange::Commands |
           DocumentChange::Properties);
}

void WorkbenchDocument::NewFreeDrawing(std::unique_ptr<CPNPetriNet> net)
{
    auto test = std::make_unique<CPNTest>();
    auto question = std::make_shared<CPNQuestion>(test->NextQuestionID());
    question->SetTitle(FreeDrawingTitle);
    question->SetNet(net ? std::move(net) : std::make_unique<CPNPetriNet>());
    question->SetListIndex(0);
    const int id = question->GetID();
    test->AddQuestion(std::move(question));
    m_rows.Assign({FreeDrawingTitle});
    m_checkCommand = true;
    m_questionCommands = false;
    m_showSolution = false;
    m_path.clear();
    m_submission.Reset();
    ReplaceTest(std::move(test), id, false);
    ResetHistory(true);
}

void WorkbenchDocument::NewTest()
{
    m_rows.Clear();
    m_questionCommands = true;
    m_checkCommand = true;
    m_showSolution = false;
    m_path.clear();
    m_submission.Reset();
    ReplaceTest(std::make_unique<CPNTest>(), -1, false);
    ResetHistory(true);
}

void WorkbenchDocument::SetTest(std::unique_ptr<CPNTest> test)
{
    m_rows.Clear();
    if (test) {
        m_questionCommands = true;
        m_checkCommand = true;
        RenumberTest(*test, m_rows);
    }
    // The results page, the hand-in and a solution shown belonged to the test that goes.
    m_submission.Reset();
    m_showSolution = false;
    // A test opened shows its last question first, as it always has.
    const int current = BackQuestionId(test.get());
    ReplaceTest(std::move(test), current, false);
}

int WorkbenchDocument::CurrentRow() const
{
    const CPNQuestion* question = CurrentQuestion();
    return question != nullptr && !IsResultPageShown() ? question->GetListIndex() : -1;
}

void WorkbenchDocument::SelectQuestion(int row)
{
    if (m_test) {
        const auto& questions = m_test->Questions();
        const auto found = std::find_if(questions.begin(), questions.end(), [row](const auto& question) {
            return question->GetListIndex() == row;
        });
        if (found != questions.end())
            m_currentId = (*found)->GetID();
    }
    ShowCurrentQuestion();
}

bool WorkbenchDocument::SelectQuestionById(int id)
{
    if (!m_test || FindQuestion(*m_test, id) == nullptr)
        return false;
    m_currentId = id;
    ShowCurrentQuestion();
    return true;
}

void WorkbenchDocument::SetCurrentQuestion(int id)
{
    m_currentId = id;
    FollowNetOnPage();
    Notify(DocumentChange::Page);
}

void WorkbenchDocument::ShowCurrentQuestion()
{
    // A template drawn under the solution's caption would take no stroke.
    m_showSolution = false;
    m_submission.LeaveResults();
    m_shownId = -1;
    FollowNetOnPage();
    Notify(DocumentChange::Page | DocumentChange::Properties | DocumentChange::Commands);
}

// The file ------------------------------------------------------------------------------------------

bool WorkbenchDocument::IsSolutionCopy(const std::string& path)
{
    return path.size() >= SolutionSuffix.size() && path.ends_with(SolutionSuffix);
}

std::string WorkbenchDocument::GetTitle() const
{
    if (m_path.empty())
        return "Untitled";
    const std::u8string name = std::filesystem::u8path(m_path).filename().u8string();
    return {name.begin(), name.end()};
}

std::vector<std::uint8_t> WorkbenchDocument::Store(bool solutionCopy)
{
    if (solutionCopy) {
        MarkSolutionCopy();
        return {};
    }
    return WriteDocument(m_checkRequested);
}

void WorkbenchDocument::Load(const std::vector<std::uint8_t>& bytes, bool solutionCopy)
{
    bool check = false;
    if (!solutionCopy) {
        // Parsed whole before anything is touched, so a damaged file changes nothing.
        TestDocument document = ReadTestDocument(bytes);
        check = document.connectionCheck;
        SetTest(std::move(document.test));
    } else {
        // A solution copy holds no bytes: the test already open becomes the solution copy's.
        MarkSolutionCopy();
    }
    LoadConnectionCheck(check);
}

void WorkbenchDocument::LoadConnectionCheck(bool on)
{
    const bool locked = m_test && m_test->IsCheckLocked();
    m_checkRequested = on && !locked;
    m_checkActive = m_checkRequested;
    Notify(DocumentChange::Commands);
}

WorkbenchDocument::LoadResult WorkbenchDocument::Open(const std::string& path, std::string* errorText)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const std::exception&) {
        return LoadResult::CannotOpen;
    }
    const bool solutionCopy = IsSolutionCopy(path);
    try {
        Load(bytes, solutionCopy);
    } catch (const std::exception& error) {
        if (errorText)
            *errorText = error.what();
        return LoadResult::Damaged;
    }
    m_path = path;
    ResetHistory(false);
    // The name decides, not the bytes (a copy is empty, which other programs take for text): the
    // user learns why no test came from the file.
    if (solutionCopy)
        m_prompt.Tell(u"Kópia riešenia (súbor .Ovns) neobsahuje test: zo súboru „" + FileNameText(path) +
                      (m_test
                           ? u"“ sa nič nenačítalo, zostáva otvorený doterajší test a kontrola spájania je "
                             u"preň vypnutá."
                           : u"“ sa nič nenačítalo a nie je otvorený žiadny test.") +
                      u" Test otvoríte zo súboru .Ovnt.");
    return LoadResult::Loaded;
}

bool WorkbenchDocument::Save(const std::string& path)
{
    const bool solutionCopy = IsSolutionCopy(path);
    const std::vector<std::uint8_t> bytes = Store(solutionCopy);
    if (!WriteFileBytes(path, bytes))
        return false;
    if (solutionCopy) {
        // The test is not in the file: the document keeps its name and stays as modified as it
        // was, so closing still offers to save the test.
        m_prompt.Tell(u"Kópia riešenia (súbor .Ovns) neobsahuje test: súbor „" + FileNameText(path) +
                      u"“ zostal prázdny a test nie je uložený. Aby sa test nestratil, uložte ho "
                      u"príkazom „Uložiť ako...“ ako súbor .Ovnt.");
        Notify(DocumentChange::Commands);
        return true;
    }
    m_path = path;
    m_forcedModified = false;
    m_savedBytes = WriteDocument(m_checkRequested);
    m_undo.Absorb(Snapshot());
    m_undo.SetClean();
    Notify(DocumentChange::Commands);
    return true;
}

bool WorkbenchDocument::IsModified() const
{
    // The bytes catch an edit that no step recorded.
    return m_forcedModified || !m_undo.IsClean() || WriteDocument(m_checkRequested) != m_savedBytes;
}

void WorkbenchDocument::ResetHistory(bool modified)
{
    m_forcedModified = modified;
    m_savedBytes = WriteDocument(m_checkRequested);
    m_undo.Reset(Snapshot());
    Notify(DocumentChange::Commands);
}

// Modes -----------------------------------------------------------------------------------------------

bool WorkbenchDocument::IsExamTest() const
{
    return m_test && ::IsExamTest(*m_test);
}

void WorkbenchDocument::SetEditMode(bool on)
{
    if (on && IsExamTest())
        return;
    m_editMode = on;
    m_showSolution = false;
    FollowNetOnPage();
    Notify(DocumentChange::Page | DocumentChange::Commands);
}

bool WorkbenchDocument::IsSolutionAvailable() const
{
    if (!m_test)
        return false;
    // The teacher draws the solution of an open test before any key exists.
    if (m_test->IsOpen())
        return m_editMode && !IsExamTest();
    return HasKey(*m_test);
}

bool WorkbenchDocument::CanShowSolution() const
{
    const CPNQuestion* question = CurrentQuestion();
    return question &&
           (question->GetKind() == QUESTION_COMPLETE_NET || question->GetKind() == QUESTION_DRAW_NET) &&
           IsSolutionAvailable();
}

bool WorkbenchDocument::IsShowSolution() const
{
    const CPNQuestion* question = CurrentQuestion();
    return m_showSolution && question != nullptr && question->GetSolutionNet() != nullptr;
}

void WorkbenchDocument::SetShowSolution(bool on)
{
    if (on && !IsSolutionAvailable())
        return;
    CPNQuestion* question = CurrentQuestion();
    const bool prepare = on && question != nullptr && m_editMode && m_test->IsOpen();
    // The teacher who opens a solution to draw gets its net as a step of its own.
    DocumentEdit edit =
        prepare ? BeginEdit(question->GetKind() == QUESTION_COMPLETE_NET ? u"Riešenie podľa predlohy"
                                                                         : u"Nové riešenie")
                : DocumentEdit();
    if (prepare)
        PrepareSolutionNet(*question);
    m_showSolution = on;
    FollowNetOnPage();
    Notify(DocumentChange::Page | DocumentChange::Commands);
}

bool WorkbenchDocument::ConnectionCheckEnabled() const
{
    return m_checkCommand && m_test && !m_test->IsCheckLocked();
}

void WorkbenchDocument::ToggleConnectionCheck()
{
    if (!ConnectionCheckEnabled())
        return;
    m_checkRequested = !m_checkRequested;
    if (!m_checkRequested) {
        m_checkActive = false;
        EndGame();
        m_simulation.SetOn(false, nullptr);
        Notify(DocumentChange::Page | DocumentChange::Commands);
        return;
    }
    if (!m_checkActive) {
        // Arcs drawn without the check may join objects of one kind, which the check could not
        // account for later; so it starts only on a net whose arcs all keep its rule.
        m_checkActive = true;
        const CPNPetriNet* net = NetOnPage();
        if (net && !ArcsJoinPlacesAndTransitions(*net)) {
            m_checkRequested = false;
            m_checkActive = false;
            m_prompt.Tell(u"Kontrola sa môže zapnúť iba ak sieť neobsahuje hrany.");
        }
    }
    Notify(DocumentChange::Commands);
}

void WorkbenchDocument::MarkSolutionCopy()
{
    if (m_test)
        m_test->SetCheckLocked(true);
    m_checkRequested = false;
    Notify(DocumentChange::Commands);
}

CPNPetriNet* WorkbenchDocument::NetOnPage() const
{
    const CPNQuestion* question = CurrentQuestion();
    if (!question)
        return nullptr;
    return NetShown(*question, IsShowSolution(), m_editMode, m_test->IsOpen());
}

std::optional<NetRef> WorkbenchDocument::NetOnPageRef() const
{
    const CPNQuestion* question = CurrentQuestion();
    const CPNPetriNet* net = NetOnPage();
    if (!question || !net)
        return std::nullopt;
    return NetRef{question->GetID(), net != question->GetNet()};
}

CPNPetriNet* WorkbenchDocument::ResolveNet(const NetRef& net) const
{
    const CPNQuestion* question = m_test ? FindQuestion(*m_test, net.questionId) : nullptr;
    if (!question)
        return nullptr;
    return net.solution ? question->GetSolutionNet() : question->GetNet();
}

// The token game ------------------------------------------------------------------------------------------

void WorkbenchDocument::SetSimulationOn(bool on)
{
    if (!on) {
        EndGame();
        Notify(DocumentChange::PropertyValues);
    }
    m_simulation.SetOn(on, nullptr);
    if (on)
        RebuildSimulation();
    Notify(DocumentChange::Page | DocumentChange::Commands);
}

void WorkbenchDocument::ResetMarking()
{
    CPNPetriNet* net = m_simulationNet ? ResolveNet(*m_simulationNet) : nullptr;
    if (!m_simulation.IsOn() || net == nullptr)
        return;
    PutMarking(*net, m_startMarking);
    ForgetFirings();
    m_simulation.RecomputeEnabled(*net);
    Notify(DocumentChange::Page | DocumentChange::PropertyValues | DocumentChange::Commands);
}

void WorkbenchDocument::EndGame() const
{
    if (CPNPetriNet* net = m_simulationNet ? ResolveNet(*m_simulationNet) : nullptr)
        PutMarking(*net, m_startMarking);
    m_simulationNet.reset();
    m_startMarking.clear();
    ForgetFirings();
}

void WorkbenchDocument::ForgetFirings() const
{
    m_simulation.ForgetFirings();
    m_replay.Stop();
}

std::vector<std::uint8_t> WorkbenchDocument::WriteDocument(bool connectionCheck) const
{
    CPNPetriNet* net = m_simulationNet ? ResolveNet(*m_simulationNet) : nullptr;
    if (net == nullptr)
        return WriteTestDocument(connectionCheck, m_test.get());
    const Marking played = TakeMarking(*net);
    PutMarking(*net, m_startMarking);
    std::vector<std::uint8_t> bytes = WriteTestDocument(connectionCheck, m_test.get());
    PutMarking(*net, played);
    return bytes;
}

void WorkbenchDocument::FollowNetOnPage() const
{
    const std::optional<NetRef> page = NetOnPageRef();
    if (!m_simulation.IsOn() || (page && page == m_simulationNet))
        return;
    EndGame();
    m_simulationNet = page;
    CPNPetriNet* net = NetOnPage();
    if (net != nullptr)
        m_startMarking = TakeMarking(*net);
    m_simulation.Rebuild(net);
}

const Simulation& WorkbenchDocument::GetSimulation() const
{
    FollowNetOnPage();
    return m_simulation;
}

void WorkbenchDocument::RebuildSimulation()
{
    if (!m_simulation.IsOn())
        return;
    const std::optional<NetRef> page = NetOnPageRef();
    if (!page || page != m_simulationNet) {
        FollowNetOnPage();
    } else {
        m_simulation.Rebuild(NetOnPage());
        ForgetFirings();
    }
}

void WorkbenchDocument::RefreshSimulation()
{
    FollowNetOnPage();
    // The shown object is one of the net on the page, which the game follows.
    const CPNObject* shown = PropertiesObject();
    if (m_simulationNet && shown != nullptr && shown->GetType() == PN_PLACE) {
        std::erase_if(m_startMarking, [id = shown->GetID()](const auto& entry) { return entry.first == id; });
        m_startMarking.emplace_back(shown->GetID(), shown->GetTokens());
    }
    ForgetFirings();
    if (m_simulation.IsOn() && NetOnPage() != nullptr)
        m_simulation.RecomputeEnabled(*NetOnPage());
}

void WorkbenchDocument::FireTransition(int transitionId)
{
    FollowNetOnPage();
    CPNPetriNet* net = NetOnPage();
    if (net != nullptr && m_simulation.FireClicked(*net, transitionId)) {
        // A firing of the student's own leaves the witness's path.
        m_replay.Stop();
        Notify(DocumentChange::Page | DocumentChange::PropertyValues | DocumentChange::Commands);
    } else {
        Notify(DocumentChange::PropertyValues);
        if (m_simulation.IsOn() && m_simulation.ResultOf(transitionId) == Simulation::WouldOverflow)
            m_prompt.Tell(kTooManyTokensMessage);
    }
    TakeFiringAsNoStep();
}

void WorkbenchDocument::StepBack()
{
    FollowNetOnPage();
    CPNPetriNet* net = NetOnPage();
    if (net == nullptr || !m_simulation.StepBack(*net))
        return;
    if (m_replay.IsOn())
        m_replay.WentBack();
    Notify(DocumentChange::Page | DocumentChange::PropertyValues | DocumentChange::Commands);
    TakeFiringAsNoStep();
}

void WorkbenchDocument::TakeFiringAsNoStep()
{
    if (m_openEdits > 0)
        m_firedInEdit = true;
    else
        AbsorbChange();
}

// Replaying a witness -----------------------------------------------------------------------------------

void WorkbenchDocument::StartReplay(WitnessKind kind, Witness witness, std::vector<int> placeIds)
{
    if (NetOnPage() == nullptr)
        return;
    const bool wasOn = m_replay.IsOn() ? m_gameBeforeReplay : m_simulation.IsOn();
    // Ending the game puts back the marking it began with, which the witness starts from.
    if (m_simulation.IsOn())
        SetSimulationOn(false);
    SetSimulationOn(true);
    m_gameBeforeReplay = wasOn;
    m_replay.Start(kind, std::move(witness), std::move(placeIds));
    Notify(DocumentChange::Page | DocumentChange::Commands);
}

void WorkbenchDocument::StopReplay()
{
    if (!m_replay.IsOn())
        return;
    if (m_gameBeforeReplay) {
        m_replay.Stop();
        ResetMarking();
    } else {
        SetSimulationOn(false);
    }
}

bool WorkbenchDocument::FireReplayStep()
{
    const std::optional<int> next = m_replay.NextTransition();
    CPNPetriNet* net = NetOnPage();
    if (!next || net == nullptr)
        return false;
    if (!m_simulation.FireClicked(*net, *next)) {
        m_replay.Failed();
        return false;
    }
    m_replay.Advanced();
    return true;
}

void WorkbenchDocument::ReplayForward()
{
    FollowNetOnPage();
    if (!m_replay.NextTransition())
        return;
    FireReplayStep();
    Notify(DocumentChange::Page | DocumentChange::PropertyValues | DocumentChange::Commands);
    TakeFiringAsNoStep();
}

void WorkbenchDocument::ReplayBack()
{
    if (m_replay.IsOn() && m_replay.Position() > 0)
        StepBack();
}

void WorkbenchDocument::ReplayToEnd()
{
    FollowNetOnPage();
    if (!m_replay.NextTransition())
        return;
    while (FireReplayStep()) {
    }
    Notify(DocumentChange::Page | DocumentChange::PropertyValues | DocumentChange::Commands);
    TakeFiringAsNoStep();
}

std::u16string WorkbenchDocument::ReplayStatus() const
{
    const CPNPetriNet* net = NetOnPage();
    return net != nullptr ? m_replay.StatusText(*net) : std::u16string();
}

std::optional<NetCheck> WorkbenchDocument::CheckStartingNet(int degree,
                                                            const ExplorationOptions& options) const
{
    FollowNetOnPage();
    CPNPetriNet* net = NetOnPage();
    if (net == nullptr)
        return std::nullopt;
    if (!m_simulationNet)
        return CheckNet(*net, degree, options);
    const Marking played = TakeMarking(*net);
    PutMarking(*net, m_startMarking);
    NetCheck check = CheckNet(*net, degree, options);
    PutMarking(*net, played);
    return check;
}

std::vector<std::uint8_t> WorkbenchDocument::StartingNetBytes() const
{
    FollowNetOnPage();
    CPNPetriNet* net = NetOnPage();
    if (net == nullptr)
        return {};
    const auto write = [net] {
        CArchive out(QuestionClasses());
        out.WriteObject(net);
        return out.Bytes();
    };
    if (!m_simulationNet)
        return write();
    const Marking played = TakeMarking(*net);
    PutMarking(*net, m_startMarking);
    std::vector<std::uint8_t> bytes = write();
    PutMarking(*net, played);
    return bytes;
}

// Submission ------------------------------------------------------------------------------------------------

void WorkbenchDocument::Submit(const GradingOptions& options)
{
    // The answer is the net as the student drew it, not as the game left it.
    EndGame();
    const bool graded = m_submission.Submit(
        m_test.get(), m_prompt, [this] { Notify(DocumentChange::Page); }, options);
    // A graded test cannot be taken back; an exam test is unchanged until the server's grade
    // comes back as a test of its own. Grading ends on the last question, which the question
    // pages go on from.
    if (graded) {
        m_currentId = BackQuestionId(m_test.get());
        m_undo.Reset(Snapshot());
    }
    Notify(DocumentChange::Page | DocumentChange::Commands);
}

void WorkbenchDocument::MarkHandedIn()
{
    m_submission.MarkHandedIn();
    Notify(DocumentChange::Commands);
}

void WorkbenchDocument::ShowResults()
{
    m_submission.ShowResults(m_test.get());
    Notify(DocumentChange::Page | DocumentChange::Commands);
}

// Selection and the properties pane ---------------------------------------------------------------------

const ObjectStates& WorkbenchDocument::Selection() const
{
    static const ObjectStates none;
    return m_selectionNet && m_selectionNet == NetOnPageRef() ? m_selection : none;
}

int WorkbenchDocument::SelectedObjectId() const
{
    return m_selectionNet && m_selectionNet == NetOnPageRef() ? m_selectedId : -1;
}

CPNObject* WorkbenchDocument::SelectedObject() const
{
    const CPNPetriNet* net = NetOnPage();
    const int id = SelectedObjectId();
    return net && id >= 0 ? FindObject(*net, id) : nullptr;
}

void WorkbenchDocument::SetSelection(ObjectStates states, int selectedId)
{
    const std::optional<NetRef> page = NetOnPageRef();
    if (page == m_selectionNet && states == m_selection && selectedId == m_selectedId)
        return;
    m_selectionNet = page;
    m_selection = std::move(states);
    m_selectedId = selectedId;
    // Copy, cut and delete follow what is selected.
    Notify(DocumentChange::Page | DocumentChange::Commands);
}

bool WorkbenchDocument::PruneSelection()
{
    const CPNPetriNet* net = NetOnPage();
    if (net != nullptr && m_selectionNet && m_selectionNet == NetOnPageRef()) {
        std::erase_if(m_selection,
                      [net](const auto& entry) { return FindObject(*net, entry.first) == nullptr; });
        if (m_selectedId >= 0 && FindObject(*net, m_selectedId) == nullptr)
            m_selectedId = -1;
    }
    if (m_shownId < 0 || PropertiesObject() != nullptr)
        return false;
    m_shownId = -1;
    return true;
}

CPNObject* WorkbenchDocument::PropertiesObject() const
{
    const CPNPetriNet* net = NetOnPage();
    return net && m_shownId >= 0 && m_shownNet == NetOnPageRef() ? FindObject(*net, m_shownId) : nullptr;
}

void WorkbenchDocument::ShowProperties(int objectId)
{
    m_shownNet = NetOnPageRef();
    m_shownId = objectId;
    Notify(DocumentChange::Properties);
}

void WorkbenchDocument::ClearProperties()
{
    m_shownId = -1;
    Notify(DocumentChange::Properties);
}

// Undo
// ---------------------------------------------------------------------------------------------------------

TestSnapshot WorkbenchDocument::Snapshot() const
{
    TestSnapshot snapshot;
    snapshot.hasTest = m_test != nullptr;
    snapshot.bytes = WriteDocument(false);
    snapshot.rows = m_rows.Captions();
    if (m_test) {
        for (const auto& question : m_test->Questions())
            snapshot.listIndexes.push_back(question->GetListIndex());
        if (const CPNQuestion* current = CurrentQuestion())
            snapshot.currentId = current->GetID();
    }
    return snapshot;
}

void WorkbenchDocument::Restore(const TestSnapshot& snapshot)
{
    std::unique_ptr<CPNTest> test;
    int current = -1;
    if (snapshot.hasTest) {
        // The bytes were written by this program a moment ago; they read back whole.
        test = ReadTestDocument(snapshot.bytes).test;
        // The bytes keep the list order; the rows of the question list are not stored in them.
        std::size_t i = 0;
        for (const auto& question : test->Questions()) {
            if (i < snapshot.listIndexes.size())
                question->SetListIndex(snapshot.listIndexes[i++]);
        }
        current = FindQuestion(*test, snapshot.currentId) ? snapshot.currentId : FrontQuestionId(test.get());
    }
    m_rows.Assign(snapshot.rows);
    // The selection and the properties pane keep the objects the step left, by id.
    ReplaceTest(std::move(test), current, true);
}

DocumentEdit WorkbenchDocument::BeginEdit(std::u16string name)
{
    ++m_openEdits;
    return DocumentEdit(*this, std::move(name));
}

void WorkbenchDocument::CloseEdit(const std::u16string& name)
{
    --m_openEdits;
    if (std::exchange(m_firedInEdit, false))
        AbsorbChange();
    else
        CommitStep(name);
}

void WorkbenchDocument::CommitStep(const std::u16string& name)
{
    if (m_undo.Commit(Snapshot(), name))
        Notify(DocumentChange::Commands);
}

void WorkbenchDocument::AbsorbChange()
{
    TestSnapshot now = Snapshot();
    const bool changed = !now.SameTest(m_undo.Current());
    m_undo.Absorb(std::move(now));
    if (changed && !m_forcedModified) {
        m_forcedModified = true;
        Notify(DocumentChange::Commands);
    }
}

void WorkbenchDocument::Undo()
{
    if (!m_undo.CanUndo())
        return;
    Restore(m_undo.Undo());
}

void WorkbenchDocument::Redo()
{
    if (!m_undo.CanRedo())
        return;
    Restore(m_undo.Redo());
}

void WorkbenchDocument::RegisterCommands(CommandRegistry& registry)
{
    registry.Register(
        CommandId::EditUndo, [this] { Undo(); },
        [this] {
            const std::u16string& name = m_undo.UndoName();
            return CommandState{CanUndo(), false, name.empty() ? u"&Späť" : u"&Späť: " + name};
        });
    registry.Register(
        CommandId::EditRedo, [this] { Redo(); },
        [this] {
            const std::u16string& name = m_undo.RedoName();
            return CommandState{CanRedo(), false, name.empty() ? u"&Znova" : u"&Znova: " + name};
        });
    registry.Register(
        CommandId::ConnectionCheck, [this] { ToggleConnectionCheck(); },
        [this] {
            return CommandState{ConnectionCheckEnabled(), m_checkRequested, {}};
        });
    // Edit mode stays switchable off should it be on over an exam test.
    registry.Register(
        CommandId::EditMode, [this] { SetEditMode(!m_editMode); },
        [this] {
            return CommandState{m_editMode || !IsExamTest(), m_editMode, {}};
        });
    registry.Register(
        CommandId::StepBack, [this] { StepBack(); },
        [this] {
            return CommandState{CanStepBack(), false, {}};
        });
    const auto replayRuns = [this] { return CommandState{m_replay.IsOn(), false, {}}; };
    registry.Register(
        CommandId::ReplayForward, [this] { ReplayForward(); },
        [this] {
            return CommandState{m_replay.NextTransition().has_value(), false, {}};
        });
    registry.Register(
        CommandId::ReplayBack, [this] { ReplayBack(); },
        [this] {
            return CommandState{m_replay.IsOn() && m_replay.Position() > 0, false, {}};
        });
    registry.Register(
        CommandId::ReplayToEnd, [this] { ReplayToEnd(); },
        [this] {
            return CommandState{m_replay.NextTransition().has_value(), false, {}};
        });
    registry.Register(
        CommandId::ReplayStop, [this] { StopReplay(); }, replayRuns);
    registry.Register(
        CommandId::ShowSolution, [this] { SetShowSolution(!IsShowSolution()); },
        [this] {
            return CommandState{CanShowSolution() || IsShowSolution(), IsShowSolution(), {}};
        });
}
