#include "framework/window/MessageGuard.h"

#include <new>
#include <string>

#include "framework/window/AfxMessageBox.h"
#include "framework/system/CException.h"

void ReportEscapedException(std::exception_ptr error) noexcept
{
    std::string text;
    try {
        std::rethrow_exception(error);
    } catch (const CException& e) {
        text = e.GetErrorMessage();
    } catch (const std::bad_alloc&) {
        text = "Out of memory.";
    } catch (const std::exception& e) {
        text = std::string("An unexpected error occurred: ") + e.what();
    } catch (...) {
        text = "An unexpected error occurred.";
    }
    try {
        AfxMessageBox(text);
    } catch (...) {
        // Nothing more can be said; the message still ends here.
    }
}
