#include "testgeneratordlg.h"

#include "model/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString Name(const char* prefix, int controlId)
{
    return QString::fromLatin1(prefix) + QString::number(controlId);
}

} // namespace

CTestGenerator::CTestGenerator(BrellisSession& session, Prompt& prompt, std::uint32_t seed, QWidget* parent)
    : QDialog(parent), m_form(session, seed), m_prompt(prompt)
{
    setWindowTitle(QStringLiteral("Generátor testov"));
    auto* layout = new QVBoxLayout(this);

    std::array<QGridLayout*, kGeneratorFrames.size()> grids{};
    for (std::size_t frame = 0; frame < kGeneratorFrames.size(); ++frame) {
        auto* box = new QGroupBox(Text(kGeneratorFrames[frame]), this);
        grids[frame] = new QGridLayout(box);
        int column = 1;
        for (const char* heading : {"Počet otázok", "Dostupných", "Bodov za otázku", "Triediť"})
            grids[frame]->addWidget(new QLabel(QString::fromUtf8(heading), box), 0, column++);
        layout->addWidget(box);
    }

    for (std::size_t row = 0; row < kGeneratorRows.size(); ++row) {
        const GeneratorRow& kindRow = kGeneratorRows[row];
        QGridLayout* grid = grids[kindRow.frame];
        QWidget* box = grid->parentWidget();
        const int line = grid->rowCount();

        auto* caption = new QLabel(Text(FindQuestionKind(kindRow.kind)->generatorLabel), box);
        m_requested[row] = new QLineEdit(QStringLiteral("0"), box);
        m_requested[row]->setObjectName(Name("requested", kindRow.requestedId));
        m_available[row] = new QLineEdit(QString::number(m_form.Available()[row]), box);
        m_available[row]->setObjectName(Name("available", kindRow.availableId));
        m_available[row]->setReadOnly(true);
        m_points[row] = new QComboBox(box);
        m_points[row]->setObjectName(Name("points", kindRow.pointsId));
        m_points[row]->setEditable(true);
        for (const std::u16string& points : m_form.PointTexts(static_cast<int>(row)))
            m_points[row]->addItem(Text(points));
        m_points[row]->setCurrentIndex(-1);
        m_points[row]->setEditText(QString());
        m_filter[row] = new QCheckBox(box);
        m_filter[row]->setObjectName(Name("filter", kindRow.filterId));

        grid->addWidget(caption, line, 0);
        grid->addWidget(m_requested[row], line, 1);
        grid->addWidget(m_available[row], line, 2);
        grid->addWidget(m_points[row], line, 3);
        grid->addWidget(m_filter[row], line, 4);
        for (QWidget* widget : {static_cast<QWidget*>(caption), static_cast<QWidget*>(m_requested[row]),
                                static_cast<QWidget*>(m_available[row]), static_cast<QWidget*>(m_points[row]),
                                static_cast<QWidget*>(m_filter[row])})
            widget->setEnabled(IsRowEnabled(kindRow));

        const int index = static_cast<int>(row);
        connect(m_points[row], &QComboBox::currentIndexChanged, this, [this, index] { Recount(index); });
        connect(m_filter[row], &QCheckBox::clicked, this, [this, index] { Recount(index); });
    }

    auto* timeBox = new QGroupBox(QStringLiteral("Čas testu"), this);
    m_minutes = new QLineEdit(QStringLiteral("0"), timeBox);
    m_minutes->setObjectName(Name("minutes", kTestTimeId));
    m_minutes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_minutes));
    auto* timeLayout = new QHBoxLayout(timeBox);
    timeLayout->addWidget(m_minutes);
    timeLayout->addWidget(new QLabel(QStringLiteral("minút"), timeBox));
    layout->addWidget(timeBox);

    auto* modeBox = new QGroupBox(QStringLiteral("Druh testu"), this);
    m_exam = new QRadioButton(QStringLiteral("Skúška"), modeBox);
    m_exam->setObjectName(QStringLiteral("exam"));
    m_exam->setToolTip(QStringLiteral("Študent dostane test bez kľúča; opraví ho server."));
    m_exam->setChecked(true);
    auto* practice = new QRadioButton(QStringLiteral("Cvičný test"), modeBox);
    practice->setObjectName(QStringLiteral("practice"));
    practice->setToolTip(QStringLiteral("Študent dostane test aj s kľúčom."));
    auto* modeLayout = new QHBoxLayout(modeBox);
    modeLayout->addWidget(m_exam);
    modeLayout->addWidget(practice);
    layout->addWidget(modeBox);

    auto* generate = new QPushButton(QStringLiteral("Generuj"), this);
    generate->setObjectName(QStringLiteral("generate"));
    generate->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Zrušiť"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generate);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(generate, &QPushButton::clicked, this, [this] { GenerateTests(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CTestGenerator::Recount(int row)
{
    const int count =
        m_form.Recount(row, m_filter[row]->isChecked(), m_points[row]->currentText().toStdU16String());
    m_available[row]->setText(QString::number(count));
}

GeneratorFields CTestGenerator::Fields() const
{
    GeneratorFields fields;
    for (std::size_t row = 0; row < kGeneratorRows.size(); ++row) {
        fields.requested[row] = m_requested[row]->text().toStdU16String();
        fields.points[row] = m_points[row]->currentText().toStdU16String();
        fields.filter[row] = m_filter[row]->isChecked();
    }
    fields.minutes = m_minutes->text().toStdU16String();
    fields.exam = m_exam->isChecked();
    return fields;
}

QWidget* CTestGenerator::Control(int controlId) const
{
    for (std::size_t row = 0; row < kGeneratorRows.size(); ++row) {
        if (kGeneratorRows[row].requestedId == controlId)
            return m_requested[row];
        if (kGeneratorRows[row].pointsId == controlId)
            return m_points[row];
    }
    return controlId == kTestTimeId ? m_minutes : nullptr;
}

void CTestGenerator::GenerateTests()
{
    const GenerateOutcome outcome = m_form.Generate(Fields(), m_prompt);
    if (outcome.action == GenerateOutcome::Action::Stay) {
        m_prompt.Tell(outcome.message);
        if (QWidget* field = Control(outcome.invalidControlId))
            field->setFocus();
        return;
    }
    m_summary = outcome.summary;
    accept();
}
