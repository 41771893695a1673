#include "matrix.h"

#include "model/petrinet.h"
#include "model/prompt.h"

#include <algorithm>
#include <unordered_map>

CMatrix::CMatrix(int rows, int cols)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)),
      m_data(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols), 0)
{
}

bool CMatrix::Set(int row, int col, int value)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return false;
    m_data[Index(row, col)] = value;
    return true;
}

bool CMatrix::Eye(Prompt* prompt)
{
    if (m_rows != m_cols) {
        if (prompt)
            prompt->Tell(u"Can not make Eye matrix. Rows and cols are different.");
        return false;
    }
    std::fill(m_data.begin(), m_data.end(), 0);
    for (int i = 0; i < m_rows; ++i)
        m_data[Index(i, i)] = 1;
    return true;
}

CMatrix CMatrix::GetRow(int row) const
{
    CMatrix result(1, m_cols);
    for (int j = 0; j < m_cols; ++j)
        result.m_data[static_cast<std::size_t>(j)] = Get(row, j);
    return result;
}

CMatrix CMatrix::GetCol(int col) const
{
    CMatrix result(m_rows, 1);
    for (int i = 0; i < m_rows; ++i)
        result.m_data[static_cast<std::size_t>(i)] = Get(i, col);
    return result;
}

bool CMatrix::AppendRows(const CMatrix& other)
{
    CMatrix result(m_rows + other.m_rows, std::max(m_cols, other.m_cols));
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_cols; ++j)
            result.Set(i, j, Get(i, j));
    for (int i = 0; i < other.m_rows; ++i)
        for (int j = 0; j < other.m_cols; ++j)
            result.Set(m_rows + i, j, other.Get(i, j));
    *this = std::move(result);
    return true;
}

bool CMatrix::AppendCols(const CMatrix& other)
{
    CMatrix result(std::max(m_rows, other.m_rows), m_cols + other.m_cols);
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_cols; ++j)
            result.Set(i, j, Get(i, j));
    for (int i = 0; i < other.m_rows; ++i)
        for (int j = 0; j < other.m_cols; ++j)
            result.Set(i, m_cols + j, other.Get(i, j));
    *this = std::move(result);
    return true;
}

bool CMatrix::RemoveRow(int row)
{
    if (row < 0 || row >= m_rows)
        return false;
    const auto first = m_data.begin() + static_cast<std::ptrdiff_t>(Index(row, 0));
    m_data.erase(first, first + m_cols);
    --m_rows;
    return true;
}

CMatrix CMatrix::Transpose() const
{
    CMatrix result(m_cols, m_rows);
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_cols; ++j)
            result.Set(j, i, Get(i, j));
    return result;
}

std::string CMatrix::ToString() const
{
    std::string text;
    for (int i = 0; i < m_rows; ++i) {
        if (i > 0)
            text += "\r\n";
        for (int j = 0; j < m_cols; ++j) {
            if (j > 0)
                text += ' ';
            text += std::to_string(Get(i, j));
        }
    }
    return text;
}

bool operator==(const CMatrix& a, const CMatrix& b)
{
    return a.GetRows() == b.GetRows() && a.GetCols() == b.GetCols() && a.Data() == b.Data();
}

namespace {

template <class Op> CMatrix Elementwise(const CMatrix& a, Op op)
{
    CMatrix result(a.GetRows(), a.GetCols());
    for (int i = 0; i < a.GetRows(); ++i)
        for (int j = 0; j < a.GetCols(); ++j)
            result.Set(i, j, op(i, j, a.Get(i, j)));
    return result;
}

// The four orders share one shape: no element on the wrong side, and for the strict ones at
// least one element strictly on the right side.
template <class Element> bool Compare(const CMatrix& a, Element other, int sign, bool strict)
{
    bool strictSeen = false;
    for (int i = 0; i < a.GetRows(); ++i) {
        for (int j = 0; j < a.GetCols(); ++j) {
            const long long difference = (static_cast<long long>(a.Get(i, j)) - other(i, j)) * sign;
            if (difference > 0)
                return false;
            if (difference < 0)
                strictSeen = true;
        }
    }
    return !strict || strictSeen;
}

bool SameSize(const CMatrix& a, const CMatrix& b)
{
    return a.GetRows() == b.GetRows() && a.GetCols() == b.GetCols();
}

} // namespace

