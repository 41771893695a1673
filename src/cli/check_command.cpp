// orvane-cli check: the behavioural properties of a net, the liveness level of each transition and
// a witness for every property that fails, from a test document or a PNML file.

#include "orvane_commands.h"

#include "cliargs.h"

#include "analysis/netcheck.h"
#include "interchange/pnmlimport.h"
#include "model/archive.h"
#include "model/textcodec.h"
#include "questions/question.h"
#include "questions/test.h"
#include "questions/testdocument.h"
#include "workbench/drawing/pagerenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <numeric>

using json = nlohmann::ordered_json;

namespace {

constexpr const char* kUsage =
    "usage: orvane-cli check IN [--question ID] [--json] [--max-states N] [--time-limit SECONDS]\n";
constexpr long kMostSeconds = 86'400;

int Fail(const std::string& why)
{
    std::fprintf(stderr, "orvane-cli check: %s\n%s", why.c_str(), kUsage);
    return 1;
}

// Names of places or transitions: the label's text, or p<id> / t<id> where the label is empty or
// another object of the kind has the same text.
std::map<int, std::string> NamesOf(const CPNPetriNet& net, int type, const char* prefix)
{
    std::map<int, std::string> names;
    std::map<std::string, int> uses;
    for (const auto& object : net.Objects()) {
        if (object->GetType() != type)
            continue;
        const std::string text = object->GetLabel() ? ToUtf8(object->GetLabel()->GetText()) : std::string();
        names[object->GetID()] = text;
        ++uses[text];
    }
    for (auto& [id, name] : names) {
        if (name.find_first_not_of(' ') == std::string::npos || uses[name] > 1)
            name = prefix + std::to_string(id);
    }
    return names;
}

struct Names
{
    std::map<int, std::string> places;
    std::map<int, std::string> transitions;

    json Transitions(const std::vector<int>& ids) const
    {
        json list = json::array();
        for (int id : ids)
            list.push_back(transitions.at(id));
        return list;
    }
    json Places(const std::vector<int>& ids) const
    {
        json list = json::array();
        for (int id : ids)
            list.push_back(places.at(id));
        return list;
    }
};

// A net to check and what it is asked: a question's liveness degree, or 1.
struct Subject
{
    std::unique_ptr<CPNPetriNet> owned;
    const CPNPetriNet* net = nullptr;
    int degree = 1;
    std::unique_ptr<CPNTest> test;
};

bool LooksLikePnml(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string extension = path.substr(std::min(path.size(), path.find_last_of('.')));
    if (extension == ".pnml" || extension == ".PNML" || extension == ".xml")
        return true;
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > ' '; });
    return first != bytes.end() && *first == '<';
}

std::string VerdictText(const std::optional<bool>& verdict, ExplorationEnd end)
{
    if (!verdict)
        return end == ExplorationEnd::Complete ? "nezistené (graf pokrytia neohraničenej siete to nerozhodne)"
                                               : "nezistené";
    return *verdict ? "áno" : "nie";
}

// A level as the JSON's low and high say it: one number when exact, a range otherwise.
std::string LevelText(LevelRange level, std::int64_t firingBound)
{
    std::string text;
    if (level.Exact())
        text = std::to_string(level.low);
    else if (level.high == LivenessLevel::Live)
        text = "aspoň " + std::to_string(level.low);
    else if (level.low == LivenessLevel::Dead)
        text = "najviac " + std::to_string(level.high);
    else
        text = std::to_string(level.low) + " až " + std::to_string(level.high);
    if (firingBound >= 0)
        text += " (najviac " + std::to_string(firingBound) + "-krát)";
    return text;
}

json Verdict(const std::optional<bool>& verdict)
{
    return verdict ? json(*verdict) : json(nullptr);
}

// Why a search stopped, as the JSON says it; nothing when it was complete.
json StoppedJson(ExplorationEnd end)
{
    switch (end) {
    case ExplorationEnd::StateLimit:
        return "states";
    case ExplorationEnd::TimeLimit:
        return "time";
    case ExplorationEnd::SizeLimit:
        return "memory";
    case ExplorationEnd::TokenOverflow:
        return "tokens";
    case ExplorationEnd::Complete:
        break;
    }
    return nullptr;
}

