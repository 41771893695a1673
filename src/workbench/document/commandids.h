#pragma once

// Every command of the workbench, named once. The numbers are the ones the menus, the toolbar and
// stored layouts have always used.

namespace CommandId {
enum : int
{
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePageSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    FileRecent = 57616,
    AppExit = 57665,
    AppAbout = 57664,
    EditUndo = 57643,
    EditRedo = 57644,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    NextPane = 57680,
    PreviousPane = 57681,
    ContextHelp = 57669,
    Help = 57670,
    HelpFinder = 57667,
    ViewToolbars = 59392,
    ViewStatusBar = 59393,
    NewTest = 32771,
    ConnectionCheck = 32772,
    AddPairs = 32774,
    AddCompleteNetReq = 32776,
    AddChoose = 32777,
    AddCompleteNet = 32778,
    AddDrawNet = 32780,
    AddDrawNetReq = 32781,
    AddDrawNetUngraded = 32782,
    AddWriteAnswer = 32783,
    EditMode = 32792,
    SubmitTest = 32793,
    DeleteQuestion = 32795,
    FetchTest = 32803,
    FetchStudents = 32804,
    FetchQuestions = 32805,
    FetchTests = 32806,
    StoreStudents = 32807,
    StoreQuestions = 32808,
    StoreTests = 32809,
    ChangeUser = 32811,
    Simulation = 32814,
    ServerAddress = 32817,
    EncryptFile = 32819,
    // Commands the workbench added later take numbers from here on.
    ClassicGestures = 32830,
    ImportPnml = 32831,
    ExportFile = 32832,
    // The hand-in and the teacher's review of a student's test.
    HandInTest = 32840,
    FetchStudentTest = 32841,
    StoreStudentTest = 32842,
    // Puts back the marking the token game began with.
    ResetMarking = 32850,
    // Shows the solution net of the question on the page instead of the answer or the template.
    ShowSolution = 32851,
    // Takes back the last firing of the token game.
    StepBack = 32852,
    // Replaying a witness of a property that fails: one step on, one back, to its end, and leaving.
    ReplayForward = 32853,
    ReplayBack = 32854,
    ReplayToEnd = 32855,
    ReplayStop = 32856,
    // The properties of the net on the page, with the level of each transition.
    NetProperties = 32857,
    // Deletes the selected objects of the net on the page.
    DeleteSelection = 32860,
    // "Usporiadať sieť": lays the net on the page out anew.
    ArrangeNet = 32880,
    // The view's zoom; the page itself keeps its size.
    ZoomIn = 32881,
    ZoomOut = 32882,
    ZoomActualSize = 32883,
    ZoomFit = 32884,
};
} // namespace CommandId
