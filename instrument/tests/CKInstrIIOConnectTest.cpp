// Connection, devices, the filter file and the accessors of the IIO driver,
// through the real libiio network backend to the board emulator.

#include "instrument/tests/CKInstrIIOTestDriver.h"

#include "core/CKAppSettings.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The text that opens every failure to make a LAN context; the tests below append "\nLAN address
// ", the address, and the cause that the driver found.
const char* const kNoContext =
    "Error creating IIO context.\nThis means that the IIO device couldn't be found.\n"
    "Make sure the instrument connection parameters are correct.\n"
    "If no device is desired, make sure the buttons on the main tool bar are correct.";

// A loopback port on which nothing listens: connecting is refused at once.
uint16_t ClosedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    // Closing before returning leaves the port free and unlistened. The tests only use the number
    // that was read back.
    close(fd);
    return ntohs(sa.sin_port);
}

// Gives one board family and the numbers of transmitters and receivers that the driver must count
// as active once it has connected to that board.
struct FamilyCase {
    CKIIOFamily family;
    int xmtrs, rcvrs;
};

class IIOConnectFamily : public IIODriverTest, public testing::WithParamInterface<FamilyCase> {};

// Connects to each family's emulated board and checks the counts, the model applied, the status
// texts, the connection time-out sent to the server and the context description. It then shows
// that calling Connect again with the same settings opens no second connection.
TEST_P(IIOConnectFamily, ConnectsAndFindsItsDevices)
{
    const FamilyCase& c = GetParam();
    UseBoard(c.family);
    driver.Connect();
    EXPECT_EQ(driver.activeXmtrs, c.xmtrs);
    EXPECT_EQ(driver.activeRcvrs, c.rcvrs);
    EXPECT_EQ(driver.appliedSettings.model, ModelOf(c.family));
    // "Connecting" is shown while connecting, and a single blank then clears the status.
    EXPECT_EQ(driver.statusTexts, (std::vector<std::wstring> {L"Connecting", L" "}));
    EXPECT_TRUE(SawCommand("TIMEOUT 500"));
    ASSERT_TRUE(driver.contextDescription.has_value());
    EXPECT_NE(driver.contextDescription->find(emulator.Board().description), std::string::npos);

    // Only the AD9081 and AD9082 boards get a write when connecting: pl_ddr_fifo_enable set to 1
    // through the debug attribute of axi-ad9081-tx-hpc. The other families write nothing.
    const bool ad908x = c.family == CKIIOFamily::AD9081 || c.family == CKIIOFamily::AD9082;
    EXPECT_EQ(emulator.WriteTexts(),
              ad908x ? std::vector<std::string> {"axi-ad9081-tx-hpc debug pl_ddr_fifo_enable 1"}
                     : std::vector<std::string> {});

    // The same connection again does nothing.
    int accepted = emulator.ConnectionsAccepted();
    // The settings are unchanged, so the emulator's accepted count stays where it was.
    driver.Connect();
    EXPECT_EQ(emulator.ConnectionsAccepted(), accepted);
}

// Most families have two of each. The AD9081 has four of each, and the AD9172 has one transmitter
// and no receivers.
INSTANTIATE_TEST_SUITE_P(Families, IIOConnectFamily,
                         testing::Values(FamilyCase {CKIIOFamily::AD9361, 2, 2}, FamilyCase {CKIIOFamily::AD9371, 2, 2},
                                         FamilyCase {CKIIOFamily::ADRV9009, 2, 2},
                                         FamilyCase {CKIIOFamily::AD9081, 4, 4}, FamilyCase {CKIIOFamily::AD9082, 2, 2},
                                         FamilyCase {CKIIOFamily::FMCDAQ2, 2, 2},
                                         FamilyCase {CKIIOFamily::AD9172, 1, 0}));

TEST_F(IIODriverTest, EveryModelOfTheAD9361FamilyConnects)
{
    // Each model in turn is requested from the same AD9361 board. Disconnect ends each pass, so
    // every Connect starts from no connection.
    for (int model : {2, 12, 16}) {
        Request(model);
        driver.Connect();
        EXPECT_EQ(driver.appliedSettings.model, model);
        driver.Disconnect();
    }
}

