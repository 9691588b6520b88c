// SPDX-License-Identifier: MIT
#include "volumemonitor.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "heldvolume.h"

namespace korvan {
namespace {

// Gives a VolumeMonitor a listing function that blocks on its first call, and checks from the
// test's own thread that a zero timer still fires meanwhile. The shared counter numbers the
// listings, and that number comes back in the last mount point, so the lists received show which
// calls produced them.
TEST(VolumeMonitorTest, TheEventLoopGoesOnWhileAListingIsHeldAndChangesMeanwhileAreListedOnce) {
    test::HeldVolume share;
    auto listings = std::make_shared<std::atomic<int>>(0);
    // The first listing meets the share whose server has stopped.
    VolumeMonitor monitor([held = share.handle(), listings] {
        const int listing = ++*listings;
        if (listing == 1) {
            held.Wait();
        }
        return std::vector<Volume>{{"/", "", ""}, {"/mnt/" + std::to_string(listing), "", ""}};
    });
    std::vector<std::string> lists;
    QObject::connect(&monitor, &VolumeMonitor::volumesChanged,
                     [&lists](const std::vector<Volume>& volumes) {
                         lists.push_back(volumes.back().mountPoint);
                     });

    monitor.Refresh();
    bool timerFired = false;
    QTimer::singleShot(0, [&timerFired] { timerFired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerFired; }));
    // Both requests fall while listing 1 is held and share one further listing: three calls to
    // Refresh() give /mnt/1 and /mnt/2, with no /mnt/3.
    monitor.Refresh();
    monitor.Refresh();
    EXPECT_EQ(share.returned(), 0);  // nothing waited for the share
    EXPECT_TRUE(lists.empty());

    share.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists.size() == 2; }));
    EXPECT_EQ(lists, (std::vector<std::string>{"/mnt/1", "/mnt/2"}));
    EXPECT_EQ(*listings, 2);
}

}  // namespace
}  // namespace korvan
