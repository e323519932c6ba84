// Connection, devices, channels, the filter file and the accessors of the
// IIO driver. Settings application is in CKInstrIIOPolydyneParams.cpp, the
// data paths in CKInstrIIOPolydyneData.cpp.

#include "instrument/CKInstrIIOPolydyne.h"

#include "core/CKCArrayTD.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKFormatUtils.h"
#include "core/CKMathUtils.h"
#include "core/CKUtf8.h"
#include "instrument/CKInstrADI.h"
#include "instrument/CKInstrIIOAddress.h"
#include "instrument/CKInstrIIOAttr.h"
#include "instrument/CKInstrIIOModel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iio.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>

using namespace CKInstrIIOModel;

namespace {

const char* const kNoContext =
    "Error creating IIO context.\nThis means that the IIO device couldn't be found.\n"
    "Make sure the instrument connection parameters are correct.\n"
    "If no device is desired, make sure the buttons on the main tool bar are correct.";

// libiio's own time-out for reading a network board's context.
constexpr unsigned kContextTimeoutMs = 5000;

// Why libiio gave no context: its errno after a creation that took `took`,
// and for a LAN connection the address it was given (null for USB). libiio
// refuses an address it cannot use, or a host name it cannot find, with an
// errno that says nothing of that; the address's own form tells which.
std::string ConnectFailure(int error, std::chrono::steady_clock::duration took, const char* lanAddress)
{
    if (error == ECONNREFUSED)
        return "the connection was refused (no IIO server listens there)";
    if (error == EHOSTUNREACH || error == ENETUNREACH)
        return "the address cannot be reached";
    if (CKInstrIIOLink::FoundClosed(-error, took, kContextTimeoutMs))
        return "the board closed the connection";
    if (CKInstrIIOLink::NoReply(-error))
        return CKCFormat::Format("no answer within %.1f s", std::chrono::duration<double>(took).count());
    if (lanAddress && !CKInstrIIOAddress::IsUnderstood(lanAddress))
        return "the address is not understood (an IPv4 address such as 192.168.2.1 or a host name is expected, "
               "optionally followed by :port)";
    if (lanAddress && error == ENXIO)
        return "no host of that name was found";
    if (error == 0)
        return "the context could not be read";
    return std::string("the context could not be read: ") + std::strerror(error);
}

// The no-context message, with the place that was tried and why it failed.
CKError NoContext(const std::string& where, const std::string& cause)
{
    CKError e(kNoContext);
    e.AddMessageLine(where + ": " + cause + ".");
    return e;
}

// The devices of a model, and the names its "not found" messages use.
struct ModelDevices {
    const char* phy;
    const char* rcvr;
    const char* xmtr;
    const char* rcvrMessageName;
    const char* xmtrMessageName;
    int xmtrs;
    int rcvrs;
};

const ModelDevices* DevicesOf(int model)
{
    static const ModelDevices ad9361 {"ad9361-phy", "cf-ad9361-lpc", "cf-ad9361-dds-core-lpc",
                                      "ad9361-lpc", "ad9361-dds-core-lpc", 2, 2};
    static const ModelDevices ad9371 {"ad9371-phy", "axi-ad9371-rx-hpc", "axi-ad9371-tx-hpc",
                                      "axi-ad9371-rx-hpc", "axi-ad9371-tx-hpc", 2, 2};
    static const ModelDevices adrv9009 {"adrv9009-phy", "axi-adrv9009-rx-hpc", "axi-adrv9009-tx-hpc",
                                        "axi-adrv9009-rx-hpc", "axi-adrv9009-tx-hpc", 2, 2};
    static const ModelDevices ad9081 {nullptr, "axi-ad9081-rx-hpc", "axi-ad9081-tx-hpc",
                                      "axi-ad9081-rx-hpc", "axi-ad9081-tx-hpc", 4, 4};
    static const ModelDevices ad9082 {nullptr, "axi-ad9081-rx-hpc", "axi-ad9081-tx-hpc",
                                      "axi-ad9081-rx-hpc", "axi-ad9081-tx-hpc", 2, 2};
    static const ModelDevices daq2 {nullptr, "axi-ad9680-hpc", "axi-ad9144-hpc",
                                    "axi-ad9680-hpc", "axi-ad9144-hpc", 2, 2};
    static const ModelDevices ad9172 {nullptr, nullptr, "axi-ad9172-hpc", nullptr, "axi-ad9172-hpc", 1, 0};
    if (IsAD9361Family(model))
        return &ad9361;
    switch (model) {
    case AD9371: return &ad9371;
    case ADRV9009: return &adrv9009;
    case AD9081: return &ad9081;
    case AD9082: return &ad9082;
    case FMCDAQ2: return &daq2;
    case AD9172: return &ad9172;
    default: return nullptr;
    }
}

iio_device* FindDevice(iio_context* ctx, const char* name, const char* messageName)
{
    iio_device* dev = iio_context_find_device(ctx, name);
    if (!dev)
        throw CKError(CKCFormat::Format("Error finding IIO device %s.", messageName).c_str());
    return dev;
}

// The size of an open regular file; none for anything else (a pipe or a
// device has no size to tell).
std::optional<long long> FileSize(std::FILE* file)
{
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<long long>(info.st_size);
}

// Wide text to UTF-8 in a writable buffer: libiio writes into the host text
// it is given.
void ToUTF8(const std::optional<std::wstring>& text, char (&buffer)[512])
{
    buffer[0] = '\0';
    if (text)
        CKFormatUtils::WideToUTF8(text->c_str(), buffer, sizeof buffer);
}

} // namespace

