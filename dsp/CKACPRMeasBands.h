#pragma once

#include <string>

// Settings and results of one adjacent-channel power ratio set-up: a centre
// band, a pair of adjacent bands, an optional second pair and an optional
// extra band, with their powers (W), running averages and ratios to the
// centre band (power ratios).
class CKACPRMeasBands
{
public:
    CKACPRMeasBands() = default;

    // Copies everything, the name included; a null source changes nothing.
    void Set(const CKACPRMeasBands* source);
    void ClearResults();
    // Clears the name, then keeps at most its first 63 characters.
    void SetName(const wchar_t* text);
    const wchar_t* GetName() const { return name.c_str(); }

    static constexpr int maxNameLength = 63;

    bool on = false;
    double centerOffset = 0.0;
    double centerBW = 1e6;
    // Adjacent, second adjacent and extra bands are placed relative to the
    // centre band (else relative to the spectrum's centre).
    bool relative = true;
    double adjOffset = 1.2e6;
    double adjBW = 1e6;
    bool adj2On = false;
    double adj2Offset = 2.4e6;
    double adj2BW = 1e6;
    bool extraOn = false;
    double extraOffset = 2e6;
    double extraBW = 1e5;
    bool avgOn = false;
    int numAvgs = 1;
    int avgsSoFar = 0;
    bool resultsValid = false;

    float centerPower = 0.0f;
    float avgCenterPower = 0.0f;
    float lowerPower = 0.0f;
    float upperPower = 0.0f;
    float lower2Power = 0.0f;
    float upper2Power = 0.0f;
    float extraPower = 0.0f;
    float avgLowerPower = 0.0f;
    float avgUpperPower = 0.0f;
    float avgLower2Power = 0.0f;
    float avgUpper2Power = 0.0f;
    float avgExtraPower = 0.0f;
    float lowerRatio = 0.0f;
    float upperRatio = 0.0f;
    float lower2Ratio = 0.0f;
    float upper2Ratio = 0.0f;
    float extraRatio = 0.0f;

private:
    std::wstring name;
};
