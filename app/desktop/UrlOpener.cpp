/*
 * Starts helper programs without waiting for them and keeps their pids in a list, guarded by one
 * mutex, until ReapChildren finds them finished. The installed URL hook goes through the same
 * path.
 */
#include "app/desktop/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

extern char** environ;

namespace app::desktop {
namespace {

std::mutex& ChildMutex() {
    static std::mutex m;
    return m;
}
std::vector<pid_t>& Children() {
    static std::vector<pid_t> c;
    return c;
}

} // namespace

bool SpawnWithArgument(const std::string& program, const std::string& argument, std::string& error) {
    if (program.empty()) {
        error = "no program to start";
        return false;
    }
    // argv wants writable, NUL-terminated strings, hence the copies; they must outlive the spawn
    // call.
    std::vector<char> prog(program.begin(), program.end()), arg(argument.begin(), argument.end());
    prog.push_back('\0');
    arg.push_back('\0');
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.data(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    if (rc != 0) {
        error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    std::lock_guard lock(ChildMutex());
    Children().push_back(pid);
    return true;
}

void ReapChildren() {
    std::lock_guard lock(ChildMutex());
    std::erase_if(Children(), [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running, so the pid stays. ECHILD means there is no such child
        // left to wait for; keeping that pid would hold it in the list forever.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

size_t PendingChildren() {
    std::lock_guard lock(ChildMutex());
    return Children().size();
}

void InstallDesktopUrlOpener() {
    engine::Application::urlOpener = [](const std::string& url) {
        // OpenURL lets only http, https and mailto through; checked again as this starts a program.
        if (!engine::Application::IsSafeUrlScheme(url)) {
            engine::Log::Warning("not opening '" + url + "': only http, https and mailto links open");
            return;
        }
        std::string error;
        // The hook has no return value, so a failed start shows up only in the log.
        if (!SpawnWithArgument("xdg-open", url, error)) engine::Log::Warning("opening " + url + ": " + error);
    };
}

} // namespace app::desktop