CMatrix operator+(const CMatrix& a, int x)
{
    return Elementwise(a, [x](int, int, int v) { return v + x; });
}

CMatrix operator*(const CMatrix& a, int x)
{
    return Elementwise(a, [x](int, int, int v) { return v * x; });
}

CMatrix operator+(const CMatrix& a, const CMatrix& b)
{
    return Elementwise(a, [&b](int i, int j, int v) { return v + b.Get(i, j); });
}

CMatrix operator*(const CMatrix& a, const CMatrix& b)
{
    CMatrix result(a.GetRows(), b.GetCols());
    for (int i = 0; i < a.GetRows(); ++i) {
        for (int j = 0; j < b.GetCols(); ++j) {
            int sum = 0;
            for (int k = 0; k < a.GetCols(); ++k)
                sum += a.Get(i, k) * b.Get(k, j);
            result.Set(i, j, sum);
        }
    }
    return result;
}

bool operator<(const CMatrix& a, int x)
{
    return Compare(
        a, [x](int, int) { return x; }, 1, true);
}

bool operator<=(const CMatrix& a, int x)
{
    return Compare(
        a, [x](int, int) { return x; }, 1, false);
}

bool operator>(const CMatrix& a, int x)
{
    return Compare(
        a, [x](int, int) { return x; }, -1, true);
}

bool operator>=(const CMatrix& a, int x)
{
    return Compare(
        a, [x](int, int) { return x; }, -1, false);
}

bool operator<(const CMatrix& a, const CMatrix& b)
{
    return SameSize(a, b) && Compare(
                                 a, [&b](int i, int j) { return b.Get(i, j); }, 1, true);
}

bool operator<=(const CMatrix& a, const CMatrix& b)
{
    return SameSize(a, b) && Compare(
                                 a, [&b](int i, int j) { return b.Get(i, j); }, 1, false);
}

bool operator>(const CMatrix& a, const CMatrix& b)
{
    return SameSize(a, b) && Compare(
                                 a, [&b](int i, int j) { return b.Get(i, j); }, -1, true);
}

bool operator>=(const CMatrix& a, const CMatrix& b)
{
    return SameSize(a, b) && Compare(
                                 a, [&b](int i, int j) { return b.Get(i, j); }, -1, false);
}