json LevelJson(LevelRange level, std::int64_t firingBound)
{
    json result = {{"low", level.low}, {"high", level.high}};
    if (firingBound >= 0)
        result["firesAtMost"] = firingBound;
    return result;
}

std::int64_t FiringBound(const NetCheck& check, std::size_t transition)
{
    return transition < check.firingBounds.size() ? check.firingBounds[transition] : kNoBound;
}

json MarkingJson(const Witness& witness, const NetCheck& check, const Names& names)
{
    json marking = json::object();
    for (std::size_t i = 0; i < witness.marking.size() && i < check.placeIds.size(); ++i) {
        const int count = witness.marking[i];
        marking[names.places.at(check.placeIds[i])] = count == kOmega ? json("ω") : json(count);
    }
    return marking;
}

json WitnessJson(const Witness& witness, const NetCheck& check, const Names& names)
{
    json result = {{"sequence", names.Transitions(witness.sequence)}};
    result["marking"] = MarkingJson(witness, check, names);
    if (!witness.exact)
        result["exact"] = false;
    return result;
}

json ToJson(const NetCheck& check, const Names& names)
{
    json levels = json::object();
    for (std::size_t l = 0; l < check.levels.size(); ++l)
        levels[names.transitions.at(check.transitionIds[l])] =
            LevelJson(check.levels[l], FiringBound(check, l));
    // A verdict left open after a complete search is one the coverability graph of the unbounded
    // net does not decide; after a limit, one the states found so far do not.
    const std::string open = check.end == ExplorationEnd::Complete ? "coverability" : "stopped";
    json reasons = json::object();
    const std::pair<const char*, std::optional<bool>> verdicts[] = {
        {"bounded", check.verdicts.bounded},       {"safe", check.verdicts.safe},
        {"live", check.everyTransitionLive},       {"deadlockFree", check.verdicts.deadlockFree},
        {"reversible", check.verdicts.reversible}, {"liveness", check.verdicts.live},
    };
    for (const auto& [name, verdict] : verdicts) {
        if (!verdict)
            reasons[name] = open;
    }
    json liveness = {{"degree", check.degree}, {"holds", Verdict(check.verdicts.live)}};
    json witnesses = json::object();
    if (check.deadlock)
        witnesses["deadlock"] = WitnessJson(*check.deadlock, check, names);
    if (check.unsafe)
        witnesses["unsafe"] = WitnessJson(*check.unsafe, check, names);
    if (check.unbounded) {
        json w = WitnessJson(*check.unbounded, check, names);
        w["pump"] = names.Transitions(check.unbounded->pump);
        w["places"] = names.Places(check.unbounded->places);
        witnesses["unbounded"] = std::move(w);
    }
    if (check.notLive) {
        json w = WitnessJson(*check.notLive, check, names);
        w["transition"] = names.transitions.at(check.notLive->transition);
        if (check.notLive->neverEnabled)
            w["neverEnabled"] = true;
        witnesses["notLive"] = std::move(w);
    }
    if (check.notReversible)
        witnesses["notReversible"] = WitnessJson(*check.notReversible, check, names);
    json result = {{"states", check.states},
                   {"complete", check.end == ExplorationEnd::Complete},
                   {"stopped", StoppedJson(check.end)},
                   {"bounded", Verdict(check.verdicts.bounded)},
                   {"safe", Verdict(check.verdicts.safe)},
                   {"live", Verdict(check.everyTransitionLive)},
                   {"liveness", std::move(liveness)},
                   {"deadlockFree", Verdict(check.verdicts.deadlockFree)},
                   {"reversible", Verdict(check.verdicts.reversible)},
                   {"levels", std::move(levels)},
                   {"witnesses", std::move(witnesses)}};
    if (!reasons.empty())
        result["reasons"] = std::move(reasons);
    return result;
}

std::string Sequence(const std::vector<int>& ids, const Names& names)
{
    if (ids.empty())
        return "(počiatočné značenie)";
    std::string text;
    for (int id : ids)
        text += (text.empty() ? "" : ", ") + names.transitions.at(id);
    return text;
}

