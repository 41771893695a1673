#pragma once

// "Výsledky": the gradebook of the served folder as a sortable table, one row per test of the
// test database, with "Export ..." to CSV for the school's records and the release of the
// solutions of exam tests, for the tests of the chosen rows or for all.

#include <QDialog>

#include <vector>

class BrellisSession;
class Prompt;
class QLabel;
class QPushButton;
class QTableWidget;

class CResultsDlg : public QDialog
{
public:
    // The prompt asks before solutions are released.
    CResultsDlg(BrellisSession& session, Prompt& prompt, QWidget* parent = nullptr);

    // Reads the databases and the gradebook again.
    void Refresh();
    // Writes the table as CSV; false, with the reason shown under the table, when it cannot.
    bool ExportTo(const QString& file);
    // "Zverejniť riešenia": after a Yes, releases the solutions of the tests of the chosen rows.
    void ReleaseChosen();
    // "Zverejniť všetky riešenia": after a Yes, releases the solutions of every exam test.
    void ReleaseAll();
    // "Predĺžiť čas...": the test of the one chosen row gets the minutes with the reason.
    void ExtendChosen(int minutes, const QString& reason);
    // "Prehodnotiť...": grades the chosen rows' handed-in tests again, or every handed-in test
    // when no row is chosen, with a progress dialog that may stop it between tests; fromPool
    // first takes the keys of the question pool into those tests.
    void RegradeChosen(const QString& reason, bool overrideReview, bool fromPool = false);

private:
    struct ChosenRow
    {
        std::u16string login;
        int testId = 0;
    };

    void ChooseExportFile();
    void AskExtension();
    void AskRegrade();
    std::vector<int> ChosenTests() const;
    std::vector<ChosenRow> ChosenRows() const;

    BrellisSession& m_session;
    Prompt& m_prompt;
    QTableWidget* m_table;
    QLabel* m_note;
    QPushButton* m_releaseChosen;
    QPushButton* m_extend;
};
