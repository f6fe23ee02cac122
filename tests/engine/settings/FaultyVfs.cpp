/*
 * Stands in as SQLite's default VFS and passes calls on to the one that was the default before.
 * vOpen() puts a ShimFile in front of the real file and hands SQLite the kMethods table, so later
 * file calls arrive here first. Read, write, truncate, sync and shm map calls ask faultFor()
 * whether to fail before they touch the real file; the other file calls go straight through.
 * Connections must be closed before the FaultyVfs object goes, since SQLite keeps pointers to it.
 */
#include "FaultyVfs.h"

#include <cerrno>
#include <cstddef>

namespace test {
namespace {

// The shim's file: SQLite allocates szOsFile bytes per open file; the system VFS's own file
// follows ours in the same block.
struct ShimFile {
  // Must stay the first member: SQLite sees the block as a sqlite3_file, and shim() casts that
  // same address back.
  sqlite3_file base;
  FaultyVfs* owner;
  const char* suffix;  // which of the store's files this is, as Fault names it
};
// Rounds the shim's size up so that the real file starts aligned for any ordinary type: 24 bytes
// with an alignment of 16 give (24 + 15) / 16 * 16 = 32.
constexpr size_t kRealOffset =
    (sizeof(ShimFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

sqlite3_file* realOf(sqlite3_file* f) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealOffset);
}
ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
FaultyVfs* owner(sqlite3_vfs* v) { return static_cast<FaultyVfs*>(v->pAppData); }

// A failed call leaves its errno behind, as the system call under a real VFS would.
int failed(sqlite3_file* f, Fault::Call call) {
  const std::optional<Fault> fault = shim(f)->owner->faultFor(call, shim(f)->suffix);
  // SQLITE_OK is zero, so the callers' if falls through to the real call.
  if (!fault) return SQLITE_OK;
  errno = fault->sysErrno;
  return fault->rc;
}

int xClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  if (int rc = failed(f, Fault::Call::Read)) return rc;
  return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  // Returning ahead of the real write leaves the file as it was, with no part of the buffer in it.
  if (int rc = failed(f, Fault::Call::Write)) return rc;
  return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = failed(f, Fault::Call::Truncate)) return rc;
  return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int xSync(sqlite3_file* f, int flags) {
  if (int rc = failed(f, Fault::Call::Sync)) return rc;
  return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
// Asks faultFor() directly, because failed() would look under the database handle's own suffix,
// which is "".
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // The -shm belongs to the database file: SQLite maps it through the database's handle.
  if (const std::optional<Fault> fault = shim(f)->owner->faultFor(Fault::Call::ShmMap, "-shm")) {
    errno = fault->sysErrno;
    return fault->rc;
  }
  return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return realOf(f)->pMethods->xFetch(realOf(f), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), at, p); }

// Version 3 tells SQLite that the shm and fetch entries are there, so the real file's table has to
// supply them too.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int vOpen(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  sqlite3_vfs* real = owner(v)->real();
  ShimFile* s = shim(f);
  // SQLite calls xClose on a file whose pMethods is set, even after a failed open. Ours stays null
  // until the real open has set its own, and then follows it whatever rc says.
  s->base.pMethods = nullptr;
  s->owner = owner(v);
  // Whatever is neither the main database nor its WAL counts as "-journal", temporary files
  // included.
  s->suffix = (flags & SQLITE_OPEN_MAIN_DB) ? "" : (flags & SQLITE_OPEN_WAL) ? "-wal" : "-journal";
  const int rc = real->xOpen(real, name, realOf(f), flags, outFlags);
  if (realOf(f)->pMethods) s->base.pMethods = &kMethods;
  return rc;
}
int vDelete(sqlite3_vfs* v, const char* name, int syncDir) {
  // The real VFS gets itself as first argument, not v, since its functions may read their own
  // fields through that pointer.
  return owner(v)->real()->xDelete(owner(v)->real(), name, syncDir);
}
int vAccess(sqlite3_vfs* v, const char* name, int flags, int* out) {
  return owner(v)->real()->xAccess(owner(v)->real(), name, flags, out);
}
int vFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
  return owner(v)->real()->xFullPathname(owner(v)->real(), name, n, out);
}
void* vDlOpen(sqlite3_vfs* v, const char* name) { return owner(v)->real()->xDlOpen(owner(v)->real(), name); }
void vDlError(sqlite3_vfs* v, int n, char* out) { owner(v)->real()->xDlError(owner(v)->real(), n, out); }
void (*vDlSym(sqlite3_vfs* v, void* lib, const char* sym))(void) {
  return owner(v)->real()->xDlSym(owner(v)->real(), lib, sym);
}
void vDlClose(sqlite3_vfs* v, void* lib) { owner(v)->real()->xDlClose(owner(v)->real(), lib); }
int vRandomness(sqlite3_vfs* v, int n, char* out) { return owner(v)->real()->xRandomness(owner(v)->real(), n, out); }
int vSleep(sqlite3_vfs* v, int us) { return owner(v)->real()->xSleep(owner(v)->real(), us); }
int vCurrentTime(sqlite3_vfs* v, double* out) { return owner(v)->real()->xCurrentTime(owner(v)->real(), out); }
int vCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
  return owner(v)->real()->xCurrentTimeInt64(owner(v)->real(), out);
}
// sqlite3_system_errno() asks the VFS: a failed call reports the errno its fault names.
int vGetLastError(sqlite3_vfs* v, int n, char* out) {
  // While no fault has left an errno behind, this is zero and the system VFS answers.
  if (owner(v)->lastErrno() != 0) return owner(v)->lastErrno();
  return owner(v)->real()->xGetLastError(owner(v)->real(), n, out);
}

}  // namespace

// The default is looked up before registering; afterwards the lookup would return this VFS, and
// calls passed on would come back here without end.
FaultyVfs::FaultyVfs() : real_(sqlite3_vfs_find(nullptr)) {
  vfs_.iVersion = 2;
  vfs_.szOsFile = int(kRealOffset) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "faulty";
  // Leads the callbacks back to this object through owner(), so its address must not change while
  // it is registered.
  vfs_.pAppData = this;
  vfs_.xOpen = vOpen;
  vfs_.xDelete = vDelete;
  vfs_.xAccess = vAccess;
  vfs_.xFullPathname = vFullPathname;
  vfs_.xDlOpen = vDlOpen;
  vfs_.xDlError = vDlError;
  vfs_.xDlSym = vDlSym;
  vfs_.xDlClose = vDlClose;
  vfs_.xRandomness = vRandomness;
  vfs_.xSleep = vSleep;
  vfs_.xCurrentTime = vCurrentTime;
  vfs_.xGetLastError = vGetLastError;
  vfs_.xCurrentTimeInt64 = vCurrentTimeInt64;
  sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(&vfs_);
  // Registering the system VFS again with 1 makes it the default once more.
  sqlite3_vfs_register(real_, 1);
}

std::optional<Fault> FaultyVfs::faultFor(Fault::Call call, const std::string& suffix) {
  std::lock_guard lock(mutex_);
  // The first match wins and stays in the list, so it fires on each matching call until heal(). It
  // is returned by value, so the caller can use it after the lock is released.
  for (const Fault& f : faults_)
    if (f.call == call && f.fileSuffix == suffix) {
      ++failures_;
      lastErrno_ = f.sysErrno;
      return f;
    }
  return std::nullopt;
}

}  // namespace test
