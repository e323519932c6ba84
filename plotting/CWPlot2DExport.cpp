// CWPlot2D: the data sets written as a tab-separated text file.

#include "plotting/CWPlot2D.h"

#include <algorithm>

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKOutputFile.h"
#include "core/CKUtf8.h"
#include "plotting/CWPlot2DInternal.h"

using namespace CWPlot2DInternal;

void CWPlot2D::SaveDataToFile(const std::string& fileName)
{
    // Without data the call returns at once: no file is created and no error is raised.
    if (!hasData)
        return;
    Traced("CWPlot2D::SaveDataToFile", [&] {
        if (fileName.empty())
            throw CKError("Null pointer to file name.");
        if (numDatasets < 1 || numDatasets > kMaxDatasets)
            throw CKError("Invalid number of data sets.");
        for (int i = 0; i < numDatasets; ++i) {
            // A negative count is read as 0. Each array must then still hold at least one element,
            // so an empty array is reported as missing data before the count check below rejects
            // the count.
            const size_t n = static_cast<size_t>(std::max(numPoints[i], 0));
            if ((xDataType[i] == kDoubleData ? xDoubleData[i].size() : xFloatData[i].size()) < std::max<size_t>(n, 1))
                throw CKError("Null pointer to x data.");
            if ((yDataType[i] == kDoubleData ? yDoubleData[i].size() : yFloatData[i].size()) < std::max<size_t>(n, 1))
                throw CKError("Null pointer to y data.");
            if (numPoints[i] < 1)
                throw CKError("Invalid number of input points.");
            // The set must match the first set, because WriteData writes one row per point of set
            // 0 with a column for every set.
            if (numPoints[i] != numPoints[0])
                throw CKError("Attempt to write a file with differing number of points in the data sets.");
        }
        CKOutputFile file;
        if (!file.Create(fileName))
            throw file.Failure("Error creating output file.");
        // If WriteData throws, Commit is never reached.
        WriteData(file);
        if (!file.Commit())
            throw file.Failure("Error writing output file.", CKERR_FILE_WRITE);
    });
}

void CWPlot2D::WriteData(CKOutputFile& file) const
{
    // The header holds the x caption, then for each set a tab, its label and a space (when it has
    // a label), and the y caption, all without units. For example, x "Time", labels "A" and "",
    // and y "Volt" give "Time\tA Volt\tVolt".
    const std::wstring yName = CKAxisScale::StripUnitsFromText(yCaption);
    std::wstring header = CKAxisScale::StripUnitsFromText(xCaption);
    for (int i = 0; i < numDatasets; ++i) {
        header += L'\t';
        if (!datasetLabel[i].empty())
            header += datasetLabel[i] + L' ';
        header += yName;
    }
    std::string text = CKUtf8::Encode(header) + "\r\n";
    const auto append = [&text](bool isDouble, double v) {
        // Double values are written in exponent form with twelve decimals, and float values in
        // fixed form with six decimals.
        text += isDouble ? CKCFormat::Format("%.12E", v) : CKCFormat::Format("%f", v);
    };
    for (int k = 0; k < numPoints[0]; ++k) {
        // Only set 0 supplies the x column; the other sets contribute just their y values.
        const bool xDouble = xDataType[0] == kDoubleData;
        append(xDouble, xDouble ? xDoubleData[0][k] : xFloatData[0][k]);
        for (int i = 0; i < numDatasets; ++i) {
            const bool yDouble = yDataType[i] == kDoubleData;
            text += '\t';
            append(yDouble, yDouble ? yDoubleData[i][k] : yFloatData[i][k]);
        }
        text += "\r\n";
        // Once the buffer passes 1 MiB (1048576 bytes) it is flushed, so memory stays bounded for
        // long series. The remainder is written after the loop.
        if (text.size() > (1u << 20)) {
            file.Write(text);
            text.clear();
        }
    }
    file.Write(text);
}
