#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/CKError.h"
#include "core/CWUIThread.h"
#include "instrument/CWInstrIIOPolydyneMgr.h"

// The instrument manager's own queue message: start or refresh the
// transmission (nothing in the program posts it yet).
enum : int {
    TQMSG_INSTR_TRANSMIT = 28,
};

// Get and set parameters of the instrument manager thread.
enum : int {
    INSTRMGR_PARAM_SETTINGS = 1,                // get/set: CKInstrIIOPolydyneSettings
    INSTRMGR_PARAM_RCVR_DATA = 2,               // get: std::shared_ptr<const CKCArrayTD>, receiver index
    INSTRMGR_PARAM_XMTR_DATA = 3,               // set: CKCArrayTD*, transmitter index
    INSTRMGR_PARAM_MODEL = 4,                   // get: int
    INSTRMGR_PARAM_CONNECTION_DESCRIPTION = 5,  // get: wide string
    INSTRMGR_PARAM_RCVR_ON = 6,                 // get: bool, receiver index
    INSTRMGR_PARAM_ACQUIRE_NOW = 7,             // get: bool; receives one block per receiver
    INSTRMGR_PARAM_TRANSMIT_NOW = 8,            // get: bool; starts or refreshes the transmission
    INSTRMGR_PARAM_BASEBAND_DIR = 9,            // get/set: wide string
    INSTRMGR_PARAM_DEFAULT_BACKOFF = 10,        // get/set: bool
    INSTRMGR_PARAM_BACKOFF_DB = 11,             // get/set: float
};

// The only owner and user of the IIO driver: every other thread reaches the
// board through this thread's queue messages (connect, disconnect, transmit,
// settings save and recall) and its get and set requests, served one at a
// time in arrival order.
//
// Gets answer with copies owned by the request: the settings record
// (GSD_TYPE_VOID_PTR, a CKInstrIIOPolydyneSettings with every apply flag
// set) and a received block (GSD_TYPE_CARRAYTD_PTR, a
// std::shared_ptr<const CKCArrayTD>). Request errors go back to the requester;
// errors of queue messages are shown by this thread, which goes on.
//
// A failed connect message is shown here, whatever the cause, and stands
// until the run's disconnect message or the next connect message: meanwhile
// every request that would reach the board (a reception or transmission)
// fails at once with that failure, marked as shown (CKError::MarkShown),
// without dialing the board again. So the engine stops its run when the one
// attempt ends, and the user sees one message.
class CWInstrIIOPolydyneMgrThread : public CWUIThread
{
public:
    CWInstrIIOPolydyneMgrThread(int numXmtrs, int numRcvrs);

    int numXmtrs;
    int numRcvrs;

protected:
    // Creates the driver.
    bool InitInstance() override;
    // Deletes the driver (which disconnects the board) on this thread.
    void ExitInstance() override;
    void OnMessage(const CWThreadQueueMessage& message) override;
    void OnMsgGetParam(CWGetSetData& request) override;
    void OnMsgSetParam(CWGetSetData& request) override;
    // The main window's sets that do not wait (the filter-file directory at
    // start-up) are served like waiting sets.
    void OnMsgSetParamNoWait(CWGetSetData& request) override;

private:
    void OnMsgInstrConnect();
    void OnMsgInstrDisconnect();
    // Throws the run's failed connection, if any; see above.
    void RefuseAfterFailedConnect() const;
    void OnMsgSaveSettings(const CWThreadQueueMessage& message);
    void OnMsgRecallSettings(const CWThreadQueueMessage& message);
    void ServeGet(CWGetSetData& request);
    void ServeSet(CWGetSetData& request);
    void RunSettingsChainStep(const char* handler, int doneMessage, const std::function<void()>& step);
    void PostDone(int message);

    std::unique_ptr<CWInstrIIOPolydyneMgr> driver;
    // The connect message's failure, marked as shown, while it stands.
    std::optional<CKError> connectFailure;
};
