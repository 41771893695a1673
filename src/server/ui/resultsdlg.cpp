#include "resultsdlg.h"

#include "model/archive.h"
#include "server/admin/resultstable.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Columns that hold numbers sort as numbers.
bool IsNumberColumn(std::size_t column)
{
    return column == 2 || column == 7 || column == 8 || column == 9;
}

} // namespace

CResultsDlg::CResultsDlg(ServedFolder folder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder)), m_table(new QTableWidget(this)), m_note(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Výsledky"));
    m_table->setObjectName(QStringLiteral("results"));
    m_table->setColumnCount(static_cast<int>(kResultColumns.size()));
    QStringList headers;
    for (const std::u16string_view caption : kResultColumns)
        headers << Text(caption);
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);

    auto* refresh = new QPushButton(QStringLiteral("Obnoviť"), this);
    refresh->setObjectName(QStringLiteral("refresh"));
    auto* exportButton = new QPushButton(QStringLiteral("Export ..."), this);
    exportButton->setObjectName(QStringLiteral("export"));
    auto* close = new QPushButton(QStringLiteral("Zavrieť"), this);
    close->setObjectName(QStringLiteral("close"));
    for (QPushButton* button : {refresh, exportButton, close})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    resize(900, 420);

    connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { ChooseExportFile(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Refresh();
}

void CResultsDlg::Refresh()
{
    const ResultsReading reading = ReadResults(m_folder);
    m_table->setSortingEnabled(false);
    m_table->setRowCount(static_cast<int>(reading.rows.size()));
    for (std::size_t row = 0; row < reading.rows.size(); ++row) {
        const auto cells = ResultCells(reading.rows[row]);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem;
            bool number = false;
            const int value = Text(cells[column]).toInt(&number);
            if (IsNumberColumn(column) && number)
                item->setData(Qt::DisplayRole, value);
            else
                item->setText(Text(cells[column]));
            m_table->setItem(static_cast<int>(row), static_cast<int>(column), item);
        }
    }
    m_table->setSortingEnabled(true);
    m_table->resizeColumnsToContents();
    QStringList problems;
    for (const std::u16string& problem : reading.problems)
        problems << Text(problem);
    m_note->setText(problems.join(QLatin1Char('\n')));
}

bool CResultsDlg::ExportTo(const QString& file)
{
    const std::string csv = ResultsCsv(ReadResults(m_folder).rows);
    if (!WriteFileBytes(file.toStdString(),
                        std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()))) {
        m_note->setText(QStringLiteral("Súbor %1 sa nepodarilo zapísať.").arg(file));
        return false;
    }
    m_note->setText(QStringLiteral("Výsledky sú zapísané v súbore %1.").arg(file));
    return true;
}

void CResultsDlg::ChooseExportFile()
{
    QSettings settings;
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Export"),
                                                      settings.value(QStringLiteral("csvFolder")).toString(),
                                                      QStringLiteral("CSV (*.csv)"));
    if (file.isEmpty())
        return;
    settings.setValue(QStringLiteral("csvFolder"), QFileInfo(file).absolutePath());
    ExportTo(file);
}
