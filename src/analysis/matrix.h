#pragma once

// Dense integer matrices and the matrices of a net: places are rows and transitions columns, in
// the order of the net's object list (newest first).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPNPetriNet;
class Prompt;

class CMatrix
{
public:
    CMatrix() = default;
    // All elements 0.
    CMatrix(int rows, int cols);
    virtual ~CMatrix() = default;
    CMatrix(const CMatrix&) = default;
    CMatrix& operator=(const CMatrix&) = default;
    CMatrix(CMatrix&&) noexcept = default;
    CMatrix& operator=(CMatrix&&) noexcept = default;

    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }
    // No range check: callers keep within the matrix.
    int Get(int row, int col) const { return m_data[Index(row, col)]; }
    // False and no change outside the matrix.
    bool Set(int row, int col, int value);
    // Makes the identity; a matrix that is not square stays as it is and the prompt is told why.
    bool Eye(Prompt* prompt = nullptr);

    CMatrix GetRow(int row) const;
    CMatrix GetCol(int col) const;
    // Stacks other under this one; the wider of the two gives the columns, uncovered cells 0.
    bool AppendRows(const CMatrix& other);
    // Puts other to the right; the taller of the two gives the rows, uncovered cells 0.
    bool AppendCols(const CMatrix& other);
    bool RemoveRow(int row);
    CMatrix Transpose() const;
    // "%d" elements, one blank between them, rows separated by CR LF.
    std::string ToString() const;

    // Row-major elements, for code that walks a whole matrix.
    const std::vector<std::int32_t>& Data() const { return m_data; }

private:
    std::size_t Index(int row, int col) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) +
               static_cast<std::size_t>(col);
    }

    int m_rows = 0;
    int m_cols = 0;
    std::vector<std::int32_t> m_data;
};

bool operator==(const CMatrix& a, const CMatrix& b);
CMatrix operator+(const CMatrix& a, int x);
CMatrix operator*(const CMatrix& a, int x);
// Elementwise over a's size; b must be at least as large.
CMatrix operator+(const CMatrix& a, const CMatrix& b);
// The matrix product, a.rows x b.cols; a.cols must equal b.rows.
CMatrix operator*(const CMatrix& a, const CMatrix& b);

// Against a scalar: < means every element <= x and at least one below it; <= means none above.
bool operator<(const CMatrix& a, int x);
bool operator<=(const CMatrix& a, int x);
bool operator>(const CMatrix& a, int x);
bool operator>=(const CMatrix& a, int x);
// The same rules elementwise; false when the sizes differ.
bool operator<(const CMatrix& a, const CMatrix& b);
bool operator<=(const CMatrix& a, const CMatrix& b);
bool operator>(const CMatrix& a, const CMatrix& b);
bool operator>=(const CMatrix& a, const CMatrix& b);

// Where a net's places and transitions go in its matrices.
struct NetCounts
{
    int places = 0;
    int transitions = 0;
};
NetCounts CountPlacesAndTransitions(const CPNPetriNet& net);

// The incidence matrix by its nonzero elements, one list per transition column with the places
// ascending: what it takes grows with the arcs of the net, not with places x transitions.
struct SparseIncidence
{
    struct Entry
    {
        int place = 0;
        std::int32_t delta = 0;
        bool operator==(const Entry&) const = default;
    };
    int places = 0;
    std::vector<std::vector<Entry>> columns;

    int Transitions() const { return static_cast<int>(columns.size()); }
};
SparseIncidence BuildSparseIncidence(const CPNPetriNet& net);
SparseIncidence ToSparse(const CMatrix& incidence);

// The arcs of a net by transition: for each place a transition takes tokens from or puts tokens
// into, the weight of the input arc (pre) and of the output arcs (post), places ascending. Unlike
// the net change, they keep a self-loop, whose tokens a transition needs in order to fire.
struct SparseArcs
{
    struct Entry
    {
        int place = 0;
        std::int32_t pre = 0;
        std::int32_t post = 0;
        bool operator==(const Entry&) const = default;
    };
    int places = 0;
    std::vector<std::vector<Entry>> columns;

    int Transitions() const { return static_cast<int>(columns.size()); }
};
SparseArcs BuildSparseArcs(const CPNPetriNet& net);
// From places x transitions matrices of input and output weights of the same size.
SparseArcs ToSparseArcs(const CMatrix& pre, const CMatrix& post);
// The arcs of a net without self-loops, given by its net change alone.
SparseArcs ArcsOfIncidence(const CMatrix& incidence);
// Places x transitions: the input weights, and the output weights; post minus pre is the incidence
// matrix.
void BuildPreAndPostMatrices(const CPNPetriNet& net, CMatrix& pre, CMatrix& post);

// Dense matrices of a net take places x transitions elements; beyond this many the analysis that
// needs them leaves the net to the teacher rather than take gigabytes.
inline constexpr long long kMaxMatrixElements = 4'000'000;
bool FitsDenseMatrices(NetCounts counts);

// Post minus pre. The counts are those of CountPlacesAndTransitions.
void BuildIncidenceMatrix(const CPNPetriNet& net, CMatrix& matrix, int places, int transitions);
CMatrix BuildIncidenceMatrix(const CPNPetriNet& net);
// 1 x places: tokens, and capacities (-1 where a place has no limit, whichever way it says so).
void BuildMarkingVector(const CPNPetriNet& net, CMatrix& matrix);
void BuildCapacityVector(const CPNPetriNet& net, CMatrix& matrix);
// Transition ids in row 0, place ids in column 0, the incidence matrix below and to the right;
// none for an empty net.
std::optional<CMatrix> BuildSimulationMatrix(const CPNPetriNet& net);
