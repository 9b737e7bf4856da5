#include "tests/driver/ComboBox.h"

#include <string>

#include "tests/driver/DriverError.h"
#include "tests/driver/JsonWriter.h"
#include "tests/driver/TextCodec.h"
#include "tests/driver/WindowQuery.h"

namespace {

constexpr UINT kAnswerMs = 2000;

// A message without pointers, or one whose buffer the system carries across processes
// (CB_GETLBTEXT), with a time-out so that a busy program cannot hold the driver.
LRESULT Ask(HWND combo, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(combo, msg, wp, lp, SMTO_ABORTIFHUNG, kAnswerMs, &result))
        throw DriverError("the combo box did not answer within " + std::to_string(kAnswerMs) + " ms");
    return static_cast<LRESULT>(result);
}

// Other windows answer CB_GETCOUNT too (a button with 0), so the class decides.
int EntryCount(HWND combo)
{
    wchar_t className[32] = L"";
    ::GetClassNameW(combo, className, 32);
    if (::_wcsicmp(className, L"ComboBox") != 0)
        throw DriverError("the window is not a combo box");
    const LRESULT count = Ask(combo, CB_GETCOUNT);
    return count == CB_ERR ? 0 : static_cast<int>(count);
}

std::wstring Entry(HWND combo, int index)
{
    const LRESULT length = Ask(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = Ask(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

} // namespace

void DescribeCombo(HWND combo, JsonWriter& out)
{
    const int count = EntryCount(combo);
    out.Key("items").BeginArray();
    for (int index = 0; index < count; ++index)
        out.String(Utf8FromWide(Entry(combo, index)));
    out.EndArray();
    out.Field("selected", static_cast<int>(Ask(combo, CB_GETCURSEL)));
    out.Field("text", Utf8FromWide(ReadControlText(combo)));
}

void ChooseComboEntry(HWND combo, long long index)
{
    const int count = EntryCount(combo);
    if (index < 0 || index >= count)
        throw DriverError("no entry " + std::to_string(index) + " in a list of " + std::to_string(count));
    Ask(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
    // Posted, like the driver's clicks: what the owner does about it may open a box.
    const int id = ::GetDlgCtrlID(combo);
    if (!::PostMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo)))
        throw DriverError("PostMessage failed (error " + std::to_string(::GetLastError()) + ")");
}
