#pragma once

// Dialog 130, "Generátor testov": per question kind how many questions a test gets and what
// they are worth, the test time, an exam or a practice test, and "Generuj". The counting and
// generating live in GeneratorForm; this only lays the fields out and hands their texts over.

#include "server/admin/generatorform.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class Prompt;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CTestGenerator : public QDialog
{
public:
    CTestGenerator(BrellisSession& session, Prompt& prompt, std::uint32_t seed, QWidget* parent = nullptr);

    // "Generuj": closes with Accepted after generating, or when the acting user is no teacher;
    // a shortage or a field without a number is told and the dialog stays open. Students who
    // fetched their test keep it unless the operator says yes when asked.
    void GenerateTests();
    // What the run did, for the main window's status line.
    const std::u16string& Summary() const { return m_summary; }

private:
    void Recount(int row);
    GeneratorFields Fields() const;
    QWidget* Control(int controlId) const;

    GeneratorForm m_form;
    Prompt& m_prompt;
    std::u16string m_summary;
    std::array<QLineEdit*, kGeneratorRowCount> m_requested{};
    std::array<QLineEdit*, kGeneratorRowCount> m_available{};
    std::array<QComboBox*, kGeneratorRowCount> m_points{};
    std::array<QCheckBox*, kGeneratorRowCount> m_filter{};
    QLineEdit* m_minutes = nullptr;
    QRadioButton* m_exam = nullptr;
};
