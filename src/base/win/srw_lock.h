#pragma once
// Holds a slim reader/writer lock for the guard's scope, exclusively or shared. Nothing
// here allocates or throws, so the crash reporter can take its locks on a faulting thread.

#include <windows.h>

namespace palvetta {

class TExclusiveLock {
 public:
  explicit TExclusiveLock(SRWLOCK& lock) noexcept : FLock(lock) { AcquireSRWLockExclusive(&FLock); }
  ~TExclusiveLock() { ReleaseSRWLockExclusive(&FLock); }
  TExclusiveLock(const TExclusiveLock&) = delete;
  TExclusiveLock& operator=(const TExclusiveLock&) = delete;

 private:
  SRWLOCK& FLock;
};

class TSharedLock {
 public:
  explicit TSharedLock(SRWLOCK& lock) noexcept : FLock(lock) { AcquireSRWLockShared(&FLock); }
  ~TSharedLock() { ReleaseSRWLockShared(&FLock); }
  TSharedLock(const TSharedLock&) = delete;
  TSharedLock& operator=(const TSharedLock&) = delete;

 private:
  SRWLOCK& FLock;
};

}  // namespace palvetta