std::string MarkingText(const Witness& witness, const NetCheck& check, const Names& names)
{
    std::string text;
    for (std::size_t i = 0; i < witness.marking.size() && i < check.placeIds.size(); ++i) {
        const int count = witness.marking[i];
        text += (text.empty() ? "" : ", ") + names.places.at(check.placeIds[i]) + "=" +
                (count == kOmega ? std::string("ω") : std::to_string(count));
    }
    return "[" + text + "]";
}

std::string WhyPartial(ExplorationEnd end)
{
    switch (end) {
    case ExplorationEnd::StateLimit:
        return "prehľadávanie zastavil limit počtu stavov";
    case ExplorationEnd::TimeLimit:
        return "prehľadávanie zastavil časový limit";
    case ExplorationEnd::TokenOverflow:
        return "počet tokenov prekročil povolený rozsah";
    case ExplorationEnd::SizeLimit:
        return "stavy by sa nezmestili do vyhradenej pamäte";
    case ExplorationEnd::Complete:
        break;
    }
    return {};
}

void PrintText(const NetCheck& check, const Names& names)
{
    std::cout << "Počet stavov: " << check.states << '\n';
    if (check.end != ExplorationEnd::Complete)
        std::cout << "Čiastočný výsledok: " << WhyPartial(check.end) << ".\n";
    const ExplorationEnd end = check.end;
    std::cout << "Ohraničená: " << VerdictText(check.verdicts.bounded, end) << '\n'
              << "Bezpečná: " << VerdictText(check.verdicts.safe, end) << '\n'
              << "Živá (každý prechod stupňa 4): " << VerdictText(check.everyTransitionLive, end) << '\n'
              << "Živá stupňa " << check.degree << ": " << VerdictText(check.verdicts.live, end) << '\n'
              << "Neobsahuje DEADLOCK: " << VerdictText(check.verdicts.deadlockFree, end) << '\n'
              << "Reverzibilná: " << VerdictText(check.verdicts.reversible, end) << '\n';
    if (!check.levels.empty()) {
        const bool exact = std::all_of(check.levels.begin(), check.levels.end(),
                                       [](const LevelRange& level) { return level.Exact(); });
        std::cout
            << (exact ? "Stupne živosti prechodov:\n"
                      : "Stupne živosti prechodov (na neohraničenej sieti to, čo sa podarilo dokázať):\n");
        // In the order the transitions were drawn or written, which the net keeps newest first.
        std::vector<std::size_t> order(check.levels.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&check](std::size_t a, std::size_t b) {
            return check.transitionIds[a] < check.transitionIds[b];
        });
        for (const std::size_t l : order)
            std::cout << "  " << names.transitions.at(check.transitionIds[l]) << ": "
                      << LevelText(check.levels[l], FiringBound(check, l)) << '\n';
    }
    auto show = [&](const char* title, const Witness& witness, const std::string& extra = {}) {
        std::cout << title << ": " << Sequence(witness.sequence, names) << " -> "
                  << MarkingText(witness, check, names) << extra
                  << (witness.exact ? "" : " (len cez pokrývajúce značenie, nemusí sa dať prehrať)") << '\n';
    };
    if (check.deadlock)
        show("Svedok DEADLOCKu", *check.deadlock);
    if (check.unsafe)
        show("Svedok nebezpečnosti", *check.unsafe);
    if (check.unbounded) {
        std::string places;
        for (int id : check.unbounded->places)
            places += (places.empty() ? "" : ", ") + names.places.at(id);
        show("Svedok neohraničenosti", *check.unbounded,
             "; opakovaním " + Sequence(check.unbounded->pump, names) + " rastú miesta " + places);
    }
    if (check.notLive) {
        const std::string transition = names.transitions.at(check.notLive->transition);
        if (check.notLive->neverEnabled)
            std::cout << "Svedok neživosti: prechod " << transition << " nie je nikdy povolený\n";
        else
            show(("Svedok neživosti (prechod " + transition + " už nemôže byť spustený)").c_str(),
                 *check.notLive);
    }
    if (check.notReversible)
        show("Svedok nereverzibilnosti (počiatočné značenie je nedosiahnuteľné)", *check.notReversible);
}

} // namespace

