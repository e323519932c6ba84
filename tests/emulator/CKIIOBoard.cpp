/*
 * Builds the device trees of the emulated boards in memory and writes them out as the XML context
 * an IIO client fetches. Small helpers assemble channels and devices, one builder per family
 * returns a device list, and CKIIOBoard::Make picks the builder. The fault mutators strip devices,
 * channels, attributes or scales from a built board. ToXml walks devices and channels in stored
 * order, which is also the order ClientOrder starts from when it numbers mask bits. A board made
 * from raw XML skips all of this and serves its text unchanged.
 */
#include "tests/emulator/CKIIOBoard.h"

#include <algorithm>

namespace {

using Attrs = std::vector<std::string>;

// A channel without a scan element: scanIndex keeps its default of -1, so ToXml writes no
// scan-element for it and ClientOrder puts it after the data channels.
CKIIOEmuChannel Chan(const std::string& id, bool output, Attrs attrs = {}, const std::string& name = {})
{
    CKIIOEmuChannel c;
    c.id = id;
    c.name = name;
    c.output = output;
    c.attrs = std::move(attrs);
    return c;
}

// Scan channels carry no attributes of their own; scale stays empty unless given, and only a
// non-empty scale adds a scale attribute to the scan-element.
CKIIOEmuChannel ScanChan(const std::string& id, bool output, int index, const std::string& scale = {})
{
    CKIIOEmuChannel c = Chan(id, output);
    c.scanIndex = index;
    c.scale = scale;
    return c;
}

// Data channels with scan indices 0.. in the order given.
void AddScanChannels(CKIIOEmuDevice& dev, const std::vector<std::string>& ids, bool output,
                     const std::string& scale = {})
{
    // The position in ids becomes the scan index, so {"voltage0", "voltage1"} get indices 0 and 1;
    // the channels are appended after any already on dev.
    for (size_t i = 0; i < ids.size(); ++i)
        dev.channels.push_back(ScanChan(ids[i], output, static_cast<int>(i), scale));
}

// Numbered("voltage", 2, "_i") yields "voltage0_i" and "voltage1_i"; a count of 0 or less yields
// an empty list.
std::vector<std::string> Numbered(const char* stem, int count, const char* suffix = "")
{
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(stem + std::to_string(i) + suffix);
    return ids;
}

// "voltage0_i", "voltage0_q", "voltage1_i", ...
std::vector<std::string> IQPairs(int pairs)
{
    // Each pair takes two consecutive entries, so through AddScanChannels the _i channel of path N
    // gets scan index 2N and the _q channel 2N+1.
    std::vector<std::string> ids;
    for (int i = 0; i < pairs; ++i) {
        ids.push_back("voltage" + std::to_string(i) + "_i");
        ids.push_back("voltage" + std::to_string(i) + "_q");
    }
    return ids;
}

// The tone generators of a transmit core: output channels "altvoltageN".
void AddToneChannels(CKIIOEmuDevice& dev, int count, const Attrs& attrs)
{
    // Each tone channel gets its own copy of the same attribute list and no scan element.
    for (const std::string& id : Numbered("altvoltage", count))
        dev.channels.push_back(Chan(id, true, attrs));
}

CKIIOEmuDevice Device(int index, const std::string& name)
{
    // The id has the "iio:deviceN" form that FindDevice matches alongside the name, so a device
    // can be addressed either way.
    CKIIOEmuDevice dev;
    dev.id = "iio:device" + std::to_string(index);
    dev.name = name;
    return dev;
}

// A transceiver phy with two receive and two transmit paths.
CKIIOEmuDevice Phy(int index, const std::string& name, const Attrs& inAttrs, const Attrs& outAttrs)
{
    // Receive and transmit paths share the ids voltage0 and voltage1 and differ only in direction,
    // so every lookup must pass the direction to tell them apart.
    CKIIOEmuDevice phy = Device(index, name);
    for (const std::string& id : Numbered("voltage", 2))
        phy.channels.push_back(Chan(id, false, inAttrs));
    for (const std::string& id : Numbered("voltage", 2))
        phy.channels.push_back(Chan(id, true, outAttrs));
    return phy;
}

std::vector<CKIIOEmuDevice> AD9361Devices()
{
    CKIIOEmuDevice phy = Phy(0, "ad9361-phy",
                             {"filter_fir_en", "sampling_frequency", "gain_control_mode", "hardwaregain"},
                             {"filter_fir_en", "sampling_frequency", "hardwaregain"});
    // The LO channels carry names, so FindChannel resolves a token such as "RX_LO" to altvoltage0
    // when no channel has that id.
    phy.channels.push_back(Chan("altvoltage0", true, {"frequency"}, "RX_LO"));
    phy.channels.push_back(Chan("altvoltage1", true, {"frequency"}, "TX_LO"));
    phy.attrs = {"filter_fir_config"};

    CKIIOEmuDevice tx = Device(1, "cf-ad9361-dds-core-lpc");
    AddScanChannels(tx, Numbered("voltage", 4), true);
    CKIIOEmuDevice rx = Device(2, "cf-ad9361-lpc");
    AddScanChannels(rx, Numbered("voltage", 4), false);
    return {phy, tx, rx};
}

std::vector<CKIIOEmuDevice> AD9371Devices()
{
    CKIIOEmuDevice phy = Phy(0, "ad9371-phy", {"gain_control_mode", "hardwaregain"}, {"hardwaregain"});
    phy.channels.push_back(Chan("altvoltage0", true, {"RX_LO_frequency"}, "RX_LO"));
    phy.channels.push_back(Chan("altvoltage1", true, {"TX_LO_frequency"}, "TX_LO"));

    CKIIOEmuDevice tx = Device(1, "axi-ad9371-tx-hpc");
    AddScanChannels(tx, Numbered("voltage", 4), true);
    AddToneChannels(tx, 8, {"frequency", "scale"});
    CKIIOEmuDevice rx = Device(2, "axi-ad9371-rx-hpc");
    // The receive core gets I/Q pair ids with scan indices 0 to 3, while the transmit core keeps
    // plain voltage0 to voltage3.
    AddScanChannels(rx, IQPairs(2), false);
    return {phy, tx, rx};
}

std::vector<CKIIOEmuDevice> ADRV9009Devices()
{
    CKIIOEmuDevice phy = Phy(0, "adrv9009-phy", {"gain_control_mode", "hardwaregain"}, {"hardwaregain"});
    phy.channels.push_back(Chan("altvoltage0", true, {"frequency"}, "TRX_LO"));

    CKIIOEmuDevice tx = Device(1, "axi-adrv9009-tx-hpc");
    AddScanChannels(tx, Numbered("voltage", 4), true);
    AddToneChannels(tx, 8, {"frequency", "scale"});
    CKIIOEmuDevice rx = Device(2, "axi-adrv9009-rx-hpc");
    AddScanChannels(rx, IQPairs(2), false);
    return {phy, tx, rx};
}

// AD9081 (four paths each way, sixteen tone generators) and AD9082 (two, eight).
std::vector<CKIIOEmuDevice> AD908xDevices(int paths, int tones)
{
    // The AD9081 and AD9082 boards get the same device names; only the path and tone counts
    // differ.
    CKIIOEmuDevice rx = Device(0, "axi-ad9081-rx-hpc");
    AddScanChannels(rx, IQPairs(paths), false);
    // Only the input _i channels get the NCO attributes and the _q channels keep none; this runs
    // before the output channels are appended, so those are not touched.
    for (CKIIOEmuChannel& c : rx.channels)
        if (c.id.ends_with("_i"))
            c.attrs = {"main_nco_frequency", "channel_nco_frequency"};
    // These output channels reuse the ids of the input _i channels on the same device; they have
    // no scan element, so ClientOrder places them after every data channel.
    for (const std::string& id : Numbered("voltage", paths, "_i"))
        rx.channels.push_back(Chan(id, true, {"en", "main_nco_frequency", "channel_nco_frequency",
                                              "channel_nco_gain_scale"}));

    CKIIOEmuDevice tx = Device(1, "axi-ad9081-tx-hpc");
    AddScanChannels(tx, IQPairs(paths), true);
    AddToneChannels(tx, tones, {"frequency", "scale"});
    // No other builder gives a device a debug attribute, so READ or WRITE with DEBUG resolves only
    // here.
    tx.debugAttrs = {"pl_ddr_fifo_enable"};
    return {rx, tx};
}

std::vector<CKIIOEmuDevice> FMCDAQ2Devices()
{
    CKIIOEmuDevice rx = Device(0, "axi-ad9680-hpc");
    // No other builder passes a scale, so RemoveScales changes the XML of this family only.
    AddScanChannels(rx, Numbered("voltage", 2), false, "0.25");
    CKIIOEmuDevice tx = Device(1, "axi-ad9144-hpc");
    AddScanChannels(tx, Numbered("voltage", 2), true);
    return {rx, tx};
}

std::vector<CKIIOEmuDevice> AD9172Devices()
{
    CKIIOEmuDevice tx = Device(0, "axi-ad9172-hpc");
    // IQPairs(1) adds scan channels voltage0_i and voltage0_q; the plain voltage0, voltage1 and
    // voltage6 channels that follow have no scan element.
    AddScanChannels(tx, IQPairs(1), true);
    tx.channels.push_back(Chan("voltage0", true, {"enable"}));
    tx.channels.push_back(Chan("voltage1", true, {"enable"}));
    tx.channels.push_back(Chan("voltage6", true, {"enable", "frequency"}));
    AddToneChannels(tx, 8, {"frequency", "scale"});
    return {tx};
}

const char* FamilyName(CKIIOFamily family)
{
    switch (family) {
    case CKIIOFamily::AD9361: return "AD9361";
    case CKIIOFamily::AD9371: return "AD9371";
    case CKIIOFamily::ADRV9009: return "ADRV9009";
    case CKIIOFamily::AD9081: return "AD9081";
    case CKIIOFamily::AD9082: return "AD9082";
    case CKIIOFamily::FMCDAQ2: return "FMC-DAQ2";
    case CKIIOFamily::AD9172: return "AD9172";
    }
    // Reached only for a value outside the enumerators, which leaves Make's description as
    // "Emulated  board".
    return "";
}

std::string XmlEscape(const std::string& text)
{
    // Escapes the four characters that could end a double-quoted attribute value or start markup;
    // every other byte, apostrophes and non-ASCII included, is copied as it is.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The element declarations of an IIO context, so that a validating parser
// accepts the document without complaint.
const char* const kDoctype =
    "<!DOCTYPE context ["
    "<!ELEMENT context (device | context-attribute)*>"
    "<!ELEMENT context-attribute EMPTY>"
    "<!ELEMENT device (channel | attribute | debug-attribute | buffer-attribute)*>"
    "<!ELEMENT channel (scan-element?, attribute*)>"
    "<!ELEMENT attribute EMPTY>"
    "<!ELEMENT scan-element EMPTY>"
    "<!ELEMENT debug-attribute EMPTY>"
    "<!ELEMENT buffer-attribute EMPTY>"
    "<!ATTLIST context name CDATA #REQUIRED version-major CDATA #REQUIRED "
    "version-minor CDATA #REQUIRED version-git CDATA #REQUIRED description CDATA #IMPLIED>"
    "<!ATTLIST context-attribute name CDATA #REQUIRED value CDATA #REQUIRED>"
    "<!ATTLIST device id CDATA #REQUIRED name CDATA #IMPLIED label CDATA #IMPLIED>"
    "<!ATTLIST channel id CDATA #REQUIRED type (input|output) #REQUIRED name CDATA #IMPLIED>"
    "<!ATTLIST scan-element index CDATA #REQUIRED format CDATA #REQUIRED scale CDATA #IMPLIED>"
    "<!ATTLIST attribute name CDATA #REQUIRED filename CDATA #IMPLIED value CDATA #IMPLIED>"
    "<!ATTLIST debug-attribute name CDATA #REQUIRED value CDATA #IMPLIED>"
    "<!ATTLIST buffer-attribute name CDATA #REQUIRED value CDATA #IMPLIED>"
    "]>";

void AppendChannelXml(std::string& xml, const CKIIOEmuChannel& c)
{
    xml += "<channel id=\"" + XmlEscape(c.id) + "\"";
    if (!c.name.empty())
        xml += " name=\"" + XmlEscape(c.name) + "\"";
    // The type attribute comes last so that it also closes the start tag; the DTD does not fix
    // attribute order.
    xml += c.output ? " type=\"output\">" : " type=\"input\">";
    if (c.scanIndex >= 0) {
        // Every scan channel gets the same sample format, written with its '>' characters escaped.
        xml += "<scan-element index=\"" + std::to_string(c.scanIndex) + "\" format=\"le:S16/16&gt;&gt;0\"";
        if (!c.scale.empty())
            xml += " scale=\"" + XmlEscape(c.scale) + "\"";
        xml += " />";
    }
    for (const std::string& a : c.attrs)
        xml += "<attribute name=\"" + XmlEscape(a) + "\" />";
    xml += "</channel>";
}

} // namespace

std::vector<const CKIIOEmuChannel*> CKIIOEmuDevice::ClientOrder() const
{
    // Two passes: scan channels first, sorted by index, then the rest in XML order; stable_sort
    // keeps XML order among equal indices. For AD9172 this gives voltage0_i, voltage0_q, voltage0,
    // voltage1, voltage6, then altvoltage0 to altvoltage7, so mask bit 2 means the plain voltage0.
    std::vector<const CKIIOEmuChannel*> order;
    for (const CKIIOEmuChannel& c : channels)
        if (c.scanIndex >= 0)
            order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const CKIIOEmuChannel* a, const CKIIOEmuChannel* b) { return a->scanIndex < b->scanIndex; });
    for (const CKIIOEmuChannel& c : channels)
        if (c.scanIndex < 0)
            order.push_back(&c);
    return order;
}

