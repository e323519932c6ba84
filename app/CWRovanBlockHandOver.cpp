/*
 * Keeps one Plot record per plot thread, made on its first Give. The record holds the last posted
 * set, at most one kept block, and whether the thread was posted to without being woken. Every
 * hand-over ends in Post, which waits for the plot's previous set first, so a plot never has two
 * sets outstanding. HandOverKept sleeps on the shared answered signal until some awaited plot
 * answers.
 */
#include "app/CWRovanBlockHandOver.h"

#include <cstdint>
#include <utility>

#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "core/CWUIThread.h"

CWRovanBlockHandOver::~CWRovanBlockHandOver()
{
    DropAll();
}

void CWRovanBlockHandOver::Give(CWUIThread& thread, int paramId, std::shared_ptr<const CKCArrayTD> block)
{
    Plot& plot = PlotOf(thread);
    // An earlier kept block must reach the plot before this one. Wake runs first because PostKept
    // waits for the plot's previous answer.
    if (plot.kept) {
        Wake();
        PostKept(plot, true);
    }
    // Any earlier kept block was posted above, so at most one block is ever kept per plot.
    if (plot.last.IsPending() && !plot.last.IsAnswered()) {
        plot.kept = Kept { paramId, std::move(block) };
        return;
    }
    Post(plot, paramId, std::move(block), false);
}

void CWRovanBlockHandOver::Wake()
{
    for (Plot& plot : plots) {
        if (plot.asleep)
            plot.thread->WakeOwner();
        plot.asleep = false;
    }
    for (Plot& plot : plots) {
        if (plot.kept && plot.last.IsAnswered())
            PostKept(plot, true);
    }
}

void CWRovanBlockHandOver::HandOverKept()
{
    Wake();
    for (;;) {
        // The count is taken before the scan and handed to WaitPast, so the wait is measured from
        // before any answer that lands during the scan.
        const std::uint64_t rings = answered->Rings();
        bool waiting = false;
        for (Plot& plot : plots) {
            if (!plot.kept)
                continue;
            // Only the plots waited for ring: the answers of the others,
            // which come meanwhile, leave this thread asleep.
            if (plot.last.RingWhenAnswered(answered))
                waiting = true;
            else
                PostKept(plot, true);
        }
        if (!waiting)
            return;
        answered->WaitPast(rings);
    }
}

// A plot whose set failed loses its kept block; the others still get theirs.
void CWRovanBlockHandOver::CollectAll()
{
    std::optional<CKError> first;
    const auto note = [&](CKError& e) {
        if (!first)
            first = std::move(e);
    };
    // PostKept drops the kept block before Post can throw, so each error removes one kept block
    // and the retries end.
    for (bool done = false; !done;) {
        try {
            HandOverKept();
            done = true;
        } catch (CKError& e) {
            note(e);
        }
    }
    for (Plot& plot : plots) {
        try {
            plot.last.Wait();
        } catch (CKError& e) {
            note(e);
        }
    }
    if (first)
        throw *first;
}

void CWRovanBlockHandOver::DropAll()
{
    try {
        CollectAll();
    } catch (CKError&) {
    }
    plots.clear();
}

CWRovanBlockHandOver::Plot& CWRovanBlockHandOver::PlotOf(CWUIThread& thread)
{
    for (Plot& plot : plots) {
        if (plot.thread == &thread)
            return plot;
    }
    return plots.emplace_back(Plot { &thread, CWPostedSet(), std::nullopt });
}

void CWRovanBlockHandOver::Post(Plot& plot, int paramId, std::shared_ptr<const CKCArrayTD> block, bool wakeNow)
{
    // Raises the previous set's error; the new block is then not posted.
    plot.last.Wait();
    plot.last = plot.thread->PostSetParam(paramId, 0, std::move(block), wakeNow);
    // Posting without waking marks the plot for the next Wake.
    plot.asleep = !wakeNow;
}

void CWRovanBlockHandOver::PostKept(Plot& plot, bool wakeNow)
{
    Kept kept = std::move(*plot.kept);
    plot.kept.reset();
    Post(plot, kept.paramId, std::move(kept.block), wakeNow);
}
