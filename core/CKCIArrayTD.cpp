#include "core/CKCIArrayTD.h"

#include "core/CKArrayEdit.h"

using CKArrayEdit::Traced;

void CKCIArrayTD::PrependZeroData(int n)
{
    Traced("CKCIArrayTD::PrependZeroData", [&] { CKCIArray::PrependZeroData(n); });
    timeOfFirstSample -= CKArrayEdit::TimeShift(n, sampleRate);
}

void CKCIArrayTD::SkipNumPoints(int n)
{
    Traced("CKCIArrayTD::SkipNumPoints", [&] { CKCIArray::SkipNumPoints(n); });
    timeOfFirstSample += CKArrayEdit::TimeShift(n, sampleRate);
}
