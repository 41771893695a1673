#pragma once

// The server window: the users with their fields, the file service switch with its status
// lines, the tests of the shown user with their questions, and the test generator. Every
// action is one operation of the session; a refused change is told in the status lines.

#include "server/admin/brellissession.h"
#include "server/fileservice.h"

#include <QDialog>
#include <QLatin1String>

#include <memory>
#include <string>

// The server window's keys in its settings (organisation "Orvane", application "Brellis").
inline constexpr QLatin1String kGeometryKey("geometry");
inline constexpr QLatin1String kCsvFolderKey("csvFolder");
// Whether the file service ran when the window last switched it or was closed.
inline constexpr QLatin1String kServiceRunningKey("serviceRunning");

class Prompt;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class CBrellisDlg : public QDialog
{
public:
    // The prompt asks "Vyčistiť"'s question and carries the generator's messages.
    CBrellisDlg(BrellisSession& session, FileServiceOptions serviceOptions, Prompt& prompt,
                QWidget* parent = nullptr);
    ~CBrellisDlg() override;

    // Fills the user list again from the session's users.
    void RefreshUserList();
    void ShowSelectedUser();
    void StartService();
    void StopService();
    // After the login: switches the service on when it was running as the window last closed,
    // so that a restart of the machine does not leave the students without their server.
    void ResumeService();
    void ImportFrom(const QString& file);
    void ExportTo(const QString& file);
    // A line of the status list; also called from the service's threads through the event loop.
    void AddStatus(const QString& line);

    FileService& Service() { return *m_service; }
    QStringList StatusLines() const;

    // Every way of closing ends here: while the service runs it asks first, since nobody can
    // connect while the window is closed; closing remembers whether the service ran.
    void done(int result) override;

private:
    void Report(const ChangeOutcome& outcome);
    void RememberService(bool running);
    void ShowServiceState();
    void ResetQuestionFields();
    void ListQuestions();
    void ShowQuestion();
    void ShowTests();
    void RenameUser();
    void ChangeName();
    void ChangeTeacherFlag(bool teacher);
    void ChangePassword();
    void AddUser();
    void RemoveUser();
    void RemoveAllStudents();
    void GenerateTests();
    void ChooseImportFile();
    void ChooseExportFile();

    BrellisSession& m_session;
    Prompt& m_prompt;
    std::unique_ptr<FileService> m_service;
    std::u16string m_shownLogin;

    QListWidget* m_userList;
    QCheckBox* m_teacher;
    QLineEdit* m_login;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QComboBox* m_tests;
    QListWidget* m_questions;
    QLineEdit* m_questionLine;
    QPlainTextEdit* m_questionText;
    QPlainTextEdit* m_thirdText;
    QLineEdit* m_points;
    QLabel* m_serviceState;
    QListWidget* m_status;
};
