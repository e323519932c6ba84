#pragma once

#include "core/CKBlockPool.h"
#include "instrument/CKInstrIIOLink.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CKCArrayTD;
struct iio_buffer;
struct iio_channel;
struct iio_context;
struct iio_device;

// Drives one Analog Devices transceiver board through libiio. It keeps the
// settings requested by the user interface and the settings in force on the
// board; before every reception and transmission it connects when the
// requested connection differs from the one in force and writes to the board
// only the settings that differ, per model. Disconnecting resets the settings
// in force, so the next run connects and writes everything again. A request
// to the board that gets no reply in time leaves that reply on the way, and a
// connection the board closed answers nothing more: the next reception or
// transmission connects anew, so that every request gets its own reply, and
// a reception first restores the transmission that the new connection
// dropped.
//
// The driver has no thread of its own: the instrument manager thread creates,
// uses and destroys it. Every failure is a thrown CKError.
class CKInstrIIOPolydyne
{
public:
    CKInstrIIOPolydyne(int numXmtrs, int numRcvrs);
    virtual ~CKInstrIIOPolydyne();
    CKInstrIIOPolydyne(const CKInstrIIOPolydyne&) = delete;
    CKInstrIIOPolydyne& operator=(const CKInstrIIOPolydyne&) = delete;

    void Connect();
    void Disconnect();

    // The live requested record, every apply flag set.
    CKInstrIIOPolydyneSettings* GetSettings();
    // Copies the flagged groups of the given record into the requested one.
    void SetSettings(const CKInstrIIOPolydyneSettings* settings);
    int GetModel() const;
    // "LAN:<address>", the URI, or empty; at most 128 characters.
    const wchar_t* GetConnectionDescription();

    bool GetRcvrOn(int index) const;
    // The latest received block of a receiver (lent; empty when none).
    const CKCArrayTD* GetRcvrData(int index) const;
    // The same block, shared: the holder keeps exactly these samples (the
    // next reception fills another block); null when the receiver has none.
    std::shared_ptr<const CKCArrayTD> ShareRcvrData(int index) const;
    // Copies a transmitter's waveform.
    void SetXmtrData(const CKCArrayTD* data, int index);

    bool GetDefaultBackoff() const { return defaultBackoff; }
    void SetDefaultBackoff(bool value);
    float GetBackoff() const { return backoffdB; }
    // True when the value is within 0.01 dB of the stored one (nothing changes).
    bool SetBackoff(float dB);

    // The directory of the AD9361 filter files; null or empty gives none.
    const wchar_t* GetBasebandDir() const;
    void SetBasebandDir(const wchar_t* dir);

    bool GetAcquireNow();
    bool GetTransmitNow();
    // One acquisition into the receive arrays.
    bool Receive();
    // Starts or refreshes the cyclic transmission, or stops it when no
    // transmitter is on.
    bool Transmit();

protected:
    // Progress for the user: "Connecting", "Disconnecting", "Setting baseband
    // configuration", "Transmitting" and " " (clears).
    virtual void SetStatusText(const wchar_t* text);
    // Scans USB for IIO contexts and stores the first one's URI in the
    // requested record.
    virtual void IIOFindUSBDescriptor();

    void IIOConnect();
    void IIODisconnect();
    void IIOSetParams();
    // Reads an AD9361 filter file into buffer (zeroed first); the file must
    // be smaller than the buffer. Returns the file's name (UTF-8).
    std::string ReadRateFile(int rate, const wchar_t* dir, char* buffer, int size);
    void IIOCreateReceive();
    void IIOCreateTransmit();
    void IIODestroyReceive();
    void IIODestroyTransmit();
    void IIOReceive();
    void IIOTransmit();

