/*
 * Appends every play or stop request to one recorded list and passes it on to the installed
 * player, if there is one. A single mutex guards both the list and the player pointer.
 */
#include "platform/os/SoundPlayer.h"

#include <mutex>

namespace platform::sound {

namespace {

std::mutex g_mutex;
std::vector<SoundCall> g_calls;
SoundPlayer* g_player = nullptr;

}  // namespace

void PlayFileAsync(const std::string& path) {
  SoundPlayer* player;
  {
    std::lock_guard lock(g_mutex);
    g_calls.push_back({SoundCall::Kind::Play, path});
    // The pointer is copied under the lock but used after it, so a player may call these functions
    // itself without deadlocking.
    player = g_player;
  }
  if (player) player->Play(path);
}

void StopPlaying() {
  SoundPlayer* player;
  {
    std::lock_guard lock(g_mutex);
    g_calls.push_back({SoundCall::Kind::Stop, {}});
    player = g_player;
  }
  if (player) player->Stop();
}

SoundPlayer* InstallPlayer(SoundPlayer* player) {
  std::lock_guard lock(g_mutex);
  SoundPlayer* previous = g_player;
  g_player = player;
  return previous;
}

std::vector<SoundCall> RecordedCalls() {
  std::lock_guard lock(g_mutex);
  return g_calls;
}

void ClearRecordedCalls() {
  std::lock_guard lock(g_mutex);
  g_calls.clear();
}

}  // namespace platform::sound
