#pragma once

// The server menu of the main window: the transfer commands with the login dialog, "Zmeniť
// používateľa", and "Zmenť IP adresu servera" for the address kept in the settings. A fetched test
// is saved as LOGIN.Ovnt and opened in the view (a graded one on its results), and its deadline is
// kept in the settings. A student's test from the server is handed in once "Odovzdaj Test" has
// graded it, an exam test once it was submitted, ungraded; the exam's results come back from the
// server ("Odovzdaj test na server" repeats a failed hand-in, and is grey once the server has
// decided or for a test graded before it was opened). A teacher fetches a student's test for
// review and stores it back. Every transfer runs beside a progress dialog that can stop it.

#include "workbench/document/commandregistry.h"
#include "workbench/document/workbenchdocument.h"
#include "workbench/flows/handintrigger.h"
#include "workbench/flows/servermenu.h"
#include "workbench/widgets/serverlogindialog.h"
#include "workbench/widgets/serveraddress.h"
#include "workbench/widgets/settingsdeadlines.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class QWidget;

class CServerMenuCommands
{
public:
    using OpenDocument = std::function<void(const QString& path)>;
    // Asks for a student's login; false when the user cancelled.
    using StudentQuestion = std::function<bool(QString& login)>;

    CServerMenuCommands(QWidget* parent, Prompt& prompt, WorkbenchDocument& document, OpenDocument open,
                        LoginDialogCredentials::Runner runLogin = {});

    // The transfer commands, "Zmeniť používateľa" and the server address, always enabled; the
    // hand-in and the storing of a student's test while the open test allows them.
    void RegisterCommands(CommandRegistry& registry);
    static bool Handles(int command);
    // Carries out a server command; false for any other id.
    bool Run(int command);

    // Saves the graded test locally and hands it in; false when it was not handed in. An exam
    // test's answers are saved and handed in, and the graded test the server sends back is opened
    // on its results page.
    bool HandInTest();

    // Asks the server for the time left of the open test (see ServerMenu::AskTimeLeft); the
    // deadline it gives is kept in the settings, where the time indicator reads it.
    void CheckTimeLeft(bool onRequest);

    // Tests ask for the address and the student's login here instead of a dialog.
    void SetAddressQuestion(AddressQuestion ask) { m_askAddress = std::move(ask); }
    void SetStudentQuestion(StudentQuestion ask) { m_askStudent = std::move(ask); }
    void SetLoginRunner(LoginDialogCredentials::Runner run) { m_login.SetRunner(std::move(run)); }
    // The service listens on the fixed port; tests run one on a free port.
    void SetPort(std::uint16_t port) { m_port = port; }
    // Tests give their own seconds for the deadline of a fetched test.
    void SetClock(ServerMenu::Clock clock) { m_menu.SetClock(std::move(clock)); }
    const ServerMenu& Menu() const { return m_menu; }

private:
    ServerEndpoint Endpoint() const;
    // The test with an owner saved where it belongs: its own file, or the owner's name in the
    // current folder; nothing when it cannot be written (the user is told).
    std::optional<std::filesystem::path> SaveForServer();
    bool HandInExam();
    // "Ulož databázu otázok" with a test open offers to write it as the local "quesdb" first.
    bool OfferTestAsQuestionPool(const std::filesystem::path& folder);
    void FetchStudentTest();
    void StoreStudentTest();
    bool HasGradedTestWithOwner() const;
    // "Odovzdaj test na server": an exam test, or a test graded here that the server has not
    // decided on yet.
    bool CanHandIn() const;
    void OpenFetchedTest(const std::filesystem::path& file);

    QWidget* m_parent;
    Prompt& m_prompt;
    WorkbenchDocument& m_document;
    OpenDocument m_open;
    LoginDialogCredentials m_login;
    CSettingsDeadlines m_deadlines;
    ServerMenu m_menu;
    AddressQuestion m_askAddress;
    StudentQuestion m_askStudent;
    std::uint16_t m_port = ServerEndpoint{}.port;
    std::unique_ptr<HandInTrigger> m_trigger;
};
