// Sound: clips from WAV files in content, sources on objects (2D or 3D), one-shots at a point,
// and the listener on the camera.
//
// Conventions:
// - Playback runs on the audio clock: real time, not scaled or paused by the time scale. The
//   clock and every playing source advance once per frame, after LateUpdate, by the frame's real
//   time; a source started during a frame has advanced by that frame's time when it ends.
// - With no output device (headless, tests, or none found) the same clock runs and only the
//   output is silent, so positions and ends are the same everywhere.
// - Volumes are clamped to 0..1 and read back clamped; pitch to 0..3.
// - Playing a source that is disabled or on an inactive object plays nothing and logs a warning.
// - 3D sources fade as minDistance / distance between min and max distance, and hold that level
//   beyond max; spatialBlend mixes the 2D and the 3D level.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_settings.h"
#include "platform/audio/audio_source.h"
