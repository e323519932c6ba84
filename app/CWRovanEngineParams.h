#pragma once

// Get/set parameter ids served by the engine thread.
enum : int {
    ENGINE_PARAM_STATE = 1,               // get: GSD_TYPE_INT
    ENGINE_PARAM_FIND_SIGNAL_ON = 2,      // get, set: GSD_TYPE_BOOL
    ENGINE_PARAM_PAUSED = 3,              // get, set: GSD_TYPE_BOOL
    ENGINE_PARAM_XMTR_PROC_SETTINGS = 4,  // get, set: GSD_TYPE_VOID_PTR, CKSampleRateMgrSettings of transmitter index
    ENGINE_PARAM_RCVR_PROC_SETTINGS = 5   // get, set: as 4 for receiver index
};
