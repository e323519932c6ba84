/*
 * Builds the save-dialog request for IQ data from one table of file types. When the user switches
 * type, it rewrites the proposed name's extension. The table's order defines the filter indexes
 * that OnTypeChange receives, so request and reaction stay in step.
 */
#include "plotting/CWPlotCTDSaveFileDlg.h"

#include <array>

#include "iqfiles/CKFileUtils.h"

namespace {

struct FileType {
    const wchar_t* description;
    const wchar_t* pattern;
    const wchar_t* extension;
};

// Index 0 is the combined filter and has no extension, which is why OnTypeChange only acts from
// index 1 on.
constexpr std::array<FileType, 6> kTypes { {
    { L"All Supported Files", L"*.iqbin *.iqtxt *.wvd *.wv *.txt", nullptr },
    { L"IQBin Files", L"*.iqbin", L".iqbin" },
    { L"IQTxt Files", L"*.iqtxt", L".iqtxt" },
    { L"R&S wvd File", L"*.wvd", L".wvd" },
    { L"R&S wv File", L"*.wv", L".wv" },
    { L"ADI VSA txt Files", L"*.txt", L".txt" },
} };

} // namespace

CWFileDialogRequest CWPlotCTDSaveFileDlg::Request()
{
    CWFileDialogRequest request;
    request.mode = CWFileDialogRequest::Mode::Save;
    for (const FileType& type : kTypes)
        request.filters.push_back({ type.description, type.pattern });
    request.selectedFilter = 0;
    request.defaultName = L"IQ data.iqbin";
    request.onFilterChanged = &OnTypeChange;
    return request;
}

std::wstring CWPlotCTDSaveFileDlg::OnTypeChange(int filter, const std::wstring& name)
{
    if (name.empty() || filter < 1 || filter >= static_cast<int>(kTypes.size()))
        return name;
    std::wstring pathWithName;
    CKFileUtils::GetPathWithName(name.c_str(), pathWithName);
    // For example, "IQ data.iqbin" with filter 4 loses ".iqbin" and becomes "IQ data.wv".
    return pathWithName + kTypes[filter].extension;
}