    bool xmtrDataChanged = false;
    bool ddsOffDone = false;
    int numXmtrs;
    int numRcvrs;
    int activeXmtrs = 0;
    int activeRcvrs = 0;
    double rcvrSampleRate = 0.0;
    double rcvrSpan = 0.0;
    bool defaultBackoff = true;
    float backoffdB = 0.0f;
    double xmtrSampleRate = 0.0;
    CKInstrIIOPolydyneSettings requestedSettings;
    CKInstrIIOPolydyneSettings appliedSettings;
    // Each receiver's latest block, null when it has none; the blocks come
    // from rcvrPool and go back to it when their last holder lets go.
    std::vector<std::shared_ptr<const CKCArrayTD>> rcvrData;
    CKBlockPool rcvrPool;
    std::vector<std::unique_ptr<CKCArrayTD>> xmtrData;
    std::vector<float> rcvrFormatScale;
    std::optional<std::wstring> basebandDir;
    std::wstring connectionDescription;

    iio_context* context = nullptr;
    iio_device* phyDevice = nullptr;
    iio_device* rcvrDevice = nullptr;
    iio_device* xmtrDevice = nullptr;
    std::vector<iio_channel*> rcvrChannelI;
    std::vector<iio_channel*> rcvrChannelQ;
    std::vector<iio_channel*> xmtrChannelI;
    std::vector<iio_channel*> xmtrChannelQ;
    iio_buffer* rxBuffer = nullptr;
    int rxBufferSamples = 0;
    // The receivers (bit k: receiver k) whose channels the buffer holds.
    unsigned rxBufferRcvrs = 0;
    iio_buffer* txBuffer = nullptr;
    int txBufferSamples = 0;
    // A transmission was started and not stopped (every transmitter off, or
    // a disconnection); it plays while txBuffer lives.
    bool xmtrStarted = false;
    // The board's transmit sample rate when the transmission was started.
    double xmtrStartedRate = 0.0;
    std::optional<std::string> contextDescription;
    // The context's reply time-out as last set, in ms (0: not set).
    unsigned contextTimeoutMs = 0;
    // The step of the control connection with its requests.
    CKInstrIIOLink link;

private:
    // "Rate file <name>: ", which begins the line that says what failed with
    // a filter file.
    static std::string RateFileLine(const std::string& name);
    // Cancels (so that the board stops at once) and destroys a buffer.
    static void DestroyBuffer(iio_buffer*& buffer, int& samples);
    void FindDevices(int model);
    // Refuses a reception with a receiver on that the connected board lacks.
    void CheckRcvrsOnExist() const;
    // Sets the context's time-out and so checks that the board answers
    // within it; false when it gave no reply.
    bool BoardAnswers(unsigned timeoutMs);
    // Sets the context's time-out when it differs from the one in force.
    void SetContextTimeout(unsigned ms);
    // Connects; anew when the connection in force is out of step, once the
    // board answers (otherwise throws noAnswer).
    void ConnectInStep(const char* noAnswer);
    // Transmits again when a started transmission has no buffer.
    void RestoreTransmission();
    // The line that says why transmitter k's waveform rate was refused.
    std::string RateMismatch(int k, double waveformRate) const;
    // A buffer made with the given time-out, once the board has answered
    // within the shortest one and confirmed the buffer's; null when the board
    // gave no reply or refused the buffer.
    iio_buffer* OpenBuffer(iio_device* dev, int samples, bool cyclic, unsigned timeoutMs);
    void MarkAppliedFrequenciesUnknown();
    unsigned ReceiveTimeoutMs(int bufferSamples) const;
    static unsigned TransmitTimeoutMs(int bufferSamples, int bytesPerSample);
    iio_channel* FindDataChannel(iio_device* dev, int k, bool q, bool output) const;

    // Settings application per family; see IIOSetParams.
    void ReplaceRateCode(int model);
    bool ApplyRateChange(int model);
    void SetParamsAD9361(bool rateChanged, bool rcvrsChanged, bool xmtrsChanged);
    void SetParamsAD9371(bool rcvrsChanged, bool xmtrsChanged);
    void SetParamsADRV9009(bool rcvrsChanged, bool xmtrsChanged);
    void SetParamsAD908x(int model);
    void SetParamsFMCDAQ2();
    void SetParamsAD9172();
    void LoadFilter();
    void ApplyRcvrGains(int maxGaindB);
    void ApplyXmtrAttens(int maxAttendB);
    void SilenceToneGenerators(int count, bool writeFrequency);
    void DestroyAndCreateReceive();
    void DestroyAndCreateTransmit();
};
