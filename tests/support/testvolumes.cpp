// SPDX-License-Identifier: MIT
#include "testvolumes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace korvan::test {

namespace {

// Makes file systems for tests by running mkfs and mount programs through the shell, and reports
// failures as text, where an empty string means success. MountFreshVolume checks for the needed
// driver, then either builds an image and mounts it or starts an sshfs share. The returned object
// owns the mount and unmounts it in its destructor. An sshfs share also keeps its server's process
// id, from which the whole server process tree is found in /proc, signalled and ended.
// StoppedServer freezes that tree for a while, with a thread that thaws it if the test takes too
// long.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs a shell command; empty on success, otherwise what it said.
std::string Run(const std::string& command) {
    // With standard input at /dev/null, a mkfs or mount program that asks a question reads end of
    // file instead of waiting for an answer.
    FILE* pipe = ::popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return "cannot run " + command;
    }
    std::string output;
    char buffer[512];
    // Reads to end of file before pclose, so a command with much output cannot block on a full
    // pipe. A background process that kept the pipe open would hold this loop up.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    if (status == 0) {
        return {};
    }
    // The status is the raw wait status, not the exit code: a silent exit with code 1 reads
    // "status 256".
    return command + " failed: " + (output.empty() ? "status " + std::to_string(status) : output);
}

bool Executable(const char* path) {
    return ::access(path, X_OK) == 0;
}

// Opens the device rather than testing that it exists, so a refused permission is reported here
// too, before any image is made.
std::string FuseMissing() {
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return std::string("/dev/fuse: ") + std::strerror(errno);
    }
    ::close(fd);
    return {};
}

// Lists every absent program at once, as in "not installed: /usr/sbin/mkfs.vfat,
// /usr/bin/fusefat"; empty when all are there.
std::string ProgramsMissing(std::initializer_list<const char*> programs) {
    std::string missing;
    for (const char* program : programs) {
        if (!Executable(program)) {
            missing += std::string(missing.empty() ? "" : ", ") + program;
        }
    }
    return missing.empty() ? std::string() : "not installed: " + missing;
}

// TestVolume's constructor is protected; this makes it usable for volumes that need nothing beyond
// the unmount. Create one only after the mount has succeeded, since mounted_ starts out true.
class PlainVolume : public TestVolume {
  public:
    explicit PlainVolume(std::string point) : TestVolume(std::move(point)) {}
};

// An image of 16 MiB made by `make` with `options` (given the image's quoted path), then
// `mount` (given the image and the mount point).
std::unique_ptr<TestVolume> MountImage(const std::string& scratch, const std::string& at,
                                       const std::string& make, const std::string& options,
                                       const std::string& mount, std::string* failure) {
    // Chained with && below, so mkfs does not run when truncate fails; the mount in turn runs only
    // when both succeeded.
    const std::string image = Quoted(scratch + "/volume.img");
    *failure = Run("truncate -s 16M " + image + " && " + make + " " + options + " " + image);
    if (failure->empty()) {
        *failure = Run(mount + " " + image + " " + Quoted(at));
    }
    return failure->empty() ? std::make_unique<PlainVolume>(at) : nullptr;
}

// Gives `root` first, then its children, then theirs. It works on one snapshot of /proc, so a
// process started during or after the scan can be absent.
std::vector<pid_t> Descendants(pid_t root) {
    // parent of every process, from /proc/<pid>/stat (the field after the closing parenthesis)
    std::vector<std::pair<pid_t, pid_t>> parents;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            // Entries that are not processes, such as "self", convert to 0 and are skipped.
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) {
                continue;
            }
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            std::getline(stat, line);
            // The last parenthesis is the one to find, because a program name may contain some
            // itself: "12 (a) b) S 7" leaves " S 7", so the state is S and the parent 7.
            const std::size_t close = line.rfind(')');
            // A process that ended after readdir named it leaves an empty line and is passed over.
            if (close == std::string::npos) {
                continue;
            }
            std::istringstream rest(line.substr(close + 1));
            std::string state;
            pid_t parent = 0;
            rest >> state >> parent;
            parents.emplace_back(pid, parent);
        }
        ::closedir(proc);
    }
    std::vector<pid_t> found{root};
    // The list grows while it is walked, hence the index: push_back would invalidate iterators.
    // With 11 a child of 10 and 12 a child of 11, root 10 gives 10, 11, 12.
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const auto& [pid, parent] : parents) {
            if (parent == found[i]) {
                found.push_back(pid);
            }
        }
    }
    return found;
}