// libiio writes to its sockets without MSG_NOSIGNAL: a board that drops its
// connection would end the whole program with SIGPIPE instead of failing the
// write. The signal is ignored once for the process, so the write returns an
// error that the driver reports.
static void IgnoreBrokenConnections()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

CKInstrIIOPolydyne::CKInstrIIOPolydyne(int xmtrs, int rcvrs)
    : numXmtrs(std::max(xmtrs, 0)), numRcvrs(std::max(rcvrs, 0)),
      requestedSettings(numXmtrs, numRcvrs), appliedSettings(numXmtrs, numRcvrs),
      rcvrData(static_cast<size_t>(numRcvrs)), rcvrPool(2 * static_cast<size_t>(numRcvrs)),
      rcvrFormatScale(static_cast<size_t>(numRcvrs), 1.0f)
{
    IgnoreBrokenConnections();
    SetBasebandDir(L" ");
    for (int i = 0; i < numXmtrs; ++i)
        xmtrData.push_back(std::make_unique<CKCArrayTD>());
}

CKInstrIIOPolydyne::~CKInstrIIOPolydyne()
{
    IIODisconnect();
}

void CKInstrIIOPolydyne::SetStatusText(const wchar_t*) {}

void CKInstrIIOPolydyne::Connect()
{
    try {
        // Without a context nothing is connected, whatever the records say
        // (a driver that never connected has a LAN record without address).
        if (context && requestedSettings.SameConnection(&appliedSettings))
            return;
        SetStatusText(L"Connecting");
        IIOConnect();
        SetStatusText(L" ");
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::Connect");
        throw;
    }
}

void CKInstrIIOPolydyne::Disconnect()
{
    xmtrStarted = false;
    try {
        SetStatusText(L"Disconnecting");
        IIODisconnect();
        SetStatusText(L" ");
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::Disconnect");
        throw;
    }
}

