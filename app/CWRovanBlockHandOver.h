#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/CWAnswerSignal.h"
#include "core/CWPostedSet.h"

class CKCArrayTD;
class CWUIThread;

// How the engine hands its blocks to the plot threads: each plot gets a
// shared block without the engine waiting for it, so the plots of a cycle
// take and compute their blocks in parallel. The engine waits for a plot only
// when that plot has not yet answered the set of its previous block (one
// block of slack per plot), and only after it has handed every other plot its
// block: a plot in the middle of a frame holds back no other, and every block
// still reaches every plot, in order.
//
// Waking a sleeping thread costs the waker some microseconds, so the posted
// sets wake their plots together, when the engine calls Wake: it does so
// while the instrument manager receives the next blocks, and before anything
// that takes time. Every wait here wakes them first.
class CWRovanBlockHandOver
{
public:
    CWRovanBlockHandOver() = default;
    CWRovanBlockHandOver(const CWRovanBlockHandOver&) = delete;
    CWRovanBlockHandOver& operator=(const CWRovanBlockHandOver&) = delete;
    // Wakes the plots still asleep on their sets and waits for the answers.
    ~CWRovanBlockHandOver();

    // Posts the set of block to plot when plot has answered its previous set
    // (raising that set's error), else keeps it for HandOverKept. A plot
    // that still has a kept block gets that one first, waited for.
    void Give(CWUIThread& plot, int paramId, std::shared_ptr<const CKCArrayTD> block);
    // Wakes every plot posted to, then posts the kept blocks whose plots
    // have answered meanwhile.
    void Wake();
    // Wakes, then posts each kept block as soon as its plot has answered
    // its previous set, whichever plot answers first; returns when none is
    // kept.
    void HandOverKept();
    // Hands over the kept blocks and waits for every answer still due;
    // raises the first error among them.
    void CollectAll();
    // The same, dropping every error.
    void DropAll();

private:
    struct Kept {
        int paramId;
        std::shared_ptr<const CKCArrayTD> block;
    };
    struct Plot {
        CWUIThread* thread;
        CWPostedSet last;
        std::optional<Kept> kept;
        bool asleep = false; // posted to without waking it
    };

    Plot& PlotOf(CWUIThread& thread);
    // Collects plot's previous set (raising its error) and posts the next.
    void Post(Plot& plot, int paramId, std::shared_ptr<const CKCArrayTD> block, bool wakeNow);
    void PostKept(Plot& plot, bool wakeNow);

    std::vector<Plot> plots;
    // Rung when a plot whose kept block HandOverKept waits to hand over
    // answers its previous set.
    std::shared_ptr<CWAnswerSignal> answered = std::make_shared<CWAnswerSignal>();
};
