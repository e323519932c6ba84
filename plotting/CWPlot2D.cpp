/*
 * Holds the data and settings a 2D plot draws from: numbered data sets and memory sets, each
 * stored as x and y arrays in float or double with a type flag per axis, plus labels, notation
 * texts and colour indices. Every setter checks its arguments before changing anything it stores
 * and copies the caller's arrays, so the caller keeps its own buffers. Most setters run their work
 * inside `Traced` with their own name. `SaveDatasetToMemory` copies a set into a memory through
 * the same memory setters a caller would use.
 */
#include "plotting/CWPlot2D.h"

#include <algorithm>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "plotting/CWColors.h"
#include "plotting/CWPlot2DInternal.h"

using namespace CWPlot2DInternal;

namespace {

template <class T>
void StoreArray(const T* source, int count, std::vector<T>& target)
{
    // `count` is at least 1 here, because `CheckArrays` runs before every store.
    target.resize(static_cast<size_t>(count));
    CKArrayMath::CopyArray(source, target.data(), count);
}

template <class T>
constexpr int DataTypeOf()
{
    // Any element type other than double is marked as float data.
    return std::is_same_v<T, double> ? CWPlot2D::kDoubleData : CWPlot2D::kFloatData;
}

} // namespace

// ---- construction ----

CWPlot2D::CWPlot2D()
    : horzFont(QStringLiteral("DejaVu Sans"))
    , vertFont(QStringLiteral("DejaVu Sans"))
    , horzMetrics(horzFont)
{
    // "DejaVu Sans" at 12 pixels has the 14-pixel cell of the plots' font.
    for (QFont* font : {&horzFont, &vertFont}) {
        font->setPixelSize(12);
        font->setWeight(QFont::Normal);
        font->setStyleStrategy(QFont::NoAntialias);
    }
    horzMetrics = CWTextMetrics(horzFont);
    // By default every data set is drawn as lines only, without symbols or bars, and holds no
    // points.
    std::fill(std::begin(linesOn), std::end(linesOn), true);
    std::fill(std::begin(symbolsOn), std::end(symbolsOn), false);
    std::fill(std::begin(barsOn), std::end(barsOn), false);
    std::fill(std::begin(memoryOn), std::end(memoryOn), false);
    std::fill(std::begin(numPoints), std::end(numPoints), 0);
    std::fill(std::begin(memoryNumPoints), std::end(memoryNumPoints), 0);
    // All data sets start with colour index 9, and the two memories with 16 and 8.
    std::fill(std::begin(datasetColor), std::end(datasetColor), 9);
    memoryColor[0] = 16;
    memoryColor[1] = 8;
    std::fill(std::begin(xDataType), std::end(xDataType), kFloatData);
    std::fill(std::begin(yDataType), std::end(yDataType), kFloatData);
    std::fill(std::begin(xAscending), std::end(xAscending), false);
    std::fill(std::begin(memoryXDataType), std::end(memoryXDataType), kFloatData);
    std::fill(std::begin(memoryYDataType), std::end(memoryYDataType), kFloatData);
}

CWPlot2D::~CWPlot2D() = default;

// ---- data ----

void CWPlot2D::SetNumDatasets(int count)
{
    // Sets above a lowered count keep their stored data; `CheckDatasetNumber` only refuses those
    // numbers until the count is raised again.
    if (count < 1 || count > kMaxDatasets)
        throw CKError("Invalid number of data sets.", "CWPlot2D::SetNumDatasets");
    numDatasets = count;
}

void CWPlot2D::CheckDatasetNumber(int set) const
{
    // Set numbers are 1-based, so set 1 uses index 0 of every per-set array.
    if (set < 1 || set > numDatasets || set > kMaxDatasets)
        throw CKError("Invalid data set number.");
}

void CWPlot2D::CheckMemoryNumber(int memory) const
{
    if (memory < 1 || memory > kMaxMemories)
        throw CKError("Invalid data set number.");
}

namespace {

template <class X, class Y>
void CheckArrays(const X* x, const Y* y, int count)
{
    if (!x || !y)
        throw CKError("Null pointer to input data.");
    // A count of 0 is refused, so a stored set always holds at least one point.
    if (count < 1)
        throw CKError("Invalid number of input points.");
}

// Frees a set's arrays, then stores copies of the new ones; a failure leaves
// the set empty.
template <class X, class Y>
void StoreSet(const X* x, const Y* y, int count, std::vector<float>& xf, std::vector<float>& yf,
    std::vector<double>& xd, std::vector<double>& yd, int& points, int& xType, int& yType)
{
    // The count is zeroed and all four arrays released before the new copies are allocated. The
    // array of the unused type stays empty, so float x leaves the double x array empty.
    points = 0;
    xf = {};
    yf = {};
    xd = {};
    yd = {};
    if constexpr (std::is_same_v<X, double>)
        StoreArray(x, count, xd);
    else
        StoreArray(x, count, xf);
    if constexpr (std::is_same_v<Y, double>)
        StoreArray(y, count, yd);
    else
        StoreArray(y, count, yf);
    // The count and both type flags change only after both copies succeed.
    points = count;
    xType = DataTypeOf<X>();
    yType = DataTypeOf<Y>();
}

} // namespace

void CWPlot2D::SetDatasetData(const float* x, const float* y, int count, int set)
{
    Traced("CWPlot2D::SetDatasetData", [&] {
        CheckArrays(x, y, count);
        // Both checks come before any change, so a bad set number leaves the set's old data and
        // flags as they were.
        CheckDatasetNumber(set);
        const int i = set - 1;
        xAscending[i] = false;
        StoreSet(x, y, count, xFloatData[i], yFloatData[i], xDoubleData[i], yDoubleData[i], numPoints[i],
            xDataType[i], yDataType[i]);
        hasData = true;
    });
}

