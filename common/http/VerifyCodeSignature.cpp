/*
 * Accepts a file only when WinVerifyTrust finds its signature valid and the signing certificate's
 * SHA-256 thumbprint is listed in KVL_SIGNER_SHA256. Any step that fails on the way ends in 0. The
 * certificate is borrowed from the verification's state, so that state stays open until the
 * thumbprint has been taken.
 */
#include "common/http/VerifyCodeSignature.h"

#include <string_view>
#include <vector>

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include "common/http/CryptHandles.h"
#include "common/http/SignerList.h"
#include "kvl_settings.h"

namespace {
std::wstring Widen(const std::string& text)
{
    const int size = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    // The size counted the terminating zero, because the length was passed as -1; cut it off. An
    // empty text has size 1 and so ends up empty.
    wide.resize(static_cast<std::size_t>(size) - 1);
    return wide;
}

// One WinVerifyTrust verification of a file. The state it leaves behind holds the
// signer's certificate and is closed again when this object goes.
class TrustVerification {
public:
    // Only a pointer into `path` is kept, so the string must outlive this object.
    explicit TrustVerification(const std::wstring& path)
    {
        m_file.cbStruct = sizeof m_file;
        m_file.pcwszFilePath = path.c_str();

        m_data.cbStruct = sizeof m_data;
        m_data.dwUIChoice = WTD_UI_NONE;
        m_data.fdwRevocationChecks = WTD_REVOKE_NONE;
        m_data.dwUnionChoice = WTD_CHOICE_FILE;
        m_data.pFile = &m_file;
        m_data.dwStateAction = WTD_STATEACTION_VERIFY;
        // URL retrieval is limited to the local cache, so it does not wait on the network.
        m_data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
        m_result = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &m_action, &m_data);
    }
    ~TrustVerification()
    {
        // The verify call allocated the state, and it has to be closed even when the file was not
        // accepted.
        m_data.dwStateAction = WTD_STATEACTION_CLOSE;
        ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &m_action, &m_data);
    }
    // A copy would close the same state twice, and its pFile would point into the other object.
    TrustVerification(const TrustVerification&) = delete;
    TrustVerification& operator=(const TrustVerification&) = delete;

    bool Accepted() const { return m_result == ERROR_SUCCESS; }

    // The certificate that made the signature; null when there is none.
    PCCERT_CONTEXT SignerCertificate() const
    {
        CRYPT_PROVIDER_DATA* provider = ::WTHelperProvDataFromStateData(m_data.hWVTStateData);
        if (!provider)
            return nullptr;
        CRYPT_PROVIDER_SGNR* signer = ::WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
        if (!signer || signer->csCertChain == 0 || !signer->pasCertChain)
            return nullptr;
        // Element 0 is the signer's own certificate; its issuers follow. The pointer belongs to
        // the state: do not free it or use it after this object has gone.
        return signer->pasCertChain[0].pCert;
    }

private:
    GUID m_action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_FILE_INFO m_file = {};
    WINTRUST_DATA m_data = {};
    LONG m_result = 0;
};

// SHA-256 of the certificate's encoded form, in lower-case hex: the thumbprint that
// "openssl x509 -fingerprint -sha256" prints. Empty when CryptoAPI refuses.
std::string Sha256Thumbprint(PCCERT_CONTEXT certificate)
{
    HCRYPTPROV rawProvider = 0;
    // CRYPT_VERIFYCONTEXT needs no stored key container, which is enough for hashing; the
    // PROV_RSA_AES type offers SHA-256.
    if (!::CryptAcquireContextA(&rawProvider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        return {};
    const ScopedCryptProvider provider(rawProvider);

    HCRYPTHASH rawHash = 0;
    if (!::CryptCreateHash(provider.Get(), CALG_SHA_256, 0, 0, &rawHash))
        return {};
    // Declared after the provider, so it is destroyed before it.
    const ScopedCryptHash hash(rawHash);

    if (!::CryptHashData(hash.Get(), certificate->pbCertEncoded, certificate->cbCertEncoded, 0))
        return {};
    unsigned char digest[32];
    DWORD size = sizeof digest;
    if (!::CryptGetHashParam(hash.Get(), HP_HASHVAL, digest, &size, 0) || size != sizeof digest)
        return {};
    return ToHex(digest, size);
}
}

int VerifyCodeSignature(const std::string& path)
{
    const std::wstring widePath = Widen(path);
    if (widePath.empty())
        return 0;
    const TrustVerification verification(widePath);
    if (!verification.Accepted())
        return 0;
    const PCCERT_CONTEXT signer = verification.SignerCertificate();
    if (!signer)
        return 0;
    return IsListedSigner(Sha256Thumbprint(signer), KVL_SIGNER_SHA256) ? 1 : 0;
}
