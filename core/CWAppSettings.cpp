/*
 * Builds the settings file names of the one edition accepted from the user folder, and forwards
 * file naming and resetting to the shared g_pAppSettings object. Each method adds its own name to
 * a CKError's trace before rethrowing it.
 */
#include "core/CWAppSettings.h"

#include "core/CKAppSettings.h"
#include "core/CKAppType.h"
#include "core/CKError.h"
#include "core/CWAppDirectories.h"

namespace {

// The user's folder followed by the edition's name and suffix.
std::string EditionFileName(int appType, const char* suffix)
{
    // Any other edition, the 0 that appType holds before Initialize included, raises an error, so
    // SetFileNameToStartupSettings needs Initialize first.
    if (appType != APP_TYPE_VELCOR_HALVERY)
        throw CKError("Invalid app type.");
    return CWAppDirectories::GetUserDirectory() + "Velcor Halvery" + suffix;
}

} // namespace

void CWAppSettings::Initialize()
{
    try {
        appType = APP_TYPE_VELCOR_HALVERY;
        g_pAppSettings->SetFileName(EditionFileName(appType, " Settings.config"));
    } catch (CKError& e) {
        e.AddTrace("CWAppSettings::Initialize");
        throw;
    }
}

void CWAppSettings::SetFileNameToStartupSettings()
{
    try {
        g_pAppSettings->SetFileName(EditionFileName(appType, " Startup Settings.config"));
    } catch (CKError& e) {
        e.AddTrace("CWAppSettings::SetFileNameToStartupSettings");
        throw;
    }
}

void CWAppSettings::SetFileName(const std::string& path)
{
    try {
        g_pAppSettings->SetFileName(path);
    } catch (CKError& e) {
        e.AddTrace("CWAppSettings::SetFileName");
        throw;
    }
}

void CWAppSettings::ResetContents()
{
    try {
        g_pAppSettings->ResetContents();
    } catch (CKError& e) {
        e.AddTrace("CWAppSettings::ResetContents");
        throw;
    }
}
