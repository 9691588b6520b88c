// SPDX-License-Identifier: MIT
#include "testvolumes.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Makes throwaway file systems by running the mkfs and mount programs through a shell, and takes
// them down again in destructors. MountFreshVolume checks that the programs are there, then either
// builds a 16 MiB image with MountImage or hands over to SshfsShare::Start, which brings up an
// sshd and mounts from it. Failures travel as text: an empty string means the step worked, and the
// next step runs only then. No list of server processes is kept; signals go to whatever
// Descendants finds below the sshd at that moment. StoppedServer builds on this, with a thread
// that resumes the server when the test does not.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs a shell command; empty on success, otherwise what it said.
std::string Run(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return "cannot run " + command;
    }
    std::string output;
    char buffer[512];
    // Read to end of file before pclose: a program with much to say would otherwise block on a
    // full pipe or lose its output.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    if (status == 0) {
        return {};
    }
    // The status is the raw wait status, not the exit code: a silent command that exits with 1 is
    // reported as "status 256".
    return command + " failed: " + (output.empty() ? "status " + std::to_string(status) : output);
}

bool Executable(const char* path) {
    return ::access(path, X_OK) == 0;
}

// Opens the device instead of only looking for it, since the node can exist and still refuse to be
// opened; the text then carries the reason from errno.
std::string FuseMissing() {
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return std::string("/dev/fuse: ") + std::strerror(errno);
    }
    ::close(fd);
    return {};
}

// Goes through the whole list before answering, so one message names everything to install, as in
// "not installed: /usr/sbin/mkfs.vfat, /usr/bin/fusefat".
std::string ProgramsMissing(std::initializer_list<const char*> programs) {
    std::string missing;
    for (const char* program : programs) {
        if (!Executable(program)) {
            missing += std::string(missing.empty() ? "" : ", ") + program;
        }
    }
    return missing.empty() ? std::string() : "not installed: " + missing;
}

// TestVolume's constructor is protected, so an image volume needs a type of its own; the unmount
// in the base destructor is all the cleanup it needs.
class PlainVolume : public TestVolume {
  public:
    explicit PlainVolume(std::string point) : TestVolume(std::move(point)) {}
};

// An image of `size` made by `make` (given the image's quoted path), then `mount` (given the
// image and the mount point).
std::unique_ptr<TestVolume> MountImage(const std::string& scratch, const std::string& at,
                                       const std::string& make, const std::string& mount,
                                       std::string* failure) {
    // The name is fixed, so a scratch directory holds one image at a time. It is the last argument
    // of `make` and comes just before the mount point for `mount`, so both must be commands that
    // take it there.
    const std::string image = Quoted(scratch + "/volume.img");
    *failure = Run("truncate -s 16M " + image + " && " + make + " " + image);
    if (failure->empty()) {
        *failure = Run(mount + " " + image + " " + Quoted(at));
    }
    // The object exists only once the mount has succeeded: it counts as mounted from its
    // construction, and its destructor would otherwise unmount something it never mounted.
    return failure->empty() ? std::make_unique<PlainVolume>(at) : nullptr;
}

// Takes one snapshot of all processes with their parents, then walks down from `root`. The result
// starts with `root` itself, and a parent comes before its children. Processes started after the
// snapshot are not in it.
std::vector<pid_t> Descendants(pid_t root) {
    // parent of every process, from /proc/<pid>/stat (the field after the closing parenthesis)
    std::vector<std::pair<pid_t, pid_t>> parents;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            // atoi gives 0 for entries such as "self" or "meminfo", which leaves the numbered
            // process directories.
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) {
                continue;
            }
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            std::getline(stat, line);
            // The command name stands in parentheses and may hold spaces and parentheses itself,
            // so the last one counts: "42 (a) b) S 7" leaves " S 7", state S and parent 7. A
            // process that ended since readdir gives an empty line and is skipped.
            const std::size_t close = line.rfind(')');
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
    // `found` is both the result and the queue, and grows while it is walked, hence the index:
    // push_back would invalidate iterators. With root 10 and the pairs (11, 10) and (12, 11), it
    // becomes 10, then 10 11, then 10 11 12.
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const auto& [pid, parent] : parents) {
            if (parent == found[i]) {
                found.push_back(pid);
            }
        }
    }
    return found;
}