void CKInstrIIOPolydyne::IIOConnect()
{
    try {
        if (context) {
            if (requestedSettings.SameConnection(&appliedSettings))
                return;
            IIODisconnect();
        }

        char uri[512];
        const int type = requestedSettings.connectionType;
        std::string where;
        // The LAN address as given (libiio writes into the text it is given).
        std::optional<std::string> lanAddress;
        if (type == CKInstrIIOPolydyneSettings::CONNECTION_LAN) {
            ToUTF8(requestedSettings.ipAddress, uri);
            // An empty address would make libiio search the whole network
            // and take whichever board answers.
            if (uri[0] == '\0')
                throw NoContext("LAN", "no address is set");
            lanAddress = uri;
            where = "LAN address " + *lanAddress;
        } else if (type == CKInstrIIOPolydyneSettings::CONNECTION_USB) {
            IIOFindUSBDescriptor();
            ToUTF8(requestedSettings.usbUri, uri);
            where = std::string("USB ") + uri;
        } else {
            throw CKError("Invalid connection type; only IIO over LAN, and IIO over USB (Auto), are currently "
                          "supported.");
        }
        const auto began = std::chrono::steady_clock::now();
        context = type == CKInstrIIOPolydyneSettings::CONNECTION_LAN ? iio_create_network_context(uri)
                                                                     : iio_create_context_from_uri(uri);
        const int error = errno;
        if (!context)
            throw NoContext(where, ConnectFailure(error, std::chrono::steady_clock::now() - began,
                                                  lanAddress ? lanAddress->c_str() : nullptr));
        if (iio_context_get_devices_count(context) == 0)
            throw CKError("No IIO devices found.\nMake sure that the instrument connection parameters are correct.");

        const char* description = iio_context_get_description(context);
        contextDescription.reset();
        if (description && *description)
            contextDescription = description;

        appliedSettings.connectionType = type;
        if (type == CKInstrIIOPolydyneSettings::CONNECTION_LAN)
            appliedSettings.ipAddress = requestedSettings.ipAddress;
        else
            appliedSettings.usbUri = requestedSettings.usbUri;

        const int model = requestedSettings.model;
        FindDevices(model);
        SetContextTimeout(1000);
        if (IsAD908x(model))
            CKInstrIIOAttr::WriteDebug(link, xmtrDevice, "pl_ddr_fifo_enable", true);
        const ModelDevices* devices = DevicesOf(model);
        activeXmtrs = std::min(devices->xmtrs, numXmtrs);
        activeRcvrs = std::min(devices->rcvrs, numRcvrs);

        ddsOffDone = false;
        appliedSettings.model = model;
        MarkAppliedFrequenciesUnknown();
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::IIOConnect");
        throw;
    }
}

void CKInstrIIOPolydyne::FindDevices(int model)
{
    activeXmtrs = activeRcvrs = 0;
    const ModelDevices* devices = DevicesOf(model);
    if (!devices)
        throw CKError("Unsupported instrument model.");
    if (devices->phy)
        phyDevice = FindDevice(context, devices->phy, devices->phy);
    if (devices->rcvr)
        rcvrDevice = FindDevice(context, devices->rcvr, devices->rcvrMessageName);
    xmtrDevice = FindDevice(context, devices->xmtr, devices->xmtrMessageName);
}

// After a connection nothing is known of the board's oscillators: a requested
// frequency, 0 Hz included, must be written by the first settings application.
// Only the frequencies the model writes are marked, so that the others keep
// comparing equal.
void CKInstrIIOPolydyne::MarkAppliedFrequenciesUnknown()
{
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    const int model = appliedSettings.model;
    if (IsAD908x(model) || model == AD9172) {
        for (CKInstrXmtrRecord& x : appliedSettings.xmtrs)
            x.centerFreq = unknown;
        for (CKInstrRcvrRecord& r : appliedSettings.rcvrs)
            r.centerFreq = unknown;
    } else if (model != FMCDAQ2) {
        appliedSettings.xmtrCenterFreq = unknown;
        appliedSettings.rcvrCenterFreq = unknown;
    }
}

// The board confirms a time-out within that time-out: any reply, a refusal
// (which leaves libiio's own time-out, and so only longer waits) or a late
// reply to an earlier request, shows that it answers.
bool CKInstrIIOPolydyne::BoardAnswers(unsigned timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    const long long result = iio_context_set_timeout(context, timeoutMs);
    link.Note(result, std::chrono::steady_clock::now() - start, timeoutMs);
    if (result == 0)
        contextTimeoutMs = timeoutMs;
    return !CKInstrIIOLink::NoReply(result);
}

