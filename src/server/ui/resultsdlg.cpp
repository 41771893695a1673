#include "resultsdlg.h"

#include "brellisdlg.h"
#include "model/archive.h"
#include "model/prompt.h"
#include "server/admin/brellissession.h"
#include "server/admin/resultstable.h"
#include "server/extension.h"
#include "server/stillwriting.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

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

// Classmates who still write a test with the same questions could be shown the key before they
// hand in: the question names them.
std::u16string WritingWarning(const std::vector<std::u16string>& writing)
{
    if (writing.empty())
        return {};
    return u"\n\nTest s rovnakými otázkami ešte píšu: " + LoginList(writing) +
           u". Kľúč by mohli vidieť skôr, ako ho odovzdajú.";
}

} // namespace

CResultsDlg::CResultsDlg(BrellisSession& session, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompt(prompt), m_table(new QTableWidget(this)),
      m_note(new QLabel(this)), m_releaseChosen(new QPushButton(QStringLiteral("Zverejniť riešenia"), this)),
      m_extend(new QPushButton(QStringLiteral("Predĺžiť čas..."), this))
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
    m_extend->setObjectName(QStringLiteral("extend"));
    m_extend->setEnabled(false);
    m_extend->setToolTip(QStringLiteral("Pridá študentovi vybraného riadku minúty k časovému limitu testu."));
    auto* regrade = new QPushButton(QStringLiteral("Prehodnotiť..."), this);
    regrade->setObjectName(QStringLiteral("regrade"));
    regrade->setToolTip(QStringLiteral("Opraví odovzdané testy vybraných riadkov (alebo všetky) znova podľa "
                                       "kľúčov, ktoré sú teraz v databáze testov."));
    auto* close = new QPushButton(QStringLiteral("Zavrieť"), this);
    close->setObjectName(QStringLiteral("close"));
    for (QPushButton* button : {refresh, exportButton, m_extend, regrade, m_releaseChosen, releaseAll, close})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(exportButton);
    buttons->addWidget(m_extend);
    buttons->addWidget(regrade);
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
    connect(m_extend, &QPushButton::clicked, this, [this] { AskExtension(); });
    connect(regrade, &QPushButton::clicked, this, [this] { AskRegrade(); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        m_releaseChosen->setEnabled(!ChosenTests().empty());
        m_extend->setEnabled(ChosenRows().size() == 1);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Refresh();
}

void CResultsDlg::Refresh()
{
    const ResultsReading reading = ReadResults(m_session.Served());
    m_table->setSortingEnabled(false);
    // The question columns come and go with the tests the gradebook holds.
    QStringList headers;
    for (const std::u16string& caption : ResultHeaders(reading.columns))
        headers << Text(caption);
    m_table->setColumnCount(static_cast<int>(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setRowCount(static_cast<int>(reading.rows.size()));
    for (std::size_t row = 0; row < reading.rows.size(); ++row) {
        const auto cells = ResultCells(reading.rows[row], reading.columns);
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
    const std::string csv = ResultsCsv(ReadResults(m_session.Served()));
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
    // The served folder is no place for the school's records: students' files live there.
    const QString folder = settings.value(kCsvFolderKey, QDir::homePath()).toString();
    QFileDialog dialog(this, QStringLiteral("Export"), QDir(folder).filePath(QStringLiteral("vysledky.csv")),
                       QStringLiteral("CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The extension goes on before the dialog asks about replacing a file, not after.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().front();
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
    std::set<std::u16string> writing;
    for (const int id : tests) {
        for (std::u16string& login : StillWriting(m_session.Served(), id))
            writing.insert(std::move(login));
    }
    const QString question =
        QStringLiteral("Naozaj chcete zverejniť riešenia testov %1? ").arg(ids.join(u", ")) +
        Text(kReleaseWarning) + Text(WritingWarning({writing.begin(), writing.end()}));
    if (!m_prompt.AskYesNo(question.toStdU16String()))
        return;
    m_note->setText(Text(m_session.ReleaseSolutions(tests).reason));
}

void CResultsDlg::ReleaseAll()
{
    if (!m_prompt.AskYesNo(u"Naozaj chcete zverejniť riešenia všetkých skúškových testov? " +
                           std::u16string(kReleaseWarning) +
                           WritingWarning(StillWriting(m_session.Served(), std::nullopt))))
        return;
    m_note->setText(Text(m_session.ReleaseAllSolutions().reason));
}

std::vector<CResultsDlg::ChosenRow> CResultsDlg::ChosenRows() const
{
    std::vector<ChosenRow> rows;
    for (const QTableWidgetItem* item : m_table->selectedItems()) {
        if (item->column() != kTestColumn)
            continue;
        const QTableWidgetItem* login = m_table->item(item->row(), 0);
        if (login)
            rows.push_back({login->text().toStdU16String(), item->data(Qt::UserRole).toInt()});
    }
    return rows;
}

void CResultsDlg::AskExtension()
{
    const std::vector<ChosenRow> rows = ChosenRows();
    if (rows.size() != 1)
        return;
    const QString who = QStringLiteral("%1, test %2").arg(Text(rows.front().login)).arg(rows.front().testId);
    bool ok = false;
    const int minutes = QInputDialog::getInt(this, QStringLiteral("Predĺžiť čas"),
                                             QStringLiteral("Koľko minút pridať (%1):").arg(who), 10, 1,
                                             kMaxExtensionMinutes, 1, &ok);
    if (!ok)
        return;
    const QString reason = QInputDialog::getText(this, QStringLiteral("Predĺžiť čas"),
                                                 QStringLiteral("Dôvod predĺženia (zostane v zázname):"),
                                                 QLineEdit::Normal, QString(), &ok)
                               .trimmed();
    if (!ok)
        return;
    if (reason.isEmpty()) {
        m_note->setText(QStringLiteral("Bez dôvodu sa čas nepredlžuje; zadajte dôvod."));
        return;
    }
    ExtendChosen(minutes, reason);
}

void CResultsDlg::ExtendChosen(int minutes, const QString& reason)
{
    const std::vector<ChosenRow> rows = ChosenRows();
    if (rows.size() != 1)
        return;
    const ChangeOutcome outcome =
        m_session.ExtendTime(rows.front().login, rows.front().testId, minutes, reason.toStdU16String());
    Refresh();
    m_note->setText(Text(outcome.reason));
}

void CResultsDlg::AskRegrade()
{
    const std::size_t chosen = ChosenRows().size();
    QDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Prehodnotiť"));
    auto* what = new QLabel(chosen ? QStringLiteral("Odovzdané testy vybraných riadkov (%1) sa opravia znova "
                                                    "podľa kľúčov, ktoré sú teraz v databáze testov.")
                                         .arg(chosen)
                                   : QStringLiteral("Všetky odovzdané testy sa opravia znova podľa kľúčov, ktoré "
                                                    "sú teraz v databáze testov."),
                                &ask);
    what->setWordWrap(true);
    auto* reason = new QLineEdit(QStringLiteral("oprava kľúča"), &ask);
    auto* overrideReview =
        new QCheckBox(QStringLiteral("Prehodnotiť aj otázky, ktorých body nastavil učiteľ"), &ask);
    auto* fromPool =
        new QCheckBox(QStringLiteral("Najprv prevziať kľúče z databázy otázok (quesdb)"), &ask);
    fromPool->setToolTip(QStringLiteral("Pre kľúč opravený v databáze otázok: testy ho prevezmú v poradí "
                                        "možností, ktoré dostal každý študent."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    auto* form = new QFormLayout(&ask);
    form->addRow(what);
    form->addRow(QStringLiteral("Dôvod:"), reason);
    form->addRow(overrideReview);
    form->addRow(fromPool);
    form->addRow(buttons);
    if (ask.exec() != QDialog::Accepted)
        return;
    if (reason->text().trimmed().isEmpty()) {
        m_note->setText(QStringLiteral("Bez dôvodu sa neprehodnocuje; zadajte dôvod."));
        return;
    }
    RegradeChosen(reason->text().trimmed(), overrideReview->isChecked(), fromPool->isChecked());
}

void CResultsDlg::RegradeChosen(const QString& reason, bool overrideReview, bool fromPool)
{
    std::vector<RegradeRequest> requests;
    RegradeRequest request;
    request.reason = reason.toStdU16String();
    request.overrideReview = overrideReview;
    request.fromPool = fromPool;
    const std::vector<ChosenRow> rows = ChosenRows();
    for (const ChosenRow& row : rows) {
        request.login = row.login;
        request.testId = row.testId;
        requests.push_back(request);
    }
    if (rows.empty())
        requests.push_back(request);

    QProgressDialog progress(QStringLiteral("Prehodnocujú sa odovzdané testy..."), QStringLiteral("Zrušiť"), 0, 0,
                             this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    int regraded = 0;
    QStringList problems;
    bool cancelled = false;
    bool behind = false;
    for (std::size_t i = 0; i < requests.size() && !cancelled; ++i) {
        requests[i].progress = [&](std::size_t done, std::size_t total) {
            // One chosen row is one request: count rows then, tests otherwise.
            progress.setMaximum(static_cast<int>(rows.empty() ? total : requests.size()));
            progress.setValue(static_cast<int>(rows.empty() ? done : i));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        };
        const RegradeReport report = m_session.Regrade(requests[i]);
        if (!report.failure.empty()) {
            problems << Text(report.failure);
            break;
        }
        cancelled = report.cancelled;
        behind = behind || report.repairNeeded;
        for (const std::u16string& mismatch : report.poolMismatches)
            problems << QStringLiteral("%1 sa nezhoduje s otázkou v quesdb, kľúč zostal").arg(Text(mismatch));
        for (const RegradedTest& test : report.tests) {
            if (test.regraded)
                ++regraded;
            else
                problems << QStringLiteral("%1, test %2: %3").arg(Text(test.login)).arg(test.testId).arg(Text(test.problem));
        }
    }
    progress.reset();
    Refresh();
    QString note = QStringLiteral("Prehodnotené testy: %1.").arg(regraded);
    if (cancelled)
        note += QStringLiteral(" Prehodnocovanie bolo zastavené.");
    if (behind)
        note += QStringLiteral(" Súbory niektorých študentov sa nepodarilo zapísať; výsledky sú uložené a "
                               "súbory sa zapíšu znova pri ďalšom spustení služby.");
    if (!problems.isEmpty())
        note += QStringLiteral("\nNeprehodnotené: ") + problems.join(QStringLiteral("; "));
    m_note->setText(note);
}
