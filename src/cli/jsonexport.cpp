#include "jsonexport.h"

#include "model/textcodec.h"

using nlohmann::json;

namespace {

const char* TypeName(int type)
{
    switch (type) {
    case PN_PLACE:
        return "place";
    case PN_TRANSITION:
        return "transition";
    case PN_NODE:
        return "bend point";
    case PN_LABEL:
        return "label";
    default:
        return "object";
    }
}

json Strings(const std::vector<std::u16string>& values)
{
    json array = json::array();
    for (const auto& v : values)
        array.push_back(ToUtf8(v));
    return array;
}

} // namespace

json ToJson(const CPNPetriNet& net)
{
    json objects = json::array();
    for (const auto& object : net.Objects()) {
        json o = {{"type", TypeName(object->GetType())},
                  {"id", object->GetID()},
                  {"x", object->GetX()},
                  {"y", object->GetY()}};
        switch (object->GetType()) {
        case PN_PLACE:
            o["radius"] = object->GetRadius();
            o["capacity"] = object->GetCapacity();
            o["tokens"] = object->GetTokens();
            break;
        case PN_TRANSITION:
            o["width"] = object->GetWidth();
            o["height"] = object->GetHeight();
            break;
        default:
            break;
        }
        if (const CPNLabel* label = object->GetLabel()) {
            o["label"] = {{"id", label->GetID()},
                          {"x", label->GetX()},
                          {"y", label->GetY()},
                          {"text", ToUtf8(label->GetText())},
                          {"flag", label->GetFlag()}};
        }
        json arcs = json::array();
        for (const CPNArc& arc : object->Arcs())
            arcs.push_back({{"target", arc.target->GetID()}, {"weight", arc.weight}});
        o["arcs"] = std::move(arcs);
        objects.push_back(std::move(o));
    }
    return {{"count", net.GetCount()}, {"objects", std::move(objects)}};
}

json ToJson(const CPNQuestion& q)
{
    json j = {{"id", q.GetID()},
              {"kind", q.GetKind()},
              {"title", ToUtf8(q.GetTitle())},
              {"text", ToUtf8(q.GetText())},
              {"textLines", q.GetTextLines()},
              {"itemCount", q.GetItemCount()},
              {"leftItems", Strings(q.LeftItems())},
              {"rightItems", Strings(q.RightItems())},
              {"answers", q.Answers()},
              {"key", q.Key()},
              {"requiredMask", q.GetRequiredMask()},
              {"requiredValues", q.GetRequiredValues()},
              {"points", q.GetPoints()},
              {"maxPoints", q.GetMaxPoints()}};
    j["net"] = q.GetNet() ? ToJson(*q.GetNet()) : json(nullptr);
    j["solutionNet"] = q.GetSolutionNet() ? ToJson(*q.GetSolutionNet()) : json(nullptr);
    return j;
}

json ToJson(const CPNTest& test)
{
    json questions = json::array();
    for (const auto& question : test.Questions())
        questions.push_back(ToJson(*question));
    const TestTotals totals = test.Totals();
    return {{"id", test.GetID()},
            {"owner", ToUtf8(test.GetOwner())},
            {"open", test.IsOpen()},
            {"timeLimit", test.GetTimeLimit()},
            {"count", test.GetCount()},
            {"totals", {{"earned", totals.earned}, {"pending", totals.pending}, {"maximum", totals.maximum}}},
            {"questions", std::move(questions)}};
}

json ToJson(const CPNUser& user, bool showPassword)
{
    return {{"login", ToUtf8(user.GetLogin())},
            {"name", ToUtf8(user.GetName())},
            {"teacher", user.IsTeacher()},
            {"password", showPassword ? ToUtf8(user.GetPassword()) : std::string("********")}};
}
