#include "menutable.h"

#include "questions/questionkinds.h"

namespace {

MenuItem Cmd(int id, const char* caption, QStringList shortcuts = {})
{
    return {MenuItem::Kind::Command, id, QString::fromUtf8(caption), std::move(shortcuts), {}};
}

MenuItem Separator()
{
    return {MenuItem::Kind::Separator, 0, {}, {}, {}};
}

MenuItem Submenu(const char* caption, std::vector<MenuItem> children, int id = 0)
{
    return {MenuItem::Kind::Submenu, id, QString::fromUtf8(caption), {}, std::move(children)};
}

std::vector<MenuItem> MakeMenuBar()
{
    using namespace CommandId;
    return {
        Submenu(
            "&Súbor",
            {
                Cmd(NewTest, "Nový &Test", {"Ctrl+T"}),
                Cmd(FileOpen, "&Otvoriť...", {"Ctrl+O"}),
                Separator(),
                Submenu("&Pridať otázku",
                        {
                            Submenu("Textová otázka", {Cmd(AddChoose, "Vyber správne odpovede"),
                                                       Cmd(AddPairs, "Spoj súvisiace"),
                                                       Cmd(AddWriteAnswer, "Napíš správnu odpoveď")}),
                            Separator(),
                            Submenu("Dokonči PN", {Cmd(AddCompleteNet, "Dokonči PN"),
                                                   Cmd(AddCompleteNetReq, "Dokonči PN podľa požiadaviek")}),
                            Separator(),
                            Submenu("Nakresli PN",
                                    {Cmd(AddDrawNet, "Nakresli PN"),
                                     Cmd(AddDrawNetReq, "Nakresli PN podľa požiadaviek"),
                                     Cmd(AddDrawNetUngraded, "Nakresli PN (bez automatickej opravy)")}),
                        }),
                Cmd(DeleteQuestion, "&Odstrániť otázku"),
                Separator(),
                Cmd(FileSave, "&Uložiť", {"Ctrl+S"}),
                Cmd(FileSaveAs, "Uložiť &ako..."),
                Cmd(EncryptFile, "Zašifru&j súbor"),
                Separator(),
                Cmd(ImportPnml, "Importovať PNML..."),
                Cmd(ExportFile, "Exportovať..."),
                Separator(),
                Cmd(FilePrint, "Tlačiť...", {"Ctrl+P"}),
                Cmd(FilePrintPreview, "Ukážka pred tlačou"),
                Cmd(FilePageSetup, "Nastavenie strany..."),
                Separator(),
                Submenu("Posledné &súbory", {Cmd(FileRecent, "Naposledy použité")}),
                Separator(),
                Cmd(SubmitTest, "Odovzdaj Test"),
                Separator(),
                Cmd(AppExit, "S&končiť"),
            }),
        Submenu("Úpr&avy",
                {
                    Cmd(EditMode, "Upraviť &otázky"),
                    Cmd(ChangeUser, "&Zmeniť používateľa"),
                    Separator(),
                    Cmd(EditUndo, "&Späť", {"Ctrl+Z", "Alt+Backspace"}),
                    Cmd(EditRedo, "&Znova", {"Ctrl+Y", "Ctrl+Shift+Z"}),
                    Separator(),
                    Cmd(EditCut, "&Vystrihnúť", {"Ctrl+X", "Shift+Del"}),
                    Cmd(EditCopy, "&Kopírovať", {"Ctrl+C", "Ctrl+Ins"}),
                    Cmd(EditPaste, "Pri&lepiť", {"Ctrl+V", "Shift+Ins"}),
                    Cmd(DeleteSelection, "Zmazať &výber", {"Del"}),
                }),
        Submenu("&Nástroje",
                {
                    Cmd(ConnectionCheck, "Kontrola Spájania"),
                    Cmd(Simulation, "Simulácia"),
                    Cmd(ResetMarking, "Počiatočné značkovanie"),
                    Cmd(StepBack, "Krok späť"),
                    Separator(),
                    Cmd(ReplayForward, "Ďalší krok", {"F8"}),
                    Cmd(ReplayBack, "Predchádzajúci krok", {"Shift+F8"}),
                    Cmd(ReplayToEnd, "Na koniec", {"Ctrl+F8"}),
                    Cmd(ReplayStop, "Ukončiť prehrávanie"),
                    Separator(),
                    Cmd(ArrangeNet, "Usporiadať sieť"),
                    Cmd(NetProperties, "Vlastnosti siete"),
                    Separator(),
                    Cmd(ClassicGestures, "Klasické rozpoznávanie gest"),
                }),
        Submenu("Zo&braziť",
                {
                    Submenu("&Panely s nástrojmi a plávajúce okná", {}, ViewToolbars),
                    Cmd(ViewStatusBar, "&Stavový riadok"),
                    Submenu("&Vzhľad programu", {}),
                    Separator(),
                    Cmd(ShowSolution, "Zobraz &riešenie"),
                    Separator(),
                    Cmd(ZoomIn, "Priblížiť", {"Ctrl++", "Ctrl+="}),
                    Cmd(ZoomOut, "Oddialiť", {"Ctrl+-"}),
                    Cmd(ZoomActualSize, "Skutočná veľkosť", {"Ctrl+0"}),
                    Cmd(ZoomFit, "Prispôsobiť oknu"),
                }),
        Submenu("S&erver",
                {
                    Cmd(FetchTest, "Získaj t&est"),
                    Cmd(HandInTest, "Odovzdaj test na server"),
                    Cmd(ServerAddress, "Zmenť &IP adresu servera"),
                    Separator(),
                    Cmd(FetchStudentTest, "Získaj test študenta..."),
                    Cmd(StoreStudentTest, "Ulož test študenta"),
                    Separator(),
                    Cmd(FetchStudents, "Získaj databázu študento&v"),
                    Cmd(FetchQuestions, "Získaj databázu &otázok"),
                    Cmd(FetchTests, "Získaj databázu &testov"),
                    Separator(),
                    Cmd(StoreStudents, "Ulož databázu štude&ntov"),
                    Cmd(StoreQuestions, "Ulož databázu otázo&k"),
                    Cmd(StoreTests, "Ulož databázu te&stov"),
                }),
        Submenu("&Pomocník",
                {
                    Cmd(HelpFinder, "&Pomocník pre Orvane"),
                    Separator(),
                    Cmd(AppAbout, "&Čo je Orvane..."),
                }),
    };
}

} // namespace

const std::vector<MenuItem>& MenuBarTable()
{
    static const std::vector<MenuItem> table = MakeMenuBar();
    return table;
}

const std::vector<int>& StandardToolbarCommands()
{
    using namespace CommandId;
    static const std::vector<int> commands = {FileNew, FileOpen,  FileSave,  0,          DeleteQuestion,
                                              EditCut, EditCopy,  EditPaste, 0,          SubmitTest,
                                              0,       FilePrint, AppAbout,  ContextHelp};
    return commands;
}

const std::vector<int>& AddQuestionCommands()
{
    static const std::vector<int> commands = [] {
        std::vector<int> ids;
        for (const QuestionKindInfo& info : QuestionKinds()) {
            if (info.addCommand != 0)
                ids.push_back(info.addCommand);
        }
        return ids;
    }();
    return commands;
}
