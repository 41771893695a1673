#include "question.h"

#include "questionkinds.h"

#include <algorithm>
#include <string>

namespace {

const std::u16string kOptionPlaceholder = u"<zadaj položku>";
const std::u16string kLeftPlaceholder = u"<zadaj položku ľavej strany>";
const std::u16string kRightPlaceholder = u"<zadaj položku pravej strany>";

// Arrays are stored as a count and the elements; a count of 0 stands for no array.
void SerializeInts(CArchive& ar, std::vector<int>& values)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(values.size());
        for (int v : values)
            ar << static_cast<std::int32_t>(v);
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    values.assign(ar.ReadCount(count, 4), 0);
    for (int& v : values)
        ar >> v;
}

void SerializeStrings(CArchive& ar, std::vector<std::u16string>& values)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(values.size());
        for (const auto& v : values)
            ar << v;
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    // Every string takes at least its one-byte length.
    values.assign(ar.ReadCount(count, 1), std::u16string());
    for (auto& v : values)
        ar >> v;
}

void SerializeNet(CArchive& ar, std::unique_ptr<CPNPetriNet>& net)
{
    if (ar.IsStoring()) {
        if (net) {
            ar << std::int32_t(1);
            ar.WriteObject(net.get());
        } else {
            ar << std::int32_t(0);
        }
        return;
    }
    std::int32_t present = 0;
    ar >> present;
    net = present != 0 ? ar.ReadOwned<CPNPetriNet>() : nullptr;
}

} // namespace

CPNQuestion::CPNQuestion() = default;

CPNQuestion::CPNQuestion(int id) : m_id(id), m_kind(QUESTION_FREE_DRAWING) {}

CPNQuestion::CPNQuestion(int id, int kind, std::u16string title, std::u16string text)
    : m_id(id), m_title(std::move(title)), m_kind(kind), m_text(std::move(text))
{
}

CPNQuestion::~CPNQuestion() = default;

std::u16string CPNQuestion::DefaultTitle(int kind)
{
    const QuestionKindInfo* info = FindQuestionKind(kind);
    return info ? std::u16string(info->defaultTitle) : std::u16string();
}

std::u16string CPNQuestion::DefaultText(int kind)
{
    const QuestionKindInfo* info = FindQuestionKind(kind);
    return info ? std::u16string(info->defaultText) : std::u16string();
}

std::unique_ptr<CPNQuestion> CPNQuestion::MakeChoose(int id, std::u16string title, std::u16string text,
                                                     std::vector<std::u16string> options,
                                                     std::vector<bool> correct,
                                                     std::unique_ptr<CPNPetriNet> picture)
{
    auto q = std::make_unique<CPNQuestion>(id, QUESTION_CHOOSE, std::move(title), std::move(text));
    q->m_itemCount = static_cast<int>(options.size());
    q->m_leftItems = std::move(options);
    q->m_key.assign(q->m_leftItems.size(), 0);
    for (std::size_t i = 0; i < q->m_key.size() && i < correct.size(); ++i)
        q->m_key[i] = correct[i] ? 1 : 0;
    q->m_answers.assign(q->m_leftItems.size(), 0);
    q->m_net = std::move(picture);
    return q;
}

std::unique_ptr<CPNQuestion> CPNQuestion::MakePairs(int id, std::u16string title, std::u16string text,
                                                    std::vector<std::u16string> left,
                                                    std::vector<std::u16string> right, std::vector<int> key,
                                                    std::unique_ptr<CPNPetriNet> picture)
{
    auto q = std::make_unique<CPNQuestion>(id, QUESTION_PAIRS, std::move(title), std::move(text));
    const std::size_t n = left.size();
    q->m_itemCount = static_cast<int>(n);
    q->m_leftItems = std::move(left);
    q->m_rightItems = std::move(right);
    q->m_rightItems.resize(n, kRightPlaceholder);
    key.resize(n, -1);
    q->m_key = std::move(key);
    q->m_answers.assign(n, -1);
    q->m_net = std::move(picture);
    return q;
}

