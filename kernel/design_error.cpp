/*
 * Handlers run from specific to general: DesignDataError and std::bad_alloc both derive from
 * std::exception, whose handler would otherwise catch them first.
 */
#include "design_error.h"

#include <exception>
#include <new>

namespace kelv {

void rethrow_naming(const std::string& file)
{
    try {
        throw;
    } catch (const DesignDataError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw DesignDataError(file, "", "out of memory");
    } catch (const std::exception& e) {
        throw DesignDataError(file, "", "internal error " + quote(e.what()));
    }
}

}  // namespace kelv