const CKIIOEmuChannel* CKIIOEmuDevice::FindChannel(const std::string& token, bool output) const
{
    // The id pass covers all channels before any name is tried, so an id always wins over another
    // channel's equal name; empty names never match.
    for (const CKIIOEmuChannel& c : channels)
        if (c.output == output && c.id == token)
            return &c;
    for (const CKIIOEmuChannel& c : channels)
        if (c.output == output && !c.name.empty() && c.name == token)
            return &c;
    return nullptr;
}

bool CKIIOEmuDevice::HasAttr(const std::string& attr) const
{
    return std::find(attrs.begin(), attrs.end(), attr) != attrs.end();
}

bool CKIIOEmuDevice::HasDebugAttr(const std::string& attr) const
{
    return std::find(debugAttrs.begin(), debugAttrs.end(), attr) != debugAttrs.end();
}

CKIIOBoard CKIIOBoard::Make(CKIIOFamily family)
{
    // Each enumerator has its own case and there is no default, so a value outside the enum leaves
    // devices empty.
    CKIIOBoard board;
    switch (family) {
    case CKIIOFamily::AD9361: board.devices = AD9361Devices(); break;
    case CKIIOFamily::AD9371: board.devices = AD9371Devices(); break;
    case CKIIOFamily::ADRV9009: board.devices = ADRV9009Devices(); break;
    case CKIIOFamily::AD9081: board.devices = AD908xDevices(4, 16); break;
    case CKIIOFamily::AD9082: board.devices = AD908xDevices(2, 8); break;
    case CKIIOFamily::FMCDAQ2: board.devices = FMCDAQ2Devices(); break;
    case CKIIOFamily::AD9172: board.devices = AD9172Devices(); break;
    }
    // For example, AD9082 gives "Emulated AD9082 board".
    board.description = std::string("Emulated ") + FamilyName(family) + " board";
    return board;
}