void CKInstrIIOPolydyne::SetContextTimeout(unsigned ms)
{
    if (ms != contextTimeoutMs)
        BoardAnswers(ms);
}

namespace {

// Releases a USB scan and its list, whichever of them exists.
struct ScanResources {
    iio_scan_context* scan = nullptr;
    iio_context_info** list = nullptr;   // libiio leaves it untouched when it finds nothing

    ~ScanResources()
    {
        if (list)
            iio_context_info_list_free(list);
        if (scan)
            iio_scan_context_destroy(scan);
    }
};

} // namespace

void CKInstrIIOPolydyne::IIOFindUSBDescriptor()
{
    try {
        ScanResources found;
        found.scan = iio_create_scan_context("usb", 0);
        ssize_t count = found.scan ? iio_scan_context_get_info_list(found.scan, &found.list) : -1;
        if (count <= 0 || !found.list)
            throw CKError("No IIO devices found on USB.\nIs your device connected?");
        const char* uri = iio_context_info_get_uri(found.list[0]);
        if (!uri || !*uri)
            throw CKError("The IIO library returned an invalid USB descriptor.");
        wchar_t wide[128];
        CKFormatUtils::AnsiToWide(uri, wide, 128);
        requestedSettings.SetUri(wide);
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::IIOFindUSBDescriptor");
        throw;
    }
}

void CKInstrIIOPolydyne::IIODisconnect()
{
    IIODestroyReceive();
    IIODestroyTransmit();
    if (context)
        iio_context_destroy(context);
    context = nullptr;
    contextTimeoutMs = 0;
    link.Reset();
    contextDescription.reset();
    phyDevice = rcvrDevice = xmtrDevice = nullptr;
    appliedSettings.Reset();
}

std::string CKInstrIIOPolydyne::RateFileLine(const std::string& name)
{
    return "Rate file " + name + ": ";
}

std::string CKInstrIIOPolydyne::ReadRateFile(int rate, const wchar_t* dir, char* buffer, int size)
{
    try {
        if (!buffer || size <= 0)
            throw CKError("Null pointer to rate data.");
        if (!dir)
            throw CKError("Null pointer to baseband directory.");
        std::memset(buffer, 0, static_cast<size_t>(size));
        wchar_t name[2048];
        CKInstrADI::MakeRateFileName(rate, dir, name, 2048);
        std::string utf8 = CKUtf8::Encode(name);
        std::FILE* file = std::fopen(utf8.c_str(), "rb");
        if (!file)
            throw CKError(CKCFormat::Format("Error opening baseband rate file \"%s\".", utf8.c_str()).c_str());
        const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file);
        const std::optional<long long> fileSize = FileSize(file);
        std::fclose(file);
        if (got == static_cast<size_t>(size)) {
            CKError e("The number of bytes in the baseband rate file exceeds the buffer size.");
            const std::string bytes =
                fileSize ? std::to_string(*fileSize) : CKCFormat::Format("more than %d", size - 1);
            e.AddMessageLine(RateFileLine(utf8) + bytes + CKCFormat::Format(" bytes, at most %d.", size - 1));
            throw e;
        }
        return utf8;
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::ReadRateFile");
        throw;
    }
}

// Channel of transmitter or receiver k: I, or Q when q is set (none for the
// FMC-DAQ2, whose samples are real).
iio_channel* CKInstrIIOPolydyne::FindDataChannel(iio_device* dev, int k, bool q, bool output) const
{
    const int model = appliedSettings.model;
    if (!dev)
        return nullptr;
    if (IsAD9361Family(model) || model == AD9371 || model == ADRV9009)
        return iio_device_get_channel(dev, (k == 0 ? 0 : 2) + (q ? 1 : 0));
    if (model == FMCDAQ2)
        return q ? nullptr : iio_device_find_channel(dev, CKCFormat::Format("voltage%d", k).c_str(), output);
    return iio_device_find_channel(dev, CKCFormat::Format(q ? "voltage%d_q" : "voltage%d_i", k).c_str(), output);
}