void CWPlot2D::SetDatasetData(const double* x, const float* y, int count, int set)
{
    Traced("CWPlot2D::SetDatasetData", [&] {
        CheckArrays(x, y, count);
        CheckDatasetNumber(set);
        const int i = set - 1;
        xAscending[i] = false;
        StoreSet(x, y, count, xFloatData[i], yFloatData[i], xDoubleData[i], yDoubleData[i], numPoints[i],
            xDataType[i], yDataType[i]);
        hasData = true;
    });
}

namespace {

template <class X, class Y>
void StoreMemory(CWPlot2D& plot, const X* x, const Y* y, int count, int memory)
{
    CheckArrays(x, y, count);
    // This is the same 1-based range check as `CheckMemoryNumber`, applied to memory numbers.
    if (memory < 1 || memory > CWPlot2D::kMaxMemories)
        throw CKError("Invalid data set number.");
    const int m = memory - 1;
    StoreSet(x, y, count, plot.memoryXFloatData[m], plot.memoryYFloatData[m], plot.memoryXDoubleData[m],
        plot.memoryYDoubleData[m], plot.memoryNumPoints[m], plot.memoryXDataType[m], plot.memoryYDataType[m]);
    plot.hasData = true;
}

} // namespace

void CWPlot2D::SetMemoryDatasetData(const float* x, const float* y, int count, int memory)
{
    Traced("CWPlot2D::SetMemoryDatasetData", [&] { StoreMemory(*this, x, y, count, memory); });
}

void CWPlot2D::SetMemoryDatasetData(const double* x, const float* y, int count, int memory)
{
    Traced("CWPlot2D::SetMemoryDatasetData", [&] { StoreMemory(*this, x, y, count, memory); });
}

void CWPlot2D::SetMemoryDatasetData(const float* x, const double* y, int count, int memory)
{
    Traced("CWPlot2D::SetMemoryDatasetData", [&] { StoreMemory(*this, x, y, count, memory); });
}

void CWPlot2D::SetMemoryDatasetData(const double* x, const double* y, int count, int memory)
{
    Traced("CWPlot2D::SetMemoryDatasetData", [&] { StoreMemory(*this, x, y, count, memory); });
}

void CWPlot2D::SaveDatasetToMemory(int set, int memory)
{
    Traced("CWPlot2D::SaveDatasetToMemory", [&] {
        CheckDatasetNumber(set);
        CheckMemoryNumber(memory);
        const int i = set - 1;
        const int n = numPoints[i];
        // When `HasArray` refuses either axis, nothing is copied, the memory keeps its old
        // contents and no error is thrown.
        if (!HasArray(xFloatData[i], xDoubleData[i], xDataType[i], n)
            || !HasArray(yFloatData[i], yDoubleData[i], yDataType[i], n))
            return;
        // The type flags choose the overload that matches the stored arrays; double x with float
        // y, for example, goes to the `(const double*, const float*)` version. The source arrays
        // belong to the set and `StoreSet` only clears the memory's arrays, so the data read here
        // is not freed before it is copied.
        const bool xDouble = xDataType[i] == kDoubleData;
        const bool yDouble = yDataType[i] == kDoubleData;
        if (xDouble && yDouble)
            SetMemoryDatasetData(xDoubleData[i].data(), yDoubleData[i].data(), n, memory);
        else if (xDouble)
            SetMemoryDatasetData(xDoubleData[i].data(), yFloatData[i].data(), n, memory);
        else if (yDouble)
            SetMemoryDatasetData(xFloatData[i].data(), yDoubleData[i].data(), n, memory);
        else
            SetMemoryDatasetData(xFloatData[i].data(), yFloatData[i].data(), n, memory);
    });
}

void CWPlot2D::SetDatasetLabel(const wchar_t* label, int set)
{
    Traced("CWPlot2D::SetDatasetLabel", [&] {
        if (!label)
            throw CKError("Null pointer to data set label.");
        // Labels may be set for any set up to `kMaxDatasets`, not only up to `numDatasets`.
        if (set < 1 || set > kMaxDatasets)
            throw CKError("Invalid data set number.");
        datasetLabel[set - 1] = label;
    });
}

void CWPlot2D::SetTopLeftNotation(const wchar_t* text)
{
    if (!text)
        throw CKError("Null pointer to notation text.", "CWPlot2D::SetTopLeftNotation");
    topLeftNotation = text;
}

void CWPlot2D::SetBottomLeftNotation(const wchar_t* text)
{
    if (!text)
        throw CKError("Null pointer to notation text.", "CWPlot2D::SetBottomLeftNotation");
    bottomLeftNotation = text;
}

void CWPlot2D::SetColors(int axesLabel, int notation, int background)
{
    const char* where = "CWPlot2D::SetColors";
    // Valid colour indices run from 0 to `kNumColors - 1`.
    const auto valid = [](int c) { return c >= 0 && c < CWColors::kNumColors; };
    if (!valid(axesLabel))
        throw CKError("Invalid axes label color.", where);
    // Each colour is stored as soon as it passes its check, so an invalid notation colour throws
    // with the axes label colour already changed. `gridColor` is reset to 2 only when all three
    // colours pass.
    axesLabelColor = axesLabel;
    if (!valid(notation))
        throw CKError("Invalid notation color.", where);
    notationColor = notation;
    if (!valid(background))
        throw CKError("Invalid background color.", where);
    backgroundColor = background;
    gridColor = 2;
}
