// SPDX-License-Identifier: MIT
#pragma once
// Real file systems made fresh for a test and mounted in its private mount namespace (see
// privatemounts.h): the kernel's ext4, the FUSE drivers a camera card or a stick gets here
// (exfat-fuse, fusefat), ntfs-3g, and an sshfs share served by OpenSSH's sftp-server, which the
// test can stop. Each volume is unmounted, and whatever serves it stopped,
// when its object goes, on every way out of the test.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "missingcomponent.h"

namespace korvan::test {

class TestVolume {
  public:
    virtual ~TestVolume();
    TestVolume(const TestVolume&) = delete;
    TestVolume& operator=(const TestVolume&) = delete;

    const std::string& point() const { return point_; }

  protected:
    explicit TestVolume(std::string point) : point_(std::move(point)) {}
    // Unmounts the volume, lazily when it is busy; safe to call twice.
    void Unmount();

  private:
    std::string point_;
    bool mounted_ = true;
};

enum class VolumeKind { Ext4, ExfatFuse, Fusefat, Ntfs3g, Sshfs };

// "ext4", "exfat-fuse", "fusefat", "ntfs-3g", "sshfs".
const char* VolumeName(VolumeKind kind);

// A fresh, empty volume of `kind` mounted at the existing, empty directory `at`; its image and the
// like go into the existing directory `scratch`. Null with `*failure` saying why when
// the volume cannot be made or mounted (a driver missing, no /dev/fuse). `makeOptions` go to the
// volume's mkfs after its own (for an image; not for sshfs).
std::unique_ptr<TestVolume> MountFreshVolume(VolumeKind kind, const std::string& scratch,
                                             const std::string& at, std::string* failure,
                                             const std::string& makeOptions = "");

// An sshfs share of `shared` at `at`, served by OpenSSH's sftp-server, which sshfs starts in
// place of ssh and talks to over its standard input and output: no daemon, no port, no keys. Its
// start-up script and log go into `scratch`. Nothing between the share and its server has a
// keep-alive, so a server that stops answering hangs the share instead of ending it.
class SshfsShare : public TestVolume {
  public:
    static std::unique_ptr<SshfsShare> Start(const std::string& scratch, const std::string& shared,
                                             const std::string& at, std::string* failure);
    ~SshfsShare() override;

    // The sftp-server serving the share.
    pid_t serverPid() const { return server_; }
    // The server and any process it has started.
    std::vector<pid_t> ServerProcesses() const;
    // Stops (SIGSTOP) or resumes (SIGCONT) every server process: while stopped, each call on the
    // share waits. The share is resumed before it is unmounted.
    void StopServer();
    void ContinueServer();

  private:
    SshfsShare(std::string point, pid_t server) : TestVolume(std::move(point)), server_(server) {}
    void Signal(int signal) const;

    pid_t server_;
};

// Holds a share's server stopped while it lives, so that every call on the share waits, as on a
// share whose server has stopped answering; the server is resumed when it goes, on every way out
// of the test. A fault that makes the test itself wait on the share would hang it there: after
// `limit` the server is resumed from a thread of the hold's own, and resumedAtLimit() says so.
class StoppedServer {
  public:
    explicit StoppedServer(SshfsShare& share,
                           std::chrono::seconds limit = std::chrono::seconds(30));
    ~StoppedServer();
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;

    // Resumes the server now; later calls do nothing.
    void Resume();
    // Whether the limit ran out before Resume.
    bool resumedAtLimit() const;

  private:
    SshfsShare& share_;
    mutable std::mutex mutex_;
    std::condition_variable resumed_;
    bool resuming_ = false;
    bool atLimit_ = false;
    std::thread limit_;
};

}  // namespace korvan::test
