#pragma once

#include <string>

#include "core/CKAppSettings.h"

// The keys of one plot window in the settings file: every name is prefixed
// with the window's settings prefix ("PlotTD1:", "PlotSpectrum3:" ...), so
// that the windows' keys never collide.
class CWPlotSettingsKeys
{
public:
    CWPlotSettingsKeys(CKAppSettings& settings, std::wstring prefix);

    std::wstring Key(const std::wstring& name) const { return prefix + name; }

    // Appends "<prefix><name> = value".
    template <class T>
    void Save(const std::wstring& name, const T& value)
    {
        settings.SetValue(Key(name).c_str(), value);
    }
    // True and value stored when the key is present and reads; value
    // untouched otherwise.
    template <class T>
    bool Recall(const std::wstring& name, T& value)
    {
        return settings.GetValue(Key(name).c_str(), value);
    }
    // Save and Recall as callables (name, value), for a window that lists
    // its keys once for both.
    auto Saver()
    {
        return [this](const std::wstring& name, const auto& value) { Save(name, value); };
    }
    auto Recaller()
    {
        return [this](const std::wstring& name, auto& value) { Recall(name, value); };
    }
    // A pair of keys applied together: both values are stored only when both
    // keys are present and read.
    template <class T>
    bool RecallPair(const std::wstring& first, const std::wstring& second, T& firstValue, T& secondValue)
    {
        T a = firstValue;
        T b = secondValue;
        if (!Recall(first, a) || !Recall(second, b))
            return false;
        firstValue = a;
        secondValue = b;
        return true;
    }
    // Calls apply with the value when the key is present and reads.
    template <class T, class Apply>
    void RecallInto(const std::wstring& name, Apply apply)
    {
        T value {};
        if (Recall(name, value))
            apply(value);
    }

    // An axis of an x-y plot (axis "X" or "Y"): "<axis>scale min value" and
    // "<axis>scale max value", a pair, then "<axis>scale auto".
    void SaveAxis(const std::wstring& axis, double min, double max, bool autoScale);
    void RecallAxis(const std::wstring& axis, double& min, double& max, bool& autoScale);

private:
    CKAppSettings& settings;
    std::wstring prefix;
};