CKIIOBoard CKIIOBoard::Empty()
{
    CKIIOBoard board;
    board.description = "Emulated board without devices";
    return board;
}

CKIIOBoard CKIIOBoard::FromRawXml(const std::string& xml)
{
    // The device list stays empty, so FindDevice returns null for every token and commands that
    // name a device are answered as for a missing one.
    CKIIOBoard board;
    board.rawXml = xml;
    board.useRawXml = true;
    return board;
}

void CKIIOBoard::RemoveDevice(const std::string& name)
{
    // Removes every device of that name, not only the first; the remaining ids stay as they were,
    // so a gap such as iio:device0 and iio:device2 can appear.
    std::erase_if(devices, [&](const CKIIOEmuDevice& d) { return d.name == name; });
}

void CKIIOBoard::RemoveScales()
{
    // Clears the scale on every channel; channels without a scan element already have an empty
    // one.
    for (CKIIOEmuDevice& d : devices)
        for (CKIIOEmuChannel& c : d.channels)
            c.scale.clear();
}

void CKIIOBoard::RemoveChannelAttr(const std::string& device, const std::string& channel, const std::string& attr)
{
    // Matches every device of that name and every channel of that id, so with shared ids such as
    // voltage0 both the input and the output channel lose the attribute.
    for (CKIIOEmuDevice& d : devices)
        if (d.name == device)
            for (CKIIOEmuChannel& c : d.channels)
                if (c.id == channel)
                    std::erase(c.attrs, attr);
}

