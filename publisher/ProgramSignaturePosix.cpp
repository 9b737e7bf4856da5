// The signature check on the host: osslsigncode verifies the Authenticode signature
// (the file's digest and the chain to the signing CA) and, with -require-leaf-hash, that
// the certificate that made it is the accepted one. It runs without a shell, with the
// path made absolute so that no name can pass for an option.
#include "publisher/ProgramSignature.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "common/text/ListText.h"

extern char** environ;

namespace {

std::string Absolute(const std::string& path)
{
    const std::unique_ptr<char, decltype(&::free)> full(::realpath(path.c_str(), nullptr), &::free);
    return full ? std::string(full.get()) : std::string();
}

// Exit code of the command, or -1 when it could not be run.
int Run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string CheckProgramSignature(const std::string& path, const SigningTrust& trust)
{
    if (trust.caFile.empty())
        return "no signing CA was given to check its signature against";
    const std::vector<std::string_view> signers = ListEntries(trust.signers);
    if (signers.empty())
        return "no accepted signer was given to check its signature against";
    const std::string file = Absolute(path);
    const std::string ca = Absolute(trust.caFile);
    if (file.empty() || ca.empty())
        return ca.empty() ? "the signing CA \"" + trust.caFile + "\" is missing" : "it is missing";
    for (const std::string_view signer : signers) {
        const int result = Run({"osslsigncode", "verify", "-in", file, "-CAfile", ca, "-ignore-cdp",
                                "-require-leaf-hash", "sha256:" + std::string(signer)});
        if (result < 0)
            return "osslsigncode, which checks signatures, cannot be run";
        if (result == 0)
            return "";
    }
    return "it does not carry a valid signature of an accepted signer";
}
