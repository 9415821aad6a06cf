/*
 * Formats local times as text, with one helper that turns a time into calendar fields for both
 * formats.
 */
#include "qtils/TimeUtils.h"

#include <fmt/chrono.h>

#include "qtils/BoundedCalls.h"

namespace kav {
namespace {

// The 0 is replaced through `TimeUtils::Now`, so a time fixed there shows in the texts too.
std::tm LocalTime(std::time_t time) {
    if (time == 0) time = TimeUtils::Now();
    std::tm local{};
    localtime_s(&local, &time);
    return local;
}

}  // namespace

std::string TimeUtils::GetTimeStampString(std::time_t time) {
    return fmt::format("{:%Y%m%d%H%M%S}", LocalTime(time));
}

std::string TimeUtils::GetDateTimeString(std::time_t time) {
    return fmt::format("{:%d/%m/%Y %H:%M:%S}", LocalTime(time));
}

}  // namespace kav