// Whether `pid` has ended: gone, or a zombie its parent has yet to collect.
bool Ended(pid_t pid) {
    // Signal 0 delivers nothing and only checks that the process can be signalled.
    if (::kill(pid, 0) != 0) {
        return true;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    // A stat file that vanished since the check above leaves no parenthesis, which also counts as
    // ended.
    return close == std::string::npos || line.compare(close + 1, 3, " Z ") == 0;
}

// Waits up to five seconds for `pid` to end, then kills it. The server is sshfs's child, not
// ours, so it is watched rather than waited for.
void Reap(pid_t pid) {
    // 500 rounds of 10 ms make the five seconds.
    for (int i = 0; i < 500; ++i) {
        if (Ended(pid)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
}

}  // namespace

TestVolume::~TestVolume() {
    Unmount();
}

void TestVolume::Unmount() {
    if (!mounted_) {
        return;
    }
    // Cleared before the attempt, so the base destructor does nothing after a derived destructor
    // has already unmounted.
    mounted_ = false;
    if (::umount2(point_.c_str(), 0) != 0) {
        ::umount2(point_.c_str(), MNT_DETACH);
    }
}

const char* VolumeName(VolumeKind kind) {
    switch (kind) {
        case VolumeKind::Ext4:
            return "ext4";
        case VolumeKind::ExfatFuse:
            return "exfat-fuse";
        case VolumeKind::Fusefat:
            return "fusefat";
        case VolumeKind::Ntfs3g:
            return "ntfs-3g";
        case VolumeKind::Sshfs:
            return "sshfs";
    }
    return "?";
}

std::unique_ptr<TestVolume> MountFreshVolume(VolumeKind kind, const std::string& scratch,
                                             const std::string& at, std::string* failure,
                                             const std::string& makeOptions) {
    // Ext4 is the kernel's own driver, so it alone does without /dev/fuse.
    if (kind != VolumeKind::Ext4) {
        if (std::string missing = FuseMissing(); !missing.empty()) {
            *failure = missing;
            return nullptr;
        }
    }
    // Sets `*failure` either way; when nothing is missing it becomes empty again.
    const auto missing = [&](std::initializer_list<const char*> programs) {
        *failure = ProgramsMissing(programs);
        return !failure->empty();
    };
    switch (kind) {
        case VolumeKind::Ext4:
            if (missing({"/usr/sbin/mkfs.ext4"})) {
                return nullptr;
            }
            // -F makes mkfs.ext4 accept a regular file where it expects a block device.
            return MountImage(scratch, at, "mkfs.ext4 -q -F", makeOptions, "mount -t ext4 -o loop",
                              failure);
        case VolumeKind::ExfatFuse:
            // exfat-fuse reads a block device: mount sets up a loop device, freed at unmount.
            if (missing({"/usr/sbin/mkfs.exfat", "/usr/sbin/mount.exfat-fuse"})) {
                return nullptr;
            }
            return MountImage(scratch, at, "mkfs.exfat", makeOptions, "mount -t exfat-fuse -o loop",
                              failure);
        case VolumeKind::Fusefat:
            if (missing({"/usr/sbin/mkfs.vfat", "/usr/bin/fusefat"})) {
                return nullptr;
            }
            // "rw+" is read-write; fusefat mounts read-only otherwise.
            return MountImage(scratch, at, "mkfs.vfat", makeOptions, "fusefat -o rw+", failure);
        case VolumeKind::Ntfs3g:
            if (missing({"/usr/sbin/mkfs.ntfs", "/usr/bin/ntfs-3g"})) {
                return nullptr;
            }
            return MountImage(scratch, at, "mkfs.ntfs -q -F -f", makeOptions, "ntfs-3g", failure);
        case VolumeKind::Sshfs: {
            const std::string shared = scratch + "/shared";
            // An existing "shared" fails here as well, so `scratch` can serve only one sshfs
            // volume.
            if (::mkdir(shared.c_str(), 0755) != 0) {
                *failure = "mkdir " + shared + ": " + std::strerror(errno);
                return nullptr;
            }
            return SshfsShare::Start(scratch, shared, at, failure);
        }
    }
    *failure = "unknown volume";
    return nullptr;
}

std::unique_ptr<SshfsShare> SshfsShare::Start(const std::string& scratch, const std::string& shared,
                                              const std::string& at, std::string* failure) {
    const char* const server = "/usr/lib/openssh/sftp-server";
    *failure = ProgramsMissing({server, "/usr/bin/sshfs"});
    if (failure->empty()) {
        *failure = FuseMissing();
    }
    if (!failure->empty()) {
        return nullptr;
    }
    // sshfs starts this in place of ssh, with ssh's arguments, which sftp-server has no use for.
    // Its process id is the server's: exec keeps it.
    const std::string command = scratch + "/sftp-server.sh";
    // sshfs splits its options at commas and its ssh_command into words at blanks.
    if (command.find_first_of(" \t\n\\,") != std::string::npos) {
        *failure = "sshfs cannot start " + command + ": a blank, comma or backslash in its path";
        return nullptr;
    }
    // A file left by an earlier start must go, or its process id could be taken for this server's
    // and signalled.
    const std::string pidFile = scratch + "/sftp-server.pid";
    ::unlink(pidFile.c_str());
    // The temporary stream is closed at the end of the statement, so the script is complete before
    // sshfs runs it. The server's standard error goes to a log; left inherited, it would hold
    // Run's pipe open and keep Run reading until the server ended.
    std::ofstream(command) << "#!/bin/sh\n"
                           << "echo $$ >" << Quoted(pidFile) << "\n"
                           << "exec " << server << " 2>>" << Quoted(scratch + "/sftp-server.log")
                           << "\n";
    if (::chmod(command.c_str(), 0755) != 0) {
        *failure = "chmod " + command + ": " + std::strerror(errno);
        return nullptr;
    }
    // sshfs talks to the server over the server's standard input and output, with nothing between
    // them that gives up on a server that has stopped answering: each call then waits.
    *failure = Run("sshfs -o " + Quoted("ssh_command=" + command) + " " +
                   Quoted("localhost:" + shared) + " " + Quoted(at));
    pid_t serverPid = 0;
    // Stays 0 when the script never ran and there is no file to read.
    std::ifstream(pidFile) >> serverPid;
    // A failed sshfs may have started its server already, so that is ended before giving up.
    if (!failure->empty()) {
        if (serverPid > 0) {
            ::kill(serverPid, SIGTERM);
            Reap(serverPid);
        }
        return nullptr;
    }
    if (serverPid <= 0) {
        ::umount2(at.c_str(), MNT_DETACH);
        *failure = "sshfs mounted " + at + " but " + pidFile + " names no server";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<SshfsShare>(new SshfsShare(at, serverPid));
}

SshfsShare::~SshfsShare() {
    // Collected before anything ends: once the server is gone its children get another parent and
    // can no longer be found from it.
    const std::vector<pid_t> server = ServerProcesses();
    // A stopped server could not answer during the unmount, nor act on the SIGTERM below.
    ContinueServer();
    Unmount();
    for (const pid_t pid : server) {
        ::kill(pid, SIGTERM);
    }
    Reap(server_);
}

std::vector<pid_t> SshfsShare::ServerProcesses() const {
    return Descendants(server_);
}

void SshfsShare::StopServer() {
    Signal(SIGSTOP);
}

void SshfsShare::ContinueServer() {
    Signal(SIGCONT);
}

void SshfsShare::Signal(int signal) const {
    // The process tree is read afresh for each signal, so children started since the last one are
    // included.
    for (const pid_t pid : ServerProcesses()) {
        ::kill(pid, signal);
    }
}

StoppedServer::StoppedServer(SshfsShare& share, std::chrono::seconds limit) : share_(share) {
    share_.StopServer();
    limit_ = std::thread([this, limit] {
        std::unique_lock lock(mutex_);
        // False only when the limit passed with `resuming_` still unset; the predicate also covers
        // a Resume that came before the wait began.
        if (!resumed_.wait_for(lock, limit, [this] { return resuming_; })) {
            atLimit_ = true;
            share_.ContinueServer();
        }
    });
}

StoppedServer::~StoppedServer() {
    Resume();
}

void StoppedServer::Resume() {
    {
        // The flag changes under the mutex so the thread cannot miss it between testing it and
        // sleeping. The lock ends with this block, before the join, because the thread needs the
        // mutex to leave its wait.
        const std::lock_guard lock(mutex_);
        resuming_ = true;
    }
    resumed_.notify_all();
    // False after the first call, so the destructor can follow an explicit Resume.
    if (limit_.joinable()) {
        limit_.join();
    }
    share_.ContinueServer();
}

bool StoppedServer::resumedAtLimit() const {
    const std::lock_guard lock(mutex_);
    return atLimit_;
}

}  // namespace korvan::test
