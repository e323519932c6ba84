/*
 * Creates each record with an empty sample array; Reset empties that array instead of replacing
 * it.
 */
#include "iqfiles/CKIQDataRecord.h"

CKIQDataRecord::CKIQDataRecord() : data(std::make_unique<CKCArrayTD>()) {}

void CKIQDataRecord::Reset()
{
    blockRead = true;
    firstSample = 0;
    numSamples = 0;
    numSamplesInFile = 0;
    centerFreq = 0.0;
    sampleRate = 0.0;
    data->Clear();
}
