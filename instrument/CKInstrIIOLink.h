#pragma once

#include <chrono>
#include <string>

// The step of a board's control connection with its requests. Each request
// on the connection waits for its own reply within the context's time-out. A
// request that got no reply in time still has that reply on the way, and the
// next request would take it for its own: a refused write would then be
// reported as accepted, and the refusal given to the write after it. Every
// result of a request on the connection passes through Note; once one got no
// reply, the connection is out of step and must be replaced before the next
// request. A connection the board closed (it restarted, or dropped the
// connection) is out of step too, and will never answer again.
class CKInstrIIOLink
{
public:
    // Returns the result, and marks the connection out of step when the
    // result says the request got no reply.
    long long Note(long long result);
    // The same for a request that was allowed timeoutMs for its reply and
    // ended after `took`. libiio reports a closed connection as it reports a
    // time-out, but at once: a request without a reply that ended well
    // before its time-out found the connection closed.
    long long Note(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs);
    bool OutOfStep() const { return outOfStep; }
    // True once a request found the connection closed: only a new one can
    // answer.
    bool Closed() const { return closed; }
    // A new connection is in step.
    void Reset() { outOfStep = closed = false; }

    // True for libiio's results of a request without a reply: its time-out
    // on a socket gives -EPIPE, like a connection the board closed.
    static bool NoReply(long long result);
    // True when a request allowed timeoutMs that ended after `took` with
    // result found the connection closed rather than waited in vain. The
    // link counts a board's own time-out (BoardTimedOut) as closed too: the
    // connection is replaced at once either way.
    static bool FoundClosed(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs);
    // True when the board itself answered a request with a time-out of its
    // own (-ETIMEDOUT, at once). libiio's own wait for a reply ends in
    // -EPIPE; its connect gives up with -ETIMEDOUT, but only after its
    // time-out.
    static bool BoardTimedOut(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs);

    // Why a request on an open connection failed, for the line below an
    // error's own text: "the board reported a time-out", "the board closed
    // the connection", "no answer from the board ...", or "the board
    // reported an error: " and the error's text.
    static std::string Cause(long long result);
    // The same for a request that was allowed timeoutMs and ended after
    // `took`, which tells a closed connection from a board that never
    // answered.
    static std::string Cause(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs);

private:
    bool outOfStep = false;
    bool closed = false;
};
