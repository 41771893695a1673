#include "poolkeys.h"

#include "gradingsteps.h"
#include "model/textcodec.h"
#include "questions/questionkinds.h"
#include "questions/test.h"
#include "servedfolder.h"

#include <map>

namespace {

// Where each text stands; nothing when a text repeats, as it then says nothing about the order.
std::optional<std::map<std::u16string, int>> Positions(const std::vector<std::u16string>& texts)
{
    std::map<std::u16string, int> positions;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        if (!positions.emplace(texts[static_cast<std::size_t>(i)], i).second)
            return std::nullopt;
    }
    return positions;
}

std::unique_ptr<CPNPetriNet> CopyOf(const CPNPetriNet* net)
{
    return net ? CopyNet(*net) : nullptr;
}

} // namespace

bool TakeKeyFromPool(CPNQuestion& given, const CPNQuestion& pool)
{
    const QuestionKindInfo* kind = FindQuestionKind(given.GetKind());
    if (!kind || given.GetKind() != pool.GetKind() || given.GetItemCount() != pool.GetItemCount())
        return false;
    const int items = given.GetItemCount();
    if (kind->gradedBy == GradedBy::SolutionNet) {
        given.SetSolutionNet(CopyOf(pool.GetSolutionNet()));
        return true;
    }
    if (kind->gradedBy == GradedBy::Requirements) {
        for (int bit = 0; bit < 32; ++bit) {
            const std::uint32_t flag = std::uint32_t{1} << bit;
            given.SetRequired(flag, pool.IsRequired(flag));
            given.SetRequiredValue(flag, pool.GetRequiredValue(flag));
        }
        return true;
    }
    if (kind->gradedBy != GradedBy::Key)
        return true; // no key to take
    switch (kind->answer) {
    case AnswerField::Ticks: {
        const auto mine = Positions(given.LeftItems());
        const auto theirs = Positions(pool.LeftItems());
        if (!mine || !theirs || mine->size() != theirs->size())
            return false;
        for (const auto& [text, position] : *theirs) {
            if (!mine->contains(text))
                return false;
        }
        for (const auto& [text, position] : *theirs)
            given.SetKeyTick(mine->at(text), pool.GetKeyTick(position));
        return true;
    }
    case AnswerField::Pairs: {
        // The left column keeps the pool's order; the right one is the student's own.
        const auto mine = Positions(given.RightItems());
        if (!mine || given.LeftItems() != pool.LeftItems())
            return false;
        std::vector<int> key(static_cast<std::size_t>(items), -1);
        for (int i = 0; i < items; ++i) {
            const int right = pool.GetKeyPair(i);
            if (right < 0)
                continue;
            const auto found = mine->find(pool.GetRightItem(right));
            if (found == mine->end())
                return false;
            key[static_cast<std::size_t>(i)] = found->second;
        }
        for (int i = 0; i < items; ++i)
            given.SetKeyPair(i, -1);
        for (int i = 0; i < items; ++i) {
            if (key[static_cast<std::size_t>(i)] >= 0)
                given.SetKeyPair(i, key[static_cast<std::size_t>(i)]);
        }
        return true;
    }
    default:
        return false; // a key of a shape this does not know
    }
}

PoolKeysReport TakeKeysFromPool(const ServedFolder& folder, std::optional<int> testId,
                                const std::optional<std::u16string>& login)
{
    PoolKeysReport report;
    std::u16string why;
    const std::unique_ptr<CPNTest> pool = folder.ReadPool(why);
    if (!pool) {
        report.failure = why;
        return report;
    }
    std::map<int, const CPNQuestion*> byId;
    for (const auto& question : pool->Questions())
        byId.emplace(question->GetID(), question.get());
    const StoreResult stored = folder.Change(FolderPart::Tests, [&](FolderDatabases& databases) {
        for (const auto& test : databases.tests.Tests()) {
            if ((testId && test->GetID() != *testId) || (login && test->GetOwner() != *login))
                continue;
            for (const auto& question : test->Questions()) {
                const auto found = byId.find(question->GetID());
                if (found == byId.end())
                    continue;
                if (TakeKeyFromPool(*question, *found->second))
                    ++report.questionsUpdated;
                else
                    report.mismatches.push_back(test->GetOwner() + u", test " +
                                                FromUtf8(std::to_string(test->GetID())) + u", otázka " +
                                                FromUtf8(std::to_string(question->GetID())));
            }
        }
        return report.questionsUpdated > 0;
    });
    if (!stored.Done() && stored.status != StoreResult::Status::Declined)
        report.failure = stored.reason;
    return report;
}
