#include "resultsdlg.h"

#include "brellisdlg.h"
#include "model/archive.h"
#include "model/prompt.h"
#include "server/admin/brellissession.h"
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

#include <algorithm>

namespace {

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Columns that hold numbers sort as numbers; so do the question columns after the fixed ones.
bool IsNumberColumn(std::size_t column)
{
    return column == 2 || column == 7 || column == 8 || column == 9 || column >= kResultColumns.size();
}

constexpr int kTestColumn = 2;

// Said before either release: it cannot be taken back once a student has fetched his file.
constexpr std::u16string_view kReleaseWarning =
    u"Študenti, ktorí test odovzdali, uvidia vo svojom súbore kľúč so správnymi odpoveďami. "
    u"Zverejnenie sa nedá vrátiť.";

} // namespace

CResultsDlg::CResultsDlg(BrellisSession& session, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompt(prompt), m_table(new QTableWidget(this)),
      m_note(new QLabel(this)), m_releaseChosen(new QPushButton(QStringLiteral("Zverejniť riešenia"), this))
{
    setWindowTitle(QStringLiteral("Výsledky"));
    m_table->setObjectName(QStringLiteral("results"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);

    auto* refresh = new QPushButton(QStringLiteral("Obnoviť"), this);
    refresh->setObjectName(QStringLiteral("refresh"));
    auto* exportButton = new QPushButton(QStringLiteral("Export ..."), this);
    exportButton->setObjectName(QStringLiteral("export"));
    m_releaseChosen->setObjectName(QStringLiteral("releaseChosen"));
    m_releaseChosen->setEnabled(false);
    auto* releaseAll = new QPushButton(QStringLiteral("Zverejniť všetky riešenia"), this);
    releaseAll->setObjectName(QStringLiteral("releaseAll"));
    auto* close = new QPushButton(QStringLiteral("Zavrieť"), this);
    close->setObjectName(QStringLiteral("close"));
    for (QPushButton* button : {refresh, exportButton, m_releaseChosen, releaseAll, close})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(exportButton);
    buttons->addWidget(m_releaseChosen);
    buttons->addWidget(releaseAll);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    resize(900, 420);

    connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { ChooseExportFile(); });
    connect(m_releaseChosen, &QPushButton::clicked, this, [this] { ReleaseChosen(); });
    connect(releaseAll, &QPushButton::clicked, this, [this] { ReleaseAll(); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_releaseChosen->setEnabled(!ChosenTests().empty()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Refresh();
}

void CResultsDlg::Refresh()
{
    const ResultsReading reading = ReadResults(m_session.Served());
    m_table->setSortingEnabled(false);
    // The question columns come and go with the tests the gradebook holds.
    QStringList headers;
    for (const std::u16string& caption : ResultHeaders(reading.rows))
        headers << Text(caption);
    m_table->setColumnCount(static_cast<int>(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    const std::size_t questionColumns = QuestionColumns(reading.rows);
    m_table->setRowCount(static_cast<int>(reading.rows.size()));
    for (std::size_t row = 0; row < reading.rows.size(); ++row) {
        const auto cells = ResultCells(reading.rows[row], questionColumns);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem;
            bool number = false;
            const int value = Text(cells[column]).toInt(&number);
            if (IsNumberColumn(column) && number)
                item->setData(Qt::DisplayRole, value);
            else
                item->setText(Text(cells[column]));
            if (column == kTestColumn)
                item->setData(Qt::UserRole, reading.rows[row].testId);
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
    const std::string csv = ResultsCsv(ReadResults(m_session.Served()).rows);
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
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Export"), settings.value(kCsvFolderKey).toString(),
                                     QStringLiteral("CSV (*.csv)"));
    if (file.isEmpty())
        return;
    settings.setValue(kCsvFolderKey, QFileInfo(file).absolutePath());
    ExportTo(file);
}

std::vector<int> CResultsDlg::ChosenTests() const
{
    std::vector<int> tests;
    for (const QTableWidgetItem* item : m_table->selectedItems()) {
        if (item->column() == kTestColumn)
            tests.push_back(item->data(Qt::UserRole).toInt());
    }
    std::sort(tests.begin(), tests.end());
    tests.erase(std::unique(tests.begin(), tests.end()), tests.end());
    return tests;
}

void CResultsDlg::ReleaseChosen()
{
    const std::vector<int> tests = ChosenTests();
    if (tests.empty())
        return;
    QStringList ids;
    for (const int id : tests)
        ids << QString::number(id);
    const QString question =
        QStringLiteral("Naozaj chcete zverejniť riešenia testov %1? ").arg(ids.join(u", ")) +
        Text(kReleaseWarning);
    if (!m_prompt.AskYesNo(question.toStdU16String()))
        return;
    m_note->setText(Text(m_session.ReleaseSolutions(tests).reason));
}

void CResultsDlg::ReleaseAll()
{
    if (!m_prompt.AskYesNo(u"Naozaj chcete zverejniť riešenia všetkých skúškových testov? " +
                           std::u16string(kReleaseWarning)))
        return;
    m_note->setText(Text(m_session.ReleaseAllSolutions().reason));
}
