#pragma once

// "Výsledky": the gradebook of the served folder as a sortable table, one row per test of the
// test database, with "Export ..." to CSV for the school's records.

#include "server/servedfolder.h"

#include <QDialog>

class QLabel;
class QTableWidget;

class CResultsDlg : public QDialog
{
public:
    explicit CResultsDlg(ServedFolder folder, QWidget* parent = nullptr);

    // Reads the databases and the gradebook again.
    void Refresh();
    // Writes the table as CSV; false, with the reason shown under the table, when it cannot.
    bool ExportTo(const QString& file);

private:
    void ChooseExportFile();

    ServedFolder m_folder;
    QTableWidget* m_table;
    QLabel* m_note;
};
