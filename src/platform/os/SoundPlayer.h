// Sound playback at the platform boundary: asynchronous playback of a WAV file by name and stopping
// it. The default does not play anything; it records each call so that tests can see what was asked.
// An installed player does the playing (and the recording goes on).
#pragma once

#include <string>
#include <vector>

namespace platform::sound {

struct SoundCall {
  enum class Kind { Play, Stop };
  Kind kind;
  std::string path;  // UTF-8; empty for Stop
  friend bool operator==(const SoundCall&, const SoundCall&) = default;
};

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void Play(const std::string& path) = 0;
  virtual void Stop() = 0;
};

// Starts playing the file and returns at once (a sound already playing is replaced).
void PlayFileAsync(const std::string& path);
// Stops the sound that is playing, if any.
void StopPlaying();

// Installs a player (not owned; null: none); answers the previous one.
SoundPlayer* InstallPlayer(SoundPlayer* player);

// The calls made so far, oldest first, and forgetting them.
std::vector<SoundCall> RecordedCalls();
void ClearRecordedCalls();

}  // namespace platform::sound
