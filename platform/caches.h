#pragma once

// The caches that a build can leave out, so that bench/ can set each event beside the same event
// without it (cmake -DGAMES_BENCH_WITHOUT=radio_looks;ellipse_stamps;font_warmup). Every other
// build keeps them all.
namespace caches {

#ifdef GAMES_WITHOUT_RADIO_LOOKS
inline constexpr bool radioLooks = false;
#else
inline constexpr bool radioLooks = true;
#endif

#ifdef GAMES_WITHOUT_ELLIPSE_STAMPS
inline constexpr bool ellipseStamps = false;
#else
inline constexpr bool ellipseStamps = true;
#endif

#ifdef GAMES_WITHOUT_FONT_WARMUP
inline constexpr bool fontWarmup = false;
#else
inline constexpr bool fontWarmup = true;
#endif

} // namespace caches