void CKIIOBoard::RemoveChannel(const std::string& device, const std::string& channel)
{
    // Removing a scan channel leaves the other indices unchanged; ClientOrder still numbers the
    // remaining positions consecutively, so later mask bits shift down by one.
    for (CKIIOEmuDevice& d : devices)
        if (d.name == device)
            std::erase_if(d.channels, [&](const CKIIOEmuChannel& c) { return c.id == channel; });
}

const CKIIOEmuDevice* CKIIOBoard::FindDevice(const std::string& token) const
{
    // The first device whose id or name equals token exactly; no partial or case-insensitive
    // match.
    for (const CKIIOEmuDevice& d : devices)
        if (d.id == token || d.name == token)
            return &d;
    return nullptr;
}

std::string CKIIOBoard::ToXml() const
{
    // Raw text replaces the prolog and DOCTYPE too, so a test can serve a document that no parser
    // accepts.
    if (useRawXml)
        return rawXml;
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    xml += kDoctype;
    // The version fields match the "0.24.emu0000" that the emulator's VERSION command answers.
    xml += "<context name=\"network\" version-major=\"0\" version-minor=\"24\" version-git=\"emu0000\"";
    xml += " description=\"" + XmlEscape(description) + "\" >";
    for (const CKIIOEmuDevice& d : devices) {
        xml += "<device id=\"" + XmlEscape(d.id) + "\" name=\"" + XmlEscape(d.name) + "\" >";
        for (const CKIIOEmuChannel& c : d.channels)
            AppendChannelXml(xml, c);
        // The DTD allows a device's children in any order; here channels come first, then
        // attributes, then debug attributes.
        for (const std::string& a : d.attrs)
            xml += "<attribute name=\"" + XmlEscape(a) + "\" />";
        for (const std::string& a : d.debugAttrs)
            xml += "<debug-attribute name=\"" + XmlEscape(a) + "\" />";
        xml += "</device>";
    }
    xml += "</context>";
    return xml;
}