int RunCheck(const std::vector<std::string>& args)
{
    std::string error;
    const std::optional<CliArgs> cli =
        ParseCliArgs(args, {"--question", "--max-states", "--time-limit"}, {"--json"}, error);
    if (!cli)
        return Fail(error);
    if (cli->positional.size() != 1)
        return Fail(cli->positional.empty() ? "no input file"
                                            : "unexpected argument '" + cli->positional[1] + "'");
    const std::string in = cli->positional.front();
    ExplorationOptions options;
    // Processor time, as grading counts it.
    options.clock = TimeBudgetClock::ThreadCpu;
    if (cli->Has("--max-states")) {
        const std::optional<long> count =
            ParseNumber(cli->Value("--max-states"), 1, std::numeric_limits<long>::max());
        if (!count)
            return Fail("--max-states takes a positive whole number");
        options.maxStates = static_cast<std::size_t>(*count);
    }
    if (cli->Has("--time-limit")) {
        const std::optional<long> seconds = ParseNumber(cli->Value("--time-limit"), 1, kMostSeconds);
        if (!seconds)
            return Fail("--time-limit takes a whole number of seconds from 1 to 86400");
        options.timeBudget = std::chrono::seconds(*seconds);
    }
    std::optional<long> questionId;
    if (cli->Has("--question")) {
        questionId = ParseNumber(cli->Value("--question"), std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max());
        if (!questionId)
            return Fail("--question takes a question id");
    }

    Subject subject;
    try {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(in);
        if (LooksLikePnml(in, bytes)) {
            if (questionId)
                return Fail("--question applies to a test document, not to a PNML file");
            PnmlImport imported =
                ImportPnml(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           AreaOfPage(PageSize));
            if (!imported.net) {
                std::fprintf(stderr, "orvane-cli check: %s: %s\n", in.c_str(),
                             ToUtf8(imported.error).c_str());
                return 2;
            }
            for (const std::u16string& warning : imported.warnings)
                std::fprintf(stderr, "orvane-cli check: %s\n", ToUtf8(warning).c_str());
            subject.owned = std::move(imported.net);
            subject.net = subject.owned.get();
        } else {
            TestDocument document = ReadTestDocument(bytes);
            subject.test = std::move(document.test);
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "orvane-cli check: %s: %s\n", in.c_str(), failure.what());
        return 2;
    }
    if (!subject.net) {
        if (!subject.test) {
            std::fprintf(stderr, "orvane-cli check: %s: dokument neobsahuje test\n", in.c_str());
            return 2;
        }
        for (const auto& question : subject.test->Questions()) {
            const CPNPetriNet* net = question->GetNet();
            const bool chosen = questionId ? question->GetID() == *questionId : net && !net->IsEmpty();
            if (!chosen)
                continue;
            if (!net) {
                std::fprintf(stderr, "orvane-cli check: %s: otázka %ld nemá sieť\n", in.c_str(), *questionId);
                return 1;
            }
            subject.net = net;
            if ((question->GetRequiredMask() & PropertyBits::Live) != 0)
                subject.degree = question->GetRequiredDegree();
            break;
        }
        if (!subject.net) {
            if (questionId)
                std::fprintf(stderr, "orvane-cli check: %s: otázka %ld v teste nie je\n", in.c_str(),
                             *questionId);
            else
                std::fprintf(stderr, "orvane-cli check: %s: žiadna otázka testu nemá sieť\n", in.c_str());
            return 1;
        }
    }

    const NetCheck check = CheckNet(*subject.net, subject.degree, options);
    const Names names{NamesOf(*subject.net, PN_PLACE, "p"), NamesOf(*subject.net, PN_TRANSITION, "t")};
    if (cli->Has("--json"))
        std::cout << ToJson(check, names).dump() << '\n';
    else
        PrintText(check, names);
    return check.end == ExplorationEnd::Complete ? 0 : 3;
}
