/*
 * Sets CKAppType's static identity fields and builds its name, file-name and version texts; any
 * CKError raised on the way gets the routine's name added as a trace line and is rethrown.
 */
#include "core/CKAppType.h"

#include <string_view>

#include "core/CKError.h"
#include "core/CKUtf8.h"
#include "core/CKVersion.h"

namespace {

constexpr size_t kMaxTextLength = 63;

const wchar_t* DisplayName(int appType)
{
    if (appType == APP_TYPE_VELCOR_HALVERY)
        return L"Velcor Halvery";
    throw CKError("Unknown application type.");
}

} // namespace

void CKAppType::Initialize()
{
    try {
        appName = MakeAppNameString(APP_TYPE_VELCOR_HALVERY).substr(0, kMaxTextLength);
        appType = APP_TYPE_VELCOR_HALVERY;
        appVersion = MakeVersionString(CK_FILE_VERSION);
    } catch (CKError& e) {
        e.AddTrace("CKAppType::Initialize");
        throw;
    }
}

std::wstring CKAppType::MakeAppNameString(int appType)
{
    try {
        return DisplayName(appType);
    } catch (CKError& e) {
        e.AddTrace("CKAppType::MakeAppNameString");
        throw;
    }
}

std::wstring CKAppType::MakeAppFileNameString(int appType)
{
    try {
        return std::wstring(DisplayName(appType)) + L".exe";
    } catch (CKError& e) {
        e.AddTrace("CKAppType::MakeAppFileNameString");
        throw;
    }
}

std::wstring CKAppType::MakeVersionString(const char* fileVersion)
{
    // A null version is treated as empty, so it raises the same error.
    const std::string_view text = fileVersion == nullptr ? std::string_view() : fileVersion;
    if (text.empty())
        throw CKError("Error querying file version.");
    size_t end = std::string_view::npos;
    size_t from = 0;
    for (int dot = 0; dot < 3; ++dot) {
        end = text.find('.', from);
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    return CKUtf8::Decode(text.substr(0, end)).substr(0, kMaxTextLength);
}
