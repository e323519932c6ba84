#pragma once

#include <string>
#include <vector>

// One rate configuration of a device sheet's list: its text and rate code.
struct CKInstrRateEntry {
    const wchar_t* text;
    int code;
};

// Control ids of a device sheet's common page; 0 where the family has no
// such control.
struct CKInstrCommonIds {
    int xmtrFreq, xmtrFreqUnits;
    int numSamples;
    int rcvrFreq, rcvrFreqUnits;  // with sharedFreq: the one frequency of both
    int config;
    int rateValue, rateUnits;     // the sample rate (xmtrRates: the transmit rate)
    int spanValue, spanUnits;     // the 3 dB bandwidth (xmtrRates: the receive rate)
    int autoBackoff, backoffdB;
};

// Control ids of a transmitter page: "Use this transmitter", attenuation or
// centre frequency (or neither), the "DAC %d" label, the file block.
struct CKInstrXmtrIds {
    int on;
    int attenuation;
    int freq, freqUnits;
    int label;
    int fileName, browse;
    int timeValue, timeUnits, numPoints, rateValue, rateUnits;
};

// Control ids of a receiver page: "Use this receiver", gain or centre
// frequency (or neither), the "ADC %d" label.
struct CKInstrRcvrIds {
    int on;
    int gain;
    int freq, freqUnits;
    int label;
};

// What one board family's device control sheet is made of: every sheet is
// built from its family's row, and the rows differ only in what is listed
// here.
struct CKInstrSheetFamily {
    int dialogType;               // the UIMGR_DLG_ type that shows the sheet
    std::wstring caption;
    int numXmtrPages, numRcvrPages;
    // Class names in the traces of errors.
    const char* sheetClass;
    const char* commonClass;
    const char* xmtrClass;
    const char* rcvrClass;
    // Page templates (rcvrDialog 0: no receiver pages).
    int commonDialog, xmtrDialog, rcvrDialog;

    CKInstrCommonIds common;
    bool sharedFreq;              // one frequency shown from the receive one, written to both
    std::vector<CKInstrRateEntry> rates;
    // Rate codes outside 1 .. 22 show as code 1, and a listed code without
    // an entry is shown by its own code (which may have no rate).
    bool rateCodesOf9361;
    bool xmtrRates;               // the read-outs show the transmit and receive rates
    // The Pluto's rate limit. A family with it stops OK at any error of its
    // common page, before the record is sent; the others go on.
    bool plutoLimit;

    CKInstrXmtrIds xmtr;
    CKInstrRcvrIds rcvr;

    // The family shown by a UIMGR_DLG_ type; "Unknown dialog type." for others.
    static const CKInstrSheetFamily& Of(int dialogType);
    // Every family, in the order of the dialog types.
    static const std::vector<CKInstrSheetFamily>& All();
};
