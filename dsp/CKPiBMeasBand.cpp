/*
 * Set copies a whole band by assignment; ClearResults resets only the result fields.
 */
#include "dsp/CKPiBMeasBand.h"

void CKPiBMeasBand::Set(const CKPiBMeasBand* source)
{
    if (source)
        *this = *source;
}

void CKPiBMeasBand::ClearResults()
{
    avgsSoFar = 0;
    resultValid = false;
    powerW = 0.0f;
    powerdBm = 0.0f;
}
