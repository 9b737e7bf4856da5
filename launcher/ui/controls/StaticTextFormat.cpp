/*
 * Picks base flags from the style's type field, then adds what the remaining style bits ask for.
 */
#include "launcher/ui/controls/StaticTextFormat.h"

UINT StaticTextFormat(LONG style, LONG exStyle)
{
    const LONG type = style & SS_TYPEMASK;
    UINT format = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
    if (type == SS_CENTER)
        format = DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK;
    else if (type == SS_RIGHT)
        format = DT_RIGHT | DT_EXPANDTABS | DT_WORDBREAK;
    else if (type == SS_LEFTNOWORDWRAP)
        format = DT_LEFT | DT_EXPANDTABS;
    else if (type == SS_SIMPLE)
        format = DT_LEFT | DT_SINGLELINE;

    // DT_LEFT is zero, so clearing DT_CENTER is enough before setting DT_RIGHT.
    if (exStyle & WS_EX_RIGHT)
        format = (format & ~static_cast<UINT>(DT_CENTER)) | DT_RIGHT;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // Simple text takes no vertical centring, edit-control layout or ellipsis, even if those bits
    // are set.
    if (type == SS_SIMPLE)
        return format;
    // DrawText honours DT_VCENTER only together with DT_SINGLELINE.
    if (style & SS_CENTERIMAGE)
        format |= DT_SINGLELINE | DT_VCENTER;
    if (style & SS_EDITCONTROL)
        format |= DT_EDITCONTROL;
    // The ellipsis styles are values of one field, not separate bits, so exactly one case applies.
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
        format |= DT_SINGLELINE | DT_END_ELLIPSIS;
        break;
    case SS_PATHELLIPSIS:
        format |= DT_SINGLELINE | DT_PATH_ELLIPSIS;
        break;
    case SS_WORDELLIPSIS:
        format |= DT_SINGLELINE | DT_WORD_ELLIPSIS;
        break;
    default:
        break;
    }
    return format;
}
