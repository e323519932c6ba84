/*
 * Saves and recalls one axis's scale as three prefixed keys; on recall, min and max change only
 * together, while the auto flag is read on its own.
 */
#include "plotting/CWPlotSettingsKeys.h"

CWPlotSettingsKeys::CWPlotSettingsKeys(CKAppSettings& settings, std::wstring prefix)
    : settings(settings)
    , prefix(std::move(prefix))
{
}

void CWPlotSettingsKeys::SaveAxis(const std::wstring& axis, double min, double max, bool autoScale)
{
    Save(axis + L"scale min value", min);
    Save(axis + L"scale max value", max);
    Save(axis + L"scale auto", autoScale);
}

void CWPlotSettingsKeys::RecallAxis(const std::wstring& axis, double& min, double& max, bool& autoScale)
{
    RecallPair(axis + L"scale min value", axis + L"scale max value", min, max);
    Recall(axis + L"scale auto", autoScale);
}
