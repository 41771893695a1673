#pragma once

// How the core asks the person at the machine: a yes/no question or a message to acknowledge.
// The programs answer with message boxes; tests and the command-line tools with a script.

#include <deque>
#include <string>
#include <vector>

class Prompt
{
public:
    virtual ~Prompt() = default;
    virtual bool AskYesNo(const std::u16string& question) = 0;
    virtual void Tell(const std::u16string& message) = 0;
};

// Answers from a fixed list (then a default) and records everything it was asked or told.
class ScriptedPrompt : public Prompt
{
public:
    explicit ScriptedPrompt(bool defaultAnswer = false, std::deque<bool> answers = {})
        : m_defaultAnswer(defaultAnswer), m_answers(std::move(answers))
    {
    }

    bool AskYesNo(const std::u16string& question) override
    {
        asked.push_back(question);
        if (m_answers.empty())
            return m_defaultAnswer;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void Tell(const std::u16string& message) override { told.push_back(message); }

    std::vector<std::u16string> asked;
    std::vector<std::u16string> told;

private:
    bool m_defaultAnswer;
    std::deque<bool> m_answers;
};
