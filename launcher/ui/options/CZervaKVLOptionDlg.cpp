#include "launcher/ui/options/CZervaKVLOptionDlg.h"

#include <windows.h>

#include "framework/window/AfxMessageBox.h"
#include "launcher/res/resource.h"
#include "launcher/ui/settings/LauncherSettings.h"
#include "launcher/ui/settings/StandardTime.h"

namespace {
constexpr int kEnglishPosition = 0;

// The platform's own words for `error`, without the line end it puts after them.
std::string ErrorText(unsigned long error)
{
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string said = length ? std::string(text, length) : "error " + std::to_string(error);
    if (text)
        ::LocalFree(text);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' '))
        said.pop_back();
    return said;
}

// A player's choice goes to the file, whose folder is made first: a game installed by
// the bootstrap alone has none, and the profile functions make the file but not its
// folder. The option shows the choice; when the file did not take it, the game would not
// see it and the next start would show the old value, so the player is told.
template <class Write>
void SaveChoice(ProfileStore& settings, Write write)
{
    unsigned long error = settings.MakeFolder();
    if (!error)
        error = write();
    if (error)
        AfxMessageBox("The setting could not be saved in cfg\\mainoption.ini: " + ErrorText(error));
}
}

CZervaKVLOptionDlg::CZervaKVLOptionDlg(ProfileStore& settings) : CDialog(IDD_OPTIONS), m_settings(settings) {}

BOOL CZervaKVLOptionDlg::OnInitDialog()
{
    m_cmbLanguage.SubclassDlgItem(IDC_LANGUAGE, this);
    m_cmbStandardTime.SubclassDlgItem(IDC_STANDARD_TIME, this);
    // Inserted by position, so that the lists keep the order that the file's values
    // are counted in.
    m_cmbLanguage.InsertString(kEnglishPosition, "English");
    // The row number is the key: OnStandardTimeChanged looks the chosen row up again with
    // StandardTimeAt.
    for (int position = 0; position < kStandardTimeRows; ++position)
        m_cmbStandardTime.InsertString(position, StandardTimeAt(position).text);
    return TRUE;
}

void CZervaKVLOptionDlg::InitValues(int localIdRead, int localTimeRead, int windowedRead, int supportMovieRead)
{
    localId = localIdRead;
    localTime = localTimeRead;
    // Only 1 counts as windowed; with 0 or another value the off button is marked.
    windowed = windowedRead;
    supportMovie = supportMovieRead;

    ::CheckRadioButton(m_hWnd, IDC_WINDOW_ON, IDC_WINDOW_OFF, windowed == 1 ? IDC_WINDOW_ON : IDC_WINDOW_OFF);
    // The movie row keeps the value it was given but is never offered to the player.
    ::CheckRadioButton(m_hWnd, IDC_MOVIE_ON, IDC_MOVIE_OFF, supportMovie == 1 ? IDC_MOVIE_ON : IDC_MOVIE_OFF);
    for (int id : {IDC_MOVIE_ON, IDC_MOVIE_OFF, IDC_MOVIE_GROUP, IDC_MOVIE_LABEL})
        ::ShowWindow(GetDlgItem(id), SW_HIDE);

    m_cmbLanguage.SetCurSel(kEnglishPosition);
    localId = NormaliseLocalId(m_settings, localId);
    m_cmbLanguage.SetCurSel(kEnglishPosition);

    localTime = NormaliseLocalTime(m_settings, localTime);
    // The value counts from 1 and the rows from 0, so 3 selects row 2. Selecting from code sends
    // no CBN_SELCHANGE, so filling the dialog does not run the handlers that write.
    m_cmbStandardTime.SetCurSel(localTime - 1);
}

void CZervaKVLOptionDlg::ShowOptions()
{
    m_bShown = 1;
    ShowWindow(SW_SHOW);
}

void CZervaKVLOptionDlg::CloseOptions()
{
    m_bShown = 0;
    ShowWindow(SW_HIDE);
}

BOOL CZervaKVLOptionDlg::OnCommand(UINT id, UINT notifyCode)
{
    switch (id) {
    case IDC_LANGUAGE:
        if (notifyCode == CBN_SELCHANGE)
            OnLanguageChanged();
        // Other notifications of these controls, such as a list dropping down, also count as
        // handled but change nothing.
        return TRUE;
    case IDC_STANDARD_TIME:
        if (notifyCode == CBN_SELCHANGE)
            OnStandardTimeChanged();
        return TRUE;
    case IDC_WINDOW_ON:
    case IDC_WINDOW_OFF:
        if (notifyCode == BN_CLICKED)
            OnWindowModeClicked(id == IDC_WINDOW_ON);
        return TRUE;
    default:
        return FALSE;
    }
}

bool CZervaKVLOptionDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result)
{
    // Hides the dialog in place of the default handling, so that ShowOptions can bring the same
    // window back.
    if (msg == WM_CLOSE) {
        CloseOptions();
        return true;
    }
    return CDialog::WindowProc(msg, wp, lp, result);
}

void CZervaKVLOptionDlg::OnLanguageChanged()
{
    if (m_cmbLanguage.GetCurSel() == CB_ERR)
        return;
    localId = kLocalIdEnglish;
    m_cmbLanguage.SetCurSel(kEnglishPosition);
    SaveChoice(m_settings, [this] { return WriteLocalId(m_settings); });
}

void CZervaKVLOptionDlg::OnStandardTimeChanged()
{
    const int position = m_cmbStandardTime.GetCurSel();
    if (position == CB_ERR)
        return;
    localTime = StandardTimeAt(position).localTime;
    SaveChoice(m_settings, [this, position] { return WriteTimeZone(m_settings, position); });
}

// The buttons are automatic radio buttons: the click has already moved the mark. Only
// a change of mode reaches the file.
void CZervaKVLOptionDlg::OnWindowModeClicked(bool windowOn)
{
    if (windowOn == (windowed == 1))
        return;
    SaveChoice(m_settings, [this, windowOn] { return WriteWindowMode(m_settings, windowOn); });
    windowed = windowOn ? 1 : 0;
}
