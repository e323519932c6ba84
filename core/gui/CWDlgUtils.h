#pragma once

class QLabel;
class QLineEdit;

// Shows a time, frequency or sample rate as a number in a value field and its
// unit in a unit label (see CKDlgUtils for the texts). A null control is left
// alone; a NaN value writes "0" and leaves the unit label as it was.
class CWDlgUtils
{
public:
    static void ShowTimeValue(double seconds, QLineEdit* value, QLabel* units);
    static void ShowFrequencyValue(double hz, QLineEdit* value, QLabel* units);
    static void ShowSampleRateValue(double sps, QLineEdit* value, QLabel* units);
};