std::unique_ptr<CPNQuestion> CPNQuestion::MakeCompleteNet(int id, std::u16string title, std::u16string text,
                                                          std::unique_ptr<CPNPetriNet> templateNet,
                                                          std::unique_ptr<CPNPetriNet> solution)
{
    auto q = std::make_unique<CPNQuestion>(id, QUESTION_COMPLETE_NET, std::move(title), std::move(text));
    q->m_net = std::move(templateNet);
    q->m_solutionNet = std::move(solution);
    return q;
}

std::unique_ptr<CPNQuestion> CPNQuestion::MakeDrawNet(int id, std::u16string title, std::u16string text,
                                                      std::unique_ptr<CPNPetriNet> solution)
{
    auto q = std::make_unique<CPNQuestion>(id, QUESTION_DRAW_NET, std::move(title), std::move(text));
    q->m_net = std::make_unique<CPNPetriNet>();
    q->m_solutionNet = std::move(solution);
    return q;
}

std::unique_ptr<CPNQuestion> CPNQuestion::MakeCompleteNetReq(int id, std::u16string title,
                                                             std::u16string text,
                                                             std::unique_ptr<CPNPetriNet> templateNet,
                                                             const Requirements& requirements)
{
    auto q = std::make_unique<CPNQuestion>(id, QUESTION_COMPLETE_NET_REQ, std::move(title), std::move(text));
    q->m_net = std::move(templateNet);
    q->SetRequirements(requirements);
    return q;
}

std::unique_ptr<CPNQuestion> CPNQuestion::MakeDrawNetReq(int id, std::u16string title, std::u16string text,
                                                         const Requirements& requirements)
{
    auto q = std::make_unique<CPNQuestion>(id, QUESTION_DRAW_NET_REQ, std::move(title), std::move(text));
    q->m_net = std::make_unique<CPNPetriNet>();
    q->SetRequirements(requirements);
    return q;
}

std::unique_ptr<CPNQuestion> CPNQuestion::MakeDrawNetUngraded(int id, std::u16string title,
                                                              std::u16string text)
{
    auto q = std::make_unique<CPNQuestion>(id, QUESTION_DRAW_NET_UNGRADED, std::move(title), std::move(text));
    q->m_net = std::make_unique<CPNPetriNet>();
    return q;
}

std::unique_ptr<CPNQuestion> CPNQuestion::MakeDefault(QuestionKind kind, int id)
{
    // A code no kind has makes a free drawing.
    const QuestionKindInfo* info = FindQuestionKind(kind);
    if (!info)
        info = FindQuestionKind(QUESTION_FREE_DRAWING);
    std::u16string title(info->defaultTitle);
    std::u16string text(info->defaultText);
    // Every kind has a net from the start: the picture, the template, or the student's canvas.
    switch (info->answer) {
    case AnswerField::Ticks:
        return MakeChoose(id, std::move(title), std::move(text),
                          std::vector<std::u16string>(4, kOptionPlaceholder), std::vector<bool>(4, false),
                          std::make_unique<CPNPetriNet>());
    case AnswerField::Pairs:
        return MakePairs(id, std::move(title), std::move(text),
                         std::vector<std::u16string>(4, kLeftPlaceholder),
                         std::vector<std::u16string>(4, kRightPlaceholder), std::vector<int>(4, -1),
                         std::make_unique<CPNPetriNet>());
    default:
        break;
    }
    auto q = std::make_unique<CPNQuestion>(id, info->kind, std::move(title), std::move(text));
    q->m_net = std::make_unique<CPNPetriNet>();
    if (info->gradedBy == GradedBy::SolutionNet)
        q->m_solutionNet = std::make_unique<CPNPetriNet>();
    return q;
}

