// The time stamp that names a compression run, in every task that claims one.

#include <functional>

#include <gmock/gmock.h>

#include "pipeline/KavMain.h"
#include "qtils/ScopedValue.h"
#include "qtils/TimeUtils.h"
#include "qtils/logger/Logger.h"
#include "support/TempDir.h"
#include "tasks/DidiRA.h"
#include "tasks/VeruDozeTH.h"
#include "zaro/Zaro.h"

namespace kav::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr std::time_t kStart = 1614589507;
constexpr std::time_t kHour = 3600;

/// Moves the fixed time on by an hour at every message that is logged, for as long as it exists.
class ClockMover {
public:
    ClockMover() {
        auto sink = std::make_unique<Sink>();
        mSink = sink.get();
        Logger::AddLogger(std::move(sink));
    }
    ~ClockMover() { Logger::RemoveLogger(mSink); }
    ClockMover(const ClockMover&) = delete;
    ClockMover& operator=(const ClockMover&) = delete;

private:
    struct Sink : Logger {
        Sink() : Logger(0) {}
        void LogMessage(std::string_view) override { TimeUtils::sFixedNow += kHour; }
        void LogMessage(std::string_view message, uint32_t) override { LogMessage(message); }
    };

    const Logger* mSink = nullptr;
};

// Its header has the wrong number of items, so reading it draws a warning: the time moves on while
// the database is read, and the candidates are mined later still.
constexpr std::string_view kDatabase =
    "kav-1.6\nmi: nR=12 nT=12 nI=1 aS=6 sS=0 mL=3 b?=0 c?=0 tid?=0\n"
    "ab: 0 1 2 3 4 5\nac: 6 6 6 3 6 6\ncl: 4 5\n"
    "3: 0 1 4\n3: 2 3 4\n3: 0 1 5\n2: 2 5\n3: 0 1 4\n3: 2 3 4\n3: 0 1 5\n2: 2 5\n"
    "3: 0 1 4\n3: 2 3 4\n3: 0 1 5\n2: 2 5\n";

TEST(RunStamp, IsTheTimeAtWhichTheRunBegan) {
    const ScopedValue<uint8_t> quiet(Zaro::sOutputLevel, 0);
    const std::pair<std::string, std::function<void(const Config&)>> tasks[] = {
        {"coverpartial", [](const Config& config) { KavMain::Compress(config); }},
        {"dwask-cccoverpartial", [](const Config& config) { DidiRA::Compress(config, {}); }},
        {"verudoze", [](const Config& config) { VeruDozeTH::Compress(config); }},
    };
    for (const auto& [algo, compress] : tasks) {
        const TempDir dir;
        const ScopedValue working(Zaro::sWorkingDir, dir.Path());
        const ScopedValue clock(TimeUtils::sFixedNow, kStart);
        dir.Write("late.db", kDatabase);
        Config config;
        for (const auto& [key, value] : {std::pair{"command", "compress"},
                                         {"iscname", "late-all-1d"},
                                         {"prunestrategy", "nop"}}) {
            config.Set(key, value);
        }
        config.Set("algo", algo);

        {
            const ClockMover mover;
            compress(config);
        }
        EXPECT_GT(TimeUtils::sFixedNow, kStart) << algo;
        EXPECT_THAT(dir.List(), Contains(HasSubstr(TimeUtils::GetTimeStampString(kStart) + "/")))
            << algo;
    }
}

}  // namespace
}  // namespace kav::test