namespace {

// Weights read from a file may be anything: sums wrap around as 32-bit integers do, rather
// than overflow.
std::int32_t Wrapped(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// A chain longer than this is taken to go round in circles through bend points.
constexpr int kMaxChainSteps = 1002;

// Follows an arc chain from the object a link points at, through bend points (each continuing
// along its newest link), to the first object that is not a bend point; null when that object is
// not of the wanted type or the chain ends or runs too long.
const CPNObject* FollowChain(const CPNObject* object, int wantedType)
{
    for (int step = 0; object && step < kMaxChainSteps; ++step) {
        if (object->GetType() == wantedType)
            return object;
        if (object->GetType() != PN_NODE || object->Arcs().empty())
            return nullptr;
        object = object->Arcs().front().target;
    }
    return nullptr;
}

struct NetIndex
{
    std::unordered_map<const CPNObject*, int> rowOf;
    std::unordered_map<const CPNObject*, int> columnOf;
    std::vector<const CPNObject*> places;
    std::vector<const CPNObject*> transitions;
};

NetIndex IndexNet(const CPNPetriNet& net)
{
    NetIndex index;
    for (const auto& object : net.Objects()) {
        if (object->GetType() == PN_PLACE) {
            index.rowOf.emplace(object.get(), static_cast<int>(index.places.size()));
            index.places.push_back(object.get());
        } else if (object->GetType() == PN_TRANSITION) {
            index.columnOf.emplace(object.get(), static_cast<int>(index.transitions.size()));
            index.transitions.push_back(object.get());
        }
    }
    return index;
}

} // namespace

bool FitsDenseMatrices(NetCounts counts)
{
    return static_cast<long long>(counts.places) * counts.transitions <= kMaxMatrixElements;
}

NetCounts CountPlacesAndTransitions(const CPNPetriNet& net)
{
    NetCounts counts;
    for (const auto& object : net.Objects()) {
        if (object->GetType() == PN_PLACE)
            ++counts.places;
        else if (object->GetType() == PN_TRANSITION)
            ++counts.transitions;
    }
    return counts;
}

// Of several chains from one place to one transition the oldest link wins (the place's links are
// walked newest first and each assigns); the weights of the chains from a transition to a place
// add up. Chains are followed through bend points.
SparseArcs BuildSparseArcs(const CPNPetriNet& net)
{
    const NetIndex index = IndexNet(net);
    // Keyed by transition column above place row, so that sorting the keys orders each column's
    // entries by place.
    std::unordered_map<std::uint64_t, SparseArcs::Entry> weights;
    const auto key = [](std::size_t place, std::size_t transition) {
        return static_cast<std::uint64_t>(transition) << 32 | static_cast<std::uint64_t>(place);
    };
    for (std::size_t i = 0; i < index.places.size(); ++i) {
        for (const CPNArc& arc : index.places[i]->Arcs()) {
            const auto found = index.columnOf.find(FollowChain(arc.target, PN_TRANSITION));
            if (found != index.columnOf.end())
                weights[key(i, static_cast<std::size_t>(found->second))].pre = arc.weight;
        }
    }
    for (std::size_t k = 0; k < index.transitions.size(); ++k) {
        for (const CPNArc& arc : index.transitions[k]->Arcs()) {
            const auto found = index.rowOf.find(FollowChain(arc.target, PN_PLACE));
            if (found == index.rowOf.end())
                continue;
            SparseArcs::Entry& w = weights[key(static_cast<std::size_t>(found->second), k)];
            w.post = Wrapped(std::int64_t{w.post} + arc.weight);
        }
    }
    std::vector<std::uint64_t> keys;
    keys.reserve(weights.size());
    for (const auto& entry : weights)
        keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());

    SparseArcs arcs;
    arcs.places = static_cast<int>(index.places.size());
    arcs.columns.resize(index.transitions.size());
    for (std::uint64_t k : keys) {
        SparseArcs::Entry entry = weights[k];
        entry.place = static_cast<int>(k & 0xFFFFFFFFu);
        if (entry.pre != 0 || entry.post != 0)
            arcs.columns[k >> 32].push_back(entry);
    }
    return arcs;
}

SparseIncidence BuildSparseIncidence(const CPNPetriNet& net)
{
    const SparseArcs arcs = BuildSparseArcs(net);
    SparseIncidence incidence;
    incidence.places = arcs.places;
    incidence.columns.resize(arcs.columns.size());
    for (std::size_t k = 0; k < arcs.columns.size(); ++k) {
        for (const SparseArcs::Entry& entry : arcs.columns[k]) {
            const std::int32_t delta = Wrapped(std::int64_t{entry.post} - entry.pre);
            if (delta != 0)
                incidence.columns[k].push_back({entry.place, delta});
        }
    }
    return incidence;
}

SparseArcs ToSparseArcs(const CMatrix& pre, const CMatrix& post)
{
    SparseArcs arcs;
    arcs.places = pre.GetRows();
    arcs.columns.resize(static_cast<std::size_t>(pre.GetCols()));
    for (int k = 0; k < pre.GetCols(); ++k) {
        for (int i = 0; i < pre.GetRows(); ++i) {
            const std::int32_t in = pre.Get(i, k);
            const std::int32_t out = i < post.GetRows() && k < post.GetCols() ? post.Get(i, k) : 0;
            if (in != 0 || out != 0)
                arcs.columns[static_cast<std::size_t>(k)].push_back({i, in, out});
        }
    }
    return arcs;
}

