/*
 * Overrides the two edits that move where the data starts: after the base edit, timeOfFirstSample
 * shifts by CKArrayEdit::TimeShift of the count.
 */
#include "core/CKCIArrayTD.h"

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

void CKCIArrayTD::PrependZeroData(int n)
{
    CKTraced("CKCIArrayTD::PrependZeroData", [&] { CKCIArray::PrependZeroData(n); });
    // Prepended zeros come before the old first sample, so the start moves earlier.
    timeOfFirstSample -= CKArrayEdit::TimeShift(n, sampleRate);
}

void CKCIArrayTD::SkipNumPoints(int n)
{
    CKTraced("CKCIArrayTD::SkipNumPoints", [&] { CKCIArray::SkipNumPoints(n); });
    timeOfFirstSample += CKArrayEdit::TimeShift(n, sampleRate);
}
