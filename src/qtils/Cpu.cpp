#include "qtils/Cpu.h"

namespace kav {
namespace {

bool HasWideVectors() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

}  // namespace

bool Cpu::sUseWideVectors = HasWideVectors();

}  // namespace kav
