#include "plotting/CKTickLabels.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>

#include "core/CKCFormat.h"
#include "plotting/CKAxisScale.h"

namespace {

// Digits after the point in either form are never more than this.
constexpr int kMaxDigits = 12;
// A label step is shown to at most this many significant digits: more
// would make labels as long as the data's full precision for a step that
// does not divide evenly.
constexpr int kStepDigits = 5;
// A label reads as its value to within this part of the label step.
constexpr double kLabelError = 0.005;
// The exponent form is taken when it is at least this many characters
// narrower than plain digits.
constexpr size_t kExponentGain = 2;

// One way of printing an axis's labels: values are divided by 10^exponent
// and shown with that many decimals, followed by "e<exponent>" when the
// form is the exponent form.
struct Form
{
    bool exponent;
    int power;
    int decimals;
};

// The decimal of the first digit of v: 0 for 1-9, -1 for 10-99, 1 for
// 0.1-0.9; past every decimal shown for 0 or a value that is not finite.
int LeadingDecimal(double v)
{
    if (!(v > 0.0) || !std::isfinite(v))
        return kMaxDigits + 1;
    return -static_cast<int>(std::floor(std::log10(v)));
}

// The finest decimals of values divided by 10^power that the data hold.
int MaxDecimals(double resolution, int power)
{
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        return kMaxDigits;
    const double d = std::floor(-std::log10(resolution) + power + 1e-9);
    return static_cast<int>(std::clamp(d, -1.0, double(kMaxDigits)));
}

std::wstring Print(double value, const Form& form)
{
    const double shown = form.exponent ? value / std::pow(10.0, form.power) : value;
    std::wstring text = CKCFormat::FormatShownW("%.*f", form.decimals, shown);
    if (!form.exponent)
        return text;
    if (text.find_first_not_of(L"-0.") == std::wstring::npos)
        return L"0";
    return text + CKCFormat::FormatShownW("e%d", form.power);
}

// The printed value in units of its last digit; nothing when it does not fit.
std::optional<long long> LastDigitUnits(const std::wstring& text)
{
    std::wstring digits = text.substr(0, text.find(L'e'));
    std::erase(digits, L'.');
    if (digits.empty() || digits.size() > 17 || digits.find_first_not_of(L"-0123456789") != std::wstring::npos)
        return std::nullopt;
    return std::stoll(digits);
}

// Whether the texts differ and step evenly in their last digit (a lone "0"
// of the exponent form counts as zero units).
bool StepEvenly(const std::vector<std::wstring>& texts)
{
    std::vector<long long> units;
    for (const std::wstring& text : texts) {
        const std::optional<long long> u = LastDigitUnits(text);
        if (!u)
            return false;
        units.push_back(*u);
    }
    for (size_t i = 1; i < units.size(); ++i)
        if (units[i] == units[i - 1] || units[i] - units[i - 1] != units[1] - units[0])
            return false;
    return true;
}

std::vector<std::wstring> PrintAll(const std::vector<double>& values, const Form& form)
{
    std::vector<std::wstring> texts;
    for (double v : values)
        texts.push_back(Print(v, form));
    return texts;
}

// Whether every text reads as its value to within a small part of the step,
// so that a label stands where its value lies.
bool ReadTrue(const std::vector<std::wstring>& texts, const std::vector<double>& values, double step)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (!(std::fabs(std::wcstod(texts[i].c_str(), nullptr) - values[i]) <= kLabelError * std::fabs(step)))
            return false;
    return true;
}

// The texts of the fewest decimals (from the step's leading digit to the
// data's precision) at which the values print evenly and true; empty when
// none do.
std::vector<std::wstring> EvenTexts(const std::vector<double>& values, double step, Form form, double resolution,
    int minDecimals)
{
    const int power = form.exponent ? form.power : 0;
    const int first = std::max(minDecimals, LeadingDecimal(std::fabs(step) / std::pow(10.0, power)));
    const int last = std::min({MaxDecimals(resolution, power), first + kStepDigits - 1, kMaxDigits});
    for (form.decimals = std::max(first, 0); form.decimals <= last; ++form.decimals) {
        std::vector<std::wstring> texts = PrintAll(values, form);
        if (StepEvenly(texts) && ReadTrue(texts, values, step))
            return texts;
    }
    return {};
}

size_t Widest(const std::vector<std::wstring>& texts)
{
    size_t widest = 0;
    for (const std::wstring& text : texts)
        widest = std::max(widest, text.size());
    return widest;
}

// The values at the tenths 0, step, ... 10 of the axis.
std::vector<double> TenthValues(double min, double max, int step)
{
    std::vector<double> values;
    for (int k = 0; k <= 10; k += step)
        values.push_back((max - min) * k / 10.0 + min);
    return values;
}

// Even texts at this step in the narrower form; empty when neither form
// prints evenly.
std::vector<std::wstring> TextsAtStep(
    double min, double max, int step, double resolution, int minDecimals, bool narrowest)
{
    const std::vector<double> values = TenthValues(min, max, step);
    const double labelStep = (max - min) * step / 10.0;
    const double magnitude = std::max(std::fabs(min), std::fabs(max));
    const int power = static_cast<int>(std::floor(std::log10(magnitude)));
    // Plain digits below the data's precision would be noise.
    const bool plainHolds = !(resolution > 1.0);
    std::vector<std::wstring> plain;
    if (plainHolds)
        plain = EvenTexts(values, labelStep, {false, 0, 0}, resolution, minDecimals);
    const std::vector<std::wstring> exponent = EvenTexts(values, labelStep, {true, power, 0}, resolution, 0);
    const size_t gain = narrowest ? 1 : kExponentGain;
    if (!plain.empty() && (exponent.empty() || Widest(plain) < Widest(exponent) + gain))
        return plain;
    return exponent;
}

// A label for a value that its neighbours cannot be told apart from: as
// precise as the data hold, in plain digits while they are not noise.
std::wstring LoneText(double value, double resolution, int minDecimals)
{
    const double magnitude = std::fabs(value);
    const int power = magnitude > 0.0 && std::isfinite(magnitude) ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
    if (!(resolution > 1.0) && power < 7)
        return Print(value, {false, 0, std::clamp(MaxDecimals(resolution, 0), std::max(minDecimals, 0), 6)});
    return Print(value, {true, power, std::clamp(MaxDecimals(resolution, power), 0, 6)});
}

} // namespace

double CKTickLabels::Digit(double resolution)
{
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        return 0.0;
    // A resolution a hair above a power of ten (limits widened by a few
    // digits past it) still shows that power's digit.
    return std::pow(10.0, std::ceil(std::log10(resolution) - 1e-5));
}

std::vector<std::wstring> CKTickLabels::Texts(
    double min, double max, int& step, double dataResolution, int minDecimals, bool narrowest)
{
    const double resolution = Digit(dataResolution);
    if (std::isfinite(min) && std::isfinite(max) && min != max) {
        for (;; step = CKAxisScale::CoarserStep(step)) {
            if (std::fabs(max - min) * step / 10.0 >= resolution * (1.0 - 1e-9)) {
                std::vector<std::wstring> texts = TextsAtStep(min, max, step, resolution, minDecimals, narrowest);
                if (!texts.empty())
                    return texts;
            }
            if (step >= 10)
                break;
        }
    }
    step = 10;
    return {LoneText(min, resolution, minDecimals)};
}