const CRuntimeClass& CPNQuestion::RuntimeClass()
{
    static const CRuntimeClass cls{
        "CPNQuestion", 1, []() -> std::unique_ptr<CObject> { return std::make_unique<CPNQuestion>(); }};
    return cls;
}

void CPNQuestion::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_kind) << static_cast<std::int32_t>(m_id) << m_title << m_text
           << static_cast<std::uint16_t>(m_textLines) << static_cast<std::int32_t>(m_itemCount)
           << m_requiredMask << static_cast<std::uint16_t>(m_points);
    } else {
        std::uint16_t textLines = 0;
        std::uint16_t points = 0;
        ar >> m_kind >> m_id >> m_title >> m_text >> textLines >> m_itemCount >> m_requiredMask >> points;
        m_textLines = static_cast<std::int16_t>(textLines);
        m_points = static_cast<std::int16_t>(points);
    }
    SerializeInts(ar, m_answers);
    SerializeInts(ar, m_key);
    SerializeStrings(ar, m_leftItems);
    SerializeStrings(ar, m_rightItems);
    if (ar.IsStoring()) {
        ar << m_requiredValues << static_cast<std::uint16_t>(m_maxPoints);
    } else {
        std::uint16_t maxPoints = 0;
        ar >> m_requiredValues >> maxPoints;
        m_maxPoints = static_cast<std::int16_t>(maxPoints);
        m_results = {};
        if (m_itemCount < 0)
            m_itemCount = 0;
        // The count sizes the grading loops and the page layout: it may not claim rows that the
        // stored arrays do not hold.
        const std::size_t stored =
            std::max({m_answers.size(), m_key.size(), m_leftItems.size(), m_rightItems.size()});
        if (static_cast<std::size_t>(m_itemCount) > stored || m_itemCount > kMaxItemCount)
            throw ArchiveError(ArchiveError::Cause::Generic,
                               "item count " + std::to_string(m_itemCount) + " beyond the stored items");
    }
    SerializeNet(ar, m_net);
    SerializeNet(ar, m_solutionNet);
}

bool CPNQuestion::InRange(int i, const std::vector<int>& array) const
{
    // The arrays of a damaged file may be shorter than the item count says.
    return i >= 0 && i < m_itemCount && static_cast<std::size_t>(i) < array.size();
}

std::u16string CPNQuestion::GetLeftItem(int i) const
{
    return i >= 0 && i < m_itemCount && static_cast<std::size_t>(i) < m_leftItems.size() ? m_leftItems[i]
                                                                                         : std::u16string();
}

std::u16string CPNQuestion::GetRightItem(int i) const
{
    return i >= 0 && i < m_itemCount && static_cast<std::size_t>(i) < m_rightItems.size() ? m_rightItems[i]
                                                                                          : std::u16string();
}

bool CPNQuestion::SetLeftItem(int i, std::u16string text)
{
    if (i < 0 || i >= m_itemCount || static_cast<std::size_t>(i) >= m_leftItems.size())
        return false;
    m_leftItems[i] = std::move(text);
    return true;
}

bool CPNQuestion::SetRightItem(int i, std::u16string text)
{
    if (i < 0 || i >= m_itemCount || static_cast<std::size_t>(i) >= m_rightItems.size())
        return false;
    m_rightItems[i] = std::move(text);
    return true;
}

bool CPNQuestion::GetAnswerTick(int i) const
{
    return InRange(i, m_answers) && m_answers[i] != 0;
}

bool CPNQuestion::GetKeyTick(int i) const
{
    return InRange(i, m_key) && m_key[i] != 0;
}

bool CPNQuestion::SetAnswerTick(int i, bool ticked)
{
    if (!InRange(i, m_answers))
        return false;
    m_answers[i] = ticked ? 1 : 0;
    return true;
}

bool CPNQuestion::SetKeyTick(int i, bool ticked)
{
    if (!InRange(i, m_key))
        return false;
    m_key[i] = ticked ? 1 : 0;
    return true;
}