TEST_F(IIODriverTest, MissingDeviceMessages)
{
    // model 0 means the board's own model is requested, through ModelOf.
    struct Case {
        CKIIOFamily family;   // the board
        const char* device;   // taken off it
        const char* message;
        int model = 0;        // the model requested, when not the board's
    };
    // For the AD9361 data devices, the expected message names the device without its "cf-" prefix.
    // In the last case, model 15 is requested from an AD9081 board, and the message names
    // axi-ad9172-hpc.
    const Case cases[] = {
        {CKIIOFamily::AD9361, "ad9361-phy", "Error finding IIO device ad9361-phy."},
        {CKIIOFamily::AD9361, "cf-ad9361-lpc", "Error finding IIO device ad9361-lpc."},
        {CKIIOFamily::AD9361, "cf-ad9361-dds-core-lpc", "Error finding IIO device ad9361-dds-core-lpc."},
        {CKIIOFamily::AD9371, "ad9371-phy", "Error finding IIO device ad9371-phy."},
        {CKIIOFamily::AD9371, "axi-ad9371-rx-hpc", "Error finding IIO device axi-ad9371-rx-hpc."},
        {CKIIOFamily::AD9371, "axi-ad9371-tx-hpc", "Error finding IIO device axi-ad9371-tx-hpc."},
        {CKIIOFamily::ADRV9009, "adrv9009-phy", "Error finding IIO device adrv9009-phy."},
        {CKIIOFamily::ADRV9009, "axi-adrv9009-rx-hpc", "Error finding IIO device axi-adrv9009-rx-hpc."},
        {CKIIOFamily::ADRV9009, "axi-adrv9009-tx-hpc", "Error finding IIO device axi-adrv9009-tx-hpc."},
        {CKIIOFamily::AD9081, "axi-ad9081-rx-hpc", "Error finding IIO device axi-ad9081-rx-hpc."},
        {CKIIOFamily::AD9082, "axi-ad9081-tx-hpc", "Error finding IIO device axi-ad9081-tx-hpc."},
        {CKIIOFamily::FMCDAQ2, "axi-ad9680-hpc", "Error finding IIO device axi-ad9680-hpc."},
        {CKIIOFamily::FMCDAQ2, "axi-ad9144-hpc", "Error finding IIO device axi-ad9144-hpc."},
        {CKIIOFamily::AD9081, "", "Error finding IIO device axi-ad9172-hpc.", 15},
    };
    for (const Case& c : cases) {
        // A fresh board is made on each pass, so devices removed in earlier cases are present
        // again.
        CKIIOBoard board = CKIIOBoard::Make(c.family);
        board.RemoveDevice(c.device);
        emulator.SetBoard(board);
        Request(c.model ? c.model : ModelOf(c.family));
        CKError e = CatchError([&] { driver.Connect(); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        // The call stack lists the innermost function first, each followed by a newline.
        EXPECT_EQ(e.GetCallStack(), "CKInstrIIOPolydyne::IIOConnect\nCKInstrIIOPolydyne::Connect\n");
        // A failed device lookup keeps its connection until Disconnect, as
        // FailedDeviceLookupKeepsTheConnectionUntilDisconnect shows. Without this call, the next
        // case would not connect again.
        driver.Disconnect();
    }
}

TEST_F(IIODriverTest, ConnectionErrors)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* message;
    };
    // A port from ClosedPort, so the libiio network backend meets a refusal rather than a
    // time-out.
    const std::string refused = "127.0.0.1:" + std::to_string(ClosedPort());
    const std::string noListener = std::string(kNoContext) + "\nLAN address " + refused
        + ": the connection was refused (no IIO server listens there).";
    // The cause ends with the system's own text for EINVAL, which is computed here rather than
    // written out.
    const std::string malformed = std::string(kNoContext) + "\nLAN address " + emulator.HostPort()
        + ": the context could not be read: " + std::strerror(EINVAL) + ".";
    // The message pointers come from strings declared above, which live until the end of the test.
    const Case cases[] = {
        {"no listener", [&] { Request(12, CKUtf8::Decode(refused)); }, noListener.c_str()},
        {"malformed context", [&] {
             // The XML breaks off inside a device element, so the context cannot be parsed.
             emulator.SetBoard(CKIIOBoard::FromRawXml("<context name=\"x\"><device"));
             Request(12);
         }, malformed.c_str()},
        {"no devices", [&] {
             emulator.SetBoard(CKIIOBoard::Empty());
             Request(12);
         }, "No IIO devices found.\nMake sure that the instrument connection parameters are correct."},
        {"unsupported model", [&] { Request(1); }, "Unsupported instrument model."},
        {"model 0", [&] { Request(0); }, "Unsupported instrument model."},
        {"URI connection type", [&] {
             // Only the connection is applied here, not the model. The case therefore fails on the
             // connection type before any model check.
             CKInstrIIOPolydyneSettings s(4, 4);
             s.applyConnection = true;
             s.connectionType = CKInstrIIOPolydyneSettings::CONNECTION_URI;
             driver.SetSettings(&s);
         }, "Invalid connection type; only IIO over LAN, and IIO over USB (Auto), are currently supported."},
    };
    for (const Case& c : cases) {
        // Each case starts from an AD9361 board, so a board that an earlier case replaced does not
        // carry over.
        emulator.SetBoard(CKIIOBoard::Make(CKIIOFamily::AD9361));
        c.setUp();
        CKError e = CatchError([&] { driver.Connect(); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message) << c.name;
        driver.Disconnect();
    }
}

// An address typed in a form the driver does not take, or a host name that
// does not resolve, is named as such rather than by libiio's errno. A host
// name that resolves, or an address in the right form, keeps the cause the
// connection itself gave.
TEST_F(IIODriverTest, AddressesNotUnderstoodOrNotFoundAreNamed)
{
    // This cause covers every case below that is rejected before any network call.
    const std::string notUnderstood = ": the address is not understood (an IPv4 address such as 192.168.2.1 or a "
                                      "host name is expected, optionally followed by :port).";
    const std::string refused = ": the connection was refused (no IIO server listens there).";
    const std::string closedPort = std::to_string(ClosedPort());
    // The cases rejected as not understood are a scheme prefix, a port that is not numeric, an
    // empty port, a port above 65535, an octet above 255, three octets and a bracketed IPv6
    // address. A name under .invalid does not resolve. "localhost" resolves, so it keeps the
    // refusal that came from the connection.
    const struct {
        std::string address;
        std::string cause;
    } cases[] = {
        {"ip:127.0.0.1", notUnderstood},
        {"127.0.0.1:abc", notUnderstood},
        {"127.0.0.1:", notUnderstood},
        {"127.0.0.1:99999", notUnderstood},
        {"256.1.1.1", notUnderstood},
        {"1.2.3", notUnderstood},
        {"[::1]", notUnderstood},
        // A reserved name that never resolves.
        {"no-such-board.invalid", ": no host of that name was found."},
        {"localhost:" + closedPort, refused},
        {"127.0.0.1:" + closedPort, refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Request(12, CKUtf8::Decode(c.address));
        // The address appears in the message exactly as typed, before the cause.
        EXPECT_EQ(CatchError([&] { driver.Connect(); }).GetMessageUTF8(),
                  std::string(kNoContext) + "\nLAN address " + c.address + c.cause);
        driver.Disconnect();
    }
}

// An address typed or pasted into a settings file with blanks around it:
// the blanks are no part of it. The board is found, and the address shown
// and saved again is the address alone.
TEST_F(IIODriverTest, BlanksAroundTheAddressAreIgnored)
{
    // The emulator's host and port, with no blanks. Every typed variant below must come back as
    // exactly this text.
    const std::string address = emulator.HostPort();
    CKTempDir folder;
    CKAppSettings file;
    file.SetFileName(folder.File("typed.config"));
    // The variants are a leading space, a trailing space, and a tab with a space at both ends.
    for (const std::string& typed : {" " + address, address + " ", "\t " + address + " \t"}) {
        SCOPED_TRACE("\"" + typed + "\"");
        // The settings file is rewritten on every pass with CRLF line ends and the address quoted,
        // blanks included.
        CKTempDir::WriteBytes(folder.Path() / "typed.config",
            "Settings File v1\r\nInstr:Polydyne:Model = 12\r\nInstr:Polydyne:Connection type = 1\r\n"
            "Instr:Polydyne:IP address = \"" + typed + "\"\r\n");
        CKInstrIIOPolydyneSettings recalled(4, 4);
        // The file object already points at typed.config, so RecallSettings reads what was just
        // written.
        recalled.RecallSettings(&file);
        driver.SetSettings(&recalled);
        EXPECT_NO_THROW(driver.Connect());
        EXPECT_EQ(driver.appliedSettings.ipAddress, CKUtf8::Decode(address));
        EXPECT_EQ(std::wstring(driver.GetConnectionDescription()), L"LAN:" + CKUtf8::Decode(address));

        // The contents are cleared before saving, so the search below finds only what SaveSettings
        // wrote on this pass.
        file.ResetContents();
        Requested().SaveSettings(&file);
        EXPECT_NE(CKTempDir::ReadBytes(folder.Path() / "typed.config")
                      .find("Instr:Polydyne:IP address = \"" + address + "\"\r\n"),
                  std::string::npos);
        driver.Disconnect();
    }
    // Three accepted connections, one for each variant. Disconnect ends each pass, so none of them
    // reuses a connection.
    EXPECT_EQ(emulator.ConnectionsAccepted(), 3);
}

// A board that accepts the connection and then answers nothing: libiio
// gives up after its own time-out, which the message names.
TEST_F(IIODriverTest, AFrozenBoardIsNamedAsNotAnswering)
{
    // A frozen emulator accepts the connection but replies to nothing, so libiio's own time-out
    // decides when Connect fails.
    emulator.Freeze(true);
    Request(12);
    const std::string message = CatchError([&] { driver.Connect(); }).GetMessageUTF8();
    // The board is unfrozen right after the failed call, before the message is checked.
    emulator.Freeze(false);
    // The time-out is matched as seconds with one decimal, because its exact value comes from
    // libiio and is not fixed by this test.
    EXPECT_TRUE(std::regex_match(message,
        std::regex(std::string(kNoContext) + "\nLAN address " + emulator.HostPort() + ": no answer within [0-9]+\\.[0-9] s\\.")))
        << message;
}

TEST_F(IIODriverTest, EmptyAddressIsRefusedBeforeLibiioSearchesTheNetwork)
{
    const std::string noAddress = std::string(kNoContext) + "\nLAN: no address is set.";
    // This first Connect accounts for one of the three accepted connections counted below.
    Request(12);
    driver.Connect();
    // An empty string and a null pointer must both count as no address.
    for (const wchar_t* address : {L"", static_cast<const wchar_t*>(nullptr)}) {
        Requested().SetIPAddress(address);
        CKError e = CatchError([&] { driver.Connect(); });
        EXPECT_EQ(e.GetMessageUTF8(), noAddress);
        // A valid address is restored and Connect is called after each refusal, which opens a new
        // connection each time. With the first Connect, that makes 1 + 2 = 3 accepted connections,
        // so the refused attempts opened none.
        Requested().SetIPAddress(CKUtf8::Decode(emulator.HostPort()).c_str());
        driver.Connect();
    }
    EXPECT_EQ(emulator.ConnectionsAccepted(), 3) << "libiio is never asked to look for a board";

    // Also on a driver that has never connected, whose record in force has
    // no address either.
    CKInstrIIOTestDriver fresh;
    EXPECT_EQ(CatchError([&] { fresh.Connect(); }).GetMessageUTF8(), noAddress);
    EXPECT_EQ(CatchError([&] { fresh.Receive(); }).GetMessageUTF8(), noAddress);
}

TEST_F(IIODriverTest, FailedDeviceLookupKeepsTheConnectionUntilDisconnect)
{
    CKIIOBoard board = CKIIOBoard::Make(CKIIOFamily::AD9361);
    board.RemoveDevice("cf-ad9361-lpc");
    emulator.SetBoard(board);
    Request(12);
    // A receiver is switched on so that the later Receive calls have data to request.
    Requested().rcvrs[0].on = true;
    EXPECT_EQ(CatchError([&] { driver.Connect(); }).GetMessageUTF8(), "Error finding IIO device ad9361-lpc.");

    // The board is fixed, but the failed connection stands: no new
    // connection, and every request fails on the unset model.
    emulator.SetBoard(CKIIOBoard::Make(CKIIOFamily::AD9361));
    int accepted = emulator.ConnectionsAccepted();
    // The settings are the same as on the failed attempt, so Connect does nothing, even though the
    // board is now whole.
    driver.Connect();
    EXPECT_EQ(emulator.ConnectionsAccepted(), accepted);
    // Two passes show that the failure repeats on every request and is not cleared after the first
    // one.
    for (int i = 0; i < 2; ++i) {
        CKError e = CatchError([&] { driver.Receive(); });
        EXPECT_EQ(e.GetMessageUTF8(), "Unsupported instrument model.");
        EXPECT_EQ(e.GetCallStack(), "CKInstrIIOPolydyne::IIOSetParams\nCKInstrIIOPolydyne::Receive\n");
    }

    // After Disconnect, the next Receive connects anew to the fixed board and gets a block.
    driver.Disconnect();
    EXPECT_NO_THROW(driver.Receive());
    EXPECT_EQ(driver.GetRcvrData(0)->GetNumPoints(), 32);
}

TEST_F(IIODriverTest, NewAddressReconnects)
{
    CKIIOEmulator other;
    // A second emulator on another loopback address, so the address change is seen by a separate
    // server.
    other.Start("127.0.0.2");
    Request(12);
    driver.Connect();
    Request(12, CKUtf8::Decode(other.HostPort()));
    // The new address makes Connect drop the first board and connect to the second one.
    driver.Connect();
    EXPECT_EQ(other.ConnectionsAccepted(), 1);
    // The first board's control connection is closed.
    for (int i = 0; i < 100 && emulator.ConnectionsOpen() > 0; ++i)
        usleep(10000);
    // The emulator sees the close only after a delay. The loop above polls for up to 100 × 10 ms =
    // 1 s before this check.
    EXPECT_EQ(emulator.ConnectionsOpen(), 0);
}

TEST_F(IIODriverTest, UsbConnectsOnceWhateverTheScanFinds)
{
    // usbFound is what the USB scan reports. Setting it to the emulator's URI makes the USB path
    // reach the emulator.
    driver.usbFound = emulator.Uri();
    CKInstrIIOPolydyneSettings s(4, 4);
    s.applyModel = s.applyConnection = true;
    s.model = 12;
    s.connectionType = CKInstrIIOPolydyneSettings::CONNECTION_USB;
    driver.SetSettings(&s);
    driver.Connect();
    EXPECT_EQ(std::wstring(driver.GetConnectionDescription()), CKUtf8::Decode(emulator.Uri()));
    EXPECT_EQ(driver.usbScans, 1);

    // The scan result now points to an unreachable address. Connect neither scans nor connects
    // again, so this address is never used.
    driver.usbFound = "ip:127.0.0.9:1";
    driver.Connect();
    EXPECT_EQ(driver.usbScans, 1) << "two USB connections in a row do not reconnect";
    EXPECT_EQ(emulator.ConnectionsAccepted(), 1);

    // From USB to LAN: disconnect, then connect again.
    Request(12);
    // Going from USB to LAN does reconnect: the accepted count rises to 2, and the description
    // takes the "LAN:" form.
    driver.Connect();
    EXPECT_EQ(emulator.ConnectionsAccepted(), 2);
    EXPECT_EQ(std::wstring(driver.GetConnectionDescription()), L"LAN:" + CKUtf8::Decode(emulator.HostPort()));
}

TEST_F(IIODriverTest, UsbWithoutBoard)
{
    CKInstrIIOPolydyneSettings s(4, 4);
    s.applyConnection = true;
    s.connectionType = CKInstrIIOPolydyneSettings::CONNECTION_USB;
    driver.SetSettings(&s);
    // If Connect returns without throwing, a real board answered on USB, and the test is skipped
    // rather than failed.
    try {
        driver.Connect();
    } catch (CKError& e) {
        EXPECT_EQ(e.GetMessageUTF8(), "No IIO devices found on USB.\nIs your device connected?");
        EXPECT_EQ(e.GetCallStack(), "CKInstrIIOPolydyne::IIOFindUSBDescriptor\nCKInstrIIOPolydyne::IIOConnect\n"
                                    "CKInstrIIOPolydyne::Connect\n");
        return;
    }
    GTEST_SKIP() << "an IIO board answers on USB here";
}

TEST_F(IIODriverTest, DisconnectClosesBothBufferConnections)
{
    UseBoard(CKIIOFamily::AD9361);
    Requested().rcvrs[0].on = Requested().xmtrs[0].on = true;
    driver.SetXmtrData(Waveform(64, 20e6, [](int i) { return CKComplex(i % 2 ? 1.0f : -1.0f, 0.5f); }).get(), 0);
    // Transmit and Receive each open a buffer, one on the transmit device and one on the receive
    // device.
    driver.Transmit();
    driver.Receive();
    EXPECT_TRUE(emulator.Buffer("cf-ad9361-lpc").open);
    EXPECT_TRUE(emulator.Buffer("cf-ad9361-dds-core-lpc").open);

    driver.Disconnect();
    // The closes are seen asynchronously, so each one is waited for for up to 1000 ms.
    EXPECT_TRUE(emulator.WaitBufferClosed("cf-ad9361-lpc", 1000));
    EXPECT_TRUE(emulator.WaitBufferClosed("cf-ad9361-dds-core-lpc", 1000));
    EXPECT_EQ(driver.statusTexts.back(), L" ");
    // Disconnecting sets "Disconnecting" and then a blank, as the last two status texts.
    EXPECT_EQ(driver.statusTexts[driver.statusTexts.size() - 2], L"Disconnecting");
}

// Rate 3 reads AD9361_8Msps.ftr. A buffer of 4096 bytes holds a file of at most 4095 bytes, and
// the check reads it back as a terminated string.
TEST_F(IIODriverTest, RateFileMustBeSmallerThanTheBuffer)
{
    char buffer[4096];
    const std::wstring dir = CKUtf8::Decode(baseband.Path().string());
    const std::filesystem::path file = baseband.Path() / "AD9361_8Msps.ftr";
    CKTempDir::WriteBytes(file, std::string(4095, 'x'));
    driver.ReadRateFile(3, dir.c_str(), buffer, 4096);
    EXPECT_EQ(std::string(buffer), std::string(4095, 'x'));

    // Below the failure, the file, its size and the limit.
    CKError e;
    // Files of exactly 4096 bytes and of 5000 bytes are both refused, and the message gives each
    // size against the limit of 4095.
    for (size_t size : {4096, 5000}) {
        CKTempDir::WriteBytes(file, std::string(size, 'x'));
        e = CatchError([&] { driver.ReadRateFile(3, dir.c_str(), buffer, 4096); });
        EXPECT_EQ(e.GetMessageUTF8(), "The number of bytes in the baseband rate file exceeds the buffer size.\n"
                                      "Rate file " + file.string() + ": " + std::to_string(size)
                                          + " bytes, at most 4095.");
        EXPECT_EQ(e.GetCallStack(), "CKInstrIIOPolydyne::ReadRateFile\n");
    }
    // A file without a size of its own (a device that never ends).
    std::filesystem::remove(file);
    // /dev/zero reports no size, so the message says "more than 4095 bytes" instead of giving a
    // count.
    std::filesystem::create_symlink("/dev/zero", file);
    EXPECT_EQ(CatchError([&] { driver.ReadRateFile(3, dir.c_str(), buffer, 4096); }).GetMessageUTF8(),
              "The number of bytes in the baseband rate file exceeds the buffer size.\n"
              "Rate file " + file.string() + ": more than 4095 bytes, at most 4095.");

    // Rate 4 names AD9361_10Msps.ftr, which does not exist in the directory.
    e = CatchError([&] { driver.ReadRateFile(4, dir.c_str(), buffer, 4096); });
    EXPECT_EQ(e.GetMessageUTF8(),
              "Error opening baseband rate file \"" + baseband.Path().string() + "/AD9361_10Msps.ftr\".");
    EXPECT_EQ(CatchError([&] { driver.ReadRateFile(3, dir.c_str(), nullptr, 4096); }).GetMessageUTF8(),
              "Null pointer to rate data.");
    EXPECT_EQ(CatchError([&] { driver.ReadRateFile(3, nullptr, buffer, 4096); }).GetMessageUTF8(),
              "Null pointer to baseband directory.");
    // Rate 23 has no file name, and the error comes from MakeRateFileName, called by ReadRateFile.
    e = CatchError([&] { driver.ReadRateFile(23, dir.c_str(), buffer, 4096); });
    EXPECT_EQ(e.GetMessageUTF8(), "Unknown rate value.");
    EXPECT_EQ(e.GetCallStack(), "CKInstrADI::MakeRateFileName\nCKInstrIIOPolydyne::ReadRateFile\n");
}

TEST_F(IIODriverTest, Accessors)
{
    EXPECT_EQ(std::wstring(driver.GetBasebandDir()), CKUtf8::Decode(baseband.Path().string()));
    // An empty directory makes the getter return a null pointer, not an empty string.
    driver.SetBasebandDir(L"");
    EXPECT_EQ(driver.GetBasebandDir(), nullptr);
    CKInstrIIOTestDriver fresh;
    // A driver that has never been given a directory returns a single blank.
    EXPECT_EQ(std::wstring(fresh.GetBasebandDir()), L" ");
    EXPECT_TRUE(fresh.GetDefaultBackoff());
    // With no address set, the description is the "LAN:" prefix alone.
    EXPECT_EQ(std::wstring(fresh.GetConnectionDescription()), L"LAN:");

    EXPECT_FALSE(driver.SetBackoff(3.0f));
    EXPECT_TRUE(driver.SetBackoff(3.005f));
    EXPECT_EQ(driver.GetBackoff(), 3.0f);

    // Receiver numbers outside 0 to 3 are refused: 4 here, and -1 on the next line.
    EXPECT_EQ(CatchError([&] { driver.GetRcvrData(4); }).GetMessageUTF8(), "Invalid receiver number.");
    EXPECT_EQ(CatchError([&] { driver.GetRcvrOn(-1); }).GetMessageUTF8(), "Invalid receiver number.");
    EXPECT_EQ(CatchError([&] { driver.SetXmtrData(nullptr, 0); }).GetMessageUTF8(),
              "Null pointer to pointer to transmitter data.");
    auto waveform = Waveform(8, 1e6, [](int) { return CKComplex(1.0f, 0.0f); });
    EXPECT_EQ(CatchError([&] { driver.SetXmtrData(waveform.get(), 4); }).GetMessageUTF8(),
              "Invalid transmitter number.");
    auto noRate = Waveform(8, 1e6, [](int) { return CKComplex(1.0f, 0.0f); });
    // A sample rate of zero is refused inside SetXmtrData, as the call stack check shows.
    noRate->SetSampleRate(0.0);
    CKError e = CatchError([&] { driver.SetXmtrData(noRate.get(), 1); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid sample rate.");
    EXPECT_NE(e.GetCallStack().find("CKInstrIIOPolydyne::SetXmtrData"), std::string::npos);

    Requested().SetIPAddress(L"192.168.2.1");
    EXPECT_EQ(std::wstring(driver.GetConnectionDescription()), L"LAN:192.168.2.1");
    // The address is 200 characters long, and the description is cut to 127 characters: "LAN:"
    // plus 123 of them.
    Requested().SetIPAddress(std::wstring(200, L'1').c_str());
    EXPECT_EQ(std::wcslen(driver.GetConnectionDescription()), 127u);
}

} // namespace