namespace {

// The channels of a receiver or transmitter that is off take no part in the
// next buffer.
void DisableChannel(iio_channel*& channel)
{
    if (channel)
        iio_channel_disable(channel);
    channel = nullptr;
}

} // namespace

// Enables the channels of the receivers that are on and disables the others.
void CKInstrIIOPolydyne::IIOCreateReceive()
{
    try {
        const bool real = appliedSettings.model == FMCDAQ2;
        if (rcvrChannelI.empty()) {
            rcvrChannelI.assign(static_cast<size_t>(numRcvrs), nullptr);
            rcvrChannelQ.assign(static_cast<size_t>(numRcvrs), nullptr);
        }
        for (int k = 0; k < activeRcvrs; ++k) {
            if (!requestedSettings.rcvrs[k].on) {
                if (real)
                    rcvrFormatScale[k] = 1.0f;
                DisableChannel(rcvrChannelI[k]);
                DisableChannel(rcvrChannelQ[k]);
                continue;
            }
            if (rcvrChannelI[k])
                continue;
            iio_channel* i = FindDataChannel(rcvrDevice, k, false, false);
            if (!i)
                throw CKError(real ? "Error finding IIO receive channel." : "Error finding IIO receive channel I.");
            iio_channel_enable(i);
            rcvrChannelI[k] = i;
            if (real) {
                // A board that gives no scale leaves the samples as they are.
                const iio_data_format* format = iio_channel_get_data_format(i);
                rcvrFormatScale[k] = format && format->with_scale ? static_cast<float>(format->scale) : 1.0f;
                continue;
            }
            iio_channel* q = FindDataChannel(rcvrDevice, k, true, false);
            if (!q)
                throw CKError("Error finding IIO receive channel Q.");
            iio_channel_enable(q);
            rcvrChannelQ[k] = q;
        }
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::IIOCreateReceive");
        throw;
    }
}

// Enables the channels of the transmitters that are on and disables the others.
void CKInstrIIOPolydyne::IIOCreateTransmit()
{
    try {
        const bool real = appliedSettings.model == FMCDAQ2;
        if (xmtrChannelI.empty()) {
            xmtrChannelI.assign(static_cast<size_t>(numXmtrs), nullptr);
            xmtrChannelQ.assign(static_cast<size_t>(numXmtrs), nullptr);
        }
        for (int k = 0; k < activeXmtrs; ++k) {
            if (!requestedSettings.xmtrs[k].on) {
                DisableChannel(xmtrChannelI[k]);
                DisableChannel(xmtrChannelQ[k]);
                continue;
            }
            if (xmtrChannelI[k])
                continue;
            iio_channel* i = FindDataChannel(xmtrDevice, k, false, true);
            if (!i)
                throw CKError("Error finding IIO transmit channel I.");
            iio_channel_enable(i);
            xmtrChannelI[k] = i;
            if (real)
                continue;
            iio_channel* q = FindDataChannel(xmtrDevice, k, true, true);
            if (!q)
                throw CKError("Error finding IIO transmit channel Q.");
            iio_channel_enable(q);
            xmtrChannelQ[k] = q;
        }
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::IIOCreateTransmit");
        throw;
    }
}

void CKInstrIIOPolydyne::DestroyBuffer(iio_buffer*& buffer, int& samples)
{
    if (buffer) {
        // Cancel first: the board stops at once and no close request is sent.
        iio_buffer_cancel(buffer);
        iio_buffer_destroy(buffer);
    }
    buffer = nullptr;
    samples = 0;
}

namespace {

void DisableChannels(std::vector<iio_channel*>& channels)
{
    for (iio_channel*& ch : channels)
        DisableChannel(ch);
    channels.clear();
}

} // namespace

