#pragma once

#include "instrument/CKInstrRcvrRecord.h"
#include "instrument/CKInstrXmtrRecord.h"

#include <optional>
#include <string>
#include <vector>

class CKAppSettings;

// Every setting of the instrument, in five groups (model, transmitters,
// receivers, rate, connection), each with an apply flag that tells a receiver
// of the record which groups the sender filled. Records pass between threads
// and are transferred only by Copy, which honours the flags.
class CKInstrIIOPolydyneSettings
{
public:
    // Connection types.
    enum : int { CONNECTION_LAN = 1, CONNECTION_URI = 2, CONNECTION_USB = 4 };

    // Negative counts give 0.
    CKInstrIIOPolydyneSettings(int numXmtrs, int numRcvrs);

    // Back to the values of construction; the counts stay.
    void Reset();
    bool AnyTransmitterOn() const;

    // False for a null record or another connection type; LAN connections
    // also compare their addresses.
    bool SameConnection(const CKInstrIIOPolydyneSettings* other) const;
    // Called on the settings in force with the requested ones; n is the
    // number of entries the board serves (0: all). Frequencies compare
    // within 1 Hz, levels within 0.01 dB, phases within 0.01 degree; only the
    // first four entries can compare equal. The rate code, which sets both
    // directions' sample rate, belongs to both sides: a rate changed alone
    // must reach the board at the next reception or transmission.
    bool SameReceiveSettings(const CKInstrIIOPolydyneSettings* other, int n) const;
    bool SameTransmitSettings(const CKInstrIIOPolydyneSettings* other, int n) const;
    // Copies the groups flagged in other; nothing at all when a flagged
    // group's entry count differs. The own flags stay.
    void Copy(const CKInstrIIOPolydyneSettings* other);

    // Owned copies; null or empty text leaves none. The IP address is kept
    // without the blanks around it (CKInstrIIOAddress::Trimmed), so blank
    // text leaves none as well.
    void SetIPAddress(const wchar_t* text);
    void SetUri(const wchar_t* text);
    void SetAllApplyFlags();

    void SaveSettings(CKAppSettings* settings) const;
    // Reads the keys present (others keep their values) and sets every
    // apply flag.
    void RecallSettings(CKAppSettings* settings);

    int numXmtrs;
    int numRcvrs;
    bool applyModel = false;
    int model = 0;
    bool applyXmtrs = false;
    double xmtrCenterFreq = 0.0;
    std::vector<CKInstrXmtrRecord> xmtrs;
    bool applyRcvrs = false;
    int rcvrNumSamples = 0;
    float rcvrCalFactordB = 0.0f;
    double rcvrCenterFreq = 0.0;
    std::vector<CKInstrRcvrRecord> rcvrs;
    bool applyRate = false;
    int xcvrRate = 0;
    bool applyConnection = false;
    int connectionType = CONNECTION_LAN;
    std::optional<std::wstring> ipAddress;
    std::optional<std::wstring> usbUri;
};
