#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/CWPostedSet.h"

class CKCArrayTD;
class CWUIThread;

// How the engine hands its blocks to the plot threads: each plot gets a
// shared block without the engine waiting for it, so the plots of a cycle
// take and compute their blocks in parallel. The engine waits for a plot only
// when that plot has not yet answered the set of its previous block (one
// block of slack per plot): a plot in the middle of a frame holds back no
// other, and every block still reaches every plot, in order.
class CWRovanBlockHandOver
{
public:
    // Waits until plot has answered its previous set (raising that set's
    // error), then posts the set of block.
    void Give(CWUIThread& plot, int paramId, std::shared_ptr<const CKCArrayTD> block);
    // Waits for every answer still due; raises the first error among them.
    void CollectAll();
    // Waits for every answer still due and drops their errors.
    void DropAll();

private:
    CWPostedSet& PendingOf(CWUIThread& plot);

    std::vector<std::pair<CWUIThread*, CWPostedSet>> pending;
};