void CKInstrIIOPolydyne::IIODestroyReceive()
{
    DestroyBuffer(rxBuffer, rxBufferSamples);
    DisableChannels(rcvrChannelI);
    DisableChannels(rcvrChannelQ);
}

void CKInstrIIOPolydyne::IIODestroyTransmit()
{
    DisableChannels(xmtrChannelI);
    DisableChannels(xmtrChannelQ);
    DestroyBuffer(txBuffer, txBufferSamples);
}

CKInstrIIOPolydyneSettings* CKInstrIIOPolydyne::GetSettings()
{
    requestedSettings.SetAllApplyFlags();
    return &requestedSettings;
}

void CKInstrIIOPolydyne::SetSettings(const CKInstrIIOPolydyneSettings* settings)
{
    requestedSettings.Copy(settings);
}

int CKInstrIIOPolydyne::GetModel() const
{
    return requestedSettings.model;
}

const wchar_t* CKInstrIIOPolydyne::GetConnectionDescription()
{
    connectionDescription.clear();
    const int type = requestedSettings.connectionType;
    if (type == CKInstrIIOPolydyneSettings::CONNECTION_LAN)
        connectionDescription = L"LAN:" + requestedSettings.ipAddress.value_or(L"");
    else if (type == CKInstrIIOPolydyneSettings::CONNECTION_URI || type == CKInstrIIOPolydyneSettings::CONNECTION_USB)
        connectionDescription = requestedSettings.usbUri.value_or(L"");
    // The description buffer holds 128 characters with its terminator.
    if (connectionDescription.size() > 127)
        connectionDescription.resize(127);
    return connectionDescription.c_str();
}

bool CKInstrIIOPolydyne::GetRcvrOn(int index) const
{
    if (index < 0 || index >= numRcvrs)
        throw CKError("Invalid receiver number.");
    return requestedSettings.rcvrs[index].on;
}

const CKCArrayTD* CKInstrIIOPolydyne::GetRcvrData(int index) const
{
    static const CKCArrayTD none;
    const std::shared_ptr<const CKCArrayTD> block = ShareRcvrData(index);
    return block ? block.get() : &none;
}

std::shared_ptr<const CKCArrayTD> CKInstrIIOPolydyne::ShareRcvrData(int index) const
{
    if (index < 0 || index >= numRcvrs)
        throw CKError("Invalid receiver number.");
    return rcvrData[index];
}

void CKInstrIIOPolydyne::SetXmtrData(const CKCArrayTD* data, int index)
{
    try {
        if (!data)
            throw CKError("Null pointer to pointer to transmitter data.");
        if (index < 0 || index >= numXmtrs)
            throw CKError("Invalid transmitter number.");
        xmtrData[index]->Set(data);
        xmtrDataChanged = true;
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::SetXmtrData");
        throw;
    }
}

void CKInstrIIOPolydyne::SetDefaultBackoff(bool value)
{
    if (value != defaultBackoff)
        xmtrDataChanged = true;
    defaultBackoff = value;
}

bool CKInstrIIOPolydyne::SetBackoff(float dB)
{
    if (CKMathUtils::IsApproxEqual(dB, backoffdB, 0.01f))
        return true;
    backoffdB = dB;
    xmtrDataChanged = true;
    return false;
}

const wchar_t* CKInstrIIOPolydyne::GetBasebandDir() const
{
    return basebandDir ? basebandDir->c_str() : nullptr;
}

void CKInstrIIOPolydyne::SetBasebandDir(const wchar_t* dir)
{
    basebandDir.reset();
    if (dir && *dir)
        basebandDir = dir;
}

bool CKInstrIIOPolydyne::GetAcquireNow()
{
    try {
        return Receive();
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::GetAcquireNow");
        throw;
    }
}

bool CKInstrIIOPolydyne::GetTransmitNow()
{
    try {
        return Transmit();
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::GetTransmitNow");
        throw;
    }
}
