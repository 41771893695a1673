#pragma once

// One question of a test. A single class serves every kind; the kind code, fixed at
// construction, decides which fields are in use.

#include "model/archive.h"
#include "model/petrinet.h"
#include "requirementrows.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum QuestionKind : int
{
    QUESTION_FREE_DRAWING = 2000,
    QUESTION_WRITE_ANSWER = 2001,
    QUESTION_CHOOSE = 2002,
    QUESTION_PAIRS = 2004,
    QUESTION_COMPLETE_NET = 2005,
    QUESTION_DRAW_NET = 2006,
    QUESTION_COMPLETE_NET_REQ = 2015,
    QUESTION_DRAW_NET_REQ = 2016,
    QUESTION_DRAW_NET_UNGRADED = 2026,
};

// Bits of the required mask, the required values and the result flags.
enum QuestionProperty : std::uint32_t
{
    PROP_LIVE = 0x001,
    PROP_LIVE_DEGREE_MASK = 0x007,
    PROP_MARKINGS_IGNORED = 0x010,
    PROP_BOUNDED = 0x020,
    PROP_DEADLOCK_FREE = 0x040,
    PROP_SAFE = 0x080,
    PROP_UNUSED_100 = 0x100,
    PROP_REVERSIBLE = 0x200,
    // For kinds 2005 and 2006 the same bits switch comparisons off.
    PROP_CAPACITIES_IGNORED = 0x200,
};

// The liveness degrees a requirement can ask for, 0 to this, held in PROP_LIVE_DEGREE_MASK.
inline constexpr int kMaxLiveDegree = 4;

// One (required, value) pair of SetRequirements; for liveness the value is the degree.
struct Requirement
{
    bool required = false;
    int value = 0;
};

// The seven pairs in their order: liveness, 0x010, bounded, deadlock-free, safe, 0x100, reversible.
using Requirements = std::array<Requirement, 7>;

// More item rows than a page can show; a stored question claiming more is damaged.
inline constexpr int kMaxItemCount = 1000;

class CPNQuestion : public CObject
{
public:
    // Used by the archive before Serialize loads the body.
    CPNQuestion();
    // Kind 2000; the caller sets the title and gives it a net.
    explicit CPNQuestion(int id);
    // A question of the kind with these texts and nothing else; the factories below fill it.
    CPNQuestion(int id, int kind, std::u16string title, std::u16string text);
    ~CPNQuestion() override;

    // One factory per kind, with the kind's defaults.
    static std::unique_ptr<CPNQuestion> MakeChoose(int id, std::u16string title, std::u16string text,
                                                   std::vector<std::u16string> options,
                                                   std::vector<bool> correct,
                                                   std::unique_ptr<CPNPetriNet> picture);
    static std::unique_ptr<CPNQuestion> MakePairs(int id, std::u16string title, std::u16string text,
                                                  std::vector<std::u16string> left,
                                                  std::vector<std::u16string> right, std::vector<int> key,
                                                  std::unique_ptr<CPNPetriNet> picture);
    static std::unique_ptr<CPNQuestion> MakeCompleteNet(int id, std::u16string title, std::u16string text,
                                                        std::unique_ptr<CPNPetriNet> templateNet,
                                                        std::unique_ptr<CPNPetriNet> solution);
    static std::unique_ptr<CPNQuestion> MakeDrawNet(int id, std::u16string title, std::u16string text,
                                                    std::unique_ptr<CPNPetriNet> solution);
    static std::unique_ptr<CPNQuestion> MakeCompleteNetReq(int id, std::u16string title, std::u16string text,
                                                           std::unique_ptr<CPNPetriNet> templateNet,
                                                           const Requirements& requirements);
    static std::unique_ptr<CPNQuestion> MakeDrawNetReq(int id, std::u16string title, std::u16string text,
                                                       const Requirements& requirements);
    static std::unique_ptr<CPNQuestion> MakeDrawNetUngraded(int id, std::u16string title,
                                                            std::u16string text);
    // A new question of the kind with the texts and data a freshly added question has.
    static std::unique_ptr<CPNQuestion> MakeDefault(QuestionKind kind, int id);
    static std::u16string DefaultTitle(int kind);
    static std::u16string DefaultText(int kind);

