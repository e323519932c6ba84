#pragma once

#include <string>
#include <vector>

// The boards the emulator can pretend to be.
enum class CKIIOFamily {
    AD9361,    // also FMCOMMS3, ADRV9361 and the two-channel Pluto
    AD9371,
    ADRV9009,
    AD9081,
    AD9082,
    FMCDAQ2,
    AD9172,
};

// One channel of an emulated IIO device. Data channels carry a scan element
// (index >= 0) with a 16-bit little-endian sample format.
struct CKIIOEmuChannel {
    std::string id;
    std::string name;          // empty: none
    bool output = false;
    int scanIndex = -1;        // -1: no scan element
    std::string scale;         // scan-element scale; empty: none
    std::vector<std::string> attrs;
};

struct CKIIOEmuDevice {
    std::string id;            // "iio:deviceN"
    std::string name;
    std::vector<CKIIOEmuChannel> channels;   // in XML order
    std::vector<std::string> attrs;
    std::vector<std::string> debugAttrs;

    // The channels in the order libiio gives them (and numbers the bits of a
    // buffer mask): scan elements first by index, then the rest in XML order.
    std::vector<const CKIIOEmuChannel*> ClientOrder() const;
    // By id, or by name, in the given direction; null when there is none.
    const CKIIOEmuChannel* FindChannel(const std::string& token, bool output) const;
    bool HasAttr(const std::string& attr) const;
    bool HasDebugAttr(const std::string& attr) const;
};

// The XML context an emulated board serves: its devices, channels and
// attributes, plus the builders of every supported board family and of the
// faulty variants the tests need.
class CKIIOBoard
{
public:
    static CKIIOBoard Make(CKIIOFamily family);
    // A context that holds no device at all.
    static CKIIOBoard Empty();
    // A board whose XML is this text, taken as it is (for malformed contexts).
    static CKIIOBoard FromRawXml(const std::string& xml);

    // Fault variants: a board without the device of this name; a board whose
    // scan elements carry no scale.
    void RemoveDevice(const std::string& name);
    void RemoveScales();
    // A board whose channel (of this id, in both directions) lacks the attribute.
    void RemoveChannelAttr(const std::string& device, const std::string& channel, const std::string& attr);
    // A board whose device lacks the channel of this id (in both directions).
    void RemoveChannel(const std::string& device, const std::string& channel);

    // By id, name or label, as the IIO daemon accepts them; null when none.
    const CKIIOEmuDevice* FindDevice(const std::string& token) const;
    const std::vector<CKIIOEmuDevice>& Devices() const { return devices; }
    std::string ToXml() const;

    std::string description;

private:
    std::vector<CKIIOEmuDevice> devices;
    std::string rawXml;
    bool useRawXml = false;
};
