#pragma once
// The door's side of a node's console socket: publishes the sysop's screen
// to every attached watcher and takes their keys. A watcher never holds the
// door up: frames go out without blocking, and one that cannot take them is
// sent the newest whole screen once it can again (at most one frame is kept
// for it). Everything it needs joins the door's waits through one
// descriptor, so an idle door still sleeps.
#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace alms {

class ConsoleServer {
 public:
  // Creates the socket at path (mode 0600). A stale socket of a door that
  // is gone is replaced; a live one of another door, or a file that is not
  // a socket, is left alone and Failure says so.
  explicit ConsoleServer(std::string path);
  // Disconnects the watchers and removes the socket (if it is still ours).
  ~ConsoleServer();
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;

  const std::string& path() const { return path_; }
  // The descriptor to sleep on in place of keyboardFd (-1: none): readable
  // when the keyboard is, or when a watcher comes, types, or can take more.
  int waitFd(int keyboardFd);
  // Sends the screen to the watchers, if it changed.
  void publish(const TextScreen& screen);
  // Serves the socket; the next key a watcher typed, if any.
  std::optional<uint16_t> readKey();
  size_t watcherCount() const { return watchers_.size(); }

 private:
  struct Watcher {
    int fd = -1;
    std::string pending;    // the frame being sent
    size_t sent = 0;        // how much of it is out
    bool behind = false;    // a newer screen waits for the frame to finish
    bool wantsOut = false;  // registered for writability
    std::string keyBytes;   // a key message cut in half by a read
  };

  void service();
  void acceptWatchers();
  // False when the watcher is gone.
  bool readKeys(Watcher& w);
  bool flush(Watcher& w);
  void queue(Watcher& w);
  void watchOutput(Watcher& w, bool on);
  void drop(size_t index);

  std::string path_;
  int listenFd_ = -1;
  int epollFd_ = -1;
  int keyboardFd_ = -1;
  dev_t socketDevice_ = 0;
  ino_t socketInode_ = 0;
  std::string frame_;  // the screen last published
  std::vector<Watcher> watchers_;
  std::deque<uint16_t> keys_;
};

}  // namespace alms
