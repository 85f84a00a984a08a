/*
 * Runs the update check and the update download on detached worker threads and delivers their
 * results on the UI thread. Each worker shares a TState with its thread, which keeps the state
 * alive after the object is gone. Results are posted through a poster from the object's own queue,
 * which drops posts once the object is destroyed. The download writes to a ".part" file beside the
 * target and renames it over the target only on a complete 200 answer. It keeps at most one
 * progress post pending at a time and obeys a shared cancel flag.
 */
#include "app/win/update_workers.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/win/update_install.h"
#include "base/file_io.h"
#include "base/win/wide.h"

namespace palvetta {

// Without a store, the query carries an empty install ID.
std::string MakeUpdateQueryURL(const TUpdateConfig& config, std::string_view programVersion,
                               TSettingsStore* store) {
  return UpdateQueryURL(UpdateServiceURL(config), kAppKey, programVersion,
                        store ? GetInstallID(*store, NewGuidText) : std::string());
}

// Any failure, including an exception from the fetch or from reading the answer, gives no version;
// one timeout serves both connecting and the response.
std::optional<std::string> QueryLatestVersion(const std::string& queryURL, int timeoutMs) {
  try {
    int status = 0;
    std::string body;
    if (!HttpGetText(queryURL, {timeoutMs, timeoutMs}, status, body)) return std::nullopt;
    return LatestVersionFromAnswer(status, body);
  } catch (...) {
    return std::nullopt;
  }
}

// ---- The check ----

struct TUpdateCheckThread::TState {
  std::string QueryURL;
  int TimeoutMs = 0;
  TUiThreadQueue::TPoster Poster;
};

TUpdateCheckThread::TUpdateCheckThread(std::string queryURL, int timeoutMs)
    : FState(std::make_shared<TState>()) {
  FState->QueryURL = std::move(queryURL);
  FState->TimeoutMs = timeoutMs;
  // The poster is taken here so the thread can post without touching the object.
  FState->Poster = FQueue.Poster();
}

// The queue goes with the object, so a result posted after this is dropped.
TUpdateCheckThread::~TUpdateCheckThread() = default;

void TUpdateCheckThread::Start() {
  // The lambda holds the shared state, keeping it alive after the object is gone; self is only
  // carried along to the posted callback.
  std::thread([state = FState, self = this] {
    std::optional<std::string> latest = QueryLatestVersion(state->QueryURL, state->TimeoutMs);
    // self is touched only on the UI thread, by a call its own queue runs.
    state->Poster.Post([self, latest = std::move(latest)] {
      self->FLatest = latest;
      // A copy, as the handler may destroy the object and with it OnComplete.
      if (const auto complete = self->OnComplete) complete(*self);
    });
  }).detach();
}

// ---- The download ----

struct TDownloadThread::TState {
  std::atomic<bool> Cancelled{false};
  std::atomic<int64_t> Received{0};
  std::atomic<int64_t> Total{-1};
  std::atomic<bool> ProgressPending{false};
  int64_t ReportedBytes = -1;  // UI thread only
  TUiThreadQueue::TPoster Poster;
};

TDownloadThread::TDownloadThread(std::string url, std::string localPath, THttpTimeouts timeouts)
    : FState(std::make_shared<TState>()),
      FUrl(std::move(url)),
      FLocalPath(std::move(localPath)),
      FTimeouts(timeouts) {
  FState->Poster = FQueue.Poster();
}

// The detached thread reads this flag: its sink stops writing, and the part file is deleted.
TDownloadThread::~TDownloadThread() { FState->Cancelled = true; }

bool TDownloadThread::Cancelled() const { return FState->Cancelled; }

void TDownloadThread::Cancel() { FState->Cancelled = true; }

void TDownloadThread::ReportProgress() {
  // The flag is cleared first, so any piece that arrives from now on posts a new report.
  FState->ProgressPending = false;
  if (FState->Cancelled) return;
  // A piece that arrives between clearing the flag and reading the count posts another
  // report, which then finds that count already shown.
  const int64_t received = FState->Received;
  // Nothing has arrived since the last report, so no callback is made.
  if (received == FState->ReportedBytes) return;
  FState->ReportedBytes = received;
  if (const auto progress = OnProgress) progress(*this, received, FState->Total);
}

void TDownloadThread::Start() {
  std::thread([state = FState, self = this, url = FUrl, target = FLocalPath,
               timeouts = FTimeouts] {
    // Bytes go to the target's path plus ".part", so an unfinished download never replaces the
    // target.
    const std::string partPath = target + ".part";
    bool success = false;
    try {
      std::ofstream out(PathFromUtf8(partPath), std::ios::binary | std::ios::trunc);
      if (out) {
        const THttpResult result =
            HttpGet(url, timeouts, [&](std::string_view piece, int64_t length) {
              if (state->Cancelled) return false;
              out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
              // Total is the Content-Length, or -1 when it is unknown.
              state->Total = length;
              state->Received += static_cast<int64_t>(piece.size());
              // Only the piece that turns the flag from false to true posts a report, so at most
              // one is pending until ReportProgress clears it.
              if (!state->ProgressPending.exchange(true)) {
                state->Poster.Post([self] { self->ReportProgress(); });
              }
              // A failed write ends the read.
              return static_cast<bool>(out);
            });
        out.close();
        // Because && stops at the first false, the rename is tried only when everything before it
        // holds. For example, a 404 with its body read in full is no success, and the part file is
        // deleted.
        success = result.Completed && result.Status == 200 && out && !state->Cancelled &&
                  MoveFileExW(Widen(partPath).c_str(), Widen(target).c_str(),
                              MOVEFILE_REPLACE_EXISTING) != FALSE;
      }
    } catch (...) {
      success = false;
    }
    if (!success) DeleteFileW(Widen(partPath).c_str());
    // A cancelled download posts nothing.
    if (state->Cancelled) return;
    state->Poster.Post([self, success] {
      self->FSuccess = success;
      // Checked again on the UI thread, since Cancel may have come after the post.
      if (self->FState->Cancelled) return;
      if (const auto complete = self->OnComplete) complete(*self);
    });
  }).detach();
}

}  // namespace palvetta
