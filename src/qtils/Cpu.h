#pragma once

namespace kav {

/// The one place where the program adapts to the processor it runs on. The choice changes the
/// speed of bit operations, and never a result.
class Cpu {
public:
    /// Runs `work`, which is compiled twice with everything it calls: for any machine, and for one
    /// with 256-bit vectors.
    template <class Work>
    static void RunVectorised(const Work& work) {
        if (sUseWideVectors) {
            RunWide(work);
        } else {
            RunPlain(work);
        }
    }

    /// Starts as what the processor offers. Switching it off gives the code of any other machine.
    static bool sUseWideVectors;

private:
    template <class Work>
    [[gnu::flatten, gnu::noinline]] static void RunPlain(const Work& work) {
        work();
    }

    template <class Work>
#if defined(__x86_64__)
    [[gnu::flatten, gnu::target("avx2,bmi,bmi2")]]
#endif
    static void
    RunWide(const Work& work) {
        work();
    }
};

}  // namespace kav