// The port stays 0 in the address, which asks the kernel to pick one; getsockname tells which. The
// socket is closed again so that sshd can bind the port, and 0 comes back when no port could be
// had.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// A completed connection is the proof that something listens. It is dropped at once, so sshd sees
// a client that leaves without a word.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Waits up to five seconds for `pid` to end, then kills it.
void Reap(pid_t pid) {
    // 500 rounds of 10 ms. waitpid gives 0 while the process runs and also collects it once it has
    // ended, so no zombie stays; `pid` must be a child of this process.
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Starts sshd in the foreground in a mount namespace of its own whose /run is a fresh tmpfs,
// so that its privilege-separation directory /run/sshd exists without touching the machine.
pid_t StartSshd(const std::vector<std::string>& arguments) {
    // Built before the fork because filling a vector allocates memory. The pointers borrow from
    // `arguments`, which must stay alive until then.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The caller gets a pid even when the child fails later: exit code 126 when its namespace
    // cannot be set up, 127 when sshd cannot be executed. Start notices this as a process that has
    // ended.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only system calls between fork and exec: the parent may have threads.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/run", "tmpfs", 0, "size=1M,mode=755") != 0 ||
            ::mkdir("/run/sshd", 0755) != 0) {
            ::_exit(126);
        }
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

// For an SshfsShare this is the second call and does nothing: its own destructor has unmounted
// already, while the server was still there to answer.
TestVolume::~TestVolume() {
    Unmount();
}

void TestVolume::Unmount() {
    if (!mounted_) {
        return;
    }
    // Cleared before the attempt, so a later call can never unmount something else mounted at the
    // same point since.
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
                                             const std::string& at, std::string* failure) {
    // ext4 is the kernel's own; the other kinds go through FUSE.
    if (kind != VolumeKind::Ext4) {
        if (std::string missing = FuseMissing(); !missing.empty()) {
            *failure = missing;
            return nullptr;
        }
    }
    // True when something is missing, with the reason left in `*failure`; otherwise `*failure` is
    // emptied.
    const auto missing = [&](std::initializer_list<const char*> programs) {
        *failure = ProgramsMissing(programs);
        return !failure->empty();
    };
    switch (kind) {
        case VolumeKind::Ext4:
            if (missing({"/usr/sbin/mkfs.ext4"})) {
                return nullptr;
            }
            return MountImage(scratch, at, "mkfs.ext4 -q -F", "mount -t ext4 -o loop", failure);
        case VolumeKind::ExfatFuse:
            // exfat-fuse reads a block device: mount sets up a loop device, freed at unmount.
            if (missing({"/usr/sbin/mkfs.exfat", "/usr/sbin/mount.exfat-fuse"})) {
                return nullptr;
            }
            return MountImage(scratch, at, "mkfs.exfat", "mount -t exfat-fuse -o loop", failure);
        case VolumeKind::Fusefat:
            if (missing({"/usr/sbin/mkfs.vfat", "/usr/bin/fusefat"})) {
                return nullptr;
            }
            // "rw+" is read-write; fusefat mounts read-only otherwise.
            return MountImage(scratch, at, "mkfs.vfat", "fusefat -o rw+", failure);
        case VolumeKind::Ntfs3g:
            if (missing({"/usr/sbin/mkfs.ntfs", "/usr/bin/ntfs-3g"})) {
                return nullptr;
            }
            // -F lets mkfs.ntfs work on a regular file and -f skips zeroing it. ntfs-3g opens the
            // image itself, so no loop device is needed.
            return MountImage(scratch, at, "mkfs.ntfs -q -F -f", "ntfs-3g", failure);
        case VolumeKind::Sshfs: {
            const std::string shared = scratch + "/shared";
            // Fails when the directory is already there, so the share starts out empty.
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

// The order is fixed: keys, then sshd, then a wait until it listens, then sshfs. Only the finished
// object ends the server by itself, so each failing path after the fork has to do it here.
std::unique_ptr<SshfsShare> SshfsShare::Start(const std::string& scratch, const std::string& shared,
                                              const std::string& at, std::string* failure) {
    *failure = ProgramsMissing({"/usr/sbin/sshd", "/usr/bin/ssh-keygen", "/usr/bin/sshfs"});
    if (failure->empty()) {
        *failure = FuseMissing();
    }
    if (!failure->empty()) {
        return nullptr;
    }
    const std::string host = scratch + "/host_key";
    const std::string user = scratch + "/user_key";
    *failure = Run("ssh-keygen -q -t ed25519 -N '' -f " + Quoted(host) +
                   " && ssh-keygen -q -t ed25519 -N '' -f " + Quoted(user) + " && cp " +
                   Quoted(user + ".pub") + " " + Quoted(scratch + "/authorized_keys"));
    if (!failure->empty()) {
        return nullptr;
    }
    const passwd* account = ::getpwuid(::getuid());
    if (account == nullptr) {
        *failure = "no account for this user";
        return nullptr;
    }
    // A port free a moment ago may be taken meanwhile: a few tries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int port = FreePort();
        // -D keeps sshd in the foreground, so the forked pid stays the listening server and its
        // sessions are found below it. /dev/null as configuration keeps the machine's own settings
        // out, and StrictModes=no accepts keys below a directory others may write to.
        const pid_t sshd = StartSshd(
            {"/usr/sbin/sshd", "-D", "-f", "/dev/null", "-h", host, "-p", std::to_string(port),
             "-o", "ListenAddress=127.0.0.1", "-o",
             "AuthorizedKeysFile=" + scratch + "/authorized_keys", "-o", "StrictModes=no", "-o",
             "UsePAM=no", "-o", "PidFile=none", "-o", "PermitRootLogin=prohibit-password", "-o",
             "Subsystem=sftp internal-sftp", "-o", "ClientAliveInterval=0", "-o", "TCPKeepAlive=no",
             // the test's own output stays clean; sshd's log goes to its scratch directory
             "-E", scratch + "/sshd.log"});
        if (sshd < 0) {
            *failure = std::string("fork: ") + std::strerror(errno);
            return nullptr;
        }
        bool listening = false;
        bool ended = false;
        for (int i = 0; i < 500 && !listening && !ended; ++i) {
            // Looked at before the port: once this sshd has ended, an answer there comes from some
            // other process.
            ended = ::waitpid(sshd, nullptr, WNOHANG) == sshd;
            listening = !ended && Accepts(port);
            if (!listening && !ended) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!listening) {
            // An sshd that has ended was already collected by waitpid, and its pid may belong to
            // another process by now.
            if (!ended) {
                ::kill(sshd, SIGKILL);
                ::waitpid(sshd, nullptr, 0);
            }
            *failure = "sshd did not start; see " + scratch + "/sshd.log";
            // The message stays in `*failure`, so after the third attempt the caller gets the last
            // one.
            continue;
        }
        const std::string pub = scratch + "/host_key.pub";
        std::ifstream key(pub);
        std::string hostKey;
        std::getline(key, hostKey);
        // ssh looks up a port other than 22 in the form [host]:port. The temporary stream closes
        // at the end of the statement, so the line is on disk before sshfs reads it.
        std::ofstream(scratch + "/known_hosts") << "[127.0.0.1]:" << port << " " << hostKey << "\n";
        // No keep-alive of any kind: a stopped server must hang the share, not end it.
        *failure =
            Run("sshfs -F /dev/null -p " + std::to_string(port) + " -o " +
                Quoted("IdentityFile=" + user + ",IdentitiesOnly=yes,BatchMode=yes," +
                       "UserKnownHostsFile=" + scratch + "/known_hosts,StrictHostKeyChecking=yes," +
                       "ServerAliveInterval=0,TCPKeepAlive=no,ConnectTimeout=10") +
                " " + Quoted(std::string(account->pw_name) + "@127.0.0.1:" + shared) + " " +
                Quoted(at));
        if (!failure->empty()) {
            // The sessions too: they can outlive the listening sshd.
            for (const pid_t pid : Descendants(sshd)) {
                ::kill(pid, SIGTERM);
            }
            Reap(sshd);
            return nullptr;
        }
        return std::unique_ptr<SshfsShare>(new SshfsShare(at, sshd));
    }
    return nullptr;
}

// The processes are listed first, while the tree below sshd is whole: sessions may end or lose
// their parent afterwards. The server must run again before the unmount, which could otherwise
// wait on it, and before SIGTERM, which a stopped process does not act on.
SshfsShare::~SshfsShare() {
    const std::vector<pid_t> server = ServerProcesses();
    ContinueServer();
    Unmount();
    for (const pid_t pid : server) {
        ::kill(pid, SIGTERM);
    }
    Reap(sshd_);
}

std::vector<pid_t> SshfsShare::ServerProcesses() const {
    return Descendants(sshd_);
}

void SshfsShare::StopServer() {
    Signal(SIGSTOP);
}

void SshfsShare::ContinueServer() {
    Signal(SIGCONT);
}

void SshfsShare::Signal(int signal) const {
    for (const pid_t pid : ServerProcesses()) {
        ::kill(pid, signal);
    }
}

StoppedServer::StoppedServer(SshfsShare& share, std::chrono::seconds limit) : share_(share) {
    share_.StopServer();
    // The thread uses this object's members through `this`, so the object must stay where it is
    // until the thread is joined.
    limit_ = std::thread([this, limit] {
        std::unique_lock lock(mutex_);
        // The predicate covers both a Resume that comes before the wait begins and a spurious
        // wakeup. The result is false only when the limit has passed with no Resume.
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
        // Released before the join: the thread needs the mutex to come back from its wait, and
        // joining with it held would deadlock.
        const std::lock_guard lock(mutex_);
        resuming_ = true;
    }
    resumed_.notify_all();
    // False on a second call, as when the destructor follows an explicit Resume.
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
