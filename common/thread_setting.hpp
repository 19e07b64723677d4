// SPDX-License-Identifier: BSD-3-Clause
// The thread count a caller of the routines passes them, read from the
// environment variable MEXCLUSTER_THREADS. Routines never read the
// environment: their callers (the gateways, the bindings, benchmarks) read
// it here, once a call, and pass the count on.
//
// The rule:
// - unset: every core the process may use (parallel::availableCores()).
// - a positive whole number written in decimal digits only ("4", "04"): used
//   as given up to kMostThreads, even above the cores (the results are the
//   same whatever the count, and a count above the cores is how a small
//   machine exercises the splits a large one makes); above kMostThreads,
//   kMostThreads.
// - anything else (empty, 0, a sign, a fraction, blanks, text): ignored,
//   every core the process may use.
// A value not used as given is reported (the gateways warn), so that a
// mistyped setting does not pass unnoticed.
#pragma once

#include "common/parallel.hpp"

#include <cstdio>
#include <cstdlib>

namespace parallel {

// The most threads a count may ask for; more are cut to this.
constexpr int kMostThreads = 1024;

struct ThreadSetting {
    enum class Reading {
        unset,   // no variable: the cores
        used,    // a count used as given
        clamped, // a count above kMostThreads: kMostThreads
        ignored, // not a positive whole number: the cores
    };
    int threads = 1;
    Reading reading = Reading::unset;
};

// The setting `text` (nullptr when the variable is unset) gives on a
// process that may use `cores` cores.
inline ThreadSetting readThreadSetting(const char* text, int cores)
{
    if (text == nullptr)
        return {cores, ThreadSetting::Reading::unset};
    long long value = 0;
    const char* c = text;
    for (; *c >= '0' && *c <= '9'; ++c)
        value = value > kMostThreads ? value : value * 10 + (*c - '0');
    if (c == text || *c != '\0' || value < 1)
        return {cores, ThreadSetting::Reading::ignored};
    if (value > kMostThreads)
        return {kMostThreads, ThreadSetting::Reading::clamped};
    return {static_cast<int>(value), ThreadSetting::Reading::used};
}

// The name of the variable, for messages.
constexpr const char kThreadVariable[] = "MEXCLUSTER_THREADS";

// The value of the variable, nullptr when it is unset: the one place the
// library reads the environment for its routines.
inline const char* threadVariable()
{
    return std::getenv(kThreadVariable);
}

// The setting's text as a warning shows it: at most 40 characters, anything
// but printable ASCII as \xHH, so that the text stays one readable line.
inline void quoteThreadSetting(const char* text, char* out, std::size_t room)
{
    std::size_t used = 0;
    for (const char* c = text; *c != '\0' && used + 5 < room; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (c - text == 40) {
            used += static_cast<std::size_t>(std::snprintf(out + used, room - used, "..."));
            break;
        }
        if (u >= 0x20 && u < 0x7f && u != '"')
            out[used++] = static_cast<char>(u);
        else
            used += static_cast<std::size_t>(std::snprintf(out + used, room - used, "\\x%02X", u));
    }
    out[used] = '\0';
}

// The warning a setting `text` that was not used as given earns: writes its
// message into out and returns its identifier (mexcluster:threadCountTooLarge
// when cut to the most, mexcluster:badThreadCount when ignored); nullptr,
// and nothing written, for a setting used as given or unset.
inline const char* threadSettingWarning(const char* text, const ThreadSetting& setting, char* out,
                                        std::size_t room)
{
    using Reading = ThreadSetting::Reading;
    if (setting.reading == Reading::unset || setting.reading == Reading::used)
        return nullptr;
    char shown[200];
    quoteThreadSetting(text, shown, sizeof shown);
    if (setting.reading == Reading::clamped) {
        std::snprintf(out, room, "%s=\"%s\" is above %d, the most threads a module uses: %d threads used.",
                      kThreadVariable, shown, kMostThreads, setting.threads);
        return "mexcluster:threadCountTooLarge";
    }
    std::snprintf(out, room,
                  "%s=\"%s\" is not a positive whole number and is ignored: %d threads used, one "
                  "a core this process may use.",
                  kThreadVariable, shown, setting.threads);
    return "mexcluster:badThreadCount";
}

// The setting of this process just now.
inline ThreadSetting threadSettingFromEnvironment()
{
    return readThreadSetting(threadVariable(), availableCores());
}

} // namespace parallel