SparseArcs ArcsOfIncidence(const CMatrix& incidence)
{
    CMatrix pre(incidence.GetRows(), incidence.GetCols());
    CMatrix post(incidence.GetRows(), incidence.GetCols());
    for (int i = 0; i < incidence.GetRows(); ++i) {
        for (int k = 0; k < incidence.GetCols(); ++k) {
            const int change = incidence.Get(i, k);
            (change < 0 ? pre : post).Set(i, k, change < 0 ? Wrapped(-std::int64_t{change}) : change);
        }
    }
    return ToSparseArcs(pre, post);
}

void BuildPreAndPostMatrices(const CPNPetriNet& net, CMatrix& pre, CMatrix& post)
{
    const SparseArcs arcs = BuildSparseArcs(net);
    pre = CMatrix(arcs.places, arcs.Transitions());
    post = CMatrix(arcs.places, arcs.Transitions());
    for (std::size_t k = 0; k < arcs.columns.size(); ++k) {
        for (const SparseArcs::Entry& entry : arcs.columns[k]) {
            pre.Set(entry.place, static_cast<int>(k), entry.pre);
            post.Set(entry.place, static_cast<int>(k), entry.post);
        }
    }
}

SparseIncidence ToSparse(const CMatrix& incidence)
{
    SparseIncidence sparse;
    sparse.places = incidence.GetRows();
    sparse.columns.resize(static_cast<std::size_t>(incidence.GetCols()));
    for (int k = 0; k < incidence.GetCols(); ++k) {
        for (int i = 0; i < incidence.GetRows(); ++i) {
            if (incidence.Get(i, k) != 0)
                sparse.columns[static_cast<std::size_t>(k)].push_back({i, incidence.Get(i, k)});
        }
    }
    return sparse;
}

void BuildIncidenceMatrix(const CPNPetriNet& net, CMatrix& matrix, int places, int transitions)
{
    const SparseIncidence sparse = BuildSparseIncidence(net);
    matrix = CMatrix(places, transitions);
    for (std::size_t k = 0; k < sparse.columns.size(); ++k) {
        for (const SparseIncidence::Entry& entry : sparse.columns[k])
            matrix.Set(entry.place, static_cast<int>(k), entry.delta);
    }
}

CMatrix BuildIncidenceMatrix(const CPNPetriNet& net)
{
    const NetCounts counts = CountPlacesAndTransitions(net);
    CMatrix matrix;
    BuildIncidenceMatrix(net, matrix, counts.places, counts.transitions);
    return matrix;
}

namespace {

template <class Value> void BuildPlaceVector(const CPNPetriNet& net, CMatrix& matrix, Value value)
{
    matrix = CMatrix(1, CountPlacesAndTransitions(net).places);
    int column = 0;
    for (const auto& object : net.Objects()) {
        if (object->GetType() == PN_PLACE)
            matrix.Set(0, column++, value(*object));
    }
}

} // namespace

void BuildMarkingVector(const CPNPetriNet& net, CMatrix& matrix)
{
    BuildPlaceVector(net, matrix, [](const CPNObject& place) { return place.GetTokens(); });
}

void BuildCapacityVector(const CPNPetriNet& net, CMatrix& matrix)
{
    BuildPlaceVector(net, matrix, [](const CPNObject& place) { return CapacityLimit(place.GetCapacity()); });
}

std::optional<CMatrix> BuildSimulationMatrix(const CPNPetriNet& net)
{
    if (net.IsEmpty())
        return std::nullopt;
    const NetIndex index = IndexNet(net);
    const CMatrix incidence = BuildIncidenceMatrix(net);
    CMatrix matrix(incidence.GetRows() + 1, incidence.GetCols() + 1);
    for (std::size_t k = 0; k < index.transitions.size(); ++k)
        matrix.Set(0, static_cast<int>(k) + 1, index.transitions[k]->GetID());
    for (std::size_t i = 0; i < index.places.size(); ++i)
        matrix.Set(static_cast<int>(i) + 1, 0, index.places[i]->GetID());
    for (int i = 0; i < incidence.GetRows(); ++i)
        for (int k = 0; k < incidence.GetCols(); ++k)
            matrix.Set(i + 1, k + 1, incidence.Get(i, k));
    return matrix;
}
