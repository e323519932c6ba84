/*
 * Turns the exception being handled into a CKError by rethrowing it and catching it by kind, the
 * most specific kind first.
 */
#include "core/CKErrorBoundary.h"

#include <exception>
#include <new>

CKError CKErrorBoundary::CurrentError()
{
    try {
        // Rethrows the active exception; with none active, the language calls std::terminate.
        throw;
    } catch (const CKError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return CKError(CKERR_ALLOC_MEMORY);
    } catch (const std::exception& e) {
        return CKError(e.what());
    } catch (...) {
        return CKError("Unknown error.");
    }
}