    static const CRuntimeClass& RuntimeClass();
    const CRuntimeClass& GetRuntimeClass() const override { return RuntimeClass(); }
    void Serialize(CArchive& ar) override;

    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    const std::u16string& GetTitle() const { return m_title; }
    void SetTitle(std::u16string title) { m_title = std::move(title); }
    int GetKind() const { return m_kind; }
    const std::u16string& GetText() const { return m_text; }
    void SetText(std::u16string text) { m_text = std::move(text); }
    std::int16_t GetTextLines() const { return m_textLines; }
    void SetTextLines(std::int16_t lines) { m_textLines = lines; }
    int GetItemCount() const { return m_itemCount; }
    std::int16_t GetPoints() const { return m_points; }
    void SetPoints(std::int16_t points) { m_points = points; }
    std::int16_t GetMaxPoints() const { return m_maxPoints; }
    void SetMaxPoints(std::int16_t points) { m_maxPoints = points; }
    int GetListIndex() const { return m_listIndex; }
    void SetListIndex(int index) { m_listIndex = index; }
    CPNPetriNet* GetNet() const { return m_net.get(); }
    void SetNet(std::unique_ptr<CPNPetriNet> net) { m_net = std::move(net); }
    CPNPetriNet* GetSolutionNet() const { return m_solutionNet.get(); }
    void SetSolutionNet(std::unique_ptr<CPNPetriNet> net) { m_solutionNet = std::move(net); }

    std::u16string GetLeftItem(int i) const;
    std::u16string GetRightItem(int i) const;
    bool SetLeftItem(int i, std::u16string text);
    bool SetRightItem(int i, std::u16string text);
    bool GetAnswerTick(int i) const;
    bool GetKeyTick(int i) const;
    bool SetAnswerTick(int i, bool ticked);
    bool SetKeyTick(int i, bool ticked);
    int GetAnswerPair(int i) const;
    int GetKeyPair(int i) const;
    bool SetAnswerPair(int i, int j);
    bool SetKeyPair(int i, int j);
    // False, with nothing added, once the question has kMaxItemCount rows.
    bool AddItem();
    bool RemoveItem(int i);

    void SetRequirements(const Requirements& requirements);
    bool IsRequired(std::uint32_t bit) const { return (m_requiredMask & bit) != 0; }
    void SetRequired(std::uint32_t bit, bool on) { SetBit(m_requiredMask, bit, on); }
    bool GetRequiredValue(std::uint32_t bit) const { return (m_requiredValues & bit) != 0; }
    void SetRequiredValue(std::uint32_t bit, bool on) { SetBit(m_requiredValues, bit, on); }
    bool GetResult(std::uint32_t bit) const { return (m_results.flags & bit) != 0; }
    void SetResult(std::uint32_t bit, bool on) { SetBit(m_results.flags, bit, on); }
    int GetRequiredDegree() const { return static_cast<int>(m_requiredValues & PROP_LIVE_DEGREE_MASK); }
    // Degrees 0 to kMaxLiveDegree are kept; any other stores 0.
    void SetRequiredDegree(int degree) { SetDegree(m_requiredValues, degree); }
    int GetResultLive() const { return static_cast<int>(m_results.flags & PROP_LIVE_DEGREE_MASK); }
    void SetResultLive(int degree) { SetDegree(m_results.flags, degree); }
    std::uint32_t GetRequiredMask() const { return m_requiredMask; }
    std::uint32_t GetRequiredValues() const { return m_requiredValues; }
    std::uint32_t GetResultFlags() const { return m_results.flags; }
    void SetResultFlags(std::uint32_t flags) { m_results.flags = flags; }
    // What grading found on the net, which the requirement rows are decided from (DecideRow). Not
    // kept in the file: a question read from one has found nothing.
    const RequirementResults& GetRequirementResults() const { return m_results; }
    void SetRequirementResults(RequirementResults results) { m_results = std::move(results); }

    // The arrays as they are; empty when the kind has none.
    const std::vector<std::u16string>& LeftItems() const { return m_leftItems; }
    const std::vector<std::u16string>& RightItems() const { return m_rightItems; }
    const std::vector<int>& Answers() const { return m_answers; }
    const std::vector<int>& Key() const { return m_key; }

private:
    bool InRange(int i, const std::vector<int>& array) const;
    static bool SetPair(std::vector<int>& array, int i, int j, int itemCount);
    static void SetBit(std::uint32_t& word, std::uint32_t bit, bool on);
    static void SetDegree(std::uint32_t& word, int degree);

    int m_id = 0;
    std::u16string m_title;
    int m_kind = 0;
    std::u16string m_text;
    std::int16_t m_textLines = 0;
    int m_itemCount = 0;
    std::vector<std::u16string> m_leftItems;
    std::vector<std::u16string> m_rightItems;
    std::vector<int> m_answers;
    std::unique_ptr<CPNPetriNet> m_net;
    std::uint32_t m_requiredMask = 0;
    RequirementResults m_results;
    std::int16_t m_points = 0;
    std::vector<int> m_key;
    std::unique_ptr<CPNPetriNet> m_solutionNet;
    std::uint32_t m_requiredValues = 0;
    std::int16_t m_maxPoints = 0;
    int m_listIndex = 0;
};