int CPNQuestion::GetAnswerPair(int i) const
{
    return InRange(i, m_answers) ? m_answers[i] : -2;
}

int CPNQuestion::GetKeyPair(int i) const
{
    return InRange(i, m_key) ? m_key[i] : 0;
}

bool CPNQuestion::SetPair(std::vector<int>& array, int i, int j, int itemCount)
{
    if (i < 0 || i >= itemCount || static_cast<std::size_t>(i) >= array.size() || j < -1 || j >= itemCount)
        return false;
    // A right item is connected to at most one left item.
    if (j != -1)
        std::replace(array.begin(), array.end(), j, -1);
    array[i] = j;
    return true;
}

bool CPNQuestion::SetAnswerPair(int i, int j)
{
    return SetPair(m_answers, i, j, m_itemCount);
}

bool CPNQuestion::SetKeyPair(int i, int j)
{
    return SetPair(m_key, i, j, m_itemCount);
}

bool CPNQuestion::AddItem()
{
    if (m_itemCount >= kMaxItemCount)
        return false;
    const bool pairs = AnswerOf(m_kind) == AnswerField::Pairs;
    const int none = pairs ? -1 : 0;
    // Arrays of a damaged file are brought to the item count first, so every row stays whole.
    m_leftItems.resize(m_itemCount, pairs ? kLeftPlaceholder : kOptionPlaceholder);
    m_leftItems.push_back(pairs ? kLeftPlaceholder : kOptionPlaceholder);
    if (pairs) {
        m_rightItems.resize(m_itemCount, kRightPlaceholder);
        m_rightItems.push_back(kRightPlaceholder);
    }
    m_key.resize(m_itemCount, none);
    m_key.push_back(none);
    m_answers.resize(m_itemCount, none);
    m_answers.push_back(none);
    ++m_itemCount;
    return true;
}

bool CPNQuestion::RemoveItem(int i)
{
    if (i < 0 || i >= m_itemCount)
        return false;
    const auto eraseRow = [i](auto& array) {
        if (static_cast<std::size_t>(i) < array.size())
            array.erase(array.begin() + i);
    };
    eraseRow(m_leftItems);
    eraseRow(m_rightItems);
    eraseRow(m_key);
    eraseRow(m_answers);
    --m_itemCount;
    if (AnswerOf(m_kind) == AnswerField::Pairs) {
        // The connections keep naming the same right items.
        for (auto* array : {&m_key, &m_answers}) {
            for (int& v : *array) {
                if (v == i)
                    v = -1;
                else if (v > i)
                    --v;
            }
        }
    }
    return true;
}

void CPNQuestion::SetRequirements(const Requirements& requirements)
{
    static constexpr std::uint32_t kBits[7] = {
        PROP_LIVE, PROP_MARKINGS_IGNORED, PROP_BOUNDED,   PROP_DEADLOCK_FREE,
        PROP_SAFE, PROP_UNUSED_100,       PROP_REVERSIBLE};
    m_requiredMask = 0;
    m_requiredValues = 0;
    for (std::size_t k = 0; k < requirements.size(); ++k) {
        if (requirements[k].required)
            m_requiredMask |= kBits[k];
        if (k == 0) {
            const int degree = requirements[k].value;
            if (degree >= 0 && degree <= kMaxLiveDegree)
                m_requiredValues |= static_cast<std::uint32_t>(degree);
        } else if (requirements[k].value != 0) {
            m_requiredValues |= kBits[k];
        }
    }
}

void CPNQuestion::SetBit(std::uint32_t& word, std::uint32_t bit, bool on)
{
    word = on ? (word | bit) : (word & ~bit);
}

void CPNQuestion::SetDegree(std::uint32_t& word, int degree)
{
    word &= ~static_cast<std::uint32_t>(PROP_LIVE_DEGREE_MASK);
    if (degree >= 0 && degree <= kMaxLiveDegree)
        word |= static_cast<std::uint32_t>(degree);
}
